#pragma once

namespace stack {

/// Texts of the transport library's `CTransport::_TransportProtocol`: 0 "UDP", 1 "TCP", 2 "TLS";
/// 3 and 4 are empty, 4 standing for a transport that is none of the three.
inline constexpr int TransportProtocolCount = 5;
extern char const* const TransportProtocolChars[TransportProtocolCount];

/// The text of a transport protocol, "" for a value out of range.
inline char const* transportProtocolText(int protocol)
{
    return protocol >= 0 && protocol < TransportProtocolCount ? TransportProtocolChars[protocol] : "";
}

/// States of a client or server transaction.
enum SipTransactionState : int
{
    NullState = 0,
    Initial = 1,
    Calling = 2,
    Trying = 3,
    Proceeding = 4,
    RelProceeding = 5, ///< a reliable provisional response was sent or received
    Completed = 6,
    Confirmed = 7,
    Terminated = 8,
};
inline constexpr int SipTransactionStateCount = 9;
extern char const* const SipTransactionStateChars[SipTransactionStateCount];

/// Why a transaction changed state.
enum SipTransactionStateChangingReason : int
{
    NoReason = 0,
    InvalidState = 1,
    RequestCreation = 2,
    RequestCreationFailed = 3,
    RequestEmissionFailed = 4,
    RequestReEmissionFailed = 5,
    RequestReception = 6,
    ProvisionalCreation = 7,
    ProvisionalCreationFailed = 8,
    ProvisionalEmissionFailed = 9,
    ProvisionalReEmissionFailed = 10,
    ProvisionalReception = 11,
    FinalCreation = 12,
    FinalCreationFailed = 13,
    FinalEmissionFailed = 14,
    FinalReEmissionFailed = 15,
    FinalReception = 16,
    TimerBFires = 17,
    TimerCFires = 18,
    TimerDFires = 19,
    TimerFFires = 20,
    TimerHFires = 21,
    TimerIFires = 22,
    TimerJFires = 23,
    TimerKFires = 24,
    TimerR2Fires = 25,
    TimerCancelFires = 26,
    SessionExpires = 27,
    ProxyInviteTransaction = 28,
};
inline constexpr int SipTransactionStateChangingReasonCount = 29;
extern char const* const SipTransactionStateChangingReasonChars[SipTransactionStateChangingReasonCount];

/// The timers of a transaction: the SIP timers A to K (RFC 3261, 17), the CANCEL timer, and the
/// timers R1 and R2 of reliable provisional responses. No text table.
enum SipTransactionTimer : int
{
    TimerA = 0,
    TimerB = 1,
    TimerC = 2,
    TimerD = 3,
    TimerE = 4,
    TimerF = 5,
    TimerG = 6,
    TimerH = 7,
    TimerI = 8,
    TimerJ = 9,
    TimerK = 10,
    TimerCancel = 11,
    TimerR1 = 12,
    TimerR2 = 13,
};

/// States of a dialog.
enum SipDialogState : int
{
    DialogInitial = 0,
    DialogCalling = 1,
    DialogConfirmed = 2,
    DialogTerminated = 3,
};
inline constexpr int SipDialogStateCount = 4;
extern char const* const SipDialogStateChars[SipDialogStateCount];

/// State of a subscription as its Subscription-State header gives it. No text table.
enum SipSubscriptionState : int
{
    SubscriptionUnknown = 0, ///< no Subscription-State seen
    SubscriptionPending = 1,
    SubscriptionActive = 2,
    SubscriptionTerminated = 3,
};

} // namespace stack
