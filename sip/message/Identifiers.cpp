#include <sip/message/Identifiers.h>

#include <sip/platform/support/Clock.h>
#include <sip/platform/support/Md5Digest.h>
#include <sip/platform/support/Random.h>

#include <cstdio>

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

std::string newTag(unsigned long counter, TagSide side)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lX%lu", counter, GetSeconds());
    MD5Context md5;
    md5.init();
    md5.update(text);
    md5.update(processSalt());
    char const mark[] = {static_cast<char>(side), '\0'};
    md5.update(mark);
    return md5.hexDigest();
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
