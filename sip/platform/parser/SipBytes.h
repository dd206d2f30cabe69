#pragma once

// Copies of the short byte runs that messages are made of.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sip::core {

/// Moves the bytes of `from` at `at` to `to` as one word.
template <class Word> inline void moveWord(char* to, char const* from, std::size_t at)
{
    Word word;
    std::memcpy(&word, from + at, sizeof word);
    std::memcpy(to + at, &word, sizeof word);
}

/// Most texts of a message are short: they move in two words that may overlap, and only the
/// longer ones go through memcpy. The runs must not overlap each other.
inline void copyBytes(char* to, char const* from, std::size_t n)
{
    if (n >= 8) {
        if (n > 32) {
            std::memcpy(to, from, n);
        } else if (n > 16) {
            moveWord<std::uint64_t>(to, from, 0);
            moveWord<std::uint64_t>(to, from, 8);
            moveWord<std::uint64_t>(to, from, n - 16);
            moveWord<std::uint64_t>(to, from, n - 8);
        } else {
            moveWord<std::uint64_t>(to, from, 0);
            moveWord<std::uint64_t>(to, from, n - 8);
        }
    } else if (n >= 4) {
        moveWord<std::uint32_t>(to, from, 0);
        moveWord<std::uint32_t>(to, from, n - 4);
    } else if (n != 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

} // namespace sip::core
