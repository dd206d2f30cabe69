#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sip::transport {

/// The canonical text of an address: an address literal as the system prints it (brackets and the
/// IPv4-mapped prefix removed), any other text in lower case.
std::string canonicalAddress(std::string_view text);

/// The words of a blank-separated list.
std::vector<std::string> splitBlanks(std::string_view list);

} // namespace sip::transport
