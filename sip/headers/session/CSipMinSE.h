#pragma once

#include <sip/headers/HeaderFamily.h>

/// The Min-SE header (RFC 4028): the smallest session interval, in seconds, that the sender
/// accepts. Valid as soon as it holds a core header.
class CSipMinSE : public HeaderFamily<CSipMinSE>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipMinSE",
        .made = SipHdrTypeMinSE,
        .viewed = SipHdrTypeMinSE,
        .dumpLabel = "MinSE: ",
        .gateTrace = "[operator==(IN const CSipMinSE&, IN const CSipMinSE&)] A MinSE parameter is not valid",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x9300;
    static inline int& m_iCSipMinSECpt = m_iRollingCpt;

    /// A new header with the core's initial seconds.
    CSipMinSE() = default;
    /// A new header with those seconds.
    explicit CSipMinSE(unsigned int seconds);
    /// Live view of the message's Min-SE.
    explicit CSipMinSE(CMessage const* message) : HeaderFamily(message) {}
    explicit CSipMinSE(SipHeader const* core) : HeaderFamily(core) {}
    CSipMinSE(CSipMinSE const& other) = default;
    explicit CSipMinSE(CSipMinSE const* other) : HeaderFamily(other) {}
    CSipMinSE& operator=(CSipMinSE const& other) = default;

    /// 0 and the seconds; -1 without core header (traced, the argument untouched).
    int getDeltaSeconds(unsigned int& seconds) const;
    int setDeltaSeconds(unsigned int seconds);

    /// A core header is held.
    bool isValid() const override;
    /// "MinSE: " and the seconds (the label alone without core header).
    void dump(CBrvStr* out) const;
};

/// Both valid and the same seconds.
bool operator==(CSipMinSE const& a, CSipMinSE const& b);
bool operator!=(CSipMinSE const& a, CSipMinSE const& b);
