#include <sip/message/Identifiers.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

using sip::message::newTag;
using sip::message::TagSide;

// Requests number their From tags and responses their To tags with counters of their own, which
// stand at the same values in a process that both calls and answers: the side keeps the tags of
// one dialog apart.
TEST(Identifiers, AFromTagAndAToTagOfTheSameCountDiffer)
{
    for (unsigned long count : {1ul, 2ul, 1000ul}) {
        std::string const from = newTag(count, TagSide::From).c_str();
        std::string const to = newTag(count, TagSide::To).c_str();
        EXPECT_NE(from, to) << count;
        EXPECT_EQ(from.size(), 32u);
        EXPECT_EQ(to.find_first_not_of("0123456789abcdef"), std::string::npos) << to;
    }
}

// A tag is hashed from the counter in upper-case hexadecimal and the seconds in decimal, as
// "%lX%lu" writes them, at the edges of both ranges too.
TEST(Identifiers, ATagIsHashedFromTheCounterInHexadecimalAndTheSeconds)
{
    constexpr unsigned long most = ~0ul;
    for (auto const& [counter, seconds] :
         {std::pair{0ul, 0ul}, {1ul, 9ul}, {0xabcdeful, 1767000000ul}, {10ul, 10ul}, {most, most}}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%lX%lu", counter, seconds);
        EXPECT_EQ(sip::message::tagSeed(counter, seconds).view(), expected) << counter << " " << seconds;
    }
}
