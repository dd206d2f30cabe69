#pragma once

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/HeaderParams.h>

/// The Retry-After header: after how many seconds a request may be tried again, with an optional
/// comment and an optional "duration" parameter. A Retry-After in the old date form is read by the
/// live view but is not valid: nothing of it can be read.
class CSipRetryAfter : public HeaderFamily<CSipRetryAfter>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipRetryAfter",
        .made = SipHdrTypeRetryAfterSec,
        .viewed = SipHdrTypeRetryAfterAny,
        .dumpLabel = "Retry-After: ",
        .gateTrace =
            "[operator==(IN const CSipRetryAfter&, IN const CSipRetryAfter&)] A RetryAfter parameter "
            "is not valid",
    };
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0xA000;
    static inline int& m_iCSipRetryAfterCpt = m_iRollingCpt;

    /// A new Retry-After of 0 seconds.
    CSipRetryAfter() = default;
    /// A new Retry-After with the seconds, and the comment when given.
    CSipRetryAfter(unsigned int seconds, char const* comment);
    /// Live view of the message's Retry-After, in whatever form.
    explicit CSipRetryAfter(CMessage const* message) : HeaderFamily(message) {}
    explicit CSipRetryAfter(SipHeader const* core) : HeaderFamily(core) {}
    CSipRetryAfter(CSipRetryAfter const& other) = default;
    explicit CSipRetryAfter(CSipRetryAfter const* other) : HeaderFamily(other) {}
    CSipRetryAfter& operator=(CSipRetryAfter const& other) = default;

    /// The seconds into the argument (0 first): 0 in the delta-seconds form, else -1. Without core
    /// header -1 with the argument untouched.
    int getDeltaSeconds(unsigned int& seconds) const;
    int setDeltaSeconds(unsigned int seconds);
    /// The comment as stored, between its parentheses; null when none or in the date form.
    char const* getComment() const;
    /// Stores the text as one comment: "(" and ")" are added where missing, and parentheses that
    /// would leave it open or close it early are closed or escaped. Null removes it. 0 or -1.
    int setComment(char const* comment);

    /// The parameter of that name (any case), counted for the caller, who releases it with
    /// sip_freeSipParam; its position goes to `index`. Null when none or in the date form.
    SipParam* getSipParam(char const* pcszParamLabel, unsigned int& index) const;
    /// The "duration" value read as a decimal number (a text that is no number reads 0): 0, or -1
    /// (untouched) when the parameter is absent or has no value.
    int getDuration(unsigned int& duration) const;
    /// Sets the value of "duration", added as the first parameter when absent. 0 or -1.
    int setDuration(unsigned int duration);

    /// The delta-seconds form.
    bool isValid() const override;
    /// "Retry-After: ", the seconds, " (" the comment ")", ";duration=" and the duration.
    void dump(CBrvStr* out) const;

private:
    bool inSeconds() const;
    HeaderParams params() const { return HeaderParams(coreHeader(), paramAccess, who()); }
};

/// Equal seconds; comments and parameters are not compared.
bool operator==(CSipRetryAfter const& a, CSipRetryAfter const& b);
bool operator!=(CSipRetryAfter const& a, CSipRetryAfter const& b);
