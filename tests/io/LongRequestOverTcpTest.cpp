// A request longer than the MTU allows goes from one stack to the other over TCP, and back over
// UDP when no TCP connection can be had there; its bytes, a binary body among them, arrive intact.

#include "RunningStack.h"

#include <sip/platform/support/Host.h>
#include <sip/services/CUnknownBodyService.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace io_test;
using namespace std::chrono_literals;
using testing::AllOf;
using testing::Contains;
using testing::Field;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;

namespace {

/// `size` bytes of every value from 0 to 255 in turn, NUL and CR LF included.
std::string everyByte(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 256);
    return bytes;
}

/// A binary body of the size given, for an INVITE or its answer.
class BinaryBody
{
public:
    explicit BinaryBody(std::size_t size) : bytes(everyByte(size))
    {
        service.setContentType("application/octet-stream");
        service.setMsgBody(bytes.data(), bytes.size());
        services.push_back(&service);
    }

    std::string const bytes;
    CBrvList services;

private:
    CUnknownBodyService service;
};

class LongRequest : public ::testing::Test
{
protected:
    ~LongRequest() override
    {
        ana.reset();
        bob.reset();
        settleNow(clock, {});
        EXPECT_EQ(LiveObjects::now(), (LiveObjects{0, 0, 0, 0, 0}));
    }

    /// Lets every transaction end.
    void settle()
    {
        runClock(
            clock, both, [] { return false; }, 40s, 1s);
    }

    /// The longest request that still goes over UDP.
    static std::size_t udpLimit() { return static_cast<std::size_t>(get_mtu()) - 200; }

    CTestClock clock;
    std::unique_ptr<RunningStack> ana = std::make_unique<RunningStack>();
    std::unique_ptr<RunningStack> bob = std::make_unique<RunningStack>();
    std::vector<Application*> const both{ana->application.get(), bob->application.get()};
};

TEST_F(LongRequest, CarriesABinaryBodyIntactInTheInviteAndItsAnswer)
{
    // Short enough for UDP, and over TCP as the URI asks.
    BinaryBody offer(512);
    BinaryBody answer(300);
    bob->application->answerWith = &answer.services;
    for (char const* transport : {"udp", "tcp"}) {
        SCOPED_TRACE(transport);
        std::string const callId = std::string("binary-") + transport + "@127.0.0.1";
        ASSERT_EQ(ana->call(bob->uri("bob", transport), callId, &offer.services), 0);
        ASSERT_TRUE(runClock(
            clock, both, [&] { return ana->application->outcomes[callId].completed; }, 5s));

        EXPECT_THAT(bob->application->heard,
                    Contains(AllOf(Field(&Heard::callId, callId), Field(&Heard::method, "INVITE"),
                                   Field(&Heard::body, offer.bytes))));
        EXPECT_THAT(ana->application->heard,
                    Contains(AllOf(Field(&Heard::callId, callId), Field(&Heard::method, "INVITE"),
                                   Field(&Heard::status, 200), Field(&Heard::body, answer.bytes))));
    }
    settle();
}

TEST_F(LongRequest, GoesOverTcpWhenTooLongForUdp)
{
    // The body makes the INVITE longer than UDP takes.
    BinaryBody offer(udpLimit());
    std::string const callId = "switched@127.0.0.1";
    ASSERT_EQ(ana->call(bob->uri("bob"), callId, &offer.services), 0);
    ASSERT_TRUE(runClock(
        clock, both, [&] { return ana->application->outcomes[callId].completed; }, 5s));

    EXPECT_THAT(bob->application->heard,
                Contains(AllOf(Field(&Heard::method, "INVITE"), Field(&Heard::transport, CTransport::TCP),
                               Field(&Heard::body, offer.bytes))));
    EXPECT_THAT(ana->application->heard,
                Contains(AllOf(Field(&Heard::method, "INVITE"), Field(&Heard::status, 200),
                               Field(&Heard::transport, CTransport::TCP))));
    EXPECT_THAT(bob->application->heard, Contains(Field(&Heard::method, "BYE")));
    settle();
}

TEST_F(LongRequest, FallsBackToUdpWhenNoTcpConnectionCanBeHad)
{
    // Bob is reached through a relay of UDP alone: the TCP connection to its port is refused.
    RawSocket const relay = udpPeerAt(freeSipPort());
    int const anaPort = ana->port();
    int const bobPort = bob->port();
    std::vector<std::string> relayed;
    auto const forward = [&] {
        while (readableSoon(relay, 0ms)) {
            auto const [datagram, from] = relay.receiveFrom(0ms);
            relay.sendTo(datagram, "127.0.0.1", from == bobPort ? anaPort : bobPort);
            if (from != bobPort)
                relayed.push_back(datagram);
        }
    };

    BinaryBody offer(udpLimit());
    std::string const callId = "fallback@127.0.0.1";
    std::string const to = "sip:bob@127.0.0.1:" + std::to_string(relay.port());
    ASSERT_EQ(ana->call(CSipAddrSpec(to.c_str()), callId, &offer.services), 0);
    ASSERT_TRUE(runClock(
        clock, both,
        [&] {
            forward();
            return ana->application->outcomes[callId].completed;
        },
        5s, 10ms))
        << ana->application->outcomes[callId].failure;

    // The INVITE came whole over UDP, its top Via saying so again.
    ASSERT_THAT(relayed, Not(testing::IsEmpty()));
    EXPECT_THAT(relayed.front(), testing::StartsWith("INVITE " + to));
    EXPECT_THAT(relayed.front(), HasSubstr("\r\nVia: SIP/2.0/UDP "));
    EXPECT_GT(relayed.front().size(), udpLimit());
    EXPECT_THAT(bob->application->heard,
                Contains(AllOf(Field(&Heard::method, "INVITE"), Field(&Heard::transport, CTransport::UDP),
                               Field(&Heard::body, offer.bytes))));
    settle();
}

} // namespace
