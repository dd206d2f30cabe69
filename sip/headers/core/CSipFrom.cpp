#include <sip/headers/core/CSipFrom.h>

#include <sip/headers/TaggedEquality.h>
#include <sip/platform/parser/SipCoreExtraFields.h>

NameAddrTexts const CSipFrom::nameAddr{
    .displayNameSetter = sip_setDispNameInFromHdr,
    .displayNameSetterName = "sip_setDispNameInFromHdr",
    .valueConstructorLabel = "CSipFrom(pcszDisplayName, pcAddrSpec, pcszTag)",
    .missingUriTrace =
        "[CSipFrom::CSipFrom(pcszDisplayName, pcAddrSpec, pcszTag)] pcAddrSpec parameter is not valid",
};

TagListAccess const CSipFrom::tagAccess{
    .count = sip_getTagCountFromFromHdr,
    .getAt = sip_getTagAtIndexFromFromHdr,
    .insertAt = sip_insertTagAtIndexInFromHdr,
    .deleteAt = sip_deleteTagAtIndexInFromHdr,
    .countName = "sip_getTagCountFromFromHdr",
    .getAtName = "sip_getTagAtIndexFromFromHdr",
    .insertName = "sip_insertTagAtIndexInFromHdr",
    .deleteName = "sip_deleteTagAtIndexInFromHdr",
    .getTagLabel = "getTag",
};

CSipFrom::CSipFrom(char const* pcszDisplayName, CSipAddrSpec const* pcAddrSpec, char const* pcszTag)
    : NameAddrFamily(SharingUri{}, pcAddrSpec)
{
    if (pcszDisplayName)
        setDisplayName(pcszDisplayName);
    if (pcszTag)
        setTag(pcszTag);
}

int CSipFrom::getTagCount() const
{
    return usable("getTagCount") ? tags().count() : 0;
}

char const* CSipFrom::getTag() const
{
    return usable("getTag") ? tags().first() : nullptr;
}

int CSipFrom::setTag(char const* tag)
{
    return usable("setTag") ? tags().setOnly(tag) : -1;
}

void CSipFrom::dump(CBrvStr* out) const
{
    char const* name = getDisplayName();
    dumpText(out, nameAddrText(name, getTag()));
}

bool operator==(CSipFrom const& a, CSipFrom const& b)
{
    return CSipFrom::passesGate(a, b) && sameTagsAndUris(a, b);
}

bool operator!=(CSipFrom const& a, CSipFrom const& b)
{
    return !(a == b);
}
