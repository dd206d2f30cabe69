#pragma once

// SDP text to SdpMessage and back.

#include <sip/platform/parser/SdpMessage.h>
#include <sip/platform/parser/TextWriter.h>

#include <string>
#include <string_view>

/// Decodes an SDP body (NUL-terminated) into a new structure in *slot (one reference). A line that
/// breaks the grammar of RFC 4566 is offered to sip_acceptIncorrectSdpLine: kept in the incorrect
/// lines of its session or media when accepted, else the decode fails with E_PARSER_ERROR and *slot
/// stays NULL. A line that sip_willParseSdpLine declines is passed over. Missing mandatory lines
/// are no fault. The text stays the caller's.
SipBool sip_decodeSdpMessage(SdpMessage** slot, char* text, SipError* err);

/// Writes the SDP text of `sdp` at *cursor, lines in the order of RFC 4566 ended by CRLF, and a NUL;
/// `end` is the last byte that may be written (it may get the NUL). Moves *cursor to the end of the
/// text. E_BUFFER_OVERFLOW when it does not fit (the cursor stays); E_INV_PARAM for a media
/// description without a media type, or a text holding CR or LF (put into a list or a crypto past
/// the setters). Incorrect lines kept by a lenient decode are not written.
SipBool sip_formSdpBody(char const* end, SdpMessage const* sdp, char** cursor, SipError* err);

namespace sip::body {

/// The decode behind sip_decodeSdpMessage, over bytes. `keepIncorrect` keeps every malformed line
/// without asking (the lenient decode of a message).
SipBool decodeSdp(std::string_view text, bool keepIncorrect, SdpMessage** slot, SipError* err);

/// Appends the text of sip_formSdpBody. A line holding CR or LF is left out, and so is a media
/// description without a media type or whose m= line is left out; the answer is then false.
bool formSdp(SdpMessage const& sdp, core::TextWriter& text);

} // namespace sip::body
