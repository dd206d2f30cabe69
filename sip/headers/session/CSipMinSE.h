#pragma once

#include <sip/headers/DeltaSecondsHeader.h>

/// The Min-SE header (RFC 4028): the smallest session interval, in seconds, that the sender
/// accepts.
class CSipMinSE : public DeltaSecondsHeader<CSipMinSE>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipMinSE",
        .made = SipHdrTypeMinSE,
        .viewed = SipHdrTypeMinSE,
        .dumpLabel = "MinSE: ",
        .gateTrace = "[operator==(IN const CSipMinSE&, IN const CSipMinSE&)] A MinSE parameter is not valid",
    };
    static constexpr DeltaSecondsTexts deltaSeconds{sip_setSecondsInMinSEHdr, "sip_setSecondsInMinSEHdr"};
    static constexpr unsigned int INSTANCE_BASE = 0x9300;
    static inline int& m_iCSipMinSECpt = m_iRollingCpt;

    /// A new header with the core's initial seconds.
    CSipMinSE() = default;
    /// A new header with those seconds.
    explicit CSipMinSE(unsigned int seconds) : DeltaSecondsHeader(seconds) {}
    /// Live view of the message's Min-SE.
    explicit CSipMinSE(CMessage const* message) : DeltaSecondsHeader(message) {}
    explicit CSipMinSE(SipHeader const* core) : DeltaSecondsHeader(core) {}
    CSipMinSE(CSipMinSE const& other) = default;
    explicit CSipMinSE(CSipMinSE const* other) : DeltaSecondsHeader(other) {}
    CSipMinSE& operator=(CSipMinSE const& other) = default;
};

/// Both valid and the same seconds.
inline bool operator==(CSipMinSE const& a, CSipMinSE const& b)
{
    return CSipMinSE::equal(a, b);
}
inline bool operator!=(CSipMinSE const& a, CSipMinSE const& b)
{
    return !(a == b);
}
