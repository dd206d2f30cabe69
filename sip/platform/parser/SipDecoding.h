#pragma once

// The decoder behind sip_decodeMessage, for the core's own readers (application/sip bodies).

#include <sip/platform/parser/SipCallbacks.h>

#include <string_view>

namespace sip::core {

/// Decodes the first message of the text; null and the reason when it cannot. `consumed` gets the
/// length of the message (start line to end of body).
SipMessage* decodeText(std::string_view text, SipU32bit options, SipEventContext const* context,
                       std::size_t& consumed, SipError& error);

/// Shells of the header list of a message are the message's own: made and released only here (a
/// caller's shell never enters the list; sip_setHeader and the inserters make one of these).
SipHeader* newListShell(en_HeaderType kind, void* body);
void releaseListShell(SipHeader* shell);

} // namespace sip::core
