#pragma once

#include <sip/headers/extension/AcceptParamsHeader.h>

/// The Accept-Language header: a language range (da, en-gb) and its parameters.
class CSipAcceptLanguage : public AcceptParamsHeader<CSipAcceptLanguage>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipAcceptLanguage",
        .made = SipHdrTypeAcceptLanguage,
        .viewed = SipHdrTypeAcceptLanguage,
        .dumpLabel = "Accept-Language: ",
        .gateTrace = "[operator==(IN const CSipAcceptLanguage&, IN const CSipAcceptLanguage&)] A "
                     "AcceptLanguage parameter is not valid",
        .gateNumbered = true,
    };
    static const AcceptParamsTexts acceptParams;
    static constexpr unsigned int INSTANCE_BASE = 0x8500;
    static inline int& m_iCSipAcceptLanguageCpt = m_iRollingCpt;

    CSipAcceptLanguage() = default;
    explicit CSipAcceptLanguage(char const* text) : AcceptParamsHeader(text) {}
    /// Live view of the message's Accept-Language at that index (0 is the first).
    CSipAcceptLanguage(CMessage const* message, unsigned int index) : AcceptParamsHeader(message, index) {}
    explicit CSipAcceptLanguage(SipHeader const* core) : AcceptParamsHeader(core) {}
    CSipAcceptLanguage(CSipAcceptLanguage const& other) = default;
    explicit CSipAcceptLanguage(CSipAcceptLanguage const* other) : AcceptParamsHeader(other) {}
    CSipAcceptLanguage& operator=(CSipAcceptLanguage const& other) = default;

    /// The core's own text; null when none.
    char const* getLanguageRange() const { return value(); }
    /// Null or "" removes it; 0 or -1.
    int setLanguageRange(char const* text) { return setValue(text); }
};

inline bool operator==(CSipAcceptLanguage const& a, CSipAcceptLanguage const& b)
{
    return CSipAcceptLanguage::equal(a, b);
}
inline bool operator!=(CSipAcceptLanguage const& a, CSipAcceptLanguage const& b)
{
    return !(a == b);
}
