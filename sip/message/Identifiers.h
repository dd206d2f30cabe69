#pragma once

// The texts that tags and Call-IDs are hashed from.

#include <cstddef>
#include <string>
#include <string_view>

namespace sip::message {

/// Which tag a counter numbers: requests and responses count their From and To tags apart.
enum class TagSide : char
{
    From = 'F',
    To = 'T'
};

/// The text that a tag is hashed from first: the counter in upper-case hexadecimal ("%lX") and the
/// seconds in decimal ("%lu"), with nothing between them.
struct TagSeed
{
    char text[48];
    std::size_t size;
    std::string_view view() const { return {text, size}; }
};
TagSeed tagSeed(unsigned long counter, unsigned long seconds);

/// The 32 hexadecimal digits of a tag, held in place: a tag is made for most answers and calls,
/// and is copied into its header at once.
struct TagDigits
{
    char text[33];
    char const* c_str() const { return text; }
};

/// The 32 hexadecimal digits of a new tag: MD5 of the counter ("%lX"), the seconds ("%lu"), a
/// random value drawn once per process, so that tags of two processes (or a guess from the
/// clock) do not meet, and the side, so that the n-th From tag and the n-th To tag of one second
/// differ too.
TagDigits newTag(unsigned long counter, TagSide side);

/// The 32 hexadecimal digits before the "@" of a new Call-ID: MD5 of the counter ("%lX"), the
/// two fields of the clock joined by "|" and the same per-process random value.
std::string newCallIdDigits(unsigned long counter);

} // namespace sip::message
