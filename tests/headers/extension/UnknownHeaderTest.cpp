// The unknown header: any header by its name and body.

#include "ExtensionTesting.h"

#include <sip/headers/extension/CSipUnknownHeader.h>

using namespace testing;
using testing_headers::dumped;
using testing_headers::Received;

TEST(UnknownHeader, NeedsANameAndABody)
{
    CSipUnknownHeader header;
    header.setName("X-Foo");
    EXPECT_FALSE(header.isValid());
    header.setBody("x");
    EXPECT_TRUE(header.isValid());
    header.setBody("   abc");
    EXPECT_STREQ(header.getBody(), "abc");
    header.setBody("\tabc");
    EXPECT_STREQ(header.getBody(), "\tabc");
    header.setBody("   ");
    EXPECT_EQ(header.getBody(), nullptr);
    EXPECT_FALSE(header.isValid());
    EXPECT_STREQ(CSipUnknownHeader("X-Count", -12).getBody(), "-12");
}

TEST(UnknownHeader, ComparesNameAndBodyWithoutCase)
{
    EXPECT_TRUE(CSipUnknownHeader("X-Foo", "abc") == CSipUnknownHeader("x-foo", "ABC"));
    EXPECT_FALSE(CSipUnknownHeader("X-Foo", "abc") == CSipUnknownHeader("X-Foo", "abd"));
    EXPECT_EQ(dumped(CSipUnknownHeader("X-Foo", "abc")), "X-Foo: abc");
    EXPECT_EQ(dumped(CSipUnknownHeader(static_cast<SipHeader const*>(nullptr))), "UnknownHeader: NULL");
}

TEST(UnknownHeader, IsFoundInTheMessageByEitherName)
{
    Received const received(Received::request("X-A: first\r\nX-B: second\r\n"));
    EXPECT_STREQ(CSipUnknownHeader(received.get(), "x-b", nullptr).getBody(), "second");
    EXPECT_STREQ(CSipUnknownHeader(received.get(), "X-C", "X-A").getBody(), "first");
    EXPECT_FALSE(CSipUnknownHeader(received.get(), "X-C", nullptr).isValid());
    EXPECT_FALSE(CSipUnknownHeader(received.get(), nullptr, nullptr).isValid());
    CSipUnknownHeader second(received.get(), 1u);
    EXPECT_STREQ(second.getName(), "X-B");
    ASSERT_EQ(second.setBody("changed"), 0);
    EXPECT_THAT(received.formed(), HasSubstr("\r\nX-A: first\r\nX-B: changed\r\n"));
}
