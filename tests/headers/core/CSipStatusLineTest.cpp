// The status line as the message model reads and sets it: the code, its class and its reason.

#include "../HeaderTesting.h"

#include <sip/headers/core/CSipStatusLine.h>

#include <gmock/gmock.h>

#include <string>

using namespace testing;
using testing_headers::Reports;

namespace {

std::string dumpOf(CSipStatusLine const& line)
{
    CBrvStr text;
    line.dump(&text);
    return text.chars();
}

TEST(StatusLine, CodeBringsItsClassAndStandardReason)
{
    CSipStatusLine const ok(200, nullptr);
    EXPECT_TRUE(ok.isValid());
    EXPECT_EQ(ok.getStatusCode(), 200);
    EXPECT_EQ(ok.getClass(), 2);
    EXPECT_STREQ(ok.getReason(), "OK");
    EXPECT_EQ(dumpOf(ok), "SIP/2.0 200 OK");
    EXPECT_EQ(dumpOf(CSipStatusLine(180, nullptr)), "SIP/2.0 180 Ringing");
}

TEST(StatusLine, GivenReasonReplacesTheStandardOneUnlessEmpty)
{
    EXPECT_STREQ(CSipStatusLine(486, "Gone fishing").getReason(), "Gone fishing");
    EXPECT_STREQ(CSipStatusLine(486, "").getReason(), "Busy Here");
}

TEST(StatusLine, WithoutUsableCodeTheSentinelsAnswerWithoutTrace)
{
    Reports reports;
    for (CSipStatusLine const& line : {CSipStatusLine(), CSipStatusLine(2000, nullptr)}) {
        EXPECT_FALSE(line.isValid());
        EXPECT_EQ(line.getStatusCode(), 2000);
        EXPECT_EQ(line.getClass(), 7);
        EXPECT_EQ(dumpOf(line), "SIP/2.0 2000");
    }
    EXPECT_THAT(reports.traces, IsEmpty());
}

TEST(StatusLine, CodesOutsideTheirRangeAreNoStatus)
{
    Reports reports;
    CSipStatusLine line;
    ASSERT_EQ(line.setStatusCode(699), 0);
    EXPECT_EQ(line.getClass(), 6);
    EXPECT_EQ(line.getReason(), nullptr) << "699 has no standard reason";
    for (int code : {700, 99}) {
        CSipStatusLine other;
        EXPECT_EQ(other.setStatusCode(code), 0) << code;
        EXPECT_EQ(other.getStatusCode(), 2000) << code;
        EXPECT_EQ(other.getClass(), 7) << code;
        EXPECT_FALSE(other.isValid()) << code;
    }
}

TEST(StatusLine, OnlyTheLow16BitsOfACodeAreStored)
{
    CSipStatusLine line;
    ASSERT_EQ(line.setStatusCode(65736), 0);
    EXPECT_EQ(line.getStatusCode(), 200);
    EXPECT_STREQ(line.getReason(), "OK");
}

TEST(StatusLine, ANewCodeKeepsAReasonAlreadySet)
{
    CSipStatusLine line(200, "Fine");
    line.setStatusCode(404);
    EXPECT_EQ(dumpOf(line), "SIP/2.0 404 Fine");
    line.setReason(nullptr);
    EXPECT_STREQ(line.getReason(), "Not Found");
    line.setStatusCode(699);
    line.setReason("");
    EXPECT_EQ(line.getReason(), nullptr);
}

TEST(StatusLine, ReasonWithALineBreakIsRefusedAndTheOldOneStays)
{
    Reports reports;
    CSipStatusLine line(200, nullptr);
    EXPECT_EQ(line.setReason("OK\r\nVia: x"), -1);
    EXPECT_STREQ(line.getReason(), "OK");
    EXPECT_THAT(reports.alarms, ElementsAre(StartsWith("3 ")));
    EXPECT_EQ(line.setReason(line.getReason()), 0);
    EXPECT_STREQ(line.getReason(), "OK");
}

TEST(StatusLine, EqualityComparesCodesOnly)
{
    EXPECT_TRUE(CSipStatusLine(200, "OK") == CSipStatusLine(200, "Fine"));
    EXPECT_TRUE(CSipStatusLine(200, nullptr) != CSipStatusLine(202, nullptr));
    Reports reports;
    CSipStatusLine invalid;
    invalid.setStatusCode(700);
    EXPECT_FALSE(invalid == CSipStatusLine(200, nullptr));
    EXPECT_TRUE(invalid != CSipStatusLine(200, nullptr));
    EXPECT_THAT(
        reports.traces,
        Contains("[operator==(const CSipStatusLine&, const CSipStatusLine&)] A StatusLine parameter is not "
                 "valid"));
}

TEST(StatusLine, CopiesAreIndependentSharedWrappersSeeEditsAndSelfCopyKeeps)
{
    CSipStatusLine source(180, nullptr);
    CSipStatusLine const copy(source);
    CSipStatusLine const shared(&source);
    CSipStatusLine const fromCore(source.getCoreStatusLine());
    source.setStatusCode(183);
    EXPECT_EQ(copy.getStatusCode(), 180);
    EXPECT_EQ(fromCore.getStatusCode(), 180);
    EXPECT_EQ(shared.getStatusCode(), 183);
    EXPECT_NE(copy.getInstNumber(), source.getInstNumber());
    unsigned int const number = source.getInstNumber();
    source.copy(source);
    source = source;
    EXPECT_EQ(source.getStatusCode(), 183);
    EXPECT_EQ(source.getInstNumber(), number);
}

TEST(StatusLine, WithoutCoreLineEveryOperationAnswersItsSentinel)
{
    Reports reports;
    CSipStatusLine none(static_cast<CSipStatusLine const*>(nullptr));
    EXPECT_EQ(none.getStatusCode(), 2000);
    EXPECT_EQ(none.getClass(), 7);
    EXPECT_EQ(none.getReason(), nullptr);
    EXPECT_EQ(none.setStatusCode(200), -1);
    EXPECT_EQ(none.setReason("OK"), -1);
    EXPECT_EQ(none.getSipStatusLine(nullptr), -1);
    for (char const* method : {"getStatusCode", "getClass", "getReason", "setStatusCode", "setReason"})
        EXPECT_THAT(reports.traces, Contains(EndsWith(std::string("[CSipStatusLine::") + method +
                                                      "] Internal structure is not valid")));
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipStatusLine::CSipStatusLine(pcStatusLine)] pcStatusLine "
                                  "parameter is not valid")));
    CSipStatusLine const fromNull(static_cast<CResponse const*>(nullptr));
    EXPECT_FALSE(fromNull.isValid());
}

TEST(StatusLine, CountsItsObjectsAndNumbersThemFromItsBase)
{
    unsigned long const live = CSipStatusLine::getCurrentNb();
    unsigned long const total = CSipStatusLine::getTotalNb();
    {
        CSipStatusLine const a;
        CSipStatusLine const b(a);
        EXPECT_EQ(CSipStatusLine::getCurrentNb(), live + 2);
        EXPECT_GE(b.getInstNumber(), 0x7900u);
        EXPECT_LE(b.getInstNumber(), 0x7A00u);
    }
    EXPECT_EQ(CSipStatusLine::getCurrentNb(), live);
    EXPECT_EQ(CSipStatusLine::getTotalNb(), total + 2);
}

} // namespace
