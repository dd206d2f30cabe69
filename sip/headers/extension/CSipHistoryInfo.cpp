/*
 * Ties a History-Info entry to the core: the index has its own core getter and setter, while other
 * parameters go through the extension-parameter functions. Both index methods check usable()
 * before they touch the core header. The constructor, the dump and equality are built on them.
 */
#include <sip/headers/extension/CSipHistoryInfo.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

#include <cstring>

NameAddrTexts const CSipHistoryInfo::nameAddr{
    .displayNameSetter = sip_setDispNameInHistoryInfoHdr,
    .displayNameSetterName = "sip_setDispNameInHistoryInfoHdr",
    .valueConstructorLabel = "CSipHistoryInfo(pcTargetedUri, pcszIndex)",
    .missingUriTrace =
        "[CSipHistoryInfo::CSipHistoryInfo(pcTargetedUri, pcszIndex)] pcTargetedUri parameter is not "
        "valid",
};

ParamListAccess const CSipHistoryInfo::paramAccess{
    .count = sip_getExtensionParamCountFromHistoryInfoHdr,
    .getAt = sip_getExtensionParamAtIndexFromHistoryInfoHdr,
    .insertAt = sip_insertExtensionParamAtIndexInHistoryInfoHdr,
    .deleteAt = sip_deleteExtensionParamAtIndexInHistoryInfoHdr,
    .countName = "sip_getExtensionParamCountFromHistoryInfoHdr",
    .getAtName = "sip_getExtensionParamAtIndexFromHistoryInfoHdr",
    .getAtNameInSet = "sip_getExtensionParamAtIndexFromHistoryInfoHdr",
    .insertName = "sip_insertExtensionParamAtIndexInHistoryInfo",
    .deleteName = "sip_deleteExtensionParamAtIndexInHistoryInfoHdr",
    .countLabel = "getParamsCount",
};

CSipHistoryInfo::CSipHistoryInfo(CSipAddrSpec const* pcTargetedUri, char const* pcszIndex)
    : TargetedHeader(SharingUri{}, pcTargetedUri)
{
    // Without a core header there is nothing to write the index into; a null index leaves the
    // entry with its URI alone.
    if (holdsBody() && pcszIndex)
        setIndex(pcszIndex);
}

char const* CSipHistoryInfo::getIndex() const
{
    if (!usable("getIndex"))
        return nullptr;
    // Starts null so that a successful core call that stores no text still reads as no index.
    char* index = nullptr;
    SipError err = E_NO_ERROR;
    if (!sip_getIndexFromHistoryInfoHdr(coreHeader(), &index, &err)) {
        alarm(ALARM_CORE_FAILED, {"getIndex", "sip_getIndexFromHistoryInfoHdr"}, err);
        return nullptr;
    }
    return index;
}

int CSipHistoryInfo::setIndex(char const* index)
{
    if (!usable("setIndex"))
        return -1;
    // Tested after usable(), so an unusable header gives -1 even for "". On a usable one, setting
    // "" over "1.1" leaves "1.1".
    if (!index || !*index)
        return 0;
    return setText(sip_setIndexInHistoryInfoHdr, index, {"setIndex", "sip_setIndexInHistoryInfoHdr"});
}

void CSipHistoryInfo::dump(CBrvStr* out) const
{
    CBrvStr text = targetText();
    if (char const* index = getIndex())
        text << ";index=" << index;
    dumpText(out, text);
}

bool operator==(CSipHistoryInfo const& a, CSipHistoryInfo const& b)
{
    if (!CSipHistoryInfo::passesGate(a, b))
        return false;
    char const* first = a.getIndex();
    char const* second = b.getIndex();
    // The first test is true when exactly one index is absent. Past it both are null or both are
    // texts, so strcmp never gets a null; "1.1" and "1.2" already differ here, before the URIs are
    // compared.
    if (!first != !second || (first && std::strcmp(first, second) != 0))
        return false;
    return *a.getTargetedUri() == *b.getTargetedUri();
}

bool operator!=(CSipHistoryInfo const& a, CSipHistoryInfo const& b)
{
    return !(a == b);
}
