#pragma once

#include <sip/headers/HeaderFamily.h>

/// The Call-ID header, whose value identifies a call: calls and call managers are keyed by it.
class CSipCallID : public HeaderFamily<CSipCallID>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipCallID",
        .made = SipHdrTypeCallId,
        .viewed = SipHdrTypeCallId,
        .dumpLabel = "Call-ID: ",
        .gateTrace =
            "[operator==(IN const CSipCallID&, IN const CSipCallID&)] A CallID parameter is not valid",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x7300;
    static inline int& m_iCSipCallIdCpt = m_iRollingCpt;

    CSipCallID() = default;
    /// Live view of the message's Call-ID.
    explicit CSipCallID(CMessage const* message) : HeaderFamily(message) {}
    explicit CSipCallID(ViewedHeader viewed) : HeaderFamily(std::move(viewed)) {}
    explicit CSipCallID(SipHeader const* core) : HeaderFamily(core) {}
    CSipCallID(CSipCallID const& other) = default;
    explicit CSipCallID(CSipCallID const* other) : HeaderFamily(other) {}
    /// A new Call-ID with that value (none for null).
    explicit CSipCallID(char const* value);
    CSipCallID& operator=(CSipCallID const& other) = default;

    /// The value, the core's own text; null when there is none.
    char const* getValue() const;
    /// Null or empty clears the value (the header is then not valid); 0 or -1.
    int setValue(char const* value);

    /// A core header holding a value.
    bool isValid() const override;
    /// "Call-ID: " and the value, into `out` or to the trace when it is null.
    void dump(CBrvStr* out) const;
};

/// Equal values, without regard to case.
bool operator==(CSipCallID const& a, CSipCallID const& b);
bool operator!=(CSipCallID const& a, CSipCallID const& b);
