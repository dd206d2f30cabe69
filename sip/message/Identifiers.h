#pragma once

// The texts that tags and Call-IDs are hashed from.

#include <string>

namespace sip::message {

/// The 32 hexadecimal digits of a new tag: MD5 of the counter ("%lX"), the seconds ("%lu") and a
/// random value drawn once per process, so that tags of two processes (or a guess from the
/// clock) do not meet.
std::string newTag(unsigned long counter);

/// The 32 hexadecimal digits before the "@" of a new Call-ID: MD5 of the counter ("%lX"), the
/// two fields of the clock joined by "|" and the same per-process random value.
std::string newCallIdDigits(unsigned long counter);

} // namespace sip::message
