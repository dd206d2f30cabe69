// What a stack makes of the bytes of a TCP connection: messages one after the other, each cut
// wherever the network cut it.

#include "ReceiveTesting.h"
#include "RunningStack.h"

#include "platform/transport/Harness.h"

#include <sip/io/CIOCom.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

using namespace io_test;
using ::testing::HasSubstr;
using transport_test::RawSocket;

namespace {

TEST(StreamReception, ARefusedMessageCostsOnlyItselfAndTheNextOneOfTheSameReadIsAnswered)
{
    CTestClock clock;
    RunningStack bob;
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", bob.port());
    unsigned int const rejected = CIOCom::getTotalRejectedMessagesNb();

    std::string refused = request("OPTIONS", "refused1", "", "a body", "TCP");
    refused.replace(0, refused.find("\r\n"), "GARBAGE GARBAGE");
    peer.write(refused + request("OPTIONS", "valid1", "", "", "TCP"));
    settleNow(clock, {bob.application.get()});

    std::vector<std::string> const reads = drain(peer);
    std::string const answers = std::accumulate(reads.begin(), reads.end(), std::string());
    EXPECT_THAT(answers, HasSubstr("SIP/2.0 200 "));
    EXPECT_THAT(answers, HasSubstr("Call-ID: valid1"));
    ASSERT_EQ(bob.application->heard.size(), 1u);
    EXPECT_EQ(bob.application->heard[0].callId, "valid1");
    EXPECT_EQ(CIOCom::getTotalRejectedMessagesNb(), rejected + 1);
}

} // namespace
