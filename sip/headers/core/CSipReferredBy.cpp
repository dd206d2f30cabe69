#include <sip/headers/core/CSipReferredBy.h>

#include <sip/platform/parser/SipCoreExtraFields.h>

NameAddrTexts const CSipReferredBy::nameAddr{
    .displayNameSetter = sip_setDispNameInReferredByHdr,
    .displayNameSetterName = "sip_setDispNameInReferredByHdr",
    .valueConstructorLabel = "CSipReferredBy",
    .missingUriTrace =
        "[CSipReferredBy::CSipReferredBy(pcszDisplayName, pcReferrerAddrSpec)] pcReferrerAddrSpec "
        "parameter is not valid",
};

CSipReferredBy::CSipReferredBy(char const* pcszDisplayName, CSipAddrSpec const* pcReferrerAddrSpec)
    : NameAddrFamily(SharingUri{}, pcReferrerAddrSpec)
{
    if (pcszDisplayName)
        setDisplayName(pcszDisplayName);
}

void CSipReferredBy::dump(CBrvStr* out) const
{
    char const* name = getDisplayName();
    dumpText(out, nameAddrText(name, nullptr));
}

bool operator==(CSipReferredBy const& a, CSipReferredBy const& b)
{
    return CSipReferredBy::passesGate(a, b) && !(*a.getReferrerAddrSpec() != *b.getReferrerAddrSpec());
}

bool operator!=(CSipReferredBy const& a, CSipReferredBy const& b)
{
    return !(a == b);
}
