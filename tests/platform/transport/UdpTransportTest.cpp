/*
 * Runs CTransportUdp over real loopback sockets and compares what a plain peer socket and a
 * recording receiver get with what was sent. For incoming datagrams the peer sends first, then the
 * test turns the event loop until the receiver has recorded enough messages, and their contents
 * are compared after that. Outgoing datagrams are read straight from the peer. Port numbers come
 * from the system, so the tests read them back from a transport, or free one by destroying a spare
 * transport. The flood manager is a single object that outlives each test.
 */
#include "Harness.h"

#include <sip/platform/transport/CDosManager.h>
#include <sip/platform/transport/CTransportUdp.h>
#include <sip/platform/transport/Poller.h>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/socket.h>
#include <tcl.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace transport_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class UdpTransport : public ::testing::Test
{
protected:
    void SetUp() override { CDosManager::GetInstance()->clear(); }

    // Port 0 lets the system choose, and the caller reads the number back with getPort(). The two
    // zeros after the receiver are the places where the flood test passes its limits of 3 and 10.
    static std::unique_ptr<CTransportUdp> udp(RecordingReceiver& receiver, char const* address = "127.0.0.1",
                                              unsigned short port = 0, unsigned char tos = 0)
    {
        return std::make_unique<CTransportUdp>(address, port, &receiver, 0, 0, 0, 0, tos, 0, 1, 1);
    }

    // Gives the number of bytes sent, or -1 when the transport refuses. With localPort left at 0
    // the datagram leaves from the main listener. The result is kept in a variable because the
    // message object is let go before the return.
    static int send(CTransport& transport, std::string_view bytes, char const* host, int port,
                    int localPort = 0)
    {
        Tcl_Obj* message = bytesObject(bytes);
        int const result = transport.send(host, port, message, 1, localPort);
        Tcl_DecrRefCount(message);
        return result;
    }

    // A member of the fixture, so it outlives the transports, which are locals of the test bodies
    // and hold a pointer to it.
    RecordingReceiver receiver;
};

TEST_F(UdpTransport, ExchangesDatagramsWithRawBytesIntact)
{
    auto transport = udp(receiver);
    ASSERT_TRUE(transport->isListening());
    RawSocket peer = RawSocket::udp();
    // The length is given because the text has a NUL inside, where a plain C string would end. The
    // visible part is 15 bytes, so 16 also takes in the literal's own closing NUL: a zero byte at
    // the end has to survive as well.
    std::string const text("OPTIONS\0\xff\xc0\x80 end", 16);

    peer.sendTo(text, "127.0.0.1", transport->getPort());
    // An ASSERT, since the lines below index messages[0] and must not run on an empty list.
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 1; }));
    EXPECT_EQ(receiver.messages[0].bytes, text);
    EXPECT_EQ(receiver.messages[0].source, "127.0.0.1");
    EXPECT_EQ(receiver.messages[0].port, peer.port());
    EXPECT_EQ(receiver.messages[0].local, "127.0.0.1");
    EXPECT_EQ(receiver.messages[0].protocol, CTransport::UDP);

    // The answer leaves from the listening socket, so the peer sees the stack's own port.
    EXPECT_EQ(send(*transport, text, "127.0.0.1", peer.port()), static_cast<int>(text.size()));
    auto const [answer, fromPort] = peer.receiveFrom();
    EXPECT_EQ(answer, text);
    EXPECT_EQ(fromPort, transport->getPort());
}

TEST_F(UdpTransport, SendsEachDatagramToThePeerItNames)
{
    // Sends that change peer, or only its port, and a host that is no address between them.
    auto transport = udp(receiver, "0.0.0.0");
    RawSocket one = RawSocket::udp();
    RawSocket other = RawSocket::udp();
    RawSocket elsewhere = RawSocket::udp("127.0.0.2");
    EXPECT_EQ(send(*transport, "1", "127.0.0.1", one.port()), 1);
    EXPECT_EQ(send(*transport, "2", "127.0.0.1", other.port()), 1);
    // The host name is not looked up: the send gives -1. The two sends after it must still reach
    // their own peers, so a failed send may leave nothing behind that changes where the next one
    // goes.
    EXPECT_EQ(send(*transport, "3", "pc33.example.com", other.port()), -1);
    EXPECT_EQ(send(*transport, "4", "127.0.0.2", elsewhere.port()), 1);
    EXPECT_EQ(send(*transport, "5", "127.0.0.1", one.port()), 1);
    // Reading "1" and then "5" here shows that the return to an earlier peer, after three sends
    // meant for others, went to the right port.
    EXPECT_EQ(one.receiveFrom().first, "1");
    EXPECT_EQ(one.receiveFrom().first, "5");
    EXPECT_EQ(other.receiveFrom().first, "2");
    EXPECT_EQ(elsewhere.receiveFrom().first, "4");
}

TEST_F(UdpTransport, SendsFromTheListenerThatTheLocalPortNames)
{
    auto transport = udp(receiver);
    // A second transport gets a port from the system and is destroyed at once, which leaves a
    // number that was free a moment ago for the listener below.
    auto spare = udp(receiver);
    unsigned short const extraPort = spare->getPort();
    spare.reset();
    // createListener gives 0 when it fails and something else when it succeeds, the other way
    // round from updateListener, where 0 is success.
    ASSERT_NE(transport->createListener("127.0.0.1", extraPort, 0, 0, 0, 0, 0), 0);
    RawSocket peer = RawSocket::udp();

    send(*transport, "extra", "127.0.0.1", peer.port(), extraPort);
    EXPECT_EQ(peer.receiveFrom().second, extraPort);
    // An unknown local port is not an error: the datagram leaves from the main listener.
    send(*transport, "main", "127.0.0.1", peer.port(), 1); // no listener has port 1
    EXPECT_EQ(peer.receiveFrom().second, transport->getPort());

    peer.sendTo("to extra", "127.0.0.1", extraPort);
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 1; }));
    EXPECT_EQ(receiver.messages[0].bytes, "to extra");
    // A port that is taken is refused.
    AlarmCatcher catcher;
    // The port asked for is the transport's own main port, so two listeners of one transport
    // cannot share a number either. The refusal raises exactly one alarm.
    EXPECT_EQ(transport->createListener("127.0.0.1", transport->getPort(), 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(catcher.alarms.size(), 1u);
}

TEST_F(UdpTransport, ReportsTheAddressThatADatagramCameToOnEveryAddress)
{
    auto transport = udp(receiver, "0.0.0.0");
    RawSocket peer = RawSocket::udp();
    peer.sendTo("to .2", "127.0.0.2", transport->getPort());
    peer.sendTo("to .3", "127.0.0.3", transport->getPort());
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 2; }));
    EXPECT_EQ(receiver.messages[0].local, "127.0.0.2");
    EXPECT_EQ(receiver.messages[1].local, "127.0.0.3");
}

TEST_F(UdpTransport, WorksInAHostThatHasManyFilesOpen)
{
    runFor(1ms); // the host's Tcl is up before it opens its files
    std::vector<int> files;
    // With 1100 files open, the descriptors made next lie above 1023, the highest number that the
    // usual fd_set of select() can hold. Waiting on the transport's socket must work beyond that
    // number.
    for (int i = 0; i < 1100; ++i)
        files.push_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
    close(files[0]); // one low number left for the event loop
    {
        auto transport = udp(receiver);
        RawSocket peer = RawSocket::udp();
        peer.sendTo("late", "127.0.0.1", transport->getPort());
        EXPECT_TRUE(runUntil([&] { return receiver.messages.size() == 1; }));
    }
    // Starts at 1 because files[0] is closed already. Its number may belong to another descriptor
    // by now, and closing it again would take that one away from its owner.
    for (std::size_t i = 1; i < files.size(); ++i)
        close(files[i]);
}

TEST_F(UdpTransport, FourAndSixShareAPortAndTakeBracketedHosts)
{
    auto v4 = udp(receiver, "127.0.0.1");
    auto v6 = udp(receiver, "::1", v4->getPort());
    ASSERT_TRUE(v6->isListening());
    EXPECT_EQ(v6->getPort(), v4->getPort());

    RawSocket peer = RawSocket::udp("::1");
    // The brackets are taken off before the address is read, and the result counts the 3 bytes of
    // the text.
    EXPECT_EQ(send(*v6, "six", "[::1]", peer.port()), 3);
    EXPECT_EQ(peer.receiveFrom().first, "six");
    peer.sendTo("back", "::1", v6->getPort());
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 1; }));
    EXPECT_EQ(receiver.messages[0].source, "::1");
    // An IPv6 destination cannot leave from the IPv4 socket.
    EXPECT_EQ(send(*v4, "six", "::1", peer.port()), -1);
}

TEST_F(UdpTransport, RaisesAnAlarmNamingAPortThatCannotBeBound)
{
    auto first = udp(receiver);
    // Set up after the first transport, so that the single alarm counted below belongs to the
    // second one.
    AlarmCatcher catcher;
    auto second = udp(receiver, "127.0.0.1", first->getPort());
    // A failed bind does not throw from the constructor: the object exists without a socket, says
    // so through isListening(), and answers a send with -1.
    EXPECT_FALSE(second->isListening());
    ASSERT_EQ(catcher.alarms.size(), 1u);
    EXPECT_THAT(catcher.alarms[0], HasSubstr("port " + std::to_string(first->getPort())));
    EXPECT_THAT(catcher.alarms[0], HasSubstr("Address already in use"));
    EXPECT_EQ(send(*second, "x", "127.0.0.1", first->getPort()), -1);
}

// Takes one datagram off the peer's queue and returns the type-of-service byte that the kernel
// passes along as ancillary data. It gives -1 if the read fails or no such item came, so the peer
// must have IP_RECVTOS switched on.
int receivedTos(RawSocket const& peer)
{
    char data[256];
    char control[256];
    iovec io{data, sizeof data};
    msghdr header{};
    header.msg_iov = &io;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    if (recvmsg(peer.fd(), &header, 0) < 0)
        return -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
        // Linux delivers this item as a single byte. Reading it as unsigned char keeps 0xb8 at 184
        // instead of turning it negative, so it cannot be mistaken for the -1 of a failure.
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TOS)
            return *reinterpret_cast<unsigned char*>(CMSG_DATA(c));
    }
    return -1;
}

TEST_F(UdpTransport, AppliesTypeOfServiceAlsoWhenChangedAtRunTime)
{
    auto transport = udp(receiver, "127.0.0.1", 0, 0x28);
    RawSocket peer = RawSocket::udp();
    int const on = 1;
    // Without this option the kernel attaches no type-of-service item, and receivedTos would give
    // -1 for both datagrams.
    setsockopt(peer.fd(), IPPROTO_IP, IP_RECVTOS, &on, sizeof on);

    send(*transport, "a", "127.0.0.1", peer.port());
    EXPECT_EQ(receivedTos(peer), 0x28);
    // The fourth argument is the new type of service. It has to act on the open socket, as the
    // next datagram leaves without any new listener being made.
    EXPECT_EQ(transport->setDynamicParams(0, 0, 0, 0xb8, 5, 1, 0, 0), 0);
    send(*transport, "b", "127.0.0.1", peer.port());
    EXPECT_EQ(receivedTos(peer), 0xb8);
}

TEST_F(UdpTransport, HoldsEverySettingOnItsSocketsAlsoWhenChangedAtRunTime)
{
    for (char const* host : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(host);
        auto transport = std::make_unique<CTransportUdp>(host, 0, &receiver, 0, 0, 0, 0, 0x28, 3, 1, 1);
        // The descriptor is looked up by socket type and port, so the settings are read from the
        // socket itself and not from what the transport remembers.
        int const main = findSocket(SOCK_DGRAM, transport->getPort());
        ASSERT_GE(main, 0);
        EXPECT_EQ(settingsOf(main), (SocketSettings{0x28, 3, IP_PMTUDISC_DO}));
        int const extraPort = freePort(SOCK_DGRAM, host);
        // The 0 after 0x48 and 2 turns don't-fragment off, which shows as IP_PMTUDISC_DONT; a 1 in
        // that place shows as IP_PMTUDISC_DO. Every value differs from the main listener's, so a
        // mix-up of the two sockets would show.
        ASSERT_NE(transport->createListener(host, static_cast<unsigned short>(extraPort), 0x48, 2, 0, 0, 0),
                  0);
        int const extra = findSocket(SOCK_DGRAM, extraPort);
        EXPECT_EQ(settingsOf(extra), (SocketSettings{0x48, 2, IP_PMTUDISC_DONT}));

        // Each way of changing the main listener reaches its socket, and only its socket.
        EXPECT_EQ(transport->setDynamicParams(0, 0, 0, 0xb8, 6, 0, 0, 0), 0);
        EXPECT_EQ(settingsOf(main), (SocketSettings{0xb8, 6, IP_PMTUDISC_DONT}));
        // Port 0 keeps the listener where it is and changes its settings in place, so the
        // descriptor found earlier is still the right one to ask.
        EXPECT_EQ(transport->updateListener(0, 0x20, 1, 1, 0, 0), 0);
        EXPECT_EQ(settingsOf(main), (SocketSettings{0x20, 1, IP_PMTUDISC_DO}));
        EXPECT_EQ(settingsOf(extra), (SocketSettings{0x48, 2, IP_PMTUDISC_DONT}));
        // A listener moved to a new port takes the settings along.
        int const movedPort = freePort(SOCK_DGRAM, host);
        EXPECT_EQ(transport->updateListener(static_cast<unsigned short>(movedPort), 0x10, 4, 0, 0, 0), 0);
        // The socket is looked up again because a move to another port opens a new one; the old
        // descriptor must not be used from here on.
        EXPECT_EQ(settingsOf(findSocket(SOCK_DGRAM, movedPort)), (SocketSettings{0x10, 4, IP_PMTUDISC_DONT}));
    }
}

TEST_F(UdpTransport, AsksForALargeReceiveBuffer)
{
    auto transport = udp(receiver);
    int size = 0;
    socklen_t length = sizeof size;
    // Because of the doubling, a grant of 4 MiB reads back as 8388608 and one of 200 KiB as
    // 409600. Both bounds are minimums, so a system that grants more also passes.
    getsockopt(findSocket(SOCK_DGRAM, transport->getPort()), SOL_SOCKET, SO_RCVBUF, &size, &length);
    // The system doubles what it grants; with the right to, it grants past its usual ceiling.
    if (geteuid() == 0)
        EXPECT_GE(size, 2 * 4 * 1024 * 1024);
    else
        EXPECT_GE(size, 2 * 200 * 1024);
}

TEST_F(UdpTransport, SendsADatagramLongerThanThePathAllowsEvenWithDontFragmentSet)
{
    // 1280 bytes is the smallest MTU that IPv6 permits, and the text of 4009 bytes below is far
    // above it. Where such a network cannot be set up, the test is skipped with the reason.
    PrivateNetwork network(1280);
    if (!network.ready())
        GTEST_SKIP() << network.why();
    std::string const big = std::string("MESSAGE\0\xff", 9) + std::string(4000, 'x');
    for (char const* host : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(host);
        RawSocket peer = RawSocket::udp(host);
        // The path is really too short: a socket of our own with don't-fragment cannot send it.
        RawSocket probe = RawSocket::udp(host);
        bool const v6 = host[0] == ':';
        int const pmtuDo = v6 ? IPV6_PMTUDISC_DO : IP_PMTUDISC_DO;
        setsockopt(probe.fd(), v6 ? IPPROTO_IPV6 : IPPROTO_IP, v6 ? IPV6_MTU_DISCOVER : IP_MTU_DISCOVER,
                   &pmtuDo, sizeof pmtuDo);
        // Reading the peer's own address back with getsockname suits both families, and
        // sockaddr_storage has room for either.
        sockaddr_storage to{};
        socklen_t toLength = sizeof to;
        getsockname(peer.fd(), reinterpret_cast<sockaddr*>(&to), &toLength);
        EXPECT_LT(sendto(probe.fd(), big.data(), big.size(), 0, reinterpret_cast<sockaddr*>(&to), toLength),
                  0);
        EXPECT_EQ(errno, EMSGSIZE);

        auto transport = udp(receiver, host); // don't-fragment set
        int const socket = findSocket(SOCK_DGRAM, transport->getPort());
        // The same send has just failed on the probe, so the transport must lift don't-fragment
        // for this datagram and let it travel in pieces. The result still counts all 4009 bytes.
        EXPECT_EQ(send(*transport, big, host, peer.port()), static_cast<int>(big.size()));
        EXPECT_TRUE(peer.read() == big);
        // The bit is set again for the datagrams that fit.
        EXPECT_EQ(settingsOf(socket).pmtu, pmtuDo);
        EXPECT_EQ(send(*transport, "short", host, peer.port()), 5);
        EXPECT_EQ(peer.read(), "short");
    }
}

TEST_F(UdpTransport, MovesItsListenerToANewPortAndTellsTheSwitch)
{
    auto transport = udp(receiver);
    EXPECT_EQ(transport->isSwitchUdpToTcpAllowed(transport->getPort()), 1);
    auto spare = udp(receiver);
    unsigned short const target = spare->getPort();
    spare.reset();

    // One call moves the listener and also replaces its settings: the answer for the main port
    // goes from 1 before it to 0 after it.
    EXPECT_EQ(transport->updateListener(target, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(transport->getPort(), target);
    EXPECT_EQ(transport->isSwitchUdpToTcpAllowed(target), 0);
    RawSocket peer = RawSocket::udp();
    peer.sendTo("moved", "127.0.0.1", target);
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 1; }));

    // A port that is taken is refused, and the listener stays where it was.
    auto other = udp(receiver);
    AlarmCatcher catcher;
    EXPECT_NE(transport->updateListener(other->getPort(), 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(transport->getPort(), target);
    ASSERT_EQ(catcher.alarms.size(), 1u);
    // The alarm names the port that was refused, not the one the listener keeps.
    EXPECT_THAT(catcher.alarms[0], HasSubstr("[CTransportUdp::updateListener] bind 127.0.0.1 port " +
                                             std::to_string(other->getPort())));
}

TEST_F(UdpTransport, DrainsABurstInBoundedTurnsOfTheLoop)
{
    auto transport = udp(receiver);
    RawSocket peer = RawSocket::udp();
    // All the datagrams are sent before the loop turns, so they wait together in the socket's
    // buffer when the single dispatch below begins.
    for (int i = 0; i < 100; ++i)
        peer.sendTo("burst " + std::to_string(i), "127.0.0.1", transport->getPort());
    // One wake-up takes several datagrams but not the whole burst, so timers and the other
    // sockets keep their turn; the rest comes on the next turns, in order.
    sip::transport::Poller::instance().dispatch();
    EXPECT_GT(receiver.messages.size(), 1u);
    EXPECT_LT(receiver.messages.size(), 100u);
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 100; }));
    EXPECT_EQ(receiver.messages[99].bytes, "burst 99");
}

TEST_F(UdpTransport, ReadsOnWhileItsListenerStaysAndNotOnceTheReceiverMovesIt)
{
    auto transport = udp(receiver);
    auto spare = udp(receiver);
    unsigned short const freePort = spare->getPort();
    spare.reset();
    unsigned short const firstPort = transport->getPort();
    RawSocket peer = RawSocket::udp();
    // Sends to the first port even after the listener has moved, and queues all four before the
    // loop turns, so three are still waiting when the callback sees number 0.
    auto sendFour = [&](std::string const& name) {
        for (int i = 0; i < 4; ++i)
            peer.sendTo(name + " " + std::to_string(i), "127.0.0.1", firstPort);
    };

    // Another listener opened from the callback leaves the waiting datagrams to this one, in order.
    receiver.onMessage = [&](Received const& message) {
        if (message.bytes == "kept 0")
            transport->createListener("127.0.0.1", freePort, 0, 0, 0, 0, 0);
    };
    sendFour("kept");
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 4; }));
    EXPECT_EQ(receiver.messages[3].bytes, "kept 3");

    // A listener moved from the callback takes its old socket, and what waited there, with it.
    auto moved = udp(receiver);
    // A second free number is needed, as the listener opened by the first callback still holds
    // freePort.
    unsigned short const newPort = moved->getPort();
    moved.reset();
    receiver.onMessage = [&](Received const& message) {
        if (message.bytes == "lost 0")
            transport->updateListener(newPort, 0, 0, 1, 0, 0);
    };
    sendFour("lost");
    // There is no event to wait for when datagrams must not come, so the loop simply runs for a
    // while before the count is checked.
    runFor(100ms);
    // Four "kept" and one "lost": numbers 1 to 3 went away with the old socket.
    ASSERT_EQ(receiver.messages.size(), 5u);
    EXPECT_EQ(receiver.messages[4].bytes, "lost 0");
    EXPECT_EQ(transport->getPort(), newPort);
}

TEST_F(UdpTransport, AReadFromWithinTheCallbackLeavesTheDatagramsOfTheOuterReadAsTheyCame)
{
    // The callback of the first datagram of a burst turns the event loop until another transport
    // has read a burst of its own: the rest of the first burst still comes as it was sent.
    auto outer = udp(receiver);
    auto inner = udp(receiver);
    RawSocket peer = RawSocket::udp();
    bool turned = false;
    receiver.onMessage = [&](Received const& message) {
        if (turned || message.bytes != "outer 0")
            return;
        // Set before the loop is turned, because the nested turn calls this same callback for the
        // inner datagrams.
        turned = true;
        for (int i = 0; i < 4; ++i)
            peer.sendTo("inner " + std::to_string(i), "127.0.0.1", inner->getPort());
        // Five are "outer 0", recorded before its callback ran, and the four inner ones.
        EXPECT_TRUE(runUntil([&] { return receiver.messages.size() == 5; }));
    };
    for (int i = 0; i < 4; ++i)
        peer.sendTo("outer " + std::to_string(i), "127.0.0.1", outer->getPort());
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 8; }));
    std::vector<std::string> seen;
    for (Received const& message : receiver.messages)
        seen.push_back(message.bytes);
    // Outer 1 to 3 come after the inner burst with their own texts. If the two reads shared one
    // buffer, the inner read would overwrite what the outer one had still to deliver.
    EXPECT_THAT(seen, ElementsAre("outer 0", "inner 0", "inner 1", "inner 2", "inner 3", "outer 1", "outer 2",
                                  "outer 3"));
}

TEST_F(UdpTransport, DropsAFloodingSourceAndReportsItsQuarantine)
{
    CDosManager::GetInstance()->setMessageReceiver(&receiver);
    // With the limit of 3, m0, m1 and m2 are delivered, while m3 to m5 are dropped.
    auto transport = std::make_unique<CTransportUdp>("127.0.0.1", 0, &receiver, 3, 10, 0, 0, 0, 0, 1, 1);
    RawSocket peer = RawSocket::udp();
    for (int i = 0; i < 6; ++i)
        peer.sendTo("m" + std::to_string(i), "127.0.0.1", transport->getPort());
    runUntil([&] { return !receiver.quarantines.empty(); });
    runFor(100ms);
    // The manager outlives this test's receiver, so the pointer is taken back before the checks: a
    // failing ASSERT leaves the function at once and would skip a later reset.
    CDosManager::GetInstance()->setMessageReceiver(nullptr);

    ASSERT_EQ(receiver.messages.size(), 3u);
    EXPECT_EQ(receiver.messages[2].bytes, "m2");
    // The source is reported once, although three of its datagrams were dropped.
    EXPECT_THAT(receiver.quarantines, ElementsAre(std::pair<std::string, int>("127.0.0.1", 1)));
}

} // namespace
