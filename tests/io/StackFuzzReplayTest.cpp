// The stack fuzzer's harness in the ordinary build: its script reading, a call played through the
// whole stack, and every seed of its corpus replayed, each leaving nothing alive.

#include "fuzz/StackHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using stack_fuzz::Step;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The source tree's own path: the tests run from the build tree.
std::filesystem::path const corpus = std::filesystem::path(SIP_SOURCE_DIR) / "fuzz" / "corpus-stack";

// Reads the file in binary mode, so line ends such as CRLF reach the script reader as they are
// stored. A file that cannot be opened gives an empty string, not an error.
std::string contentOf(std::filesystem::path const& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A line that starts with ~ ends the bytes before it and begins a step. Text ahead of any such
// line goes over UDP, an oversized clock step or failure count is cut to its maximum, a ~u without
// a port takes the default one, and the last message needs no newline.
TEST(StackFuzzScript, ReadsStepsUpToTheNextStepLine)
{
    std::string const script =
        "OPTIONS x\n~t5071\nINVITE\r\n\r\n~c999999\n~q\n~r\n~h\n~x999\n~k5072\n~u\nlast";
    std::vector<Step> const steps = stack_fuzz::stepsOf(script);
    // An ASSERT, because the checks below index up to steps[7] and would read past the end of a
    // shorter vector.
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].bytes, "OPTIONS x\n");
    EXPECT_EQ(steps[0].protocol, CTransport::UDP);
    EXPECT_EQ(steps[1].bytes, "INVITE\r\n\r\n");
    EXPECT_EQ(steps[1].protocol, CTransport::TCP);
    EXPECT_EQ(steps[1].port, 5071);
    EXPECT_EQ(steps[2].kind, Step::Clock);
    EXPECT_EQ(steps[2].value, stack_fuzz::MAX_CLOCK_STEP_MS);
    // ~q is no step; ~r answers 200 when it names no status.
    EXPECT_EQ(steps[3].kind, Step::Respond);
    EXPECT_EQ(steps[3].value, 200);
    EXPECT_EQ(steps[4].kind, Step::HangUp);
    EXPECT_EQ(steps[5].kind, Step::FailSends);
    EXPECT_EQ(steps[5].value, stack_fuzz::MAX_FAILED_SENDS);
    EXPECT_EQ(steps[6].kind, Step::Close);
    EXPECT_EQ(steps[6].port, 5072);
    EXPECT_EQ(steps[7].bytes, "last");
    EXPECT_EQ(steps[7].port, stack_fuzz::DEFAULT_PEER_PORT);
}

TEST(StackFuzzReplay, AnsweredCallIsHungUpWithByeAndLeavesNothing)
{
    std::string const invite = "INVITE sip:bob@127.0.0.1 SIP/2.0\r\n"
                               "Via: SIP/2.0/UDP 127.0.0.1:5070;branch=z9hG4bKcall\r\n"
                               "From: <sip:ana@127.0.0.1:5070>;tag=a\r\n"
                               "To: <sip:bob@127.0.0.1>\r\n"
                               "Call-ID: replay@127.0.0.1\r\n"
                               "CSeq: 1 INVITE\r\n"
                               "Contact: <sip:ana@127.0.0.1:5070>\r\n"
                               "Content-Length: 0\r\n\r\n";
    // The callee picks its To tag while the script plays, so the ACK carries the placeholder $TAG
    // instead of a fixed value.
    std::string const ack = "ACK sip:bob@127.0.0.1 SIP/2.0\r\n"
                            "Via: SIP/2.0/UDP 127.0.0.1:5070;branch=z9hG4bKack\r\n"
                            "From: <sip:ana@127.0.0.1:5070>;tag=a\r\n"
                            "To: <sip:bob@127.0.0.1>;tag=$TAG\r\n"
                            "Call-ID: replay@127.0.0.1\r\n"
                            "CSeq: 1 ACK\r\n"
                            "Content-Length: 0\r\n\r\n";
    stack_fuzz::Stack stack;
    // The INVITE is followed by one second on the clock, in which the call is answered. Then come
    // the ACK, the hang-up and a 200 for the resulting BYE.
    EXPECT_THAT(stack.play("~u5070\n" + invite + "~c1000\n~u5070\n" + ack + "~h\n~r200\n"), IsEmpty());
    EXPECT_THAT(stack.wire().firstLines,
                ElementsAre("SIP/2.0 100 Trying", "SIP/2.0 180 Ringing", "SIP/2.0 200 OK",
                            StartsWith("BYE sip:ana@127.0.0.1:5070 ")));
    // Zero shows that the call ended through its own BYE exchange and did not have to be killed.
    EXPECT_EQ(stack.killedCalls(), 0u);
}

// Proves that the leak report can speak up at all, since the other replays rely on it being empty.
// The context and the 24-hour timer both outlive the empty script.
TEST(StackFuzzReplay, WhatOutlivesTheScriptIsReported)
{
    stack_fuzz::Stack stack;
    CContextID const held(CTransport::UDP);
    CTimer pending;
    pending.start(std::chrono::hours(24), [] {});
    std::string const left = stack.play("");
    EXPECT_THAT(left, HasSubstr("contexts"));
    EXPECT_THAT(left, HasSubstr("timers"));
}

TEST(StackFuzzReplay, EverySeedLeavesNothingAlive)
{
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    // One stack plays all seeds in turn, so each seed also has to leave it fit for the next one.
    stack_fuzz::Stack stack;
    int played = 0;
    for (auto const& entry : std::filesystem::directory_iterator(corpus)) {
        EXPECT_THAT(stack.play(contentOf(entry.path())), IsEmpty()) << entry.path().filename();
        ++played;
    }
    // Without a lower bound, an empty corpus directory would pass with nothing played.
    EXPECT_GE(played, 10);
}

} // namespace
