#include "Harness.h"

#include <sip/platform/transport/CTransportTcp.h>
#include <sip/platform/transport/CTransportUdp.h>

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstring>

using namespace std::chrono_literals;
using namespace transport_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

namespace {

// The loopback interface of the test's own network namespace, changed as an administrator would.
bool setLoopbackUp(bool up)
{
    RawSocket control(::socket(AF_INET, SOCK_DGRAM, 0));
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    if (ioctl(control.fd(), SIOCGIFFLAGS, &request) != 0)
        return false;
    request.ifr_flags = static_cast<short>(up ? request.ifr_flags | IFF_UP : request.ifr_flags & ~IFF_UP);
    return ioctl(control.fd(), SIOCSIFFLAGS, &request) == 0;
}

// Replaces the interface's first IPv4 address: the old one goes, the new one comes.
bool setLoopbackAddress(char const* address)
{
    RawSocket control(::socket(AF_INET, SOCK_DGRAM, 0));
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
    v4->sin_family = AF_INET;
    inet_pton(AF_INET, address, &v4->sin_addr);
    return ioctl(control.fd(), SIOCSIFADDR, &request) == 0;
}

TEST(LinkEvents, TellTheReceiverOfALinkThatGoesDownAndOfAnAddressThatChanges)
{
    PrivateNetwork network;
    if (!network.ready())
        GTEST_SKIP() << network.why();
    RecordingReceiver receiver;
    auto udp = std::make_unique<CTransportUdp>("127.0.0.1", 0, &receiver, 0, 0, 0, 0, 0, 0, 0, 0);
    auto tcp = std::make_unique<CTransportTcp>("::1", 0, &receiver, 0, 0, 0, 0, 0, 0);
    auto everywhere = std::make_unique<CTransportUdp>("0.0.0.0", 0, &receiver, 0, 0, 0, 0, 0, 0, 0, 0);
    int const udpPort = udp->getPort();
    int const tcpPort = tcp->getPort();
    ASSERT_TRUE(udp->isListening() && tcp->isListening() && everywhere->isListening());

    // Down: each listener on one address hears of it once; the one on every address does not.
    ASSERT_TRUE(setLoopbackUp(false));
    ASSERT_TRUE(runUntil([&] { return receiver.linkDowns.size() >= 2; }));
    runFor(50ms);
    EXPECT_THAT(receiver.linkDowns, UnorderedElementsAre(Pair("127.0.0.1", udpPort), Pair("::1", tcpPort)));
    // Up again: nothing to report.
    ASSERT_TRUE(setLoopbackUp(true));
    runFor(50ms);
    EXPECT_EQ(receiver.linkDowns.size(), 2u);
    EXPECT_THAT(receiver.addressChanges, IsEmpty());

    // The IPv4 address is replaced: the old one is down, the new one is told. The receiver may
    // delete the transport meanwhile.
    receiver.onLinkEvent = [&] {
        if (!receiver.addressChanges.empty())
            udp.reset();
    };
    ASSERT_TRUE(setLoopbackAddress("127.0.0.9"));
    ASSERT_TRUE(runUntil([&] { return !receiver.addressChanges.empty(); }));
    runFor(50ms);
    EXPECT_THAT(receiver.addressChanges, ElementsAre("127.0.0.9"));
    EXPECT_THAT(receiver.linkDowns.back(), Pair("127.0.0.1", udpPort));
    EXPECT_EQ(udp, nullptr);
}

} // namespace
