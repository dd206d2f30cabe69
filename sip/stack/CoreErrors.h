#pragma once

#include <sip/platform/parser/SipTypes.h>

namespace stack {

/// Error codes of the parser core run from CORE_ERROR_BASE, the code of entry 0 of SipErrorChars.
inline constexpr int CORE_ERROR_BASE = 2000;
inline constexpr int SipErrorCount = 34;

/// The texts of the parser core's error codes: entry i is the text of code 2000 + i.
extern char const* const SipErrorChars[SipErrorCount];

/// The text of a parser-core error code, which ends every alarm about a failed call into the core;
/// "" for 2000 and below and for 2034 and above. Never null.
char const* getVoziruErrorAsString(SipError code);

} // namespace stack
