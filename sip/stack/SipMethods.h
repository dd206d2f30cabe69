#pragma once

namespace stack {

/// The request methods, indexed as the parser core and the dispatcher's manager lists number them.
enum SipRequestMethod : int
{
    UNKNOWN_METHOD = 0, ///< any method not in this table
    ACK = 1,
    BYE = 2,
    CANCEL = 3,
    INVITE = 4,
    OPTIONS = 5,
    REGISTER = 6,
    PRACK = 7,
    SUBSCRIBE = 8,
    NOTIFY = 9,
    REFER = 10,
    INFO = 11,
    PROPOSE = 12,
    MESSAGE = 13,
    UPDATE = 14,
    NOT_VALID = 15,
    NO_METHOD = 16, ///< what a getter returns when a message has no method: no text, no bit
};

inline constexpr int SipRequestMethodCount = 16;

/// The method names indexed by `SipRequestMethod` ("" for an unknown method, "NOT_VALID" last).
extern char const* const SipRequestMethodChars[SipRequestMethodCount];

/// Bit i stands for method i; NOT_VALID has none.
inline constexpr int SRMB_UNKNOWN = 1 << UNKNOWN_METHOD;
inline constexpr int SRMB_ACK = 1 << ACK;
inline constexpr int SRMB_BYE = 1 << BYE;
inline constexpr int SRMB_CANCEL = 1 << CANCEL;
inline constexpr int SRMB_INVITE = 1 << INVITE;
inline constexpr int SRMB_OPTIONS = 1 << OPTIONS;
inline constexpr int SRMB_REGISTER = 1 << REGISTER;
inline constexpr int SRMB_PRACK = 1 << PRACK;
inline constexpr int SRMB_SUBSCRIBE = 1 << SUBSCRIBE;
inline constexpr int SRMB_NOTIFY = 1 << NOTIFY;
inline constexpr int SRMB_REFER = 1 << REFER;
inline constexpr int SRMB_INFO = 1 << INFO;
inline constexpr int SRMB_PROPOSE = 1 << PROPOSE;
inline constexpr int SRMB_MESSAGE = 1 << MESSAGE;
inline constexpr int SRMB_UPDATE = 1 << UPDATE;
inline constexpr int SRMB_ALL = (1 << NOT_VALID) - 1;
inline constexpr int SRMB_NOT_REGISTER = SRMB_ALL & ~SRMB_REGISTER;

/// A method whose acceptance opens a subscription: SUBSCRIBE, and REFER's implicit one (RFC 3515).
inline constexpr bool opensSubscription(SipRequestMethod method)
{
    return method == SUBSCRIBE || method == REFER;
}

/// The method a name stands for, in any case: ACK to NOT_VALID ("NOT_VALID" itself included), or
/// UNKNOWN_METHOD for any other text; null gives NO_METHOD.
SipRequestMethod methodNamed(char const* text);

/// The mask bit of each method, indexed by `SipRequestMethod` (0 for NOT_VALID).
extern unsigned int const SipRequestMethodBytes[SipRequestMethodCount];

/// Turns a method mask into one flag byte per method: `flags` (16 bytes) is cleared, then byte i is
/// set to 1 for each bit i of the mask from 0 to 14. Bit 15 and above are ignored, so the NOT_VALID
/// flag stays 0. A null `flags` does nothing.
void getMethods(int mask, char* flags);

} // namespace stack
