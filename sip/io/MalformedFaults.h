#pragma once

#include <string>
#include <vector>

class CRequest;

namespace sip::io {

/// What a lenient decode found wrong in a request, as the texts of the Warning headers (code 399)
/// of its 400: one for the bad headers, one for the body, one per malformed SDP line.
struct MalformedFaults
{
    /// A malformed Via: there is nowhere to send an answer.
    bool badVia = false;
    std::vector<std::string> warnings;
};

/// The faults that the lenient decode recorded in the request.
MalformedFaults faultsOf(CRequest const& request);

/// The peer's text made safe for a Warning's quoted text: quotes and backslashes escaped, control
/// bytes replaced, cut to a bounded length.
std::string warningText(std::string_view text);

/// At most this many Warnings, of at most this many bytes each, answer one request.
inline constexpr std::size_t MAX_WARNINGS = 16;
inline constexpr std::size_t MAX_WARNING_TEXT = 256;

} // namespace sip::io
