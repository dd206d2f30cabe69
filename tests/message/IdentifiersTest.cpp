#include <sip/message/Identifiers.h>

#include <gtest/gtest.h>

using sip::message::newTag;
using sip::message::TagSide;

// Requests number their From tags and responses their To tags with counters of their own, which
// stand at the same values in a process that both calls and answers: the side keeps the tags of
// one dialog apart.
TEST(Identifiers, AFromTagAndAToTagOfTheSameCountDiffer)
{
    for (unsigned long count : {1ul, 2ul, 1000ul}) {
        std::string const from = newTag(count, TagSide::From);
        std::string const to = newTag(count, TagSide::To);
        EXPECT_NE(from, to) << count;
        EXPECT_EQ(from.size(), 32u);
        EXPECT_EQ(to.find_first_not_of("0123456789abcdef"), std::string::npos) << to;
    }
}
