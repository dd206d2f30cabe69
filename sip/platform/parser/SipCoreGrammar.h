#pragma once

// Readers and writers of the core header kinds' values, named in the header kinds table.

#include <sip/platform/parser/SipHeaderKinds.h>

namespace sip::core::grammar {

bool parseUnknown(std::string_view value, SipHeader& header);
void formUnknown(SipHeader const& header, std::string& out);
bool parseCallId(std::string_view value, SipHeader& header);
void formCallId(SipHeader const& header, std::string& out);

} // namespace sip::core::grammar
