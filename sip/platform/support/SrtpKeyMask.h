#pragma once

#include <string>
#include <string_view>

namespace sip::support {

/// The text with the key material of its SDP replaced by '*', for traces and print-outs: the
/// "inline:" keys of "a=crypto:" lines (RFC 4568) and the key of a "k=" line after its method.
/// Everything else is kept as it is, and so is the length.
std::string maskSrtpKeys(std::string_view text);

/// The same, in place.
void maskSrtpKeysIn(std::string& text);

} // namespace sip::support
