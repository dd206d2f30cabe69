#pragma once

#include <sip/headers/extension/IdentityHeader.h>

/// The P-Preferred-Identity header: the identity of a user, a display name and a URI.
class CSipPreferredId : public IdentityHeader<CSipPreferredId>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipPreferredId",
        .made = SipHdrTypePPreferredId,
        .viewed = SipHdrTypePPreferredId,
        .dumpLabel = "P-Preferred-Identity: ",
        .gateTrace = "[operator==(IN const CSipPreferredId&, IN const CSipPreferredId&)] A PreferredId "
                     "parameter is not valid",
        .gateNumbered = true,
    };
    static const NameAddrTexts nameAddr;
    static constexpr unsigned int INSTANCE_BASE = 0xA300;
    static inline int& m_iCSipPreferredIdCpt = m_iRollingCpt;

    /// A new header holding an empty sip URI; not valid until it is given one.
    CSipPreferredId() = default;
    /// A new header that shares the URI's address (nothing copied), with the display name when
    /// given; without a usable URI it is not valid until it is given one.
    CSipPreferredId(char const* pcszDisplayName, CSipAddrSpec const* pcAddrSpec)
        : IdentityHeader(pcszDisplayName, pcAddrSpec)
    {}
    /// Live view of the message's P-Preferred-Identity header at that index (0 is the first).
    CSipPreferredId(CMessage const* pcMessage, unsigned int index) : IdentityHeader(pcMessage, index) {}
    explicit CSipPreferredId(SipHeader const* core) : IdentityHeader(core) {}
    CSipPreferredId(CSipPreferredId const& other) = default;
    explicit CSipPreferredId(CSipPreferredId const* other) : IdentityHeader(other) {}
    CSipPreferredId& operator=(CSipPreferredId const& other) = default;
};

inline bool operator==(CSipPreferredId const& a, CSipPreferredId const& b)
{
    return CSipPreferredId::equal(a, b);
}
inline bool operator!=(CSipPreferredId const& a, CSipPreferredId const& b)
{
    return !(a == b);
}
