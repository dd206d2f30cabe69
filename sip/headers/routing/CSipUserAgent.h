#pragma once

#include <sip/headers/routing/OptionTagHeader.h>

/// The User-Agent header: the product text of the sending user agent.
class CSipUserAgent : public OptionTagHeader<CSipUserAgent>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipUserAgent",
        .made = SipHdrTypeUserAgent,
        .viewed = SipHdrTypeUserAgent,
        .dumpLabel = "UserAgent: ",
        .gateTrace = "[operator==(IN const CSipUserAgent&, IN const CSipUserAgent&)] A UserAgent parameter "
                     "is not valid",
        .gateNumbered = true,
    };
    static constexpr OptionTagTexts optionTag{
        .coreSetter = sip_setAgentInUserAgentHdr,
        .coreSetterName = "sip_setAgentInUserAgentHdr",
        .getterName = "getUserAgentedMethod",
        .setterName = "setUserAgentedMethod",
        .setterAlarmName = "setValue",
        .setterNotValidText = "Object is not valid",
        .dumpsOnOneLine = true,
    };
    static constexpr unsigned int INSTANCE_BASE = 0x8900;
    static inline int& m_iCSipUserAgentCpt = m_iRollingCpt;

    /// A new header without product text (not valid until one is set).
    CSipUserAgent() = default;
    /// A new header holding that product text (none for null).
    explicit CSipUserAgent(char const* value) : OptionTagHeader(value) {}
    /// Live view of the message's User-Agent header.
    explicit CSipUserAgent(CMessage const* message) : OptionTagHeader(message) {}
    explicit CSipUserAgent(SipHeader const* core) : OptionTagHeader(core) {}
    CSipUserAgent(CSipUserAgent const& other) = default;
    explicit CSipUserAgent(CSipUserAgent const* other) : OptionTagHeader(other) {}
    CSipUserAgent& operator=(CSipUserAgent const& other) = default;

    /// The product text, the core's own text; null when none.
    char const* getValue() const { return value(); }
    /// Null or "" clears the product text (the header is then not valid); 0 or -1.
    int setValue(char const* value) { return setValueText(value); }

    /// "UserAgent: " and the product text, into `out` or to the trace.
    void dump(CBrvStr* out) const { dumpSingle(out); }
};

/// Both valid, and the same product text without regard to case.
bool operator==(CSipUserAgent const& a, CSipUserAgent const& b);
bool operator!=(CSipUserAgent const& a, CSipUserAgent const& b);
