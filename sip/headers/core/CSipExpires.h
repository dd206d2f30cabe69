#pragma once

#include <sip/headers/HeaderFamily.h>

/// The Expires header as a number of seconds. A live view also finds an Expires in date form,
/// which this class reads as having no value (not valid).
class CSipExpires : public HeaderFamily<CSipExpires>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipExpires",
        .made = SipHdrTypeExpiresSec,
        .viewed = SipHdrTypeExpiresAny,
        .dumpLabel = "Expires: ",
        .gateTrace =
            "[operator==(IN const CSipExpires&, IN const CSipExpires&)] A Expires parameter is not valid",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x7E00;
    static inline int& m_iCSipExpiresCpt = m_iRollingCpt;

    CSipExpires() = default;
    explicit CSipExpires(CMessage const* message) : HeaderFamily(message) {}
    explicit CSipExpires(SipHeader const* core) : HeaderFamily(core) {}
    CSipExpires(CSipExpires const& other) = default;
    explicit CSipExpires(CSipExpires const* other) : HeaderFamily(other) {}
    /// A new Expires of that many seconds.
    explicit CSipExpires(unsigned int seconds);
    CSipExpires& operator=(CSipExpires const& other) = default;

    /// 0 with the seconds; -1 for the date form (the argument set to 0) or without core header
    /// (traced, the argument untouched).
    int getDeltaSeconds(unsigned int& seconds) const;
    int setDeltaSeconds(unsigned int seconds);

    /// The header holds a number of seconds.
    bool isValid() const override;
    /// "Expires: " and the seconds, or the label alone.
    void dump(CBrvStr* out) const;
};

bool operator==(CSipExpires const& a, CSipExpires const& b);
bool operator!=(CSipExpires const& a, CSipExpires const& b);
