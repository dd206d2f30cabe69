#pragma once

#include <sip/headers/HeaderFamily.h>

/// The Min-Expires header of a response: the shortest expiry, in seconds, that a registrar or a
/// notifier accepts.
class CSipMinExpires : public HeaderFamily<CSipMinExpires>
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
    static constexpr unsigned int INSTANCE_BASE = 0x9D00;
    static inline int& m_iCSipMinExpiresCpt = m_iRollingCpt;

    /// A new Min-Expires of 0 seconds, valid from the start.
    CSipMinExpires() = default;
    explicit CSipMinExpires(unsigned int seconds);
    /// Live view of the message's Min-Expires.
    explicit CSipMinExpires(CMessage const* message) : HeaderFamily(message) {}
    explicit CSipMinExpires(SipHeader const* core) : HeaderFamily(core) {}
    CSipMinExpires(CSipMinExpires const& other) = default;
    explicit CSipMinExpires(CSipMinExpires const* other) : HeaderFamily(other) {}
    CSipMinExpires& operator=(CSipMinExpires const& other) = default;

    /// Writes the seconds into the argument: 0, or -1 (untouched) without core header.
    int getDeltaSeconds(unsigned int& seconds) const;
    int setDeltaSeconds(unsigned int seconds);

    /// The seconds can be read.
    bool isValid() const override;
    /// "MinExpires: " and the seconds.
    void dump(CBrvStr* out) const;
};

/// Equal seconds.
bool operator==(CSipMinExpires const& a, CSipMinExpires const& b);
bool operator!=(CSipMinExpires const& a, CSipMinExpires const& b);
