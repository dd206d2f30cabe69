#pragma once

#include <sip/headers/CoreCalls.h>

/// The core functions that reach one header kind's tags (To, From), with the names the alarms give.
struct TagListAccess
{
    SipBool (*count)(SipHeader const*, SipU32bit*, SipError*);
    SipBool (*getAt)(SipHeader const*, char**, SipU32bit, SipError*);
    SipBool (*insertAt)(SipHeader*, char*, SipU32bit, SipError*);
    SipBool (*deleteAt)(SipHeader*, SipU32bit, SipError*);
    char const* countName;
    char const* getAtName;
    char const* insertName;
    char const* deleteName;
    char const* getTagLabel; ///< the method that the getter's alarm names
};

/// The tags of a header: read the first, or leave the header with one tag or none. The caller has
/// passed its base test.
class HeaderTags
{
public:
    HeaderTags(SipHeader* header, TagListAccess const& access, sip::headers::Who who)
        : m_header(header), m_access(access), m_who(who)
    {}

    /// The number of tags; 0 when the core cannot count them.
    int count() const;
    /// The first tag (the core's own text), null when there is none.
    char const* first() const;
    /// Leaves the given tag alone, or no tag for null or empty. The new tag goes in before the old
    /// ones go, so the header's own tag may be handed back, and a refused tag (CR or LF among
    /// others) leaves the old ones in place: -1.
    int setOnly(char const* tag);

private:
    SipHeader* m_header;
    TagListAccess const& m_access;
    sip::headers::Who m_who;
};
