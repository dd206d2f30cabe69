#pragma once

#include <sip/headers/extension/UriParamsHeader.h>
#include <sip/stack/ValueTables.h>

/// The Call-Info header: a URI with parameters, among them "purpose", "info" and the
/// call-completion indication "m".
class CSipCallInfo : public UriParamsHeader<CSipCallInfo>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipCallInfo",
        .made = SipHdrTypeCallInfo,
        .viewed = SipHdrTypeCallInfo,
        .dumpLabel = "Call-Info: ",
        .gateTrace =
            "[operator==(IN const CSipCallInfo&, IN const CSipCallInfo&)] A CallInfo parameter is not valid",
        .gateNumbered = true,
    };
    static const UriParamsTexts uriParams;
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0xB000;
    static inline int& m_iCSipCallInfoCpt = m_iRollingCpt;

    CSipCallInfo() = default;
    explicit CSipCallInfo(char const* uri) : UriParamsHeader(uri) {}
    /// Live view of the message's Call-Info at that index (0 is the first).
    CSipCallInfo(CMessage const* message, unsigned int index) : UriParamsHeader(message, index) {}
    explicit CSipCallInfo(SipHeader const* core) : UriParamsHeader(core) {}
    CSipCallInfo(CSipCallInfo const& other) = default;
    explicit CSipCallInfo(CSipCallInfo const* other) : UriParamsHeader(other) {}
    CSipCallInfo& operator=(CSipCallInfo const& other) = default;

    /// "Call-Info: ", the URI and the parameters; 0, or -1 when they cannot be formed.
    int getCallInfoAsString(CBrvStr& out, char bAppend) const { return asString(out, bAppend); }

    /// The values as stored; null when absent.
    char const* getMParam() const;
    char const* getInfoParam() const;
    char const* getPurposeParam() const;
    /// Sets the parameter to the table's text of the value; -1 for a value outside the table.
    int setMparam(stack::SipMParam value);
    int setInfoParam(stack::SipInfoParam value);
    int setPurposeParam(stack::SipPurposeParam value);

    /// Both valid, and the same URIs, "info" and "purpose" values without regard to case (two
    /// absent agree); "m" and the other parameters are not compared.
    static bool equal(CSipCallInfo const& a, CSipCallInfo const& b);
};

inline bool operator==(CSipCallInfo const& a, CSipCallInfo const& b)
{
    return CSipCallInfo::equal(a, b);
}
inline bool operator!=(CSipCallInfo const& a, CSipCallInfo const& b)
{
    return !(a == b);
}
