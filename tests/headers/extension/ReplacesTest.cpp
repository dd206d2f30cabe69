// Replaces: a dialog named by its Call-ID and tags, read from a value or from a Refer-To URI.

#include "ExtensionTesting.h"

#include <sip/headers/extension/CSipReplaces.h>
#include <sip/stack/CSipAddrSpec.h>

using namespace testing;
using testing_headers::dumped;
using testing_headers::Reports;

struct ReplacesCase
{
    char const* value;
    char const* callId;
    char const* toTag;
    char const* fromTag;
};

class ReplacesValue : public TestWithParam<ReplacesCase>
{};

TEST_P(ReplacesValue, FillsTheFields)
{
    CSipReplaces header;
    header.initParamsFromBody(GetParam().value);
    auto text = [](char const* s) {
        return std::string(s ? s : "(none)");
    };
    EXPECT_EQ(text(header.getCallId()), text(GetParam().callId));
    EXPECT_EQ(text(header.getToTag()), text(GetParam().toTag));
    EXPECT_EQ(text(header.getFromTag()), text(GetParam().fromTag));
}

INSTANTIATE_TEST_SUITE_P(Values, ReplacesValue,
                         Values(ReplacesCase{"abc123;to-tag=t1;from-tag=f1", "abc123", "t1", "f1"},
                                ReplacesCase{"  abc;FROM-TAG=f;To-Tag=t", "abc", "t", "f"},
                                ReplacesCase{"\t abc;to-tag=t", "abc", "t", nullptr},
                                ReplacesCase{"abc;x=1;to-tag=t", "abc", "t", nullptr},
                                ReplacesCase{"abc;to-tag=t1;to-tag=t2", "abc", "t2", nullptr},
                                ReplacesCase{"abc; to-tag=t", "abc", nullptr, nullptr},
                                ReplacesCase{"abc", "abc", nullptr, nullptr},
                                ReplacesCase{";to-tag=t", nullptr, "t", nullptr}));

TEST(Replaces, DumpsTheFromTagBeforeTheToTag)
{
    EXPECT_EQ(dumped(CSipReplaces("abc123", "t1", "f1")), "Replaces: abc123;from-tag=f1;to-tag=t1");
    EXPECT_EQ(dumped(CSipReplaces("abc", nullptr, nullptr)), "Replaces: abc");
    CSipReplaces const onlyTo(nullptr, "t", nullptr);
    EXPECT_EQ(onlyTo.getCallId(), nullptr);
    EXPECT_STREQ(onlyTo.getToTag(), "t");
}

TEST(Replaces, IsTakenFromTheReferToUri)
{
    CSipAddrSpec uri("sip:bob@biloxi.example.com?Foo=1&Replaces=abc%3Bto-tag%3Da%3Bfrom-tag%3Db");
    CSipReplaces const header(&uri);
    ASSERT_TRUE(header.isValid());
    EXPECT_STREQ(header.getCallId(), "abc");
    EXPECT_STREQ(header.getToTag(), "a");
    EXPECT_STREQ(header.getFromTag(), "b");
}

TEST(Replaces, AUriWithoutUsableReplacesGivesNoHeader)
{
    Reports reports;
    CSipAddrSpec foo("sip:bob@biloxi.example.com?Foo=1");
    EXPECT_FALSE(CSipReplaces(&foo).isValid());
    EXPECT_FALSE(CSipReplaces(static_cast<CSipAddrSpec const*>(nullptr)).isValid());
    EXPECT_THAT(reports.traces,
                IsSupersetOf({EndsWith("[CSipReplaces::CSipReplaces] No Replaces header in SIP-URL"),
                              EndsWith("[CSipReplaces::CSipReplaces] Invalid parameter")}));
}

TEST(Replaces, AnEscapedLineBreakFromAPeerLeavesTheHeaderInvalid)
{
    Reports reports;
    CSipAddrSpec uri("sip:bob@biloxi.example.com?Replaces=abc%3Bto-tag%3Da%0d%0aVia:%20SIP/2.0/UDP%20evil");
    CSipReplaces const header(&uri);
    EXPECT_FALSE(header.isValid());
    CSipReplaces set("abc", "t", "f");
    EXPECT_EQ(set.setToTag("t\x01x"), -1);
    EXPECT_STREQ(set.getToTag(), "t");
}
