#include <sip/message/Identifiers.h>

#include <sip/platform/support/Clock.h>
#include <sip/platform/support/Md5Digest.h>
#include <sip/platform/support/Random.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

namespace sip::message {

namespace {

/// Drawn at the first identifier; 64 bits from the system's generator.
std::string const& processSalt()
{
    static std::string const salt = [] {
        char text[40];
        std::snprintf(text, sizeof text, "|%lx%lx", BrvRandom(), BrvRandom());
        return std::string(text);
    }();
    return salt;
}

} // namespace

TagSeed tagSeed(unsigned long counter, unsigned long seconds)
{
    // By hand: a format call costs more than the digest of the text.
    TagSeed seed;
    char* end = std::to_chars(seed.text, std::end(seed.text), counter, 16).ptr;
    std::transform(seed.text, end, seed.text,
                   [](char c) { return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c; });
    end = std::to_chars(end, std::end(seed.text), seconds).ptr;
    seed.size = static_cast<std::size_t>(end - seed.text);
    return seed;
}

TagDigits newTag(unsigned long counter, TagSide side)
{
    // One context for every tag of the process: making and freeing one costs as much as a digest.
    static MD5Context md5;
    TagSeed const seed = tagSeed(counter, GetSeconds());
    std::string const& salt = processSalt();
    char const mark = static_cast<char>(side);
    md5.init();
    // The seed, the salt and the side go to the digest in one call when they fit the room (the
    // salt is two numbers: they do).
    char text[sizeof seed.text + 40];
    if (seed.size + salt.size() + 1 <= sizeof text) {
        char* end = std::copy(seed.text, seed.text + seed.size, text);
        end = std::copy(salt.begin(), salt.end(), end);
        *end++ = mark;
        md5.update(text, static_cast<std::size_t>(end - text));
    } else {
        md5.update(seed.view());
        md5.update(salt);
        md5.update(&mark, 1);
    }
    TagDigits digits;
    static_assert(sizeof digits.text == HASHHEXLEN + 1);
    md5.hexDigest(digits.text);
    return digits;
}

std::string newCallIdDigits(unsigned long counter)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lX", counter);
    MD5Context md5;
    md5.init();
    md5.update(text);
    BrvTime const now = GetTime();
    std::snprintf(text, sizeof text, "%ld|%ld", now.seconds, now.microseconds);
    md5.update(text);
    md5.update(processSalt());
    return md5.hexDigest();
}

} // namespace sip::message
