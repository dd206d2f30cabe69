#include <sip/headers/NameValuePairs.h>

#include <sip/headers/CoreRef.h>

#include <strings.h>

using NameValueRef = CoreRef<SipNameValuePair, sip_freeSipNameValuePair>;
using sip::headers::alarmAbout;

int NameValuePairs::count() const
{
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!m_access.count(m_header, &count, &err)) {
        alarmAbout(m_who, ALARM_CORE_FAILED, {m_access.countLabel, m_access.countName}, err);
        return -1;
    }
    return static_cast<int>(count);
}

char const* NameValuePairs::valueAt(int index, CBrvStr& name) const
{
    if (index < 0 || index >= count())
        return nullptr;
    NameValueRef pair;
    SipError err = E_NO_ERROR;
    if (!m_access.getAt(m_header, pair.out(), static_cast<SipU32bit>(index), &err)) {
        alarmAbout(m_who, ALARM_CORE_FAILED, {m_access.getAtLabel, m_access.getAtName}, err);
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
        if (value && strcasecmp(found.chars(), name) == 0)
            return value;
    }
    return nullptr;
}

int NameValuePairs::addFirst(char const* name, char* value, char const* method)
{
    NameValueRef pair;
    SipError err = E_NO_ERROR;
    if (!sip_initSipNameValuePair(pair.out(), &err)) {
        std::free(value);
        alarmAbout(m_who, ALARM_CORE_FAILED, {method, "sip_initSipNameValuePair"}, err);
        return -1;
    }
    // The core refuses a name or value with CR or LF, which would add a line to the message.
    char* nameCopy = strdup(name);
    if (!sip_setNameInNameValuePair(pair.get(), nameCopy, &err)) {
        std::free(nameCopy);
        std::free(value);
        alarmAbout(m_who, ALARM_CORE_FAILED, {method, "sip_setNameInNameValuePair"}, err);
        return -1;
    }
    if (!sip_setValueInNameValuePair(pair.get(), value, &err)) {
        std::free(value);
        alarmAbout(m_who, ALARM_CORE_FAILED, {method, "sip_setValueInNameValuePair"}, err);
        return -1;
    }
    if (!m_access.insertAt(m_header, pair.get(), 0, &err)) {
        alarmAbout(m_who, ALARM_CORE_FAILED, {method, m_access.insertName}, err);
        return -1;
    }
    return 0;
}
