#pragma once

#include <sip/headers/extension/IdentityHeader.h>

/// The P-Asserted-Identity header: the identity of a user, a display name and a URI.
class CSipAssertedId : public IdentityHeader<CSipAssertedId>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipAssertedId",
        .made = SipHdrTypePAssertId,
        .viewed = SipHdrTypePAssertId,
        .dumpLabel = "P-Asserted-Identity: ",
        .gateTrace = "[operator==(IN const CSipAssertedId&, IN const CSipAssertedId&)] A AssertedId "
                     "parameter is not valid",
        .gateNumbered = true,
    };
    static const NameAddrTexts nameAddr;
    static constexpr unsigned int INSTANCE_BASE = 0xA200;
    static inline int& m_iCSipAssertedIdCpt = m_iRollingCpt;

    /// A new header holding an empty sip URI; not valid until it is given one.
    CSipAssertedId() = default;
    /// A new header that shares the URI's address (nothing copied), with the display name when
    /// given; without a usable URI it is not valid until it is given one.
    CSipAssertedId(char const* pcszDisplayName, CSipAddrSpec const* pcAddrSpec)
        : IdentityHeader(pcszDisplayName, pcAddrSpec)
    {}
    /// Live view of the message's P-Asserted-Identity header at that index (0 is the first).
    CSipAssertedId(CMessage const* pcMessage, unsigned int index) : IdentityHeader(pcMessage, index)
    {
        SIP_TRACE(TRACE_STACK, "%4x [CSipAssertedId::CSipAssertedId(pcMessage, index)]", getInstNumber());
    }
    explicit CSipAssertedId(SipHeader const* core) : IdentityHeader(core) {}
    CSipAssertedId(CSipAssertedId const& other) = default;
    explicit CSipAssertedId(CSipAssertedId const* other) : IdentityHeader(other) {}
    CSipAssertedId& operator=(CSipAssertedId const& other) = default;
};

inline bool operator==(CSipAssertedId const& a, CSipAssertedId const& b)
{
    return CSipAssertedId::equal(a, b);
}
inline bool operator!=(CSipAssertedId const& a, CSipAssertedId const& b)
{
    return !(a == b);
}
