#pragma once

// Readers and writers of the core header kinds' values, named in the header kinds table.

#include <sip/platform/parser/SipAddr.h>
#include <sip/platform/parser/SipHeaderKinds.h>
#include <sip/platform/parser/SipText.h>

namespace sip::core {

struct SipNameAddrParts
{
    char* displayName = nullptr; ///< as it came (quotes included), malloc; null when none
    SipAddrSpec* addr = nullptr;
};

/// Reads `( name-addr / addr-spec )` (RFC 3261, 25.1) at the scanner. False on a break of the
/// grammar (nothing is kept then).
bool readNameAddr(Scanner& in, SipNameAddrParts& parts);
/// Writes `"display" <uri>` or `<uri>`: always bracketed, so that parameters stay the header's.
void formNameAddr(char const* displayName, SipAddrSpec const* addr, TextWriter& out);

namespace grammar {

bool parseUnknown(std::string_view value, SipHeader& header);
void formUnknown(SipHeader const& header, TextWriter& out);
bool parseCallId(std::string_view value, SipHeader& header);
void formCallId(SipHeader const& header, TextWriter& out);
bool parseCseq(std::string_view value, SipHeader& header);
void formCseq(SipHeader const& header, TextWriter& out);
bool parseExpires(std::string_view value, SipHeader& header);
void formExpires(SipHeader const& header, TextWriter& out);
bool parseContentLength(std::string_view value, SipHeader& header);
void formContentLength(SipHeader const& header, TextWriter& out);
bool parseContentType(std::string_view value, SipHeader& header);
void formContentType(SipHeader const& header, TextWriter& out);
bool parseNameAddrWithTags(std::string_view value, SipHeader& header);
bool parseNameAddr(std::string_view value, SipHeader& header);
void formNameAddrHeader(SipHeader const& header, TextWriter& out);
bool parseContact(std::string_view value, SipHeader& header);
void formContact(SipHeader const& header, TextWriter& out);
bool parseVia(std::string_view value, SipHeader& header);
void formVia(SipHeader const& header, TextWriter& out);

} // namespace grammar
} // namespace sip::core
