#pragma once

// The event contexts that a send hands to the parser core, with the address each names.

#include <sip/platform/parser/SipCallbacks.h>

class CMessage;

namespace sip::message {

/// A new context for one send of the message, holding a copy of the address, in one block of the
/// core's pool: the core owns it from sip_sendMessage on and gives it back, once, to be released
/// by `releaseSendContext`.
SipEventContext* newSendContext(SipTranspAddr const& address, CMessage* message);

/// Releases a context that `newSendContext` made, with its address; the message stays. Null
/// does nothing.
void releaseSendContext(SipEventContext* context);

} // namespace sip::message
