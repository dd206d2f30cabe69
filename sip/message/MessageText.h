#pragma once

// The text of a message formed for a print-out: into pool-5 buffers of 3000 bytes, doubled on
// overflow up to three times.

#include <sip/platform/parser/SipCore.h>

#include <string>

namespace sip::message {

inline constexpr SipU32bit FirstTextSize = 3000;
inline constexpr int MaxRefusedFormations = 3;

/// The text, or false when it cannot be formed (no memory, a refusal other than overflow, or
/// still too long at 24000 bytes).
bool formMessageText(SipMessage const* message, SipU32bit options, std::string& out);

} // namespace sip::message
