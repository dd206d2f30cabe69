#pragma once

#include <sip/headers/routing/CSipAuthenticateHeader.h>

/// The WWW-Authenticate header of a 401: a server's digest challenge.
class CSipWwwAuthenticate : public ChallengeHeader<CSipWwwAuthenticate>
{
public:
    static constexpr ChallengeKind kind{SipHdrTypeWwwAuthenticate, "CSipWwwAuthenticate",
                                        "WWW-Authenticate: "};
    static constexpr unsigned int INSTANCE_BASE = 0x9400;
    static inline int& m_iCSipWwwAuthenticateCpt = m_iRollingCpt;

    /// A new challenge with the scheme "Digest" and no parameters (not valid until realm and nonce
    /// are set).
    CSipWwwAuthenticate() = default;
    /// Live view of the message's challenge of this kind at that index (0 is the first).
    explicit CSipWwwAuthenticate(CMessage const* message, unsigned int index = 0)
        : ChallengeHeader(message, index)
    {}
    explicit CSipWwwAuthenticate(SipHeader const* core) : ChallengeHeader(core) {}
    CSipWwwAuthenticate(CSipWwwAuthenticate const& other) = default;
    /// Shared wrapper: edits through either reach the one challenge.
    explicit CSipWwwAuthenticate(CSipWwwAuthenticate const* other) : ChallengeHeader(other) {}
    CSipWwwAuthenticate& operator=(CSipWwwAuthenticate const& other) = default;
};
