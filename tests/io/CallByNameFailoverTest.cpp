// A call by DNS name whose first SRV target never answers: when Timer B fires the INVITE moves on
// to the next target, a stack of our own, and the call completes there. The records may not be
// cached (TTL 0), so that the list that routed the INVITE is long expired when Timer B fires.

#include "LoopbackName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>

#include <string>
#include <vector>

using namespace io_test;
using namespace std::chrono_literals;
using testing::Contains;
using testing::Each;
using testing::Field;
using testing::SizeIs;
using testing::StartsWith;

namespace {

constexpr char DEAD_ADDRESS[] = "127.0.0.3";

bool readable(RawSocket const& socket)
{
    pollfd ready{socket.fd(), POLLIN, 0};
    return ::poll(&ready, 1, 0) == 1;
}

class CallByNameFailover : public ::testing::TestWithParam<std::string>
{
protected:
    ~CallByNameFailover() override
    {
        ana.reset();
        bob.reset();
        settleNow(clock, {});
        EXPECT_EQ(LiveObjects::now(), (LiveObjects{0, 0, 0, 0, 0}));
    }

    std::string const transport = GetParam();
    CTestClock clock;
    /// The first target: a socket that takes the INVITEs and never answers.
    RawSocket const dead =
        transport == "udp" ? RawSocket::udp(DEAD_ADDRESS) : RawSocket::tcpListener(DEAD_ADDRESS);
    std::unique_ptr<RunningStack> bob = std::make_unique<RunningStack>();
    transport_test::DnsServer dns{{
                                      "srv-host=_sip._" + transport + ".bob.sip.test,dead.sip.test," +
                                          std::to_string(dead.port()) + ",10,10",
                                      "srv-host=_sip._" + transport + ".bob.sip.test,alive.sip.test," +
                                          std::to_string(bob->port()) + ",20,10",
                                      std::string("host-record=dead.sip.test,") + DEAD_ADDRESS,
                                      "host-record=alive.sip.test,127.0.0.1",
                                  },
                                  0};
    std::unique_ptr<RunningStack> ana =
        std::make_unique<RunningStack>([this](LoopbackConfiguration& mng) { resolveThrough(mng, dns, 1); });
};

TEST_P(CallByNameFailover, MovesTheInviteToTheNextTargetWhenTimerBFires)
{
    ASSERT_TRUE(dns.isRunning());
    std::string const callId = "failover-" + transport + "@127.0.0.1";
    ASSERT_EQ(ana->call(CSipAddrSpec(("sip:bob@bob.sip.test;transport=" + transport).c_str()), callId), 0);
    // The name is resolved in real time, and the INVITE goes to the first target.
    ASSERT_TRUE(transport_test::runUntil([&] { return readable(dead); }, 5s, &clock));
    RawSocket const connection = transport == "tcp" ? dead.accept() : RawSocket();
    RawSocket const& first = transport == "tcp" ? connection : dead;

    std::vector<Application*> const both{ana->application.get(), bob->application.get()};
    std::vector<std::string> atTheFirstTarget;
    bool const completed = runClock(
        clock, both,
        [&] {
            for (std::string& got : drain(first))
                atTheFirstTarget.push_back(std::move(got));
            return ana->application->outcomes[callId].completed;
        },
        40s);
    EXPECT_TRUE(completed) << ana->application->outcomes[callId].failure;

    // The first target had the INVITE (over UDP its retransmissions too), the second the call.
    EXPECT_THAT(atTheFirstTarget, SizeIs(transport == "udp" ? 7 : 1));
    EXPECT_THAT(atTheFirstTarget, Each(StartsWith("INVITE sip:bob@bob.sip.test")));
    EXPECT_THAT(bob->application->heard, Contains(Field(&Heard::method, "INVITE")));
    EXPECT_THAT(bob->application->heard, Contains(Field(&Heard::method, "BYE")));

    runClock(
        clock, both, [] { return false; }, 40s, 1s);
}

INSTANTIATE_TEST_SUITE_P(Transports, CallByNameFailover, testing::Values("udp", "tcp"),
                         [](auto const& info) { return info.param; });

} // namespace
