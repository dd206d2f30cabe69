// The optional message headers of a message-summary body, the "Message-Account" among them.

#include <sip/bodies/CSipMsgSummary.h>

#include <sip/bodies/CoreList.h>

#include <string>
#include <strings.h>

namespace {

// Same name as in the other source of this class, so reports read alike whichever of them raises
// the alarm.
constexpr sip::bodies::Voice voice{"CSipMsgSummary"};
constexpr char accountHeader[] = "Message-Account";

using PairHandle = sip::bodies::CoreHandle<SipNameValuePair, sip_freeSipNameValuePair>;

// Gives the list inside the structure, borrowed. Null means that the object has no structure, and
// the callers test for that.
SipList* headersOf(MesgSummaryMessage* summary)
{
    return summary ? &summary->slNameValue : nullptr;
}

/// A new pair with copies of both texts, or an empty handle after an alarm.
PairHandle newPair(char const* name, char const* value, char const* operation)
{
    PairHandle pair;
    SipError err = E_NO_ERROR;
    if (!sip_initSipNameValuePair(pair.out(), &err)) {
        voice.coreFailed(ALARM_CORE_FAILED, operation, "sip_initSipNameValuePair", err);
        return pair;
    }
    SipNameValuePair* p = pair.get();
    // The value is tried only after the name was accepted. If either fails, the reset frees the
    // pair together with what was already set, so callers see a complete pair or none.
    if (sip::bodies::handTextToCore(
            voice, operation, "sip_setNameInNameValuePair", name,
            [p](char* copy, SipError* e) { return sip_setNameInNameValuePair(p, copy, e); }) != 0 ||
        sip::bodies::handTextToCore(
            voice, operation, "sip_setValueInNameValuePair", value,
            [p](char* copy, SipError* e) { return sip_setValueInNameValuePair(p, copy, e); }) != 0)
        pair.reset();
    return pair;
}

} // namespace

unsigned int CSipMsgSummary::getOptMsgHeadersCount() const
{
    SipList const* headers = headersOf(m_pMesgSummary.get());
    if (!headers)
        return 0;
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!sip_listSizeOf(headers, &count, &err)) {
        voice.coreFailed(ALARM_CORE_FAILED, "getOptMsgHeadersCount", "sip_listSizeOf", err);
        return 0;
    }
    return count;
}

char const* CSipMsgSummary::getOptMsgHeaderAtIndex(unsigned int idx, CBrvStr& name) const
{
    // This also covers an object without a structure, whose count is 0. `name` is left as it was
    // whenever null is returned.
    if (idx >= getOptMsgHeadersCount())
        return nullptr;
    // This reference is the method's own and ends with it; the value returned lives on through the
    // body's list, until that pair is replaced or removed.
    PairHandle pair;
    SipError err = E_NO_ERROR;
    if (!sip_mwi_getNameValuePairAtIndexFromMesgSummaryMessage(m_pMesgSummary.get(), pair.out(), idx, &err)) {
        voice.coreFailed(ALARM_CORE_FAILED, "getOptMsgHeaderAtIndex",
                         "sip_mwi_getNameValuePairAtIndexFromMesgSummaryMessage", err);
        return nullptr;
    }
    name = pair->pName;
    return pair->pValue; // the body's list keeps the pair and its texts
}

char const* CSipMsgSummary::getOptMsgHeaderByName(char const* name) const
{
    if (!m_pMesgSummary || !name)
        return nullptr;
    // A pair without value is passed over: the ones after it are still looked at.
    unsigned int const count = getOptMsgHeadersCount();
    // Each index is fetched afresh, and the first match in list order wins. "message-account"
    // finds "Message-Account".
    for (unsigned int i = 0; i < count; ++i) {
        CBrvStr found;
        char const* value = getOptMsgHeaderAtIndex(i, found);
        // The value is tested first: null may also mean that the fetch failed and `found` was
        // never filled.
        if (value && strcasecmp(found.chars(), name) == 0)
            return value;
    }
    return nullptr;
}

int CSipMsgSummary::appendOptMsgHeader(char const* name, char const* value)
{
    SipList* headers = headersOf(m_pMesgSummary.get());
    if (!headers)
        return -1;
    // Comes after the structure test, so a null text gives 0 only on a valid object. setAccountUri
    // relies on this to remove an account without adding one.
    if (!name || !value)
        return 0;
    PairHandle pair = newPair(name, value, "appendOptMsgHeader");
    if (!pair)
        return -1;
    SipError err = E_NO_ERROR;
    // The list takes the pointer itself without counting a new reference. On failure the handle
    // still owns the pair and frees it on return.
    if (!sip_listAppend(headers, pair.get(), &err)) {
        voice.coreFailed(ALARM_CORE_FAILED, "appendOptMsgHeader", "sip_listAppend", err);
        return -1;
    }
    SipNameValuePair const* added = pair.release(); // the list's now
    SIP_TRACE(TRACE_STACK, "[CSipMsgSummary::appendOptMsgHeader] %s: %s", added->pName, added->pValue);
    return 0;
}

int CSipMsgSummary::setOptMsgHeaderAtIndex(unsigned int idx, char const* name, char const* value)
{
    if (!m_pMesgSummary)
        return -1;
    // An index past the end adds a pair: with three headers, index 8 makes the new one index 3.
    if (idx >= getOptMsgHeadersCount())
        return appendOptMsgHeader(name, value);
    if (!name || !value)
        return 0;
    PairHandle pair = newPair(name, value, "setOptMsgHeaderAtIndex");
    if (!pair)
        return -1;
    SipError err = E_NO_ERROR;
    // Unlike sip_listAppend this call takes its own reference, so the handle must not be released
    // here, or the pair would never be freed.
    if (sip_mwi_setNameValuePairAtIndexInMesgSummaryMessage(m_pMesgSummary.get(), pair.get(), idx, &err))
        return 0; // the body shares the pair; the local reference goes with the handle
    voice.coreFailed(ALARM_CORE_FAILED, "setOptMsgHeaderAtIndex",
                     "sip_mwi_setNameValuePairAtIndexInMesgSummaryMessage", err);
    return -1;
}

int CSipMsgSummary::removeOptMsgHeaderAtIndex(unsigned int idx)
{
    static constexpr sip::bodies::ListLabels labels{"getOptMsgHeadersCount", "getOptMsgHeaderAtIndex",
                                                    "appendOptMsgHeader",    "setOptMsgHeaderAtIndex",
                                                    "removeOptMsgHeader",    "removeAllOptMsgHeaders"};
    // Serves only the removal, but the labels need all six names, as they are matched by position.
    return sip::bodies::CoreList(voice, headersOf(m_pMesgSummary.get()), labels).remove(idx);
}

// Removes the first pair with that name, ignoring case, and leaves later ones. A pair without a
// value is removed as well, although getOptMsgHeaderByName passes over it.
int CSipMsgSummary::removeOptMsgHeaderByName(char const* name)
{
    SipList* headers = headersOf(m_pMesgSummary.get());
    if (!headers || !name)
        return -1;
    SipError err = E_NO_ERROR;
    // No count is asked for: the fetch that fails past the last pair ends the loop, which is why
    // that failure raises no alarm.
    for (SipU32bit i = 0;; ++i) {
        PairHandle pair;
        if (!sip_mwi_getNameValuePairAtIndexFromMesgSummaryMessage(m_pMesgSummary.get(), pair.out(), i, &err))
            return -1; // the end of the list
        if (!pair->pName || strcasecmp(pair->pName, name) != 0)
            continue;
        // The local reference is given up before the list drops its own, and the pair is not used
        // after this. The method returns right after the deletion, so the shift of later indices
        // does no harm.
        pair.reset();
        if (sip_listDeleteAt(headers, i, &err))
            return 0;
        voice.coreFailed(ALARM_CORE_FAILED, "removeOptMsgHeaderByName", "sip_listDeleteAt", err);
        return -1;
    }
}

int CSipMsgSummary::removeAllOptMsgHeaders()
{
    SipList* headers = headersOf(m_pMesgSummary.get());
    if (!headers)
        return -1;
    SipError err = E_NO_ERROR;
    if (sip_listDeleteAll(headers, &err))
        return 0;
    voice.coreFailed(ALARM_CORE_FAILED, "removeAllOptMsgHeaders", "sip_listDeleteAll", err);
    return -1;
}

// Replaces by removing and appending, so the account moves to the end: from index 0 of three
// headers it goes to index 2.
int CSipMsgSummary::setAccountUri(char const* uri)
{
    if (!m_pMesgSummary)
        return -1;
    // Taken before the old account goes: the text may be that account's own.
    std::string const account = uri ? uri : "";
    // The result is ignored, because -1 is also what comes back when there was no account yet.
    removeOptMsgHeaderByName(accountHeader);
    // For a null uri the null is passed on, not the empty copy: appendOptMsgHeader then adds
    // nothing and gives 0, so the call only removes. An empty uri still adds a header with an
    // empty value.
    return appendOptMsgHeader(accountHeader, uri ? account.c_str() : nullptr);
}

char const* CSipMsgSummary::getAccountUriAsString() const
{
    return getOptMsgHeaderByName(accountHeader);
}
