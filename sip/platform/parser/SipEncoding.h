#pragma once

// The encoder behind sip_formMessage and sip_sendMessage, for the core's own writers.

#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/parser/TextWriter.h>

#include <string>
#include <string_view>

namespace sip::core {

/// Appends the text of the message. False (and the reason) when its start line cannot be formed.
bool formMessageText(SipMessage const& message, TextWriter& out, SipError& error);
/// Appends the start line with its CRLF; false when the message has none that can be written.
bool formStartLine(SipMessage const& message, TextWriter& out);
/// Appends "Name: value" of one header (no line end); false for a header without body or name.
bool formHeaderLine(SipHeader const& header, TextWriter& out);
/// Appends the bodies of a message that has several, or parts with MIME headers, as one multipart
/// body (RFC 2046, 5.1) with the boundary of `contentType`.
void formMultipart(SipMessage const& message, std::string_view contentType, TextWriter& out);

} // namespace sip::core
