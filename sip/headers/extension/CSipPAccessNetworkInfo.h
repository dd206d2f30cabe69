#pragma once

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/WithHeaderParams.h>

/// The P-Access-Network-Info header (RFC 7315): an access type or class (3GPP-E-UTRAN-FDD) and
/// parameters, among them the flag "network-provided", present with or without a value. Its
/// parameters are read by position as every header's; by name it reads the first of that name,
/// valued or not, and writes a new value of an existing parameter quoted.
class CSipPAccessNetworkInfo
    : public WithIndexedParams<CSipPAccessNetworkInfo, HeaderFamily<CSipPAccessNetworkInfo>, unsigned int>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipPAccessNetworkInfo",
        .made = SipHdrTypePAccessNetworkInfo,
        .viewed = SipHdrTypePAccessNetworkInfo,
        .dumpLabel = "P-Access-Network-Info: ",
        .gateTrace = "[CSipPAccessNetworkInfo operator==] A PAccessNetworkInfoparameter is not valid",
        .gateNumbered = true,
        .traceMask = TRACE_DEBUG,
    };
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0xB300;
    static inline int& m_iCSipPAccessNetworkInfoCpt = m_iRollingCpt;

    CSipPAccessNetworkInfo() = default;
    explicit CSipPAccessNetworkInfo(char const* type);
    /// Live view of the message's P-Access-Network-Info at that index (0 is the first).
    CSipPAccessNetworkInfo(CMessage const* message, unsigned int index) : WithIndexedParams(message, index) {}
    explicit CSipPAccessNetworkInfo(SipHeader const* core) : WithIndexedParams(core) {}
    CSipPAccessNetworkInfo(CSipPAccessNetworkInfo const& other) = default;
    explicit CSipPAccessNetworkInfo(CSipPAccessNetworkInfo const* other) : WithIndexedParams(other) {}
    CSipPAccessNetworkInfo& operator=(CSipPAccessNetworkInfo const& other) = default;

    /// The access type or class, the core's own text; null when none.
    char const* getPAccessTypeorPAccessClass() const;
    /// Null or "" removes it; 0 or -1.
    int setPAccessTypeorPAccessClass(char const* type);

    /// By position, as every header with parameters reads them.
    using WithIndexedParams::getParam;
    /// The first value of the first parameter of that name; `*found` tells whether there is one,
    /// so that a parameter without value (null, 1) differs from an absent one (null, 0).
    char const* getParam(char const* pcszParamLabel, char* found) const;
    char const* getParam(char const* pcszParamLabel) const;
    /// A value replaces the first value of an existing parameter in quoted form, or is added as
    /// given in front; null or "" removes the parameter, or with `bEmpty` 1 leaves it (or adds
    /// it) without value. 0 or -1.
    int setParam(char const* pcszParamLabel, char const* value, char bEmpty);
    int setParam(char const* pcszParamLabel, char const* value) { return setParam(pcszParamLabel, value, 0); }

    /// "network-provided" is present without a value.
    bool hasNPParamEmpty() const;
    char const* getNPParamStr(char* found) const;
    /// A text sets "network-provided"; null or "" removes it.
    int setNPParamStr(char const* value);
    /// "network-provided" without value.
    int setNPParamEmpty();
    /// "" removes "network-provided"; any other text changes nothing (0); null gives -1.
    int setNPParam(char const* text);

    /// "P-Access-Network-Info: " and the access type.
    void dump(CBrvStr* out) const;

    /// Builds a header and checks its dump: 0 when it reads as expected, else -1.
    static int test();
};

/// Equal access types without regard to case (two absent agree); parameters are not compared.
bool operator==(CSipPAccessNetworkInfo const& a, CSipPAccessNetworkInfo const& b);
bool operator!=(CSipPAccessNetworkInfo const& a, CSipPAccessNetworkInfo const& b);
