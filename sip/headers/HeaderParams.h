#pragma once

#include <sip/headers/CoreCalls.h>
#include <sip/platform/support/CBrvStr.h>

/// The core functions that reach one header kind's parameter list, with the names that the
/// class's alarms give them and their methods.
struct ParamListAccess
{
    SipBool (*count)(SipHeader const*, SipU32bit*, SipError*);
    SipBool (*getAt)(SipHeader const*, SipParam**, SipU32bit, SipError*);
    SipBool (*insertAt)(SipHeader*, SipParam*, SipU32bit, SipError*);
    SipBool (*deleteAt)(SipHeader*, SipU32bit, SipError*);
    char const* countName;      ///< "sip_getParamCountFromContentTypeHdr"
    char const* getAtName;      ///< as the getter's alarm names the fetch
    char const* getAtNameInSet; ///< as the setter's alarm names it
    char const* insertName;
    char const* deleteName;
    char const* countLabel = "getParams"; ///< the method named when counting fails
    char const* valueLabel = "getParam";  ///< the method named when reading value 0 fails
};

/// The parameters of one header (";name=value" items): read by index or by name, set, added or
/// removed by name. Names match whole and without regard to case; only the first value of a
/// parameter is read and written; a new parameter goes first. Failures of the core are alarms of
/// level 3 in the class's own words (level 2 when a parameter cannot be made). The caller has
/// passed its base test.
class HeaderParams
{
public:
    HeaderParams(SipHeader* header, ParamListAccess const& access, sip::headers::Who who)
        : m_header(header), m_access(access), m_who(who)
    {}

    /// The number of parameters; 0 when the core cannot count them.
    int count() const;
    /// The first value of the parameter at that index, its name written into `name` (empty when it
    /// has none); null for a parameter without value, or an index out of range (traced).
    char const* valueAt(int index, CBrvStr& name) const;
    /// The first value of the first parameter of that name that has a value; null when none.
    char const* find(char const* name) const;
    /// A non-empty value replaces the first value of the parameter of that name, or adds the
    /// parameter first; a null or empty value removes it (nothing to remove is no failure). 0 or -1.
    int set(char const* name, char const* value);

private:
    void alarm(char const* method, char const* function, SipError err, int level = ALARM_CORE_FAILED) const
    {
        sip::headers::alarmAbout(m_who, level, {method, function}, err);
    }
    int setValue(SipParam* param, char const* value);
    int add(char const* name, char const* value);

    SipHeader* m_header;
    ParamListAccess const& m_access;
    sip::headers::Who m_who;
};
