/*
 * Checks how traces, filtered traces and alarms are formatted and which of them reach the host.
 * The fixture swaps in a host that stores each text in a vector, and the tests set the global
 * verbosity mask to switch categories on and off. The last test uses no fixture, so it sees the
 * default host, which writes to standard error.
 */
#include <sip/platform/support/Trace.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Captures what the stack writes, as a host would, and puts the previous host back afterwards.
class Traces : public ::testing::Test
{
protected:
    // Keeps the current mask and host for TearDown. The new host's functions capture this, so it
    // must be taken out before the fixture dies.
    void SetUp() override
    {
        savedVerbosity = verbosity;
        // The texts arrive as views, which own nothing, so each is copied into a string.
        previous = setTraceHost({[this](std::string_view text) { traces.emplace_back(text); },
                                 [this](std::string_view text) { filtered.emplace_back(text); },
                                 [this](int level, std::string_view text) {
                                     alarms.emplace_back(level, std::string(text));
                                 }});
    }
    void TearDown() override
    {
        setTraceHost(previous);
        verbosity = savedVerbosity;
    }

    std::vector<std::string> traces;
    std::vector<std::string> filtered;
    std::vector<std::pair<int, std::string>> alarms;

private:
    TraceHost previous;
    unsigned int savedVerbosity = 0;
};

} // namespace

TEST_F(Traces, CategoryNeedsAllItsBits)
{
    verbosity = 0x80000; // the stack bit without the general bit
    EXPECT_FALSE(isTraceEnabled(TRACE_STACK));
    // Two categories may be on together, and their combined bits do not switch on the other two.
    verbosity = TRACE_STACK | TRACE_DNS;
    EXPECT_TRUE(isTraceEnabled(TRACE_STACK));
    EXPECT_TRUE(isTraceEnabled(TRACE_DNS));
    EXPECT_FALSE(isTraceEnabled(TRACE_DEBUG));
    EXPECT_FALSE(isTraceEnabled(TRACE_DETAIL));
}

TEST_F(Traces, DisabledTraceEvaluatesNoArgument)
{
    int evaluated = 0;
    // Counts its own calls. SIP_TRACE has to test the mask before it evaluates its arguments; with
    // an ordinary function the count would be 1 even with the mask at zero.
    auto argument = [&] {
        ++evaluated;
        return "x";
    };
    verbosity = 0;
    SIP_TRACE(TRACE_STACK, "%4x [CSipVia::setHost] %s", 0x7301, argument());
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(traces.empty());

    verbosity = TRACE_STACK;
    SIP_TRACE(TRACE_STACK, "%4x [CSipVia::setHost] %s", 0x7301, argument());
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(traces, std::vector<std::string>{"7301 [CSipVia::setHost] x"});
}

TEST_F(Traces, TextsOfAnyLengthReachTheHost)
{
    std::string const body(10000, 'b');
    // Long enough to show a cut at a fixed buffer size: the length checked below is that of the
    // first line plus all 10,000 characters.
    trace_out("SEND MESSAGE TO NETWORK (BUFF LEN = %d)\n%s", static_cast<int>(body.size()), body.c_str());
    trace_out_with_filter("%s", body.c_str());
    send_alarm(ALARM_CORE_FAILED, "%4x [CSipCallID::%s] %s FAILED => %s", 0x7300, "setValue",
               "sip_setValueInCallIdHdr", "ZUR ERROR No memory");

    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].size(),
              std::string("SEND MESSAGE TO NETWORK (BUFF LEN = 10000)\n").size() + body.size());
    EXPECT_EQ(filtered, std::vector<std::string>{body});
    ASSERT_EQ(alarms.size(), 1u);
    // The host receives the alarm's level as a plain number.
    EXPECT_EQ(alarms[0].first, 3);
    EXPECT_EQ(alarms[0].second,
              "7300 [CSipCallID::setValue] sip_setValueInCallIdHdr FAILED => ZUR ERROR No memory");
}

TEST_F(Traces, FilteredTraceIgnoresVerbosity)
{
    verbosity = 0;
    trace_out_with_filter("RECEIVE MESSAGE FROM NETWORK (BUFF LEN = %d)", 3);
    EXPECT_EQ(filtered.size(), 1u);
}

TEST(TraceDefaults, GoToStandardError)
{
    // Capturing must begin before the first write. The checks only search the output, so a prefix
    // or line end around the texts does no harm.
    testing::internal::CaptureStderr();
    trace_out("trace %d", 1);
    send_alarm(ALARM_OP_FAILED, "alarm %s", "two");
    std::string const written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("trace 1"), std::string::npos);
    EXPECT_NE(written.find("alarm two"), std::string::npos);
}
