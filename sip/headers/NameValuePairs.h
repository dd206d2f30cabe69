#pragma once

#include <sip/headers/CoreCalls.h>
#include <sip/headers/CoreRef.h>
#include <sip/platform/support/CBrvStr.h>

using NameValueRef = CoreRef<SipNameValuePair, sip_freeSipNameValuePair>;

/// The alarm levels of making a pair: of its creation, and of handing it its texts.
struct PairLevels
{
    int creation = ALARM_CORE_FAILED;
    int texts = ALARM_CORE_FAILED;
};

/// A new pair holding copies of the name and of the value (a null value leaves it without one),
/// counted for the caller. Empty when the core refuses (a name or value with CR or LF, which would
/// add a line to the message), alarmed in the name of `method`.
NameValueRef newPair(sip::headers::Who who, char const* method, char const* name, char const* value,
                     PairLevels levels = {});

/// The core functions that reach one header kind's list of name-value pairs (Session-Expires,
/// Authentication-Info and the like), with the names that the class's alarms give them.
struct NameValueListAccess
{
    SipBool (*count)(SipHeader const*, SipU32bit*, SipError*);
    SipBool (*getAt)(SipHeader const*, SipNameValuePair**, SipU32bit, SipError*);
    SipBool (*insertAt)(SipHeader*, SipNameValuePair*, SipU32bit, SipError*); ///< null when not written
    char const* countName;
    char const* getAtName;
    char const* insertName;
    char const* countLabel;        ///< the method named when counting fails
    char const* getAtLabel;        ///< the method named when a fetch fails
    int level = ALARM_CORE_FAILED; ///< the alarm level of a refused count or fetch
};

/// The name-value pairs of one header, read by index or by name and added in front. Names match
/// whole and without regard to case. Failures of the core are alarms in the class's own words, of
/// level 3 unless the kind says another for counting and fetching. The caller has passed its base test.
class NameValuePairs
{
public:
    NameValuePairs(SipHeader* header, NameValueListAccess const& access, sip::headers::Who who)
        : m_header(header), m_access(access), m_who(who)
    {}

    /// The number of pairs; -1 when the core cannot count them (alarmed).
    int count() const;
    /// The value of pair `index` (the header's own text, null for a pair without value), its name
    /// written into `name`; null and `name` untouched past the end or when the core refuses.
    char const* valueAt(int index, CBrvStr& name) const;
    /// The value of the first pair of that name that has a value; the whole list is searched.
    char const* find(char const* name) const;
    /// The value of the first pair of that name, null when it has none; later pairs of the name
    /// are never looked at.
    char const* findFirst(char const* name) const;
    /// Adds the pair in front of all others; nothing is looked up first. `value` is a malloc text
    /// that is taken over in any case. 0, or -1 when the name is empty (traced) or the core
    /// refuses (alarmed), nothing changed.
    int addFirst(char const* name, char* value, char const* method);

private:
    SipHeader* m_header;
    NameValueListAccess const& m_access;
    sip::headers::Who m_who;
};
