#pragma once

#include <sip/headers/routing/AuthenticationInfoHeader.h>

/// The Proxy-Authentication-Info header: what a proxy sends after a successful digest authentication.
class CSipProxyAuthenticationInfo : public AuthenticationInfoHeader<CSipProxyAuthenticationInfo>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipProxyAuthenticationInfo",
        .made = SipHdrTypeProxyAuthenticationInfo,
        .viewed = SipHdrTypeProxyAuthenticationInfo,
        .dumpLabel = "",
        .gateTrace = "",
    };
    static const AuthInfoTexts authInfo;
    static constexpr unsigned int INSTANCE_BASE = 0xAC00;
    static inline int& m_iCSipProxyAuthenticationInfoCpt = m_iRollingCpt;

    /// A new header without pairs.
    CSipProxyAuthenticationInfo() = default;
    /// Live view of the message's header of this kind at that index (0 is the first).
    explicit CSipProxyAuthenticationInfo(CMessage const* message, unsigned int index = 0)
        : AuthenticationInfoHeader(message, index)
    {}
    explicit CSipProxyAuthenticationInfo(SipHeader const* core) : AuthenticationInfoHeader(core) {}
    CSipProxyAuthenticationInfo(CSipProxyAuthenticationInfo const& other) = default;
    explicit CSipProxyAuthenticationInfo(CSipProxyAuthenticationInfo const* other)
        : AuthenticationInfoHeader(other)
    {}
    CSipProxyAuthenticationInfo& operator=(CSipProxyAuthenticationInfo const& other) = default;
    /// Deep copy of the other's core header; the instance number stays.
    void copy(CSipProxyAuthenticationInfo const& other) { CSipHeader::copy(other); }
};
