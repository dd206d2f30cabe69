#pragma once

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/WithHeaderParams.h>
#include <sip/stack/ParamLabels.h>
#include <sip/stack/ValueTables.h>

/// The Subscription-State header of a NOTIFY (RFC 3265, 3.2.4): the substate ("active",
/// "pending", "terminated") and its parameters, of which the class reads and writes "reason",
/// "expires" and "retry-after".
class CSipSubscriptionState
    : public WithHeaderParams<CSipSubscriptionState, HeaderFamily<CSipSubscriptionState>>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipSubscriptionState",
        .made = SipHdrTypeSubscriptionState,
        .viewed = SipHdrTypeSubscriptionState,
        .dumpLabel = "SubscriptionState: ",
        .gateTrace = "[operator==(IN const CSipSubscriptionState&, IN const CSipSubscriptionState&)] A "
                     "SubscriptionState parameter is not valid",
        .gateNumbered = true,
    };
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0x9F00;
    static inline int& m_iCSipSubscriptionStateCpt = m_iRollingCpt;

    /// A new header without substate (not valid until one is set).
    CSipSubscriptionState() = default;
    /// A new header with that substate (none for null).
    explicit CSipSubscriptionState(char const* subState);
    /// Live view of the message's Subscription-State.
    explicit CSipSubscriptionState(CMessage const* message) : WithHeaderParams(message) {}
    explicit CSipSubscriptionState(SipHeader const* core) : WithHeaderParams(core) {}
    CSipSubscriptionState(CSipSubscriptionState const& other) = default;
    explicit CSipSubscriptionState(CSipSubscriptionState const* other) : WithHeaderParams(other) {}
    CSipSubscriptionState& operator=(CSipSubscriptionState const& other) = default;

    /// The substate, the core's own text; null when none.
    char const* getSubState() const;
    /// Null or "" clears the substate; 0 or -1.
    int setSubState(char const* subState);
    int setSubStateActive() { return setSubState("active"); }
    int setSubStatePending() { return setSubState("pending"); }
    int setSubStateTerminated() { return setSubState("terminated"); }
    /// 1 when the substate is that one, without regard to case; else 0.
    int isSubStateActive() const { return isSubState("active"); }
    int isSubStatePending() const { return isSubState("pending"); }
    int isSubStateTerminated() const { return isSubState("terminated"); }

    /// Sets "reason" to the text of a reason 1 to 6, to `text` for SubReasonOther, or removes it
    /// for SubReasonNone (and for SubReasonOther without text). -1, nothing changed, for a value
    /// outside the table.
    int setReason(stack::SipSubStateReason reason, char const* text);
    /// The reason 1 to 6 whose text "reason" holds, without regard to case; 0 when there is none
    /// or it is a free text.
    stack::SipSubStateReason getReason() const;
    /// The text of "reason", the core's own; null when there is none.
    char const* getReasonAsString() const { return getParam(stack::REASON_PARAM_LABEL); }

    /// Write "expires" or "retry-after" in decimal; the result of setParam.
    int setExpires(unsigned int seconds) { return setNumber(stack::EXPIRES_PARAM_LABEL, seconds); }
    int setRetryAfter(unsigned int seconds) { return setNumber(stack::RETRY_AFTER_PARAM_LABEL, seconds); }
    /// 0 and the seconds (0 for a text that is not a number), or -1 and `out` untouched when the
    /// parameter is absent or has no value.
    int getExpires(unsigned int& out) const { return getNumber(stack::EXPIRES_PARAM_LABEL, out); }
    int getRetryAfter(unsigned int& out) const { return getNumber(stack::RETRY_AFTER_PARAM_LABEL, out); }

    /// A core header holding a substate.
    bool isValid() const override;
    /// "SubscriptionState: " and the substate; the parameters are not printed.
    void dump(CBrvStr* out) const;

private:
    int isSubState(char const* state) const;
    int setNumber(char const* label, unsigned int value);
    int getNumber(char const* label, unsigned int& out) const;
};

/// Both valid, and the same substate without regard to case; parameters are not compared.
bool operator==(CSipSubscriptionState const& a, CSipSubscriptionState const& b);
bool operator!=(CSipSubscriptionState const& a, CSipSubscriptionState const& b);
