#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sip::io {

/// The text with the key material of its SDP replaced by '*', for traces and print-outs: the
/// "inline:" keys of "a=crypto:" lines (RFC 4568) and the key of a "k=" line after its method.
/// Everything else is kept as it is.
std::string maskSrtpKeys(std::string_view text);

/// The bytes converted to the system encoding, as traces and print-outs show them, with their SRTP
/// keys masked.
std::string traceText(char const* text, std::size_t length);

} // namespace sip::io
