#pragma once

// The text of a message formed for a print-out: into pool-5 buffers of 3000 bytes, doubled on
// overflow up to three times.

#include <sip/platform/parser/SipCore.h>

#include <string>

class CBrvStr;
class CMessage;

namespace sip::message {

inline constexpr SipU32bit FirstTextSize = 3000;
inline constexpr int MaxRefusedFormations = 3;

/// The text, or false when it cannot be formed (no memory, a refusal other than overflow, or
/// still too long at 24000 bytes).
bool formMessageText(SipMessage const* message, SipU32bit options, std::string& out);

/// What a start-line getter says of itself: whose it is, its name, what it says of a message that
/// is not valid, and the core function that forms the line.
struct StartLineText
{
    char const* className; ///< "CRequest", "CResponse"
    char const* method;    ///< "getReqLineAsString"
    char const* notValid;  ///< after "[<class>::<method>] "
    char const* function;  ///< "sip_getReqLineAsString"
    SipBool (*get)(SipMessage const*, char**, SipError*);
};

/// The request or status line of the message into `out`, emptied first: 0, or -1 with an alarm
/// when the message is not valid or the core cannot form the line.
int startLineText(CMessage const& message, StartLineText const& line, CBrvStr& out);

} // namespace sip::message
