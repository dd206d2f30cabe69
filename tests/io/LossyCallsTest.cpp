// A thousand calls between two stacks over a UDP relay that loses, repeats and reorders one
// datagram in ten, as a seeded generator draws. Retransmissions run on the test clock. Each call
// completes or tells its application why it failed, and once the clock has run past every timer
// nothing is left alive.
//
// Each stack listens on one loopback address and names another in its Vias, Contacts and URIs,
// where the relay stands in for it: everything one stack sends the other goes through the relay.

#include "RunningStack.h"

#include "platform/transport/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <tcl.h>

#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>

using namespace io_test;
using namespace std::chrono_literals;
using ::testing::IsEmpty;
using transport_test::RawSocket;

namespace {

constexpr int CALLS = 1000;
// Calls under way at once.
constexpr int WINDOW = 25;
constexpr std::chrono::milliseconds RING_LIMIT = std::chrono::minutes(1);

/// Where a stack listens, and the address that it names and where the relay receives for it.
struct Placement
{
    char const* listening;
    char const* named;
    unsigned short port;
};

/// A port free at both addresses, with a UDP socket bound at the named one for the relay.
Placement place(char const* listening, char const* named, RawSocket& relaySide)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        unsigned short const port = freeSipPort(listening);
        relaySide = udpPeerAt(port, named);
        if (relaySide.fd() >= 0)
            return {listening, named, port};
    }
    return {listening, named, 0};
}

sockaddr_in addressOf(char const* host, unsigned short port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, host, &address.sin_addr);
    return address;
}

/// Two sockets, each standing for one stack at its named address: what reaches one goes on to
/// that stack's listening address, sent from the other socket, unless the draw loses it (3 in
/// 100), sends it twice (3 in 100) or holds it back behind the next datagram of its direction or
/// until the clock next moves (4 in 100).
class LossyRelay
{
public:
    LossyRelay(unsigned int seed, RawSocket& forAna, Placement const& ana, RawSocket& forBob,
               Placement const& bob)
        : m_random(seed), m_sides{{{forAna, addressOf(ana.listening, ana.port), {}, this},
                                   {forBob, addressOf(bob.listening, bob.port), {}, this}}}
    {
        m_sides[0].other = &m_sides[1];
        m_sides[1].other = &m_sides[0];
        for (Side& side : m_sides)
            Tcl_CreateFileHandler(side.in.fd(), TCL_READABLE, &LossyRelay::onReadable, &side);
    }
    ~LossyRelay()
    {
        for (Side& side : m_sides)
            Tcl_DeleteFileHandler(side.in.fd());
    }
    LossyRelay(LossyRelay const&) = delete;
    LossyRelay& operator=(LossyRelay const&) = delete;

    /// Sends what was held back: 1 when there was something.
    bool releaseHeld()
    {
        bool any = false;
        for (Side& side : m_sides) {
            while (!side.held.empty()) {
                forward(side, side.held.front());
                side.held.pop_front();
                any = true;
            }
        }
        return any;
    }

    /// Whether the generator draws faults; a datagram for which `dropped` holds is lost anyway.
    bool drawsFaults = true;
    std::function<bool(std::string const&)> dropped;

    int passed = 0;
    int lost = 0;
    int repeated = 0;
    int reordered = 0;

private:
    /// The socket that stands for one stack, and where that stack listens.
    struct Side
    {
        RawSocket& in;
        sockaddr_in listening;
        std::deque<std::string> held;
        LossyRelay* relay;
        Side* other = nullptr;
    };

    static void onReadable(ClientData data, int)
    {
        auto& side = *static_cast<Side*>(data);
        char buffer[65536];
        ssize_t const size = ::recv(side.in.fd(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (size > 0)
            side.relay->relay(side, std::string(buffer, static_cast<std::size_t>(size)));
    }

    /// A datagram came to the side of the stack that it is for.
    void relay(Side& to, std::string const& datagram)
    {
        if (dropped && dropped(datagram)) {
            ++lost;
            return;
        }
        int const draw = drawsFaults ? std::uniform_int_distribution<int>(0, 99)(m_random) : 99;
        if (draw < 3) {
            ++lost;
            return;
        }
        if (draw < 6) {
            ++repeated;
            forward(to, datagram);
        } else if (draw < 10) {
            ++reordered;
            to.held.push_back(datagram);
            return;
        }
        ++passed;
        forward(to, datagram);
        while (!to.held.empty()) {
            forward(to, to.held.front());
            to.held.pop_front();
        }
    }

    /// Sends to the stack from the other stack's side, so that it sees its peer's named address.
    static void forward(Side const& to, std::string const& datagram)
    {
        ::sendto(to.other->in.fd(), datagram.data(), datagram.size(), 0,
                 reinterpret_cast<sockaddr const*>(&to.listening), sizeof to.listening);
    }

    std::mt19937 m_random;
    std::array<Side, 2> m_sides;
};

/// A stack that listens at one address and names the other.
std::unique_ptr<RunningStack> placedStack(Placement const& placement)
{
    auto stack = std::make_unique<RunningStack>([&](LoopbackConfiguration& mng) {
        mng.setStackIpAddress(placement.listening, ETH_0);
        mng.setStackPort(placement.port, ETH_0);
    });
    // The transports are bound: from now on the stack writes the named address.
    stack->mng->setStackIpAddress(placement.named, ETH_0);
    return stack;
}

class LossyCalls : public ::testing::Test
{
protected:
    std::vector<Application*> applications() const
    {
        return {ana->application.get(), bob->application.get()};
    }

    /// Settles, letting the relay release what it held, until nothing is left to do now.
    void settle()
    {
        do
            settleNow(clock, applications());
        while (relay.releaseHeld());
    }

    bool resolved(std::string const& callId) const
    {
        auto const found = ana->application->outcomes.find(callId);
        return found != ana->application->outcomes.end() &&
               (found->second.completed || !found->second.failure.empty());
    }

    /// Ana places the calls, a window of them at a time, and the clock runs until each has
    /// completed or failed, or an hour has passed: the calls left unresolved.
    std::vector<std::string> placeCalls(int count)
    {
        std::vector<std::string> underWay;
        std::map<std::string, std::chrono::milliseconds> placedAt;
        int placed = 0;
        for (std::chrono::milliseconds passed{0}; passed < 60min; passed += 100ms) {
            std::erase_if(underWay, [&](std::string const& callId) { return resolved(callId); });
            while (placed < count && static_cast<int>(underWay.size()) < WINDOW) {
                std::string const callId = "lossy-" + std::to_string(placed++) + "@127.0.0.3";
                if (ana->call(*bob, callId) != 0)
                    ADD_FAILURE() << "no call placed for " << callId;
                underWay.push_back(callId);
                placedAt[callId] = clock.now();
            }
            // A caller gives up on a call that rings for a minute.
            for (std::string const& callId : underWay) {
                if (clock.now() - placedAt[callId] == RING_LIMIT)
                    ana->application->cancel(callId);
            }
            if (underWay.empty())
                break;
            settle();
            clock.advance(100ms);
        }
        return underWay;
    }

    /// Runs the clock past every timer of a transaction, a dialog and the collection of calls.
    void runOutEveryTimer()
    {
        for (int second = 0; second < 240; ++second) {
            settle();
            clock.advance(1s);
        }
        settle();
    }

    /// How many calls completed, and how many failed for each reason.
    std::pair<int, std::map<std::string, int>> tally() const
    {
        int completed = 0;
        std::map<std::string, int> failures;
        for (auto const& [callId, outcome] : ana->application->outcomes) {
            if (outcome.completed)
                ++completed;
            else
                ++failures[outcome.failure];
        }
        return {completed, failures};
    }

    CTestClock clock;
    LiveObjects const before = LiveObjects::now();
    RawSocket forAna, forBob;
    Placement const anaPlace = place("127.0.0.2", "127.0.0.3", forAna);
    Placement const bobPlace = place("127.0.0.4", "127.0.0.5", forBob);
    LossyRelay relay{20261229, forAna, anaPlace, forBob, bobPlace};
    std::unique_ptr<RunningStack> ana = placedStack(anaPlace);
    std::unique_ptr<RunningStack> bob = placedStack(bobPlace);
};

TEST_F(LossyCalls, EachCallCompletesOrReportsItsFailureAndNothingIsLeftAlive)
{
    ASSERT_NE(anaPlace.port, 0);
    ASSERT_NE(bobPlace.port, 0);
    EXPECT_THAT(placeCalls(CALLS), IsEmpty());

    auto const [completed, failures] = tally();
    EXPECT_EQ(ana->application->outcomes.size(), static_cast<std::size_t>(CALLS));
    // Retransmissions make up for almost every loss.
    EXPECT_GE(completed, CALLS * 95 / 100) << ::testing::PrintToString(failures);

    // One datagram in ten met a fault, of each kind.
    int const all = relay.passed + relay.lost + relay.repeated + relay.reordered;
    EXPECT_NEAR(static_cast<double>(all - relay.passed) / all, 0.10, 0.02);
    EXPECT_GT(relay.lost, 0);
    EXPECT_GT(relay.repeated, 0);
    EXPECT_GT(relay.reordered, 0);

    runOutEveryTimer();
    EXPECT_EQ(ana->application->getCallCount() + bob->application->getCallCount(), 0u);
    EXPECT_EQ(LiveObjects::now(), before);
}

/// A kind of datagram that the relay always loses.
struct Hole
{
    char const* name;
    bool (*lost)(std::string const& datagram);
    /// Whether the calls still complete.
    bool complete;
};

bool isStatus(std::string const& datagram, char const* status, char const* method)
{
    return datagram.starts_with(std::string("SIP/2.0 ") + status) &&
           datagram.find(std::string(" ") + method + "\r\n", datagram.find("\r\nCSeq:")) != std::string::npos;
}

class CallsOverAHole : public LossyCalls, public ::testing::WithParamInterface<Hole>
{};

TEST_P(CallsOverAHole, EndAndLeaveNothingAlive)
{
    ASSERT_NE(anaPlace.port, 0);
    ASSERT_NE(bobPlace.port, 0);
    relay.drawsFaults = false;
    relay.dropped = GetParam().lost;
    EXPECT_THAT(placeCalls(20), IsEmpty());

    auto const [completed, failures] = tally();
    EXPECT_EQ(completed, GetParam().complete ? 20 : 0) << ::testing::PrintToString(failures);
    runOutEveryTimer();
    EXPECT_EQ(ana->application->getCallCount() + bob->application->getCallCount(), 0u);
    EXPECT_EQ(LiveObjects::now(), before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOne, CallsOverAHole,
    ::testing::Values(
        Hole{"Ack", [](std::string const& datagram) { return datagram.starts_with("ACK "); }, true},
        Hole{"InviteAnswer", [](std::string const& d) { return isStatus(d, "200", "INVITE"); }, false},
        Hole{"ByeAnswer", [](std::string const& d) { return isStatus(d, "200", "BYE"); }, false},
        Hole{"Response", [](std::string const& d) { return d.starts_with("SIP/2.0 "); }, false}),
    [](auto const& info) { return std::string(info.param.name); });

} // namespace
