// Warning: the code, agent and quoted text of each warning, and one line for a list of them.

#include "ExtensionTesting.h"

#include <sip/headers/extension/CSipWarning.h>

using namespace testing;
using testing_headers::Reports;

TEST(Warning, KeepsTheLow16BitsOfTheCode)
{
    CSipWarning warning(399, "proxy.example.com", "Malformed");
    EXPECT_EQ(warning.setWarningCode(65536 + 7), 0);
    EXPECT_EQ(warning.getWarningCode(), 7);
    EXPECT_EQ(warning.setWarningCode(-1), 0);
    EXPECT_EQ(warning.getWarningCode(), 65535);
}

TEST(Warning, StoresTheTextQuotedAndNeedsAgentAndText)
{
    CSipWarning warning(399, "proxy.example.com", nullptr);
    EXPECT_FALSE(warning.isValid());
    EXPECT_EQ(testing_headers::dumped(warning), "Warning: 399 proxy.example.com ");
    ASSERT_EQ(warning.setWarningText("Bad \"Via\""), 0);
    EXPECT_STREQ(warning.getWarningText(), "\"Bad \\\"Via\\\"\"");
    EXPECT_TRUE(warning.isValid());
    EXPECT_EQ(warning.setWarningAgent(""), 0);
    EXPECT_EQ(warning.getWarningAgent(), nullptr);
    EXPECT_FALSE(warning.isValid());
}

TEST(Warning, ComparesAgentAndTextWithoutCaseAndTheCodeExactly)
{
    CSipWarning const a(399, "Proxy.Example.com", "Malformed Via");
    EXPECT_TRUE(a == CSipWarning(399, "proxy.example.COM", "MALFORMED via"));
    EXPECT_FALSE(a == CSipWarning(370, "proxy.example.com", "Malformed Via"));
    EXPECT_FALSE(a == CSipWarning(399, "proxy.example.com", "Malformed To"));
}

TEST(Warning, ListDumpWritesTheLabelOnce)
{
    CSipWarning const warnings[] = {
        {399, "a.example.com", "one"}, {399, "b.example.com", "two"}, {399, "c.example.com", "three"}};
    CBrvStr line("old");
    warnings[0].dump(&line, 1);
    warnings[1].dump(&line, 0);
    warnings[2].dump(&line, 0);
    EXPECT_STREQ(line.chars(), "Warning: 399 a.example.com \"one\", 399 b.example.com \"two\", "
                               "399 c.example.com \"three\"");
    CBrvStr alone;
    warnings[1].dump(&alone, 0);
    EXPECT_STREQ(alone.chars(), ", 399 b.example.com \"two\"");
}

TEST(Warning, WithoutCoreHeaderTheValidityTestTracesTheCodeGetter)
{
    Reports reports;
    CSipWarning none(static_cast<SipHeader const*>(nullptr));
    reports.clear();
    EXPECT_FALSE(none.isValid());
    EXPECT_THAT(reports.traces, ElementsAre(EndsWith("[CSipWarning::getWarningCode] Object is not valid")));
    EXPECT_EQ(none.setWarningText("x"), -1);
}

TEST(Warning, ARefusedAgentDoesNotStopTheText)
{
    Reports reports;
    CSipWarning warning(399, "evil\r\nVia: x", "still here");
    EXPECT_EQ(warning.getWarningAgent(), nullptr);
    EXPECT_STREQ(warning.getWarningText(), "\"still here\"");
    EXPECT_THAT(reports.alarms,
                ElementsAre(HasSubstr("[CSipWarning::setWarningAgent] sip_setAgentInWarningHdr FAILED")));
}
