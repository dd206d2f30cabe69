// Max-Forwards as a signed byte, and the option-tag headers where they differ from one another.

#include "RoutingSamples.h"

#include <sip/headers/routing/CSipUnsupportedList.h>

#include <gmock/gmock.h>

using namespace testing;
using testing_headers::Reports;
using testing_headers::Request;

namespace {

TEST(MaxForwards, CountIsTheLowByteOfWhatItIsGiven)
{
    struct Case
    {
        int given;
        int hops;
        bool valid;
    };
    // 128 and 200 read as negative and are refused: the header keeps the core's initial 70.
    for (Case c : {Case{70, 70, true}, Case{1, 1, true}, Case{127, 127, true}, Case{128, 70, true},
                   Case{200, 70, true}, Case{256, 0, false}}) {
        SCOPED_TRACE(c.given);
        CSipMaxForwards header(c.given);
        EXPECT_EQ(header.getHops(), c.hops);
        EXPECT_EQ(header.isValid(), c.valid);
    }
}

TEST(MaxForwards, DecrementStopsAtZeroWhichIsNotValid)
{
    CSipMaxForwards header(1);
    EXPECT_EQ(header.decrementHops(), 0);
    EXPECT_EQ(header.getHops(), 0);
    EXPECT_FALSE(header.isValid());
    EXPECT_EQ(header.decrementHops(), -1);
    EXPECT_EQ(header.getHops(), 0);
}

TEST(MaxForwards, ANegativeCountIsRefusedSilently)
{
    Reports reports;
    CSipMaxForwards header(5);
    EXPECT_EQ(header.setHops(static_cast<char>(-1)), -1);
    EXPECT_EQ(header.getHops(), 5);
    EXPECT_THAT(reports.traces, IsEmpty());
    EXPECT_THAT(reports.alarms, IsEmpty());
}

TEST(MaxForwards, AReceivedWordReadsAsItsLowByte)
{
    CSipMaxForwards header(5);
    static_cast<SipMaxForwardsHeader*>(header.getCoreHeader()->pHeader)->dHops = 200;
    EXPECT_EQ(header.getHops(), -56);
    EXPECT_FALSE(header.isValid());
}

TEST(MaxForwards, HeadersAtZeroAreNeverEqual)
{
    Reports reports;
    EXPECT_TRUE(CSipMaxForwards(5) == CSipMaxForwards(5));
    EXPECT_FALSE(CSipMaxForwards(256) == CSipMaxForwards(256));
}

TEST(MaxForwards, WithoutCoreHeaderDumpsMinusOne)
{
    Reports reports;
    CSipMaxForwards none(static_cast<CMessage const*>(nullptr));
    reports.clear();
    CBrvStr text;
    none.dump(&text);
    EXPECT_STREQ(text.chars(), "Max-Forwards: -1");
    EXPECT_THAT(reports.traces,
                ElementsAre(HasSubstr("[CSipMaxForwards::getHops] Internal structure is not valid")));
}

TEST(OptionTags, ValuesCompareWithoutRegardToCase)
{
    EXPECT_TRUE(CSipSupported("timer") == CSipSupported("TIMER"));
    EXPECT_FALSE(CSipSupported("timer") == CSipSupported("100rel"));
}

TEST(OptionTags, ARefusedRequireTagIsALevelFourAlarmAndOthersLevelThree)
{
    Reports reports;
    CSipRequire require("100rel");
    EXPECT_EQ(require.setOptionTag("evil\r\nx"), -1);
    EXPECT_THAT(reports.alarms,
                ElementsAre(MatchesRegex(
                    "4 +[0-9a-f]+ \\[CSipRequire::setOptionTag\\] sip_setTokenInRequireHdr FAILED => .*")));
    reports.clear();
    CSipSupported supported("100rel");
    EXPECT_EQ(supported.setOptionTag("evil\r\nx"), -1);
    EXPECT_THAT(reports.alarms, ElementsAre(StartsWith("3 ")));
    EXPECT_STREQ(require.getOptionTag(), "100rel");
}

TEST(OptionTags, WithoutValueNothingIsValid)
{
    EXPECT_FALSE(CSipUserAgent(static_cast<char const*>(nullptr)).isValid());
    EXPECT_FALSE(CSipAllow(static_cast<char const*>(nullptr)).isValid());
    EXPECT_FALSE(CSipAllowEvents().isValid());
}

TEST(OptionTags, SetterTracesNameTheirOwnMethods)
{
    Reports reports;
    CSipAllow allow(static_cast<CMessage const*>(nullptr));
    CSipUserAgent agent(static_cast<CMessage const*>(nullptr));
    reports.clear();
    allow.setMethod("INVITE");
    agent.setValue("x");
    agent.getValue();
    EXPECT_THAT(reports.traces,
                ElementsAre(EndsWith("[CSipAllow::setMethod] Object is not valid"),
                            EndsWith("[CSipUserAgent::setUserAgentedMethod] Object is not valid"),
                            EndsWith("[CSipUserAgent::getUserAgentedMethod] Internal structure is "
                                     "not valid")));
}

TEST(OptionTags, ListDumpPrintsOneLine)
{
    CBrvStr text;
    CSipAllow("INVITE").dump(&text, 1);
    CSipAllow("ACK").dump(&text, 0);
    CSipAllow("BYE").dump(&text, 0);
    EXPECT_STREQ(text.chars(), "Allow: INVITE, ACK, BYE");
    CSipProxyRequire("sec-agree").dump(&text, 1);
    EXPECT_STREQ(text.chars(), "ProxyRequire: sec-agree");
}

TEST(OptionTags, AllowAndProxyRequireShareTheirBase)
{
    EXPECT_EQ(CSipAllow::INSTANCE_BASE, CSipProxyRequire::INSTANCE_BASE);
    unsigned long const before = CSipAllow::getTotalNb();
    CSipProxyRequire proxyRequire("x");
    EXPECT_EQ(CSipAllow::getTotalNb(), before) << "each class keeps its own counters";
}

TEST(UnsupportedList, HoldsOneHeaderPerTextAndDeletesThem)
{
    unsigned long const live = CSipUnsupported::getCurrentNb();
    {
        CSipUnsupportedList list;
        list.addUnsupportedFromString("foo, bar");
        list.addUnsupportedFromString("baz");
        EXPECT_EQ(CSipUnsupported::getCurrentNb(), live + 2);
    }
    EXPECT_EQ(CSipUnsupported::getCurrentNb(), live);
}

TEST(UnsupportedList, KeepsACommaTextWhole)
{
    Request request;
    CSipUnsupported header("foo, bar");
    request.with(header);
    EXPECT_STREQ(CSipUnsupported(request.get()).getOptionTag(), "foo, bar");
}

} // namespace
