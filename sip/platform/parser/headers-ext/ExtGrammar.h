#pragma once

// Readers and writers of the values of the routing, authentication, option-tag, event,
// session-timer and extension header kinds, named in the header kinds table. Each reader takes one
// value (one item of a comma list) and fills the body that the decoder made for the kind.

#include <sip/platform/parser/SipHeaderKinds.h>
#include <sip/platform/parser/headers-ext/SipExtHeaders.h>

namespace sip::core::grammar {

// One text (SipTextHeader), checked against the kind's own grammar.
bool parseToken(std::string_view value, SipHeader& header);
bool parseTokenOrNone(std::string_view value, SipHeader& header);
bool parseFreeText(std::string_view value, SipHeader& header);
bool parseMimeVersion(std::string_view value, SipHeader& header);
bool parseLanguageTag(std::string_view value, SipHeader& header);
bool parseCallIdText(std::string_view value, SipHeader& header);
bool parseDate(std::string_view value, SipHeader& header);
void formText(SipHeader const& header, TextWriter& out);

// A token or URI and parameters (SipValueParamsHeader).
bool parseTokenParams(std::string_view value, SipHeader& header);
bool parseAuthSchemeParams(std::string_view value, SipHeader& header);
bool parseFeatureParams(std::string_view value, SipHeader& header);
bool parseUriParams(std::string_view value, SipHeader& header);
void formValueParams(SipHeader const& header, TextWriter& out);
void formUriParams(SipHeader const& header, TextWriter& out);

// Addresses.
bool parseRoute(std::string_view value, SipHeader& header);
bool parseHistoryInfo(std::string_view value, SipHeader& header);
void formHistoryInfo(SipHeader const& header, TextWriter& out);

// Digest authentication.
bool parseChallenge(std::string_view value, SipHeader& header);
void formChallenge(SipHeader const& header, TextWriter& out);
bool parseCredential(std::string_view value, SipHeader& header);
void formCredential(SipHeader const& header, TextWriter& out);
bool parseAuthInfo(std::string_view value, SipHeader& header);
void formAuthInfo(SipHeader const& header, TextWriter& out);

// Numbers.
bool parseMaxForwards(std::string_view value, SipHeader& header);
void formMaxForwards(SipHeader const& header, TextWriter& out);
bool parseRseq(std::string_view value, SipHeader& header);
void formRseq(SipHeader const& header, TextWriter& out);
bool parseRack(std::string_view value, SipHeader& header);
void formRack(SipHeader const& header, TextWriter& out);
bool parseDeltaSeconds(std::string_view value, SipHeader& header);
bool parseDeltaSecondsOnly(std::string_view value, SipHeader& header);
void formDeltaSeconds(SipHeader const& header, TextWriter& out);
bool parseRetryAfter(std::string_view value, SipHeader& header);
void formRetryAfter(SipHeader const& header, TextWriter& out);
bool parseTimestamp(std::string_view value, SipHeader& header);
void formTimestamp(SipHeader const& header, TextWriter& out);

// The rest of the extension kinds.
bool parseAccept(std::string_view value, SipHeader& header);
void formAccept(SipHeader const& header, TextWriter& out);
bool parseAcceptParams(std::string_view value, SipHeader& header);
void formAcceptParams(SipHeader const& header, TextWriter& out);
bool parseWarning(std::string_view value, SipHeader& header);
void formWarning(SipHeader const& header, TextWriter& out);
bool parseReplaces(std::string_view value, SipHeader& header);
void formReplaces(SipHeader const& header, TextWriter& out);
bool parsePrivacy(std::string_view value, SipHeader& header);
void formPrivacy(SipHeader const& header, TextWriter& out);
bool parseResourcePriority(std::string_view value, SipHeader& header);
void formResourcePriority(SipHeader const& header, TextWriter& out);

} // namespace sip::core::grammar
