/*
 * Supplies the P-Asserted-Identity core setter and trace texts that the shared identity base works
 * with; no other logic is needed here.
 */
#include <sip/headers/extension/CSipAssertedId.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

NameAddrTexts const CSipAssertedId::nameAddr{
    .displayNameSetter = sip_setDisplayNameInPAssertIdHdr,
    .displayNameSetterName = "sip_setDispNameInPAssertIdHdr",
    .valueConstructorLabel = "CSipAssertedId",
    .missingUriTrace =
        "[CSipAssertedId::CSipAssertedId(pcszDisplayName, pcAddrSpec)] pcAddrSpec parameter is not valid",
};
