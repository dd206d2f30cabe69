#include <sip/headers/core/CSipTo.h>

#include <sip/headers/TaggedEquality.h>
#include <sip/platform/parser/SipCoreExtraFields.h>

NameAddrTexts const CSipTo::nameAddr{
    .displayNameSetter = sip_setDispNameInToHdr,
    .displayNameSetterName = "sip_setDispNameInToHdr",
    .valueConstructorLabel = "CSipTo",
    .missingUriTrace =
        "[CSipTo::CSipTo(pcszDisplayName, pcAddrSpec, pcszTag)] pcAddrSpec parameter is not valid",
};

TagListAccess const CSipTo::tagAccess{
    .count = sip_getTagCountFromToHdr,
    .getAt = sip_getTagAtIndexFromToHdr,
    .insertAt = sip_insertTagAtIndexInToHdr,
    .deleteAt = sip_deleteTagAtIndexInToHdr,
    .countName = "sip_getTagCountFromToHdr",
    .getAtName = "sip_getTagAtIndexFromToHdr",
    .insertName = "sip_insertTagAtIndexInToHdr",
    .deleteName = "sip_deleteTagAtIndexInToHdr",
    .getTagLabel = "getTagAtIndex",
};

CSipTo::CSipTo(char const* pcszDisplayName, CSipAddrSpec const* pcAddrSpec, char const* pcszTag)
    : NameAddrFamily(SharingUri{}, pcAddrSpec)
{
    if (pcszDisplayName)
        setDisplayName(pcszDisplayName);
    if (pcszTag)
        setTag(pcszTag);
}

int CSipTo::getTagCount() const
{
    return usable("getTagCount") ? tags().count() : 0;
}

char const* CSipTo::getTag() const
{
    return usable("getTag") ? tags().first() : nullptr;
}

int CSipTo::setTag(char const* tag)
{
    return usable("setTag") ? tags().setOnly(tag) : -1;
}

void CSipTo::dump(CBrvStr* out) const
{
    char const* name = getDisplayName();
    dumpText(out, nameAddrText(name, getTag()));
}

bool operator==(CSipTo const& a, CSipTo const& b)
{
    return CSipTo::passesGate(a, b) && sameTagsAndUris(a, b);
}

bool operator!=(CSipTo const& a, CSipTo const& b)
{
    return !(a == b);
}
