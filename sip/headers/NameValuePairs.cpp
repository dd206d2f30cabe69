/*
 * Makes name-value pairs, and reads or extends a header's list of them through the kind's function
 * table. Lookups by name walk the indexes from 0 up to a count taken once at the start, and an
 * addition builds the complete pair before it touches the list. Pairs are held in counted
 * references for the length of a call, while the text handed back belongs to the header.
 */
#include <sip/headers/NameValuePairs.h>

#include <memory>
#include <strings.h>

using sip::headers::alarmAbout;

NameValueRef newPair(sip::headers::Who who, char const* method, char const* name, char const* value,
                     PairLevels levels)
{
    NameValueRef pair;
    SipError err = E_NO_ERROR;
    if (!sip_initSipNameValuePair(pair.out(), &err)) {
        alarmAbout(who, levels.creation, {method, "sip_initSipNameValuePair"}, err);
        return {};
    }
    char* nameCopy = strdup(name);
    if (!sip_setNameInNameValuePair(pair.get(), nameCopy, &err)) {
        // The pair takes over the copy only when the call succeeds, so a refused copy is still
        // ours to free.
        std::free(nameCopy);
        alarmAbout(who, levels.texts, {method, "sip_setNameInNameValuePair"}, err);
        return {};
    }
    if (!value)
        return pair;
    char* valueCopy = strdup(value);
    if (!sip_setValueInNameValuePair(pair.get(), valueCopy, &err)) {
        std::free(valueCopy);
        alarmAbout(who, levels.texts, {method, "sip_setValueInNameValuePair"}, err);
        return {};
    }
    return pair;
}

int NameValuePairs::count() const
{
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!m_access.count(m_header, &count, &err)) {
        alarmAbout(m_who, m_access.level, {m_access.countLabel, m_access.countName}, err);
        return -1;
    }
    return static_cast<int>(count);
}

char const* NameValuePairs::valueAt(int index, CBrvStr& name) const
{
    // A failed count is -1, which puts every index out of range here; the test for a negative
    // index has to come before the cast to unsigned.
    if (index < 0 || index >= count())
        return nullptr;
    NameValueRef pair;
    SipError err = E_NO_ERROR;
    if (!m_access.getAt(m_header, pair.out(), static_cast<SipU32bit>(index), &err)) {
        alarmAbout(m_who, m_access.level, {m_access.getAtLabel, m_access.getAtName}, err);
        return nullptr;
    }
    name = pair->pName;
    // The header keeps its own reference on the pair, so the value outlives ours.
    return pair->pValue;
}

char const* NameValuePairs::find(char const* name) const
{
    CBrvStr found;
    for (int index = 0, n = count(); index < n; ++index) {
        found = "";
        char const* value = valueAt(index, found);
        // A pair without value is passed over even when its name matches: in the list a, a=1 a
        // search for a gives 1, where findFirst gives null.
        if (value && strcasecmp(found.chars(), name) == 0)
            return value;
    }
    return nullptr;
}

char const* NameValuePairs::findFirst(char const* name) const
{
    for (int index = 0, n = count(); index < n; ++index) {
        NameValueRef pair;
        SipError err = E_NO_ERROR;
        if (!m_access.getAt(m_header, pair.out(), static_cast<SipU32bit>(index), &err)) {
            alarmAbout(m_who, ALARM_CORE_FAILED, {m_access.getAtLabel, m_access.getAtName}, err);
            return nullptr;
        }
        // The header keeps its own reference on the pair, so the value outlives ours.
        if (pair->pName && strcasecmp(pair->pName, name) == 0)
            return pair->pValue;
    }
    return nullptr;
}

int NameValuePairs::addFirst(char const* name, char* value, char const* method)
{
    // Ownership is taken before the first test, so each return frees the text; newPair puts a copy
    // of it into the pair.
    std::unique_ptr<char, decltype(&std::free)> const given(value, &std::free);
    if (!name || !*name) {
        sip::headers::traceAbout(m_who, method, "Empty parameter name");
        return -1;
    }
    NameValueRef const pair = newPair(m_who, method, name, value);
    if (!pair)
        return -1;
    SipError err = E_NO_ERROR;
    if (!m_access.insertAt(m_header, pair.get(), 0, &err)) {
        alarmAbout(m_who, ALARM_CORE_FAILED, {method, m_access.insertName}, err);
        return -1;
    }
    return 0;
}
