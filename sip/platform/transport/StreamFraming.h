#pragma once

#include <cstddef>
#include <string_view>

namespace sip::transport {

/// Where a stream tells one message from the next (RFC 3261, 18.3): the blank line that ends the
/// header part, then as many bytes of body as Content-Length gives. The flood guard counts the
/// messages of a connection by it, and the receiver holds an incomplete message by it without
/// decoding it again for every read, so that a message that comes byte by byte still costs time
/// in proportion to its length. The parser stays the judge of the message.
struct StreamFrame
{
    std::size_t scanned = 0;   ///< bytes already searched for the blank line
    std::size_t headerEnd = 0; ///< just past the blank line; 0 until it is found
    std::size_t total = 0;     ///< header part and body, from Content-Length; 0 when not known
};

/// Goes on searching the message at the start of `text` from where `frame` stopped: true when it
/// may be complete (worth decoding), false when more bytes are certainly needed.
bool mayBeComplete(std::string_view text, StreamFrame& frame);

/// The number of CR and LF bytes at the start of the text: what a stream carries between messages.
std::size_t lineEndsAtStart(std::string_view text);

} // namespace sip::transport
