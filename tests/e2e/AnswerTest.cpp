// sip-answer as SIPp's callers see it: every story ends as SIPp expects, over UDP and TCP, and the
// answerer prints a line for each message it receives and sends.

#include "Peers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

namespace e2e {
namespace {

using ::testing::HasSubstr;

/// A caller's story and the first lines that the answerer must have printed for it.
struct Story
{
    char const* name;
    // Either a scenario built into SIPp, such as "uac", or the name of a scenario file.
    char const* scenario;
    // Beginnings of lines, each searched for by itself: neither their order nor how often they
    // occur is checked.
    std::vector<char const*> received;
    std::vector<char const*> sent;
};

Story const stories[] = {
    {"Call",
     "uac",
     {"INVITE sip:service@", "ACK sip:", "BYE sip:"},
     {"SIP/2.0 180 Ringing", "SIP/2.0 200 OK"}},
    {"CallWithInfo",
     "call-info.xml",
     {"INVITE sip:", "ACK sip:", "INFO sip:", "BYE sip:"},
     {"SIP/2.0 200 OK"}},
    {"CancelWhileRinging",
     "cancel.xml",
     {"INVITE sip:", "CANCEL sip:", "ACK sip:"},
     {"SIP/2.0 180 Ringing", "SIP/2.0 200 OK", "SIP/2.0 487 Request Terminated"}},
    {"Options", "options.xml", {"OPTIONS sip:"}, {"SIP/2.0 200 OK"}},
};

// GoogleTest finds this function by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(Story const& story, std::ostream* out)
{
    *out << story.name;
}

class Answer : public ::testing::TestWithParam<std::tuple<Transport, Story>>
{};

TEST_P(Answer, EndsTheCallersStoryAsItExpects)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    auto const& [transport, story] = GetParam();
    unsigned short port = 0;
    auto answerer = startExample("sip-answer", {}, port);
    // SIPp may start only once the port is open, or its first request could arrive before anybody
    // listens.
    ASSERT_TRUE(answerer->waitForOutput("listening on")) << answerer->describe();

    Sipp caller{
        .scenario = story.scenario, .transport = transport, .remote = "127.0.0.1:" + std::to_string(port)};
    auto sipp = caller.start();
    // SIPp has to finish before the answerer is stopped, and the answerer has to stop before its
    // output is searched, so that all lines of the call are there.
    EXPECT_EQ(sipp->waitExit(), 0) << sipp->describe() << "\n" << answerer->describe();
    EXPECT_EQ(answerer->stop(), 0) << answerer->describe();

    std::string const peer = "127.0.0.1:" + std::to_string(caller.port) + (transport.tcp ? " TCP " : " UDP ");
    for (char const* line : story.received)
        EXPECT_THAT(answerer->out(), HasSubstr("<- " + peer + line)) << answerer->describe();
    for (char const* line : story.sent)
        EXPECT_THAT(answerer->out(), HasSubstr("-> " + peer + line)) << answerer->describe();
    EXPECT_THAT(answerer->out(), HasSubstr("statistics"));
}

TEST(AnswerQuietly, PrintsNoLinePerMessageWithQuiet)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    unsigned short port = 0;
    auto answerer = startExample("sip-answer", {"--quiet"}, port);
    Sipp caller{.scenario = "options.xml", .remote = "127.0.0.1:" + std::to_string(port)};
    auto sipp = caller.start();

    EXPECT_EQ(sipp->waitExit(), 0) << sipp->describe();
    EXPECT_EQ(answerer->stop(), 0) << answerer->describe();
    // The absence of a line would also hold if no request had come in at all; the count in the
    // next check proves that one did.
    EXPECT_THAT(answerer->out(), ::testing::Not(HasSubstr("UDP OPTIONS sip:"))) << answerer->describe();
    EXPECT_THAT(answerer->out(), HasSubstr("requests received   1 (OPTIONS 1)")) << answerer->describe();
}

// Two transports times four stories make eight tests.
INSTANTIATE_TEST_SUITE_P(Callers, Answer,
                         ::testing::Combine(::testing::Values(udp, tcp), ::testing::ValuesIn(stories)),
                         [](auto const& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // hence plain words joined, as in "OptionsOver" and the transport's
                             // name.
                             return std::string(std::get<1>(info.param).name) + "Over" +
                                    std::get<0>(info.param).name;
                         });

} // namespace
} // namespace e2e
