// The harness itself, checked with SIPp on both sides: if these fail, so will every other test
// here, for reasons that are not the stack's.

#include "Peers.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

class SippAgainstSipp : public ::testing::TestWithParam<Transport>
{};

TEST_P(SippAgainstSipp, PlacesOneCallAndBothEndsReportSuccess)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    Sipp answerer{.scenario = "answer.xml", .transport = GetParam()};
    auto uas = answerer.start();
    Sipp caller{
        .scenario = "uac", .transport = GetParam(), .remote = "127.0.0.1:" + std::to_string(answerer.port)};
    auto uac = caller.start();

    EXPECT_EQ(uac->waitExit(), 0) << uac->describe();
    EXPECT_EQ(uas->waitExit(), 0) << uas->describe();
}

TEST(SippHarness, ReportsACallThatNobodyAnswersAsAFailure)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    // Nothing listens there: the INVITE is retransmitted until the time-out ends the call.
    Sipp caller{
        .scenario = "uac", .remote = "127.0.0.1:" + std::to_string(freePort()), .extra = {"-timeout", "2s"}};
    auto uac = caller.start();

    auto status = uac->waitExit();
    ASSERT_TRUE(status.has_value()) << uac->describe();
    EXPECT_NE(*status, 0) << uac->describe();
}

INSTANTIATE_TEST_SUITE_P(Transports, SippAgainstSipp, ::testing::Values(udp, tcp),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
