// An INVITE of a real call whose connection fails after the send returned: the connection to a
// peer that never completes the handshake gives up on the test clock. A request that the length
// rule moved from UDP to TCP goes back to UDP and is retransmitted there; a request that asked for
// TCP reports 503 to its call.

#include "RunningStack.h"

#include "platform/transport/Harness.h"

#include <sip/platform/transport/CTransportTcp.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace io_test;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using transport_test::RawSocket;

namespace {

class LateConnectionFailure : public ::testing::Test
{
protected:
    std::vector<Application*> applications() const { return {ana.application.get()}; }

    /// Turns the clock past the time a connection is given to open.
    void runPastTheConnectLimit()
    {
        runClock(
            clock, applications(), [] { return false; },
            std::chrono::milliseconds(CTransportTcp::DEFAULT_CONNECT_TIMEOUT_MS) + 100ms, 100ms);
    }

    std::string uriAtTheDeafPort(std::string const& user, char const* parameters = "") const
    {
        return "sip:" + user + "@127.0.0.1:" + std::to_string(deaf.port()) + parameters;
    }

    CTestClock clock;
    transport_test::DeafListener deaf;
    RunningStack ana;
};

TEST_F(LateConnectionFailure, PutsASwitchedInviteBackOnUdpAndRetransmitsItThereUntilTimerB)
{
    RawSocket udpPeer = udpPeerAt(static_cast<unsigned short>(deaf.port()));
    // A Request-URI and To this long make the INVITE longer than UDP may carry.
    std::string const user(1400, 'b');
    ASSERT_EQ(ana.call(CSipAddrSpec(uriAtTheDeafPort(user).c_str()), "switched@127.0.0.1"), 0);

    std::vector<std::chrono::milliseconds> arrivals;
    std::vector<std::string> datagrams;
    runClock(
        clock, applications(),
        [&] {
            for (std::string& datagram : drain(udpPeer)) {
                arrivals.push_back(clock.now());
                datagrams.push_back(std::move(datagram));
            }
            return !ana.application->outcomes["switched@127.0.0.1"].failure.empty();
        },
        33s);

    // The connection gives up after 10 s; Timer A starts again there, on UDP, and Timer B ends it.
    EXPECT_THAT(arrivals, ElementsAre(10000ms, 10500ms, 11500ms, 13500ms, 17500ms, 25500ms));
    EXPECT_EQ(ana.application->outcomes["switched@127.0.0.1"].failure,
              "timer " + std::to_string(stack::TimerB));
    ASSERT_FALSE(datagrams.empty());
    EXPECT_THAT(datagrams.back(), HasSubstr("INVITE sip:" + user));
    EXPECT_THAT(datagrams.back(), HasSubstr("\r\nVia: SIP/2.0/UDP "));
}

TEST_F(LateConnectionFailure, ReportsAnInviteOverTcpAsUnavailableToItsCall)
{
    ASSERT_EQ(ana.call(CSipAddrSpec(uriAtTheDeafPort("carol", ";transport=tcp").c_str()), "tcp@127.0.0.1"),
              0);
    settleNow(clock, applications());
    EXPECT_TRUE(ana.application->outcomes["tcp@127.0.0.1"].failure.empty());

    runPastTheConnectLimit();
    EXPECT_THAT(ana.application->outcomes["tcp@127.0.0.1"].failure, HasSubstr("503"));
}

} // namespace
