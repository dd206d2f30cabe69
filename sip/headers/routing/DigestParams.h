#pragma once

// The parameters of a digest challenge or credential (RFC 2617), as the challenge, credential and
// Authentication-Info headers read and write them.

#include <sip/headers/HeaderParams.h>

#include <string>

namespace sip::headers {

/// The challenge that a WWW-Authenticate or Proxy-Authenticate header holds, or the challenge
/// part of an Authorization or Proxy-Authorization credential of the auth-parameter form; null
/// when there is none.
SipGenericChallenge* challengeOf(SipHeader const* header);

/// The auth parameters of a header's challenge, as the class `who` names the core calls. A new
/// parameter goes after the others.
HeaderParams digestParams(SipHeader* header, Who const& who);

/// The first value of the first auth parameter of that name, names compared without regard to
/// case; null when that parameter has no value, or there is none. A later parameter of the same
/// name is never looked at.
char const* digestParam(SipHeader* header, Who const& who, char const* label);

/// The value as the digest setters store it: `quoted` non-zero gives a quoted string, zero the
/// plain text; a malloc text that the caller frees.
char* digestForm(char const* value, char quoted);

/// "%08x": the nonce count of "nc", 8 lower-case hexadecimal digits (a negative count as its
/// 32-bit two's complement).
std::string nonceCountText(int count);

/// Appends "label=value," for a value that is set.
void appendDigestParam(CBrvStr& text, char const* label, char const* value);

} // namespace sip::headers
