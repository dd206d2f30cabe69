#include <sip/headers/core/CSipReferTo.h>

#include <sip/platform/parser/SipCoreExtraFields.h>

NameAddrTexts const CSipReferTo::nameAddr{
    .displayNameSetter = sip_setDispNameInReferToHdr,
    .displayNameSetterName = "sip_setDispNameInReferToHdr",
    .valueConstructorLabel = "CSipReferTo",
    .missingUriTrace = "[CSipReferTo::CSipReferTo(pcAddrSpec)] pcAddrSpec parameter is not valid",
    .valueConstructorUrlLevel = ALARM_CORE_FAILED,
};

CSipReferTo::CSipReferTo(char const* pcszDisplayName, CSipAddrSpec const* pcAddrSpec)
    : NameAddrFamily(SharingUri{}, pcAddrSpec)
{
    if (pcszDisplayName)
        setDisplayName(pcszDisplayName);
}

void CSipReferTo::dump(CBrvStr* out) const
{
    CBrvStr text(traits.dumpLabel);
    text << uriText();
    dumpText(out, text);
}

bool operator==(CSipReferTo const& a, CSipReferTo const& b)
{
    return CSipReferTo::passesGate(a, b) && *a.getAddrSpec() == *b.getAddrSpec();
}

bool operator!=(CSipReferTo const& a, CSipReferTo const& b)
{
    return !(a == b);
}
