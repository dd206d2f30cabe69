#pragma once

#include <sip/headers/routing/CSipAuthorizationHeader.h>

/// The Authorization header: a client's digest credential for a server.
class CSipAuthorization : public CredentialHeader<CSipAuthorization>
{
public:
    static constexpr CredentialKind kind{SipHdrTypeAuthorization, "CSipAuthorization", "Authorization: "};
    /// The base that Authorization and Proxy-Authorization share.
    static constexpr unsigned int INSTANCE_BASE = 0x8000;
    static inline int& m_iCSipAuthorizationCpt = m_iRollingCpt;

    /// A new credential with the scheme "Digest" and no parameters, H(A1) not computed.
    CSipAuthorization() = default;
    /// Live view of the message's credential of this kind at that index (0 is the first); H(A1)
    /// and the flags start empty.
    explicit CSipAuthorization(CMessage const* message, unsigned int index = 0)
        : CredentialHeader(message, index)
    {}
    explicit CSipAuthorization(SipHeader const* core) : CredentialHeader(core) {}
    CSipAuthorization(CSipAuthorization const& other) = default;
    /// Shared wrapper: the same credential, with the other's H(A1) and flags.
    explicit CSipAuthorization(CSipAuthorization const* other) : CredentialHeader(other) {}
    CSipAuthorization& operator=(CSipAuthorization const& other) = default;
};
