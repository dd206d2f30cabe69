#pragma once

#include <sip/headers/routing/CSipAuthenticateHeader.h>

/// The Proxy-Authenticate header of a 407: a proxy's digest challenge.
class CSipProxyAuthenticate : public ChallengeHeader<CSipProxyAuthenticate>
{
public:
    static constexpr ChallengeKind kind{SipHdrTypeProxyAuthenticate, "CSipProxyAuthenticate",
                                        "Proxy-Authenticate: "};
    static constexpr unsigned int INSTANCE_BASE = 0x9500;
    static inline int& m_iCSipProxyAuthenticateCpt = m_iRollingCpt;

    /// A new challenge with the scheme "Digest" and no parameters (not valid until realm and nonce
    /// are set).
    CSipProxyAuthenticate() = default;
    /// Live view of the message's challenge of this kind at that index (0 is the first).
    explicit CSipProxyAuthenticate(CMessage const* message, unsigned int index = 0)
        : ChallengeHeader(message, index)
    {}
    explicit CSipProxyAuthenticate(SipHeader const* core) : ChallengeHeader(core) {}
    CSipProxyAuthenticate(CSipProxyAuthenticate const& other) = default;
    /// Shared wrapper: edits through either reach the one challenge.
    explicit CSipProxyAuthenticate(CSipProxyAuthenticate const* other) : ChallengeHeader(other) {}
    CSipProxyAuthenticate& operator=(CSipProxyAuthenticate const& other) = default;
};
