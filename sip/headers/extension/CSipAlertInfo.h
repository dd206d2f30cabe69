#pragma once

#include <sip/headers/extension/UriParamsHeader.h>

/// The Alert-Info header: the URI of a ring tone, with parameters.
class CSipAlertInfo : public UriParamsHeader<CSipAlertInfo>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipAlertInfo",
        .made = SipHdrTypeAlertInfo,
        .viewed = SipHdrTypeAlertInfo,
        .dumpLabel = "Alert-Info: ",
        .gateTrace = "[operator==(IN const CSipAlertInfo&, IN const CSipAlertInfo&)] A AlertInfo parameter "
                     "is not valid",
        .gateNumbered = true,
    };
    static const UriParamsTexts uriParams;
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0xAE00;
    static inline int& m_iCSipAlertInfoCpt = m_iRollingCpt;

    CSipAlertInfo() = default;
    explicit CSipAlertInfo(char const* uri) : UriParamsHeader(uri) {}
    /// Live view of the message's Alert-Info at that index (0 is the first).
    CSipAlertInfo(CMessage const* message, unsigned int index) : UriParamsHeader(message, index) {}
    explicit CSipAlertInfo(SipHeader const* core) : UriParamsHeader(core) {}
    CSipAlertInfo(CSipAlertInfo const& other) = default;
    explicit CSipAlertInfo(CSipAlertInfo const* other) : UriParamsHeader(other) {}
    CSipAlertInfo& operator=(CSipAlertInfo const& other) = default;

    /// "Alert-Info: ", the URI and the parameters; 0, or -1 when they cannot be formed.
    int getAlertInfoAsString(CBrvStr& out, char bAppend) const { return asString(out, bAppend); }

    /// Both valid and the same URI without regard to case (two without agree).
    static bool equal(CSipAlertInfo const& a, CSipAlertInfo const& b)
    {
        return passesGate(a, b) && samePair(a.getUri(), b.getUri(), "The AlertInfo Uris are not equal",
                                            "The AlertInfo only one URI Present", a.getInstNumber());
    }
};

inline bool operator==(CSipAlertInfo const& a, CSipAlertInfo const& b)
{
    return CSipAlertInfo::equal(a, b);
}
inline bool operator!=(CSipAlertInfo const& a, CSipAlertInfo const& b)
{
    return !(a == b);
}
