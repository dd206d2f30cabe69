#pragma once

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/WithHeaderParams.h>

/// The Reason header (RFC 3326): a protocol (SIP, Q.850) and parameters, among them "cause", a
/// number, and "text", a quoted string. Objects are copied, never assigned.
class CSipReason : public WithHeaderParams<CSipReason, HeaderFamily<CSipReason>>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipReason",
        .made = SipHdrTypeReason,
        .viewed = SipHdrTypeReason,
        .dumpLabel = "CSipReason: ",
        .gateTrace =
            "[operator==(IN const CSipReason&, IN const CSipReason&)] A CSipReason parameter is not valid",
        .gateNumbered = true,
    };
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0x8200;
    static inline int& m_iCSipReasonCpt = m_iRollingCpt;

    CSipReason() = default;
    /// A new Reason with the protocol, the cause and the text (which must not be null); the
    /// parameters then read "text" first, "cause" second.
    CSipReason(char const* protocol, unsigned int cause, char const* text);
    /// Live view of the message's Reason at that index (0 is the first).
    CSipReason(CMessage const* message, unsigned int index) : WithHeaderParams(message, index) {}
    explicit CSipReason(SipHeader const* core) : WithHeaderParams(core) {}
    CSipReason(CSipReason const& other) = default;
    explicit CSipReason(CSipReason const* other) : WithHeaderParams(other) {}
    CSipReason& operator=(CSipReason const&) = delete;

    /// The protocol, the core's own text; null when none.
    char const* getProtocol() const;
    /// Null or "" removes the protocol; 0 or -1.
    int setProtocol(char const* protocol);
    /// The "cause" value as written; null when none.
    char const* getCause() const;
    int setCause(unsigned int cause);
    /// The "text" value with its quotes; null when none.
    char const* getText() const;
    /// Writes "text" as a quoted string (kept as it is when it already is one); 0 or -1.
    int setText(char const* text);

    /// The first value of parameter `index` (0 is the first), its name into `name`; null (and an
    /// empty name) for a parameter without value or an index out of range.
    char const* getParamAtIndex(unsigned int index, CBrvStr& name) const;

    /// "CSipReason: ", the protocol, ";", the cause, ";", the text and ";".
    void dump(CBrvStr* out) const;
};

/// Equal protocols (with case), parameter counts, causes and texts (with case).
bool operator==(CSipReason const& a, CSipReason const& b);
bool operator!=(CSipReason const& a, CSipReason const& b);
