#pragma once

#include <sip/headers/CoreCalls.h>
#include <sip/headers/CoreRef.h>
#include <sip/platform/support/CBrvStr.h>

#include <initializer_list>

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
    char const* getLabel = "getParam";    ///< the method named when a fetch fails
    char const* setLabel = "setParam";    ///< the method named when a change fails
    int countLevel = ALARM_CORE_FAILED;   ///< the alarm level when counting fails
    bool newGoesLast = false;             ///< set() adds a parameter after the others, not in front
    bool emptyLeavesName = false;         ///< set() with "" leaves the parameter without value, not removed
    /// The header's own list, for reading without a reference per parameter; null where the kind
    /// gives none (its parameters are then read through `getAt`). Called only after the base test.
    SipList const* (*list)(SipHeader const*) = nullptr;
};

/// The parameters of one header (";name=value" items): read by index or by name, set, added or
/// removed by name. Names match whole and without regard to case; only the first value of a
/// parameter is read and written; a new parameter goes first unless the kind says last. Failures of
/// the core are alarms of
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
    char const* valueAt(int index, CBrvStr& name, char const* method = "getParam") const;
    /// The first value of the first parameter of that name that has a value; null when none.
    char const* find(char const* name) const;
    /// A non-empty value replaces the first value of the parameter of that name, or adds the
    /// parameter first (last); a null or empty value removes it (nothing to remove is no failure),
    /// or, for a kind whose "" leaves the name, "" strips its values or adds it without value.
    /// An empty name is refused. 0 or -1.
    int set(char const* name, char const* value);

    /// The first parameter of that name, with or without value, counted for the caller; its
    /// position goes to `index`. Empty when there is none (`index` untouched).
    ParamRef fetch(char const* name, unsigned int& index) const;
    /// The first parameter of that name, with or without value, borrowed from the header (no
    /// reference is taken; it lives as long as the header keeps it); its position goes to `index`.
    /// Null when there is none (`index` untouched).
    SipParam const* peek(char const* name, unsigned int& index) const;
    /// For each name, what peek gives for it, read in one walk over the parameters: `found[i]`
    /// for `names[i]`, null when there is none. `found` holds as many places as `names`.
    void peekEach(std::initializer_list<char const*> names, SipParam const** found) const;
    /// The first value of a parameter, the parameter's own text; null when it has none.
    char const* firstValue(SipParam const* param, char const* method) const;
    /// The name of the parameter at that index, the header's own text; null past the end.
    char const* nameAt(int index) const;
    /// Adds a parameter in front of the others, or after them, whatever the header holds already;
    /// a null or empty value leaves it without value. An empty name is refused. 0 or -1.
    int add(char const* name, char const* value, bool last);
    /// Removes the parameter at that index: 0, or -1 for an index out of range or a refusal.
    int removeAt(int index);
    /// A copy of the value replaces the parameter's first value, or becomes it; 0 or -1.
    int setValue(SipParam* param, char const* value);

private:
    /// A parameter needs a name: false, traced, for a null or empty one.
    bool hasName(char const* name, char const* method) const;
    void alarm(char const* method, char const* function, SipError err, int level = ALARM_CORE_FAILED) const
    {
        sip::headers::alarmAbout(m_who, level, {method, function}, err);
    }
    int stripValues(SipParam* param);

    SipHeader* m_header;
    ParamListAccess const& m_access;
    sip::headers::Who m_who;
};
