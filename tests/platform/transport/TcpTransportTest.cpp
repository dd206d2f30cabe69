#include "Harness.h"

#include <sip/platform/transport/CDosManager.h>
#include <sip/platform/transport/CTransportTcp.h>

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <tcl.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace transport_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

std::string message(std::string const& name, std::string const& body = {})
{
    std::string text = name + " sip:bob@127.0.0.1 SIP/2.0\r\nCall-ID: " + name + "\r\n";
    if (!body.empty())
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

class TcpTransport : public ::testing::Test
{
protected:
    void SetUp() override { CDosManager::GetInstance()->clear(); }

    static std::unique_ptr<CTransportTcp> tcp(CMessageReceiver& receiver, int keepOpenMs = 0,
                                              int maxConnections = 0, int maxQueued = 0)
    {
        return std::make_unique<CTransportTcp>("127.0.0.1", 0, &receiver, 0, 0, keepOpenMs, maxConnections, 0,
                                               0, 0, maxQueued);
    }

    static int send(CTransport& transport, std::string_view bytes, char const* host, int port,
                    char mayOpen = 1, CTransport::SendId sendId = 0)
    {
        Tcl_Obj* object = bytesObject(bytes);
        int const result = transport.send(host, port, object, mayOpen, 0, sendId);
        Tcl_DecrRefCount(object);
        return result;
    }

    RecordingReceiver receiver;
};

TEST_F(TcpTransport, ReassemblesAStreamCutAtAwkwardBytes)
{
    auto transport = tcp(receiver);
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    std::string const body("v=0\0\xff\xfe\r\n", 9);
    std::string const stream = message("INVITE", body) + message("ACK") + message("BYE");
    // Cuts inside a CR LF pair, inside the empty line, inside the body and inside a name.
    std::size_t const bye = stream.size() - message("BYE").size();
    std::vector<std::size_t> const cuts{1, 40, 41, 58, 59, 60, 63, bye + 3, stream.size()};

    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        peer.write(stream.substr(from, cut - from));
        from = cut;
        runFor(5ms);
    }
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 3; }));
    EXPECT_EQ(receiver.messages[0].bytes, message("INVITE", body));
    EXPECT_EQ(receiver.messages[1].bytes, message("ACK"));
    EXPECT_EQ(receiver.messages[2].bytes, message("BYE"));
    EXPECT_EQ(receiver.messages[0].source, "127.0.0.1");
    EXPECT_EQ(receiver.messages[0].port, peer.port());
    EXPECT_EQ(receiver.messages[0].protocol, CTransport::TCP);
    EXPECT_THAT(receiver.leftInBuffer, IsEmpty());
}

TEST_F(TcpTransport, KeepsWhatTheReceiverLeavesAndAppendsTheNextBytes)
{
    auto transport = tcp(receiver);
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    std::string const first = message("OPTIONS") + message("INFO", "0123456789").substr(0, 50);
    peer.write(first);
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 1 && !receiver.leftInBuffer.empty(); }));
    EXPECT_EQ(receiver.leftInBuffer, message("INFO", "0123456789").substr(0, 50));
    peer.write(message("INFO", "0123456789").substr(50));
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 2; }));
    EXPECT_EQ(receiver.messages[1].bytes, message("INFO", "0123456789"));
}

TEST_F(TcpTransport, AnswersOverTheConnectionThatThePeerOpened)
{
    auto transport = tcp(receiver);
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    peer.write(message("REGISTER"));
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 1; }));

    EXPECT_NE(transport->findConnection("127.0.0.1", peer.port()), nullptr);
    EXPECT_NE(transport->findConnection("[::ffff:127.0.0.1]", peer.port()), nullptr);
    EXPECT_EQ(send(*transport, message("SIP/2.0 200 OK"), "127.0.0.1", peer.port(), 0),
              static_cast<int>(message("SIP/2.0 200 OK").size()));
    EXPECT_EQ(peer.readExactly(message("SIP/2.0 200 OK").size()), message("SIP/2.0 200 OK"));
    EXPECT_EQ(transport->getConnectionCount(), 1);
}

TEST_F(TcpTransport, SendsTheRawBytesOfByteArraysAndStrings)
{
    RawSocket listener = RawSocket::tcpListener();
    auto transport = tcp(receiver);
    std::string const bytes("MESSAGE\0\xff\xc0\x80\r\n", 13);
    Tcl_Obj* array = Tcl_NewByteArrayObj(reinterpret_cast<unsigned char const*>(bytes.data()), 13);
    Tcl_IncrRefCount(array);
    EXPECT_EQ(transport->send("127.0.0.1", listener.port(), array, 1, 0), 13);
    Tcl_DecrRefCount(array);
    EXPECT_EQ(send(*transport, bytes, "[::ffff:127.0.0.1]", listener.port()), 13); // the same connection
    RawSocket peer = listener.accept();
    runFor(50ms); // the connection completes and its queue leaves
    EXPECT_EQ(peer.readExactly(26), bytes + bytes);
    EXPECT_EQ(transport->getConnectionCount(), 1);
}

TEST_F(TcpTransport, FourAndSixShareAPort)
{
    auto v4 = tcp(receiver);
    CTransportTcp v6("::1", v4->getPort(), &receiver, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(v6.isListening());
    RawSocket peer = RawSocket::tcpConnect("::1", v4->getPort());
    peer.write(message("OPTIONS"));
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 1; }));
    EXPECT_EQ(receiver.messages[0].source, "::1");
    EXPECT_NE(v6.findConnection("[::1]", peer.port()), nullptr);
}

TEST_F(TcpTransport, OpensOneConnectionAndReusesItBothWays)
{
    RecordingReceiver serverSide;
    auto server = tcp(serverSide);
    auto client = tcp(receiver);

    EXPECT_GT(send(*client, message("INVITE"), "127.0.0.1", server->getPort()), 0);
    EXPECT_GT(send(*client, message("CANCEL"), "127.0.0.1", server->getPort()), 0);
    ASSERT_TRUE(runUntil([&] { return serverSide.messages.size() == 2; }));
    EXPECT_EQ(server->getConnectionCount(), 1);
    EXPECT_EQ(client->getConnectionCount(), 1);

    // The server answers to the client's source port without opening anything.
    int const clientPort = serverSide.messages[0].port;
    EXPECT_GT(send(*server, message("SIP/2.0 180 Ringing"), "127.0.0.1", clientPort, 0), 0);
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 1; }));
    EXPECT_EQ(receiver.messages[0].port, server->getPort());
}

TEST_F(TcpTransport, AcceptsOnExtraListenersAndOpensFromTheirAddress)
{
    auto transport = std::make_unique<CTransportTcp>("127.0.0.1", 0, &receiver, 0, 0, 0, 0, 0, 0, 0, 0);
    auto spare = tcp(receiver);
    unsigned short const extraPort = spare->getPort();
    spare.reset();
    ASSERT_NE(transport->createListener("127.0.0.3", extraPort, 0, 0, 0), 0);
    RawSocket peer = RawSocket::tcpConnect("127.0.0.3", extraPort);
    peer.write(message("OPTIONS"));
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 1; }));
    EXPECT_EQ(receiver.messages[0].local, "127.0.0.3");

    // A new connection starts from the address of the listener that the local port names.
    RawSocket listener = RawSocket::tcpListener();
    Tcl_Obj* object = bytesObject(message("INVITE"));
    EXPECT_GT(transport->send("127.0.0.1", listener.port(), object, 1, extraPort), 0);
    Tcl_DecrRefCount(object);
    RawSocket accepted = listener.accept();
    sockaddr_in source{};
    socklen_t length = sizeof source;
    getpeername(accepted.fd(), reinterpret_cast<sockaddr*>(&source), &length);
    char text[INET_ADDRSTRLEN];
    EXPECT_STREQ(inet_ntop(AF_INET, &source.sin_addr, text, sizeof text), "127.0.0.3");
}

TEST_F(TcpTransport, RefusesToSendWhereNoConnectionMayBeMade)
{
    auto transport = tcp(receiver);
    int const closedPort = freePort(SOCK_STREAM);
    // Refused at once by a closed port, and not allowed to open one.
    EXPECT_EQ(send(*transport, message("INVITE"), "127.0.0.1", closedPort), -1);
    EXPECT_EQ(send(*transport, message("INVITE"), "127.0.0.1", transport->getPort(), 0), -1);
    EXPECT_EQ(send(*transport, message("INVITE"), "not-an-address", 5060), -1);
    runFor(20ms);
    EXPECT_EQ(transport->getConnectionCount(), 0);
    EXPECT_THAT(receiver.closed, IsEmpty());
}

TEST_F(TcpTransport, GivesUpAConnectThatNeverCompletesAndReportsWhatWasQueued)
{
    CTestClock clock;
    DeafListener deaf; // the system drops our SYNs: the connect hangs for real
    auto transport = tcp(receiver);
    EXPECT_EQ(transport->getConnectTimeoutMilliS(), CTransportTcp::DEFAULT_CONNECT_TIMEOUT_MS);
    std::size_t notSentAtClose = 0;
    receiver.onClosed = [&](Closed const&) {
        notSentAtClose = receiver.notSent.size();
    };

    EXPECT_GT(send(*transport, message("INVITE"), "127.0.0.1", deaf.port(), 1, 7), 0);
    EXPECT_GT(send(*transport, message("CANCEL"), "127.0.0.1", deaf.port(), 1, 8), 0);
    runFor(100ms, &clock); // the loop turns: the kernel still has no answer
    EXPECT_NE(transport->findConnection("127.0.0.1", deaf.port()), nullptr);
    clock.advance(std::chrono::milliseconds(CTransportTcp::DEFAULT_CONNECT_TIMEOUT_MS - 1));
    EXPECT_THAT(receiver.closed, IsEmpty());
    clock.advance(1ms);
    ASSERT_THAT(receiver.closed, SizeIs(1));
    EXPECT_EQ(receiver.closed[0].port, deaf.port());
    // The queued messages come first, for the communicator's UDP fallback or 503, then the close.
    EXPECT_THAT(receiver.notSent, ElementsAre(message("INVITE"), message("CANCEL")));
    EXPECT_THAT(receiver.notSentIds, ElementsAre(7u, 8u)); // each by the name its send gave it
    EXPECT_EQ(notSentAtClose, 2u);
    EXPECT_EQ(transport->getConnectionCount(), 0);

    // A limit set at run time holds for the next connections.
    transport->setConnectTimeoutMilliS(300);
    EXPECT_GT(send(*transport, message("OPTIONS"), "127.0.0.1", deaf.port()), 0);
    clock.advance(299ms);
    EXPECT_THAT(receiver.closed, SizeIs(1));
    clock.advance(1ms);
    EXPECT_THAT(receiver.closed, SizeIs(2));
    EXPECT_EQ(receiver.notSent.back(), message("OPTIONS"));
}

TEST_F(TcpTransport, ReportsTheQueuedMessagesOfAPeerThatResetsInMidWrite)
{
    RawSocket listener = RawSocket::tcpListener("127.0.0.1", 4096);
    auto transport = tcp(receiver, 0, 0, 64 * 1024 * 1024);
    std::string const big = message("MESSAGE", std::string(1024 * 1024, 'x'));
    int taken = 0;
    for (int i = 0; i < 12; ++i)
        taken += send(*transport, big, "127.0.0.1", listener.port()) > 0;
    EXPECT_EQ(taken, 12);
    RawSocket peer = listener.accept();
    runFor(50ms);
    peer.reset();

    ASSERT_TRUE(runUntil([&] { return receiver.closed.size() == 1; }));
    EXPECT_EQ(receiver.closed[0].port, listener.port());
    EXPECT_THAT(receiver.notSent, Not(IsEmpty()));
    for (auto const& unsent : receiver.notSent)
        EXPECT_EQ(unsent, big);
    EXPECT_EQ(transport->getConnectionCount(), 0);
    // The next message opens a new connection.
    EXPECT_GT(send(*transport, message("MESSAGE"), "127.0.0.1", listener.port()), 0);
    EXPECT_EQ(transport->getConnectionCount(), 1);
}

TEST_F(TcpTransport, ClosesAPeerThatNeverReads)
{
    RawSocket listener = RawSocket::tcpListener("127.0.0.1", 4096);
    auto transport = tcp(receiver, 0, 0, 256 * 1024);
    std::string const chunk = message("MESSAGE", std::string(64 * 1024, 'y'));
    RawSocket peer;
    int accepted = 0;
    for (int i = 0; i < 1000 && send(*transport, chunk, "127.0.0.1", listener.port()) > 0; ++i) {
        accepted++;
        if (accepted == 1)
            peer = listener.accept();
        runFor(1ms);
    }
    EXPECT_LT(accepted, 1000);
    ASSERT_TRUE(runUntil([&] { return receiver.closed.size() == 1; }));
    EXPECT_THAT(receiver.notSent, Not(IsEmpty()));
}

TEST_F(TcpTransport, ClosesAConnectionThatStaysIdle)
{
    CTestClock clock;
    auto transport = tcp(receiver, 1000);
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    peer.write(message("OPTIONS"));
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 1; }, 5s, &clock));

    clock.advance(600ms);
    peer.write(message("OPTIONS")); // activity starts the idle time again
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 2; }, 5s, &clock));
    clock.advance(999ms);
    EXPECT_THAT(receiver.closed, IsEmpty());
    clock.advance(1ms);
    ASSERT_THAT(receiver.closed, SizeIs(1));
    EXPECT_EQ(receiver.closed[0].port, peer.port());
    EXPECT_EQ(peer.read(), ""); // the peer sees the close

    // A shorter period set at run time reaches the open connections.
    RawSocket second = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    second.write(message("OPTIONS"));
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 3; }, 5s, &clock));
    transport->setDynamicParams(0, 0, 0, 0, 0, 1, 0, 100);
    clock.advance(100ms);
    EXPECT_THAT(receiver.closed, SizeIs(2));
}

TEST_F(TcpTransport, ClosingOrDeletingInsideACallbackIsSafe)
{
    auto transport = tcp(receiver);
    CTransportTcp* raw = transport.get();
    receiver.onMessage = [&](Received const& received) {
        if (received.bytes.starts_with("BYE"))
            raw->closeConnection(raw->findConnection(received.source.c_str(), received.port));
        if (received.bytes.starts_with("KILL"))
            transport.reset();
    };
    RawSocket first = RawSocket::tcpConnect("127.0.0.1", raw->getPort());
    first.write(message("BYE") + message("OPTIONS"));
    ASSERT_TRUE(runUntil([&] { return receiver.closed.size() == 1; }));
    EXPECT_EQ(raw->getConnectionCount(), 0);

    RawSocket second = RawSocket::tcpConnect("127.0.0.1", raw->getPort());
    second.write(message("KILL") + message("OPTIONS"));
    ASSERT_TRUE(runUntil([&] { return transport == nullptr; }));
    runFor(20ms);
    EXPECT_EQ(second.read(), "");
}

TEST_F(TcpTransport, DeletingTheTransportWhenToldOfACloseIsSafe)
{
    auto transport = tcp(receiver);
    receiver.onClosed = [&](Closed const&) {
        transport.reset();
    };
    RawSocket first = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    RawSocket second = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    ASSERT_TRUE(runUntil([&] { return transport->getConnectionCount() == 2; }));
    first.reset();
    ASSERT_TRUE(runUntil([&] { return transport == nullptr; }));
    EXPECT_EQ(receiver.closed.size(), 1u); // the transport's own end closes no more reports
    EXPECT_EQ(second.read(), "");
}

TEST_F(TcpTransport, RefusesConnectionsBeyondItsLimit)
{
    auto transport = tcp(receiver, 0, 2);
    RawSocket a = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    RawSocket b = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    ASSERT_TRUE(runUntil([&] { return transport->getConnectionCount() == 2; }));
    RawSocket c = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    runFor(20ms);
    EXPECT_EQ(transport->getConnectionCount(), 2);
    EXPECT_EQ(c.read(1s), "");
    RawSocket listener = RawSocket::tcpListener();
    EXPECT_EQ(send(*transport, message("INVITE"), "127.0.0.1", listener.port()), -1);
}

/// A connection to the port on loopback from another loopback address, so from another peer.
RawSocket connectFrom(char const* source, int port)
{
    RawSocket socket(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(socket.fd(), reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(socket.fd(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
        return RawSocket();
    return socket;
}

// At the limit, the peer that holds the most connections gives way to another: its connection idle
// longest closes for the newcomer. A peer that holds the most gets no more.
TEST_F(TcpTransport, APeerHoldingEveryConnectionGivesWayToAnother)
{
    CTestClock clock;
    auto transport = tcp(receiver, 0, 3);
    std::vector<RawSocket> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(RawSocket::tcpConnect("127.0.0.1", transport->getPort()));
        ASSERT_TRUE(runUntil([&] { return transport->getConnectionCount() == i + 1; }, 5s, &clock));
        clock.advance(1s);
    }
    held[0].write(message("OPTIONS")); // the first is no longer the one idle longest
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 1; }, 5s, &clock));

    RawSocket other = connectFrom("127.0.0.2", transport->getPort());
    ASSERT_TRUE(runUntil([&] { return receiver.closed.size() == 1; }, 5s, &clock));
    EXPECT_EQ(receiver.closed[0].port, held[1].port());
    EXPECT_EQ(held[1].read(1s), "");
    other.write(message("INVITE"));
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 2; }, 5s, &clock));
    EXPECT_EQ(receiver.messages[1].source, "127.0.0.2");

    RawSocket again = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    runFor(20ms);
    EXPECT_EQ(again.read(1s), "");
    EXPECT_EQ(transport->getConnectionCount(), 3);
    EXPECT_THAT(receiver.closed, SizeIs(1));
}

TEST_F(TcpTransport, HoldsItsSettingsOnEverySocketAlsoWhenChangedAtRunTime)
{
    for (char const* host : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(host);
        auto transport = std::make_unique<CTransportTcp>(host, 0, &receiver, 0, 0, 0, 0, 0x28, 3);
        RawSocket peer = RawSocket::tcpConnect(host, transport->getPort());
        RawSocket listener = RawSocket::tcpListener(host);
        ASSERT_GT(send(*transport, message("INVITE"), host, listener.port()), 0);
        RawSocket accepted = listener.accept();
        ASSERT_TRUE(runUntil([&] { return transport->getConnectionCount() == 2; }));
        int const listening = findSocket(SOCK_STREAM, transport->getPort());
        int const in = findSocket(SOCK_STREAM, transport->getPort(), peer.port());
        int const out = findSocket(SOCK_STREAM, accepted.peerPort(), listener.port());
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0);
        for (int fd : {listening, in, out})
            EXPECT_EQ(settingsOf(fd).tos, 0x28) << fd;
        for (int fd : {listening, in, out})
            EXPECT_EQ(settingsOf(fd).priority, 3) << fd;

        // A change reaches the listener and the connections that belong to it, both ways.
        transport->setDynamicParams(0, 0, 0, 0xb8, 5, 1, 0, 0);
        for (int fd : {listening, in, out})
            EXPECT_EQ(settingsOf(fd), (SocketSettings{0xb8, 5, settingsOf(fd).pmtu})) << fd;
        transport->updateListener(0, 0x10, 1, 0, 0, 0);
        for (int fd : {listening, in, out})
            EXPECT_EQ(settingsOf(fd), (SocketSettings{0x10, 1, settingsOf(fd).pmtu})) << fd;
    }
}

TEST_F(TcpTransport, TakesAConnectionLimitSetAtRunTime)
{
    auto transport = tcp(receiver, 0, 1);
    RawSocket a = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    ASSERT_TRUE(runUntil([&] { return transport->getConnectionCount() == 1; }));
    RawSocket listener = RawSocket::tcpListener();
    EXPECT_EQ(send(*transport, message("INVITE"), "127.0.0.1", listener.port()), -1);

    transport->setMaxNbConnections(3);
    EXPECT_GT(send(*transport, message("INVITE"), "127.0.0.1", listener.port()), 0);
    RawSocket b = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    ASSERT_TRUE(runUntil([&] { return transport->getConnectionCount() == 3; }));
    RawSocket c = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    runFor(20ms);
    EXPECT_EQ(c.read(1s), "");

    // Lowered under what is open: the open connections stay, no new one is made.
    transport->setMaxNbConnections(1);
    EXPECT_EQ(transport->getConnectionCount(), 3);
    RawSocket d = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    runFor(20ms);
    EXPECT_EQ(d.read(1s), "");
    EXPECT_EQ(transport->getConnectionCount(), 3);
    // 0 lifts the limit.
    transport->setMaxNbConnections(0);
    RawSocket e = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    ASSERT_TRUE(runUntil([&] { return transport->getConnectionCount() == 4; }));
}

TEST_F(TcpTransport, ServesTwoThousandConnectionsAtOnce)
{
    constexpr int count = 2000;
    auto transport = tcp(receiver, 0, 5000);
    std::vector<RawSocket> peers;
    peers.reserve(count);
    for (int i = 0; i < count; ++i) {
        peers.push_back(RawSocket::tcpConnect("127.0.0.1", transport->getPort()));
        ASSERT_GE(peers.back().fd(), 0);
        peers.back().write(message("OPTIONS"));
        if (i % 100 == 0)
            runFor(1ms);
    }
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == count; }, 30s));
    EXPECT_EQ(transport->getConnectionCount(), count);
    for (auto const& received : receiver.messages)
        ASSERT_GT(send(*transport, message("SIP/2.0 200 OK"), "127.0.0.1", received.port, 0), 0);
    for (auto const& peer : peers)
        ASSERT_EQ(peer.readExactly(message("SIP/2.0 200 OK").size()), message("SIP/2.0 200 OK"));
}

TEST_F(TcpTransport, DropsTheConnectionsOfADeniedSource)
{
    auto transport = std::make_unique<CTransportTcp>("127.0.0.1", 0, &receiver, 2, 10, 0, 0, 0, 0, 0, 0);
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    for (int i = 0; i < 3; ++i) {
        peer.write(message("OPTIONS"));
        runUntil([&] {
            return receiver.messages.size() == static_cast<std::size_t>(i + 1) || !receiver.closed.empty();
        });
    }
    EXPECT_EQ(receiver.messages.size(), 2u);
    ASSERT_EQ(receiver.closed.size(), 1u);
    // While the source is denied, its new connections are not even taken.
    RawSocket again = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    runFor(20ms);
    EXPECT_EQ(again.read(1s), "");
    EXPECT_EQ(transport->getConnectionCount(), 0);
}

// The flood guard counts messages, not reads: a message that comes in many reads counts once, and
// each of the messages that one read brings counts.
TEST_F(TcpTransport, CountsMessagesNotReadsAgainstTheFloodGuard)
{
    auto transport = std::make_unique<CTransportTcp>("127.0.0.1", 0, &receiver, 3, 10, 0, 0, 0, 0, 0, 0);
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    int const noDelay = 1;
    setsockopt(peer.fd(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    std::string const large = message("OPTIONS", std::string(2300, 'x'));
    for (std::size_t at = 0; at < large.size(); at += 50) {
        peer.write(std::string_view(large).substr(at, 50));
        runFor(1ms);
    }
    ASSERT_TRUE(runUntil([&] { return !receiver.messages.empty() || !receiver.closed.empty(); }));
    EXPECT_THAT(receiver.closed, IsEmpty());
    ASSERT_THAT(receiver.messages, SizeIs(1));
    EXPECT_EQ(receiver.messages[0].bytes, large);

    // Two more reach the period's count; the next of the same read puts the source in quarantine,
    // and what follows goes with it.
    peer.write(message("INFO", "1") + message("BYE", "2") + message("ACK", "3") + message("CANCEL", "4"));
    ASSERT_TRUE(runUntil([&] { return !receiver.closed.empty(); }));
    ASSERT_THAT(receiver.messages, SizeIs(3));
    EXPECT_EQ(receiver.messages[1].bytes, message("INFO", "1"));
    EXPECT_EQ(receiver.messages[2].bytes, message("BYE", "2"));
    EXPECT_EQ(CDosManager::GetInstance()->isDenied("127.0.0.1"), 1);
}

TEST_F(TcpTransport, ClosesAPeerWhoseMessageNeverEnds)
{
    auto transport = tcp(receiver);
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    std::string const endless(CTransportTcp::MAX_RECEIVE_BUFFER + 1024, 'z');
    peer.write(endless);
    ASSERT_TRUE(runUntil([&] { return receiver.closed.size() == 1; }));
    EXPECT_THAT(receiver.messages, IsEmpty());
}

TEST_F(TcpTransport, RestsAListenerThatRunsOutOfDescriptors)
{
    CTestClock clock;
    auto transport = tcp(receiver);
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit low = saved;
    low.rlim_cur = 256;
    setrlimit(RLIMIT_NOFILE, &low);
    // A first connection runs every road once: Tcl's notifier makes its pipe, and the sanitizers
    // learn the types they check, which they could not do without a descriptor.
    RawSocket first = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    first.write(message("OPTIONS"));
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 1; }, 5s, &clock));
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", transport->getPort());
    std::vector<int> hogs;
    for (int fd = dup(first.fd()); fd >= 0; fd = dup(first.fd()))
        hogs.push_back(fd);
    AlarmCatcher catcher;
    runFor(50ms, &clock);
    EXPECT_EQ(catcher.alarms.size(), 1u); // one attempt, not one per turn of the loop
    EXPECT_EQ(transport->getConnectionCount(), 1);

    for (int fd : hogs)
        close(fd);
    setrlimit(RLIMIT_NOFILE, &saved);
    clock.advance(100ms);
    peer.write(message("OPTIONS"));
    ASSERT_TRUE(runUntil([&] { return receiver.messages.size() == 2; }, 5s, &clock));
    EXPECT_EQ(transport->getConnectionCount(), 2);
}

} // namespace
