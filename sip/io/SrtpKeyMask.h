#pragma once

#include <cstddef>
#include <string>

namespace sip::io {

/// The bytes converted to the system encoding, as traces and print-outs show them, with their SRTP
/// keys masked (`sip::support::maskSrtpKeys`).
std::string traceText(char const* text, std::size_t length);

} // namespace sip::io
