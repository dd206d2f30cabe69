#pragma once

// Grammar rules that several extension kinds share.

#include <sip/platform/parser/SipList.h>
#include <sip/platform/parser/SipText.h>
#include <sip/platform/parser/TextWriter.h>

#include <string>

namespace sip::core::grammar {

/// Nesting allowed in a comment before it is refused: enough for any comment of Retry-After, and a
/// bound on what a peer can make the reader do.
inline constexpr int MaxCommentDepth = 16;

/// comment = LPAREN *(ctext / quoted-pair / comment) RPAREN (RFC 3261, 25.1), nested at most
/// MaxCommentDepth deep. The scanner stays where it was when the comment is not closed.
bool skipComment(Scanner& in);

/// rfc1123-date = wkday "," SP date1 SP time SP "GMT" (RFC 3261, 20.17), the SIP-date of Date and
/// of the older form of Retry-After.
bool isRfc1123Date(std::string_view text);

/// `*( SEMI generic-param )` into a list of SipNameValuePair* (the value null for a name alone).
bool readParamPairs(Scanner& in, SipList& pairs);
/// Appends `;name=value` (or `;name`) for each pair.
void formPairs(SipList const& pairs, TextWriter& out);

} // namespace sip::core::grammar
