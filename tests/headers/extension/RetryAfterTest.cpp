// Min-Expires and Retry-After: seconds, and for Retry-After a comment and a duration.

#include "ExtensionTesting.h"

#include <sip/headers/extension/CSipMinExpires.h>
#include <sip/headers/extension/CSipRetryAfter.h>

using namespace testing;
using testing_headers::dumped;
using testing_headers::Received;

TEST(MinExpires, IsValidFromItsCreation)
{
    CSipMinExpires fresh;
    unsigned int seconds = 99;
    EXPECT_TRUE(fresh.isValid());
    EXPECT_EQ(fresh.getDeltaSeconds(seconds), 0);
    EXPECT_EQ(seconds, 0u);
    EXPECT_EQ(dumped(CSipMinExpires(3600)), "MinExpires: 3600");
    EXPECT_TRUE(CSipMinExpires(60) == CSipMinExpires(60));
    EXPECT_FALSE(CSipMinExpires(60) == CSipMinExpires(61));
}

struct CommentCase
{
    char const* given;
    char const* stored;
};

class RetryAfterComment : public TestWithParam<CommentCase>
{};

TEST_P(RetryAfterComment, IsStoredAsOneClosedComment)
{
    CSipRetryAfter header(120, nullptr);
    ASSERT_EQ(header.setComment(GetParam().given), 0);
    EXPECT_STREQ(header.getComment(), GetParam().stored);
    Received const sent(Received::response("Retry-After: " + dumped(header).substr(13) + "\r\n"));
    ASSERT_NE(sent.get(), nullptr) << "the formed comment reads back";
}

INSTANTIATE_TEST_SUITE_P(Texts, RetryAfterComment,
                         Values(CommentCase{"busy", "(busy)"}, CommentCase{"(busy)", "(busy)"},
                                CommentCase{"busy)", "(busy)"}, CommentCase{"", "()"},
                                // Left open or closed early, a comment would break the header.
                                CommentCase{"(busy", "(busy)"}, CommentCase{"((in a call)", "((in a call))"},
                                CommentCase{"a)b", "(a\\)b)"}, CommentCase{"(a)(b)", "(a\\)(b))"},
                                // A closing backslash is the text's own, not an escape of the end.
                                CommentCase{"ends\\", "(ends\\\\)"}, CommentCase{"(ends\\", "(ends\\\\)"}));

TEST(RetryAfter, DumpsTheStoredCommentInsideParentheses)
{
    CSipRetryAfter header(120, "busy");
    ASSERT_EQ(header.setDuration(3600), 0);
    EXPECT_EQ(dumped(header), "Retry-After: 120 ((busy));duration=3600");
}

TEST(RetryAfter, DurationIsAddedFirstThenReplaced)
{
    Received const received(Received::response("Retry-After: 18000;x=1;DURATION\r\n"));
    CSipRetryAfter header(received.get());
    unsigned int duration = 7;
    EXPECT_EQ(header.getDuration(duration), -1);
    EXPECT_EQ(duration, 7u);
    ASSERT_EQ(header.setDuration(60), 0);
    ASSERT_EQ(header.setDuration(90), 0);
    EXPECT_EQ(header.getDuration(duration), 0);
    EXPECT_EQ(duration, 90u);
    EXPECT_THAT(received.formed(), HasSubstr("\r\nRetry-After: 18000;x=1;DURATION=90\r\n"));

    CSipRetryAfter fresh(5, nullptr);
    fresh.setDuration(10);
    unsigned int index = 9;
    ParamRef const param(fresh.getSipParam("Duration", index));
    ASSERT_TRUE(param);
    EXPECT_EQ(index, 0u);
}

TEST(RetryAfter, ADurationThatIsNoNumberReadsZero)
{
    Received const received(Received::response("Retry-After: 5;duration=soon\r\n"));
    unsigned int duration = 7;
    EXPECT_EQ(CSipRetryAfter(received.get()).getDuration(duration), 0);
    EXPECT_EQ(duration, 0u);
}

TEST(RetryAfter, TheDateFormIsViewedButNotValid)
{
    Received const received(Received::response("Retry-After: Sat, 13 Nov 2010 23:29:00 GMT\r\n"));
    CSipRetryAfter view(received.get());
    unsigned int seconds = 9;
    unsigned int index = 0;
    EXPECT_FALSE(view.isValid());
    EXPECT_EQ(view.getDeltaSeconds(seconds), -1);
    EXPECT_EQ(seconds, 0u);
    EXPECT_EQ(view.getComment(), nullptr);
    EXPECT_EQ(view.getSipParam("duration", index), nullptr);
    EXPECT_EQ(dumped(view), "Retry-After: ");
    EXPECT_FALSE(view == view);
}

TEST(RetryAfter, EqualSecondsAreEqualWhateverTheCommentAndDuration)
{
    CSipRetryAfter a(120, "busy");
    CSipRetryAfter b(120, "in a meeting");
    b.setDuration(30);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == CSipRetryAfter(121, "busy"));
}
