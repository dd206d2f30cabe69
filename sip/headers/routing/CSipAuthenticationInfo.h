#pragma once

#include <sip/headers/routing/AuthenticationInfoHeader.h>

/// The Authentication-Info header that a server sends after a successful digest authentication: the next
/// nonce, the response authentication and the like.
class CSipAuthenticationInfo : public AuthenticationInfoHeader<CSipAuthenticationInfo>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipAuthenticationInfo",
        .made = SipHdrTypeAuthenticationInfo,
        .viewed = SipHdrTypeAuthenticationInfo,
        .dumpLabel = "",
        .gateTrace = "",
    };
    static const AuthInfoTexts authInfo;
    static constexpr unsigned int INSTANCE_BASE = 0xAB00;
    static inline int& m_iCSipAuthenticationInfoCpt = m_iRollingCpt;

    /// A new header without pairs.
    CSipAuthenticationInfo() = default;
    /// Live view of the message's header of this kind at that index (0 is the first).
    explicit CSipAuthenticationInfo(CMessage const* message, unsigned int index = 0)
        : AuthenticationInfoHeader(message, index)
    {}
    explicit CSipAuthenticationInfo(SipHeader const* core) : AuthenticationInfoHeader(core) {}
    CSipAuthenticationInfo(CSipAuthenticationInfo const& other) = default;
    explicit CSipAuthenticationInfo(CSipAuthenticationInfo const* other) : AuthenticationInfoHeader(other) {}
    CSipAuthenticationInfo& operator=(CSipAuthenticationInfo const& other) = default;
    /// Deep copy of the other's core header; the instance number stays.
    void copy(CSipAuthenticationInfo const& other) { CSipHeader::copy(other); }
};
