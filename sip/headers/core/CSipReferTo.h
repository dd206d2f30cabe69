#pragma once

#include <sip/headers/NameAddrFamily.h>

/// The Refer-To header: the target of a REFER, a display name and a URI (which may carry URI
/// headers, an embedded Replaces among them, reached through the URI view).
class CSipReferTo : public NameAddrFamily<CSipReferTo>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipReferTo",
        .made = SipHdrTypeReferTo,
        .viewed = SipHdrTypeReferTo,
        .dumpLabel = "ReferTo: ",
        .gateTrace = "[operator==] A ReferTo parameter is not valid",
    };
    static const NameAddrTexts nameAddr;
    static constexpr unsigned int INSTANCE_BASE = 0x7600;
    static inline int& m_iCSipReferToCpt = m_iRollingCpt;

    /// A new Refer-To holding an empty sip URI.
    CSipReferTo() = default;
    /// A new Refer-To that shares the URI's address, then the display name when given.
    CSipReferTo(char const* pcszDisplayName, CSipAddrSpec const* pcAddrSpec);
    explicit CSipReferTo(CMessage const* message) : NameAddrFamily(message) {}
    explicit CSipReferTo(SipHeader const* core) : NameAddrFamily(core) {}
    CSipReferTo(CSipReferTo const& other) = default;
    explicit CSipReferTo(CSipReferTo const* other) : NameAddrFamily(other) {}
    CSipReferTo& operator=(CSipReferTo const& other) = default;

    /// The URI view, owned by the header; null when there is none.
    CSipAddrSpec* getAddrSpec() const { return uri(); }
    int setAddrSpec(CSipAddrSpec const& cAddrSpec)
    {
        return setUriCopy(cAddrSpec, {"setAddrSpec", "cAddrSpec"});
    }
    int setAddrSpecByRef(CSipAddrSpec const& cAddrSpec)
    {
        return setUriShared(cAddrSpec, {"setAddrSpecByRef", "cAddrSpec"});
    }
    char const* getDisplayName() const { return displayName(); }
    int setDisplayName(char const* name) { return setDisplayNameText(name); }

    /// "ReferTo: " and the URI text alone: no display name, no brackets.
    void dump(CBrvStr* out) const;
};

/// Equal URIs; display names are not compared.
bool operator==(CSipReferTo const& a, CSipReferTo const& b);
bool operator!=(CSipReferTo const& a, CSipReferTo const& b);
