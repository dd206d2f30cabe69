#include <sip/headers/extension/CSipPreferredId.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

NameAddrTexts const CSipPreferredId::nameAddr{
    .displayNameSetter = sip_setDisplayNameInPPreferredIdHdr,
    .displayNameSetterName = "sip_setDispNameInPPreferredIdHdr",
    .valueConstructorLabel = "CSipPreferredId",
    .missingUriTrace =
        "[CSipPreferredId::CSipPreferredId(pcszDisplayName, pcAddrSpec)] pcAddrSpec parameter is not valid",
};
