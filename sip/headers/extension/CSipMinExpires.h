#pragma once

#include <sip/headers/DeltaSecondsHeader.h>

/// The Min-Expires header of a response: the shortest expiry, in seconds, that a registrar or a
/// notifier accepts.
class CSipMinExpires : public DeltaSecondsHeader<CSipMinExpires>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipMinExpires",
        .made = SipHdrTypeMinExpires,
        .viewed = SipHdrTypeMinExpires,
        .dumpLabel = "MinExpires: ",
        .gateTrace =
            "[operator==(IN const CSipMinExpires&, IN const CSipMinExpires&)] A MinExpires parameter "
            "is not valid",
    };
    static constexpr DeltaSecondsTexts deltaSeconds{sip_setDeltaSecondsInMinExpiresHdr,
                                                    "sip_setDeltaSecondsInMinExpiresHdr"};
    static constexpr unsigned int INSTANCE_BASE = 0x9D00;
    static inline int& m_iCSipMinExpiresCpt = m_iRollingCpt;

    /// A new Min-Expires of 0 seconds, valid from the start.
    CSipMinExpires() = default;
    explicit CSipMinExpires(unsigned int seconds) : DeltaSecondsHeader(seconds) {}
    /// Live view of the message's Min-Expires.
    explicit CSipMinExpires(CMessage const* message) : DeltaSecondsHeader(message) {}
    explicit CSipMinExpires(SipHeader const* core) : DeltaSecondsHeader(core) {}
    CSipMinExpires(CSipMinExpires const& other) = default;
    explicit CSipMinExpires(CSipMinExpires const* other) : DeltaSecondsHeader(other) {}
    CSipMinExpires& operator=(CSipMinExpires const& other) = default;
};

/// Equal seconds.
inline bool operator==(CSipMinExpires const& a, CSipMinExpires const& b)
{
    return CSipMinExpires::equal(a, b);
}
inline bool operator!=(CSipMinExpires const& a, CSipMinExpires const& b)
{
    return !(a == b);
}
