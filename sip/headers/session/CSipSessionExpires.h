#pragma once

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/NameValuePairs.h>

/// The Session-Expires header (RFC 4028): the session interval in seconds and the optional
/// "refresher" parameter ("uac" or "uas"; any text is kept). Valid as soon as it holds a core
/// header.
class CSipSessionExpires : public HeaderFamily<CSipSessionExpires>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipSessionExpires",
        .made = SipHdrTypeSessionExpires,
        .viewed = SipHdrTypeSessionExpires,
        .dumpLabel = "Session-Expires: ",
        .gateTrace = "[operator==(IN const CSipSessionExpires&, IN const CSipSessionExpires&)] A "
                     "SessionExpires parameter is not valid",
    };
    static const NameValueListAccess pairAccess;
    static constexpr unsigned int INSTANCE_BASE = 0x9200;
    static inline int& m_iCSipSessionExpiresCpt = m_iRollingCpt;

    /// A new header with the core's initial seconds and no refresher.
    CSipSessionExpires() = default;
    /// A new header with those seconds and, when one is given, that refresher.
    CSipSessionExpires(unsigned int seconds, char const* refresher);
    /// Live view of the message's Session-Expires.
    explicit CSipSessionExpires(CMessage const* message) : HeaderFamily(message) {}
    explicit CSipSessionExpires(SipHeader const* core) : HeaderFamily(core) {}
    CSipSessionExpires(CSipSessionExpires const& other) = default;
    explicit CSipSessionExpires(CSipSessionExpires const* other) : HeaderFamily(other) {}
    CSipSessionExpires& operator=(CSipSessionExpires const& other) = default;

    /// 0 and the seconds; -1 without core header (traced, the argument untouched).
    int getDeltaSeconds(unsigned int& seconds) const;
    int setDeltaSeconds(unsigned int seconds);
    /// The refresher, the core's own text; null when there is none. Every parameter is looked at,
    /// also those after one without value.
    char const* getRefresher() const;
    /// Null or "" removes the refresher; 0 or -1.
    int setRefresher(char const* refresher);
    /// The value of parameter `idx` (0 is the first), the core's own text, its name written into
    /// `name`; null past the end, for a parameter without value, or when the core refuses.
    char const* getParamAtIndex(unsigned int idx, CBrvStr& name) const;

    /// A core header is held.
    bool isValid() const override;

private:
    NameValuePairs pairs() const { return NameValuePairs(coreHeader(), pairAccess, who()); }
};

/// Both valid, the same seconds and the same refresher without regard to case; a header without
/// refresher counts as "uas".
bool operator==(CSipSessionExpires const& a, CSipSessionExpires const& b);
bool operator!=(CSipSessionExpires const& a, CSipSessionExpires const& b);
