#pragma once

#include <sip/headers/extension/AcceptParamsHeader.h>

/// The Accept-Encoding header: a codings (gzip) and its parameters.
class CSipAcceptEncoding : public AcceptParamsHeader<CSipAcceptEncoding>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipAcceptEncoding",
        .made = SipHdrTypeAcceptEncoding,
        .viewed = SipHdrTypeAcceptEncoding,
        .dumpLabel = "Accept-Encoding: ",
        .gateTrace = "[CSipAcceptEncoding operator==] A AcceptEncoding parameter is not valid",
        .gateNumbered = true,
    };
    static const AcceptParamsTexts acceptParams;
    static constexpr unsigned int INSTANCE_BASE = 0x8400;
    static inline int& m_iCSipAcceptEncodingCpt = m_iRollingCpt;

    CSipAcceptEncoding() = default;
    explicit CSipAcceptEncoding(char const* text) : AcceptParamsHeader(text) {}
    /// Live view of the message's Accept-Encoding at that index (0 is the first).
    CSipAcceptEncoding(CMessage const* message, unsigned int index) : AcceptParamsHeader(message, index) {}
    explicit CSipAcceptEncoding(SipHeader const* core) : AcceptParamsHeader(core) {}
    CSipAcceptEncoding(CSipAcceptEncoding const& other) = default;
    explicit CSipAcceptEncoding(CSipAcceptEncoding const* other) : AcceptParamsHeader(other) {}
    CSipAcceptEncoding& operator=(CSipAcceptEncoding const& other) = default;

    /// The core's own text; null when none.
    char const* getCodings() const { return value(); }
    /// Null or "" removes it; 0 or -1.
    int setCodings(char const* text) { return setValue(text); }
};

inline bool operator==(CSipAcceptEncoding const& a, CSipAcceptEncoding const& b)
{
    return CSipAcceptEncoding::equal(a, b);
}
inline bool operator!=(CSipAcceptEncoding const& a, CSipAcceptEncoding const& b)
{
    return !(a == b);
}
