/*
 * Counts and changes the tags through the kind's function table, while the first tag is read
 * straight from the core's list. Replacing tags is one insertion at the front, then the deletion
 * of as many tags as were counted beforehand.
 */
#include <sip/headers/HeaderTags.h>

#include <sip/platform/parser/SipCoreHeaders.h>

using sip::headers::alarmAbout;

int HeaderTags::count() const
{
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!m_access.count(m_header, &count, &err)) {
        alarmAbout(m_who, ALARM_CORE_FAILED, {"getTagCount", m_access.countName}, err);
        return 0;
    }
    return static_cast<int>(count);
}

char const* HeaderTags::first() const
{
    // To and From share one body, whose tags are read in place: past the caller's base test, the
    // core's count and fetch cannot fail.
    auto const& tags = static_cast<SipNameAddrHeader const*>(m_header->pHeader)->slTag.elements;
    return tags.empty() ? nullptr : static_cast<char const*>(tags.front());
}

int HeaderTags::setOnly(char const* tag)
{
    int const old = count();
    int keep = 0;
    if (tag && *tag) {
        if (sip::headers::handTextToCore(
                m_who, tag, {"setTag", m_access.insertName},
                [&](char* copy, SipError* err) { return m_access.insertAt(m_header, copy, 0, err); }) != 0)
            return -1;
        keep = 1;
    }
    SipError err = E_NO_ERROR;
    // The index stays fixed because each deletion moves the later tags down: with old tags a, b
    // and new c, the list c, a, b loses index 1 twice and keeps c.
    for (int i = 0; i < old; ++i) {
        if (!m_access.deleteAt(m_header, static_cast<SipU32bit>(keep), &err))
            alarmAbout(m_who, ALARM_CORE_FAILED, {"setTag", m_access.deleteName}, err);
    }
    return 0;
}
