/*
 * Checks the Call-ID header's value, comparison and dump, and what it reports when something is
 * refused. A header without a core structure leaves a trace, while a value refused by the core
 * raises an alarm; both texts carry the instance number.
 */
#include "../HeaderTesting.h"

#include <sip/headers/core/CSipCallID.h>

#include <gmock/gmock.h>

using namespace testing;
using testing_headers::Reports;
using testing_headers::Request;

namespace {

TEST(CallId, ValuesThatDifferOnlyInCaseAreEqual)
{
    EXPECT_TRUE(CSipCallID("ABC@Host.example") == CSipCallID("abc@host.EXAMPLE"));
    EXPECT_TRUE(CSipCallID("abc@host") != CSipCallID("abd@host"));
}

TEST(CallId, WithoutValueIsNotValidAndComparesUnequal)
{
    Reports reports;
    // The cast selects the text constructor, as a bare null could also stand for other pointer
    // types.
    CSipCallID none(static_cast<char const*>(nullptr));
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.getValue(), nullptr);
    // Checked before the comparisons below, because those do write traces.
    EXPECT_THAT(reports.traces, IsEmpty());
    CBrvStr text;
    none.dump(&text);
    EXPECT_STREQ(text.chars(), "Call-ID: ");
    EXPECT_FALSE(none == CSipCallID("a@b"));
    EXPECT_TRUE(none != CSipCallID("a@b"));
    EXPECT_THAT(reports.traces, Each(HasSubstr("A CallID parameter is not valid")));
}

TEST(CallId, EmptyValueClearsIt)
{
    CSipCallID callId("a@b");
    EXPECT_EQ(callId.setValue(""), 0);
    EXPECT_EQ(callId.getValue(), nullptr);
    EXPECT_FALSE(callId.isValid());
}

TEST(CallId, WithoutCoreHeaderRefusesItsSetterWithATrace)
{
    Reports reports;
    Request empty;
    CSipCallID view(empty.get());
    EXPECT_EQ(view.setValue("a@b"), -1);
    // The number is printed in hexadecimal, padded to four places, so the expected text is built
    // from the object itself.
    char expected[80];
    snprintf(expected, sizeof expected, "%4x [CSipCallID::setValue] Internal structure is not valid",
             view.getInstNumber());
    EXPECT_THAT(reports.traces, Contains(std::string(expected)));
}

TEST(CallId, CoreRefusalIsAnAlarmNamingMethodAndFunction)
{
    CSipCallID callId("a@b");
    Reports reports;
    // The line break makes the core refuse the value, and the earlier one stays.
    EXPECT_EQ(callId.setValue("x\r\ny"), -1);
    char expected[120];
    snprintf(expected, sizeof expected, "3 %4x [CSipCallID::setValue] sip_setValueInCallIdHdr FAILED => %s",
             callId.getInstNumber(), stack::getVoziruErrorAsString(E_INV_PARAM));
    EXPECT_THAT(reports.alarms, ElementsAre(std::string(expected)));
    EXPECT_STREQ(callId.getValue(), "a@b");
}

TEST(CallId, DumpReplacesTheStringsContent)
{
    CBrvStr text("something before");
    CSipCallID("z@y").dump(&text);
    EXPECT_STREQ(text.chars(), "Call-ID: z@y");
}

TEST(CallId, NumbersComeFromItsBase)
{
    CSipCallID callId;
    EXPECT_GE(callId.getInstNumber(), 0x7300u);
    EXPECT_LE(callId.getInstNumber(), 0x7400u);
    // This holds while callId is the latest instance counted: its number is 0x7300 plus the
    // counter.
    EXPECT_EQ(callId.getInstNumber() - 0x7300u, static_cast<unsigned int>(CSipCallID::m_iCSipCallIdCpt));
}

} // namespace
