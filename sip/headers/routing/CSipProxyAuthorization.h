#pragma once

#include <sip/headers/routing/CSipAuthorizationHeader.h>

/// The Proxy-Authorization header: a client's digest credential for a proxy.
class CSipProxyAuthorization : public CredentialHeader<CSipProxyAuthorization>
{
public:
    static constexpr CredentialKind kind{SipHdrTypeProxyauthorization, "CSipProxyAuthorization",
                                         "Proxy-Authorization: "};
    /// The base that Authorization and Proxy-Authorization share.
    static constexpr unsigned int INSTANCE_BASE = 0x8000;
    static inline int& m_iCSipProxyAuthorizationCpt = m_iRollingCpt;

    /// A new credential with the scheme "Digest" and no parameters, H(A1) not computed.
    CSipProxyAuthorization() = default;
    /// Live view of the message's credential of this kind at that index (0 is the first); H(A1)
    /// and the flags start empty.
    explicit CSipProxyAuthorization(CMessage const* message, unsigned int index = 0)
        : CredentialHeader(message, index)
    {}
    explicit CSipProxyAuthorization(SipHeader const* core) : CredentialHeader(core) {}
    CSipProxyAuthorization(CSipProxyAuthorization const& other) = default;
    /// Shared wrapper: the same credential, with the other's H(A1) and flags.
    explicit CSipProxyAuthorization(CSipProxyAuthorization const* other) : CredentialHeader(other) {}
    CSipProxyAuthorization& operator=(CSipProxyAuthorization const& other) = default;
};
