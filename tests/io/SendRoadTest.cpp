/*
 * Drives sendToNetwork, mostly through TestMessage::send, over real loopback sockets, and checks
 * three things for a message: where its bytes arrive, what the send returns, and what its owner is
 * told later. The fixture ties one configuration, one communicator and one message together, and
 * raw sockets play the remote side. Many outcomes come after the send has returned, so these tests
 * turn the event loop with runUntil or wait with readableSoon before they look. A result of 1
 * therefore means that the message was taken on, not that it arrived: a later failure shows up in
 * the message's failures as a status such as 503 or 404.
 */
#include "IoTesting.h"
#include "platform/transport/DnsServer.h"

#include <sip/io/SendRoad.h>
#include <sip/platform/parser/SipCallbacks.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/transport/CTransport.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>

using namespace io_test;
using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using transport_test::AlarmCatcher;
using transport_test::runUntil;

namespace {

// Member order matters here. The communicator is built from the configuration and the message
// points at the configuration, so both come after it and are destroyed before it, in reverse order
// of declaration.
class SendRoad : public ::testing::Test
{
protected:
    // The configuration gets a raw pointer, while the fixture keeps ownership. The constructor's
    // body runs after the member initializers, so the communicator already exists at this point.
    SendRoad() { mng->setIOCom(ioCom.get()); }

    unsigned short stackPort() const { return mng->getStackPort(CTransport::UDP, ETH_0); }
    /// Longest request that still goes over UDP.
    static std::size_t udpLimit() { return static_cast<std::size_t>(get_mtu()) - 200; }

    std::unique_ptr<LoopbackConfiguration> mng = loopbackConfiguration();
    std::unique_ptr<CIOCom> ioCom = std::make_unique<CIOCom>(mng.get(), nullptr);
    TestMessage message{mng.get()};
};

TEST_F(SendRoad, SendsARequestOverUdpFromTheStackPortAndCountsIt)
{
    RawSocket peer = RawSocket::udp();
    message.port = peer.port();
    // The counters are static and shared by every test of the process, so a test notes their
    // values first and checks the difference rather than an absolute count.
    unsigned int const invites = CIOCom::getTotalSentRequestsNb(stack::INVITE);
    unsigned int const requests = CIOCom::getTotalSentRequestsNb();
    std::string const text = requestText(300);

    // Starting from the opposite value shows that the send itself writes the success code and does
    // not merely leave the variable alone.
    SipError err = E_SEND_FAILED;
    EXPECT_EQ(message.send(text, &err), 1);
    EXPECT_EQ(err, E_NO_ERROR);
    auto const [received, from] = peer.receiveFrom();
    EXPECT_EQ(received, text);
    EXPECT_EQ(from, stackPort());
    EXPECT_EQ(CIOCom::getTotalSentRequestsNb(stack::INVITE), invites + 1);
    EXPECT_EQ(CIOCom::getTotalSentRequestsNb(), requests + 1);
}

TEST_F(SendRoad, CountsResponsesByClass)
{
    RawSocket peer = RawSocket::udp();
    message.port = peer.port();
    message.request = false;
    message.statusClass = stack::ClassClientError;
    unsigned int const before = CIOCom::getTotalSentResponsesNb(stack::ClassClientError);

    EXPECT_EQ(message.send("SIP/2.0 486 Busy Here\r\nContent-Length: 0\r\n\r\n"), 1);
    EXPECT_EQ(CIOCom::getTotalSentResponsesNb(stack::ClassClientError), before + 1);
}

// Covers both sides of the limit. With an MTU of 1500, for instance, udpLimit() is 1300: a request
// of 1300 bytes stays on UDP and one of 1301 goes to TCP. UDP and TCP peers share one port number,
// because the switch changes the protocol and not the destination port.
TEST_F(SendRoad, SwitchesARequestLongerThanTheMtuAllowsToTcp)
{
    unsigned short const port = freeSipPort();
    RawSocket udpPeer = udpPeerAt(port);
    RawSocket tcpPeer = tcpListenerAt(port);
    message.port = port;

    TestMessage fits(mng.get());
    fits.port = port;
    EXPECT_EQ(fits.send(requestText(udpLimit())), 1);
    EXPECT_EQ(udpPeer.receiveFrom().first.size(), udpLimit());

    // The state decides which retransmission timer the switch stops: Calling belongs to an INVITE
    // transaction and gives timer A, while Trying, used in the fallback test below, gives timer E.
    // TCP delivers reliably, so the request needs no retransmission timer there.
    message.state = stack::Calling;
    std::string const text = requestText(udpLimit() + 1);
    EXPECT_EQ(message.send(text), 1);
    EXPECT_EQ(message.protocol(), CTransport::TCP);
    EXPECT_THAT(message.stopped, ElementsAre(stack::TimerA));
    RawSocket connection = tcpPeer.accept();
    ASSERT_TRUE(readableSoon(connection));
    std::string const received = connection.readExactly(text.size());
    EXPECT_THAT(received, HasSubstr("\r\nVia: SIP/2.0/TCP 127.0.0.1:5060;branch=z9hG4bK1\r\n"));
    // The Via is rewritten from UDP to TCP, names of equal length, so the size stays the same and
    // the reads may ask for text.size() bytes.
    EXPECT_EQ(received.size(), text.size());

    // A retransmission keeps the rewritten text and goes over TCP again.
    EXPECT_EQ(message.send(text), 1);
    // The second copy is read from the connection accepted above, with no further accept, so the
    // retransmission reuses that connection.
    ASSERT_TRUE(readableSoon(connection));
    EXPECT_THAT(connection.readExactly(text.size()), HasSubstr("SIP/2.0/TCP"));
}

// Three cases in which a text 100 bytes over the limit still leaves by UDP unchanged: a response,
// a request sent to an explicitly given host with these flags, and a configuration whose switch
// threshold is 0.
TEST_F(SendRoad, KeepsLongMessagesOnUdpWhenTheSwitchDoesNotApply)
{
    RawSocket peer = RawSocket::udp();
    std::string const text = requestText(udpLimit() + 100);

    TestMessage response(mng.get());
    response.request = false;
    response.port = peer.port();
    EXPECT_EQ(response.send(text), 1);
    EXPECT_EQ(peer.receiveFrom().first, text);

    TestMessage explicitHost(mng.get());
    EXPECT_EQ(sendTo(explicitHost, text, "127.0.0.1", peer.port(), 0x4 | 0x2), 1);
    EXPECT_EQ(peer.receiveFrom().first, text);

    // The third case needs a configuration and communicator of its own, so that the fixture's keep
    // their threshold. The communicator is declared after its configuration and is thus destroyed
    // before it.
    auto noSwitch = loopbackConfiguration();
    noSwitch->setStackMtuSwitchUdpToTcp(0, ETH_0);
    CIOCom plainUdp(noSwitch.get(), nullptr);
    noSwitch->setIOCom(&plainUdp);
    TestMessage request(noSwitch.get());
    request.port = peer.port();
    EXPECT_EQ(request.send(text), 1);
    EXPECT_EQ(peer.receiveFrom().first, text);
    EXPECT_EQ(request.protocol(), CTransport::UDP);
}

// The switch to TCP is tried first and refused, as the port has a UDP socket but no TCP listener.
// The same message then goes out by UDP with its Via turned back, and the send still counts as a
// success with no failure reported.
TEST_F(SendRoad, FallsBackToUdpWhenTheSwitchedConnectionFails)
{
    unsigned short const port = freeSipPort();
    RawSocket udpPeer = udpPeerAt(port); // no one listens on TCP there
    message.port = port;
    message.state = stack::Trying;
    std::string const text = requestText(udpLimit() + 1);

    EXPECT_EQ(message.send(text), 1);

    ASSERT_TRUE(readableSoon(udpPeer));
    std::string const received = udpPeer.receiveFrom().first;
    EXPECT_THAT(received, HasSubstr("\r\nVia: SIP/2.0/UDP 127.0.0.1:5060"));
    EXPECT_EQ(received.size(), text.size());
    EXPECT_EQ(message.protocol(), CTransport::UDP);
    // Timer E is stopped once for the switch to TCP and started again for the fallback, since over
    // UDP a lost request has to be retransmitted.
    EXPECT_THAT(message.stopped, ElementsAre(stack::TimerE));
    EXPECT_THAT(message.started, ElementsAre(stack::TimerE));
    EXPECT_THAT(message.failures, IsEmpty());
}

// The decision to stay on UDP belongs to the message object and not to its text. Two messages with
// identical bytes are used, so a record kept by content would send the twin to UDP as well and
// fail the test.
TEST_F(SendRoad, KeepsOnUdpTheRetransmissionsOfTheMessageThatFellBackAndNoOtherMessage)
{
    unsigned short const port = freeSipPort();
    RawSocket udpPeer = udpPeerAt(port); // no one listens on TCP there yet
    message.port = port;
    std::string const text = requestText(udpLimit() + 1);
    EXPECT_EQ(message.send(text), 1);
    ASSERT_TRUE(readableSoon(udpPeer));
    // Whole texts can be compared here because the fallback restores the Via that the switch had
    // changed, which gives back the original bytes.
    EXPECT_EQ(udpPeer.receiveFrom().first, text);

    // Another request that reads the same, byte for byte, tries TCP as any new request does.
    RawSocket tcpPeer = tcpListenerAt(port);
    TestMessage twin(mng.get());
    twin.port = port;
    EXPECT_EQ(twin.send(text), 1);
    EXPECT_EQ(twin.protocol(), CTransport::TCP);
    RawSocket connection = tcpPeer.accept();
    ASSERT_TRUE(readableSoon(connection));
    EXPECT_THAT(connection.readExactly(text.size()), HasSubstr("\r\nVia: SIP/2.0/TCP "));

    // The retransmission of the one that fell back stays on UDP.
    EXPECT_EQ(message.send(text), 1);
    // A TCP listener is present by now, so a renewed attempt would succeed. Staying on UDP thus
    // shows that the earlier fallback is remembered.
    EXPECT_EQ(message.protocol(), CTransport::UDP);
    EXPECT_EQ(udpPeer.receiveFrom().first, text);
}

// A response looks first for the connection whose remote port is emitPort. Nobody listens at the
// message's port, so a send that ignored the existing connection could not reach the peer.
TEST_F(SendRoad, AnswersOverTheConnectionThatBroughtTheRequest)
{
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", stackPort());
    CTransport* tcp = ioCom->getTransportTcp(0, ETH_0);
    // The stack has to accept the connection before the send, or there would be none to find for
    // emitPort. Accepting takes turns of the event loop.
    ASSERT_TRUE(runUntil([&] { return tcp->getConnectionCount() == 1; }));
    message.request = false;
    message.transport = CTransport::TCP;
    message.port = freeSipPort(); // where the peer says it listens; nobody does
    message.emitPort = peer.port();
    std::string const text = "SIP/2.0 200 OK\r\nContent-Length: 0\r\n\r\n";

    EXPECT_EQ(message.send(text), 1);
    ASSERT_TRUE(readableSoon(peer));
    EXPECT_EQ(peer.readExactly(text.size()), text);
    EXPECT_EQ(tcp->getConnectionCount(), 1);
}

// The counterpart of the test above: no connection comes from emitPort any more, so the response
// opens a new one to the port in the message.
TEST_F(SendRoad, AnswersToTheAdvertisedPortOnceTheRequestsConnectionIsGone)
{
    unsigned short const port = freeSipPort();
    RawSocket listener = tcpListenerAt(port);
    message.request = false;
    message.transport = CTransport::TCP;
    message.port = port;
    message.emitPort = freeSipPort(); // the request's connection has closed
    std::string const text = "SIP/2.0 200 OK\r\nContent-Length: 0\r\n\r\n";

    EXPECT_EQ(message.send(text), 1);
    RawSocket connection = listener.accept();
    ASSERT_TRUE(readableSoon(connection));
    EXPECT_EQ(connection.readExactly(text.size()), text);
}

TEST_F(SendRoad, ReusesTheConnectionBoundToTheContactPortUntilItCloses)
{
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", stackPort());
    CTransport* tcp = ioCom->getTransportTcp(0, ETH_0);
    ASSERT_TRUE(runUntil([&] { return tcp->getConnectionCount() == 1; }));
    unsigned short const contactPort = freeSipPort();
    // Maps the contact port to the source port of the open connection. A request addressed to
    // contactPort, where nobody listens, then arrives on the peer's own socket.
    ioCom->bindPort("127.0.0.1", contactPort, peer.port());
    message.transport = CTransport::TCP;
    message.port = contactPort;
    std::string const text = requestText(400, "OPTIONS");

    EXPECT_EQ(message.send(text), 1);
    ASSERT_TRUE(readableSoon(peer));
    EXPECT_EQ(peer.readExactly(text.size()), text);

    peer.reset();
    ASSERT_TRUE(runUntil([&] { return tcp->getConnectionCount() == 0; }));
    // A lookup gives 0 when there is no binding. Closing the connection has to remove its entry,
    // or later requests would be steered to a connection that no longer exists.
    EXPECT_EQ(ioCom->getFromMapByContactPort("127.0.0.1", contactPort), 0);
}

// Here the binding names a source port without any connection. The send itself removes the stale
// entry and then connects to the contact port, so the request is not lost.
TEST_F(SendRoad, DropsABindingWhoseConnectionIsGoneAndOpensOneToTheContactPort)
{
    unsigned short const contactPort = freeSipPort();
    RawSocket listener = tcpListenerAt(contactPort);
    ioCom->bindPort("127.0.0.1", contactPort, freeSipPort()); // no connection from there
    message.transport = CTransport::TCP;
    message.port = contactPort;
    std::string const text = requestText(400, "OPTIONS");

    EXPECT_EQ(message.send(text), 1);
    EXPECT_EQ(ioCom->getFromMapByContactPort("127.0.0.1", contactPort), 0);
    RawSocket connection = listener.accept();
    ASSERT_TRUE(readableSoon(connection));
    EXPECT_EQ(connection.readExactly(text.size()), text);
}

TEST_F(SendRoad, SendsToAnIpv6DestinationOverTheIpv6Transport)
{
    mng->setStackIpAddress_v6("::1", ETH_0);
    // The communicator was made by the fixture before the IPv6 address was set, so its transports
    // are set up again to take the address in.
    ioCom->reinitTransport(mng.get());
    RawSocket peer = RawSocket::udp("::1");
    message.host = "::1";
    message.port = peer.port();
    std::string const text = requestText(300);

    EXPECT_EQ(message.send(text), 1);
    auto const [received, from] = peer.receiveFrom();
    EXPECT_EQ(received, text);
    EXPECT_EQ(from, stackPort());
}

TEST_F(SendRoad, ReadsTheFamilyOfEachDestinationAnew)
{
    mng->setStackIpAddress_v6("::1", ETH_0);
    ioCom->reinitTransport(mng.get());
    RawSocket peer4 = RawSocket::udp();
    RawSocket peer6 = RawSocket::udp("::1");
    std::string const text = requestText(300);

    // One message object goes to IPv4, then IPv6, then IPv4 again. The third turn shows that a
    // family read for the previous destination does not stick to the message or the transport.
    for (RawSocket* peer : {&peer4, &peer6, &peer4}) {
        message.host = peer == &peer6 ? "::1" : "127.0.0.1";
        message.port = peer->port();
        EXPECT_EQ(message.send(text), 1);
        EXPECT_EQ(peer->receiveFrom().first, text);
    }
}

TEST_F(SendRoad, ReportsAStreamThatCannotBeOpenedAsUnavailable)
{
    message.transport = CTransport::TCP;
    message.port = freeSipPort(); // nobody listens

    SipError err = E_NO_ERROR;
    int const result = message.send(requestText(300), &err);

    // Refused at once, or when the connection fails later: either way the owner hears 503.
    ASSERT_TRUE(runUntil([&] { return !message.failures.empty(); }));
    EXPECT_THAT(message.failures, ElementsAre(503));
    // The refusal may come at once or after the send has returned, so neither result is fixed. The
    // test asks that the two agree: 0 together with E_SEND_FAILED, or another result without it.
    EXPECT_EQ(result == 0, err == E_SEND_FAILED);
}

// The delivered and the lost message carry the same bytes over the same connection, so the report
// must go by the owner of each queued message. Matching by content could blame the one that had
// already arrived.
TEST_F(SendRoad, ReportsAMessageThatAConnectionLostToItsOwnerAloneWhenAnotherWithItsBytesWentOut)
{
    RawSocket listener = RawSocket::tcpListener("127.0.0.1", 4096); // a peer that reads little
    std::string const text = requestText(300, "OPTIONS");
    TestMessage delivered(mng.get());
    TestMessage filler(mng.get());
    TestMessage lost(mng.get());
    for (TestMessage* each : {&delivered, &filler, &lost}) {
        each->transport = CTransport::TCP;
        each->port = listener.port();
    }

    EXPECT_EQ(delivered.send(text), 1);
    RawSocket peer = listener.accept();
    ASSERT_TRUE(readableSoon(peer));
    // The first text is read in full before the buffer is made small, so this message has left the
    // queue for certain when the connection breaks.
    EXPECT_EQ(peer.readExactly(text.size()), text);
    // The connection's socket takes little, so that what follows waits in the connection's queue.
    int const small = 4096;
    ASSERT_EQ(setsockopt(transport_test::findSocket(SOCK_STREAM, peer.peerPort(), listener.port()),
                         SOL_SOCKET, SO_SNDBUF, &small, sizeof small),
              0);
    // 256 KiB is far more than the small buffers at both ends hold, so the rest of the filler
    // stays queued and the lost message has to wait behind it. Both sends return 1 because the
    // queue took them.
    EXPECT_EQ(filler.send(requestText(256 * 1024, "MESSAGE")), 1);
    EXPECT_EQ(lost.send(text), 1);
    peer.reset();

    ASSERT_TRUE(runUntil([&] { return !filler.failures.empty(); }));
    EXPECT_THAT(lost.failures, ElementsAre(503));
    EXPECT_THAT(delivered.failures, IsEmpty());
}

// The same failure is reported in two ways, depending on inProgress: to the owner as 503 when it
// is false, and through the return value and error code alone when it is true.
TEST_F(SendRoad, FailsAMessageForWhichNoTransportExists)
{
    message.transport = CTransport::TLS; // TLS is off in this configuration
    SipError err = E_NO_ERROR;

    EXPECT_EQ(message.send(requestText(300), &err), 0);
    EXPECT_EQ(err, E_SEND_FAILED);
    EXPECT_THAT(message.failures, ElementsAre(503));

    // Inside the message's own send the failure is left to that send's result.
    TestMessage encoding(mng.get());
    encoding.transport = CTransport::TLS;
    encoding.inProgress = true;
    EXPECT_EQ(encoding.send(requestText(300), &err), 0);
    EXPECT_EQ(err, E_SEND_FAILED);
    EXPECT_THAT(encoding.failures, IsEmpty());
}

// Takes away one precondition at a time: the destination, the configuration, the communicator, and
// finally the transports of a communicator made without a configuration. Each refused send raises
// one alarm, and the list at the end checks their order and that there are no others.
TEST_F(SendRoad, RefusesWhatItCannotSend)
{
    AlarmCatcher alarms;
    SipError err = E_NO_ERROR;
    std::string const text = requestText(200);

    EXPECT_EQ(sip::io::sendToNetwork(&message, text.c_str(), 10, nullptr, 0, &err), 0);
    EXPECT_EQ(err, E_INV_PARAM);

    TestMessage unconfigured(nullptr);
    EXPECT_EQ(unconfigured.send(text, &err), 0);
    EXPECT_EQ(err, E_INV_PARAM);

    LoopbackConfiguration detached;
    TestMessage withoutCommunicator(&detached);
    EXPECT_EQ(withoutCommunicator.send(text, &err), 0);

    CIOCom empty(nullptr, nullptr);
    detached.setIOCom(&empty);
    TestMessage withoutTransport(&detached);
    EXPECT_EQ(withoutTransport.send(text, &err), 0);
    EXPECT_EQ(err, E_INV_PARAM);

    EXPECT_THAT(alarms.alarms,
                ElementsAre(HasSubstr("SipTranspAddr parameter is not valid"),
                            HasSubstr("Management Data is not valid for this message"),
                            HasSubstr("Input/Output Communicator is not valid for this message"),
                            HasSubstr("IPV6 transport parameter is not valid for this message")));
}

// Adds a local DNS server to the fixture. The dns member is built before the constructor's body
// runs, so its address is known there. Both server entries point to it, which keeps lookups away
// from the machine's own resolvers.
class SendRoadDns : public SendRoad
{
protected:
    SendRoadDns()
    {
        mng->setPrimaryDnsServerAd(dns.address().c_str());
        mng->setSecondaryDnsServerAd(dns.address().c_str());
        mng->setPrimaryDnsType(0);
    }

    // A name of its own for the peer's address: TLS tests verify servers by the name that was dialled.
    transport_test::DnsServer dns{{"host-record=proxy.sip.test,127.0.0.53"}};
};

TEST_F(SendRoadDns, ResolvesAHostNameAndSendsWhenTheAnswerComes)
{
    ASSERT_TRUE(dns.isRunning());
    RawSocket peer = RawSocket::udp("127.0.0.53");
    message.host = "proxy.sip.test";
    message.port = peer.port();
    std::string const text = requestText(300);

    SipError err = E_SEND_FAILED;
    EXPECT_EQ(message.send(text, &err), 1);
    EXPECT_EQ(err, E_NO_ERROR);
    // One wait means that the send returned while the lookup was still open. The datagram leaves
    // when the answer arrives, and by then host holds the address while domain keeps the name.
    EXPECT_EQ(message.dnsWaits, 1);
    EXPECT_EQ(message.domain, "proxy.sip.test");

    ASSERT_TRUE(readableSoon(peer));
    EXPECT_EQ(peer.receiveFrom().first, text);
    EXPECT_EQ(message.host, "127.0.0.53");

    // The next message to that name is sent from the cache before the send returns.
    TestMessage next(mng.get());
    next.host = "proxy.sip.test";
    next.port = peer.port();
    EXPECT_EQ(next.send(text), 1);
    EXPECT_EQ(next.dnsWaits, 0);
    // The zero timeout leaves no time for a lookup: the datagram must already be in the socket
    // when the send returns.
    EXPECT_EQ(peer.receiveFrom(0ms).first, text);
}

TEST_F(SendRoadDns, ReportsANameThatDoesNotResolve)
{
    message.host = "nowhere.sip.test";
    // The result is 1 although the name does not exist, because the lookup is still open at that
    // moment. The owner learns of it later as 404, whereas the second send below already returns
    // 0.
    EXPECT_EQ(message.send(requestText(300)), 1);
    ASSERT_TRUE(runUntil([&] { return message.dnsCompletions == 1; }));
    EXPECT_THAT(message.failures, ElementsAre(404));

    // The failure is remembered for a while: the next send fails at once.
    TestMessage again(mng.get());
    again.host = "nowhere.sip.test";
    SipError err = E_NO_ERROR;
    EXPECT_EQ(again.send(requestText(300), &err), 0);
    EXPECT_EQ(err, E_SEND_FAILED);
    EXPECT_THAT(again.failures, ElementsAre(404));
}

TEST_F(SendRoadDns, RefusesHostNamesWhenDnsIsNotInUse)
{
    AlarmCatcher alarms;
    mng->useAdns(0);
    // The test server does know this name, so the refusal comes from the setting and not from a
    // failed lookup.
    message.host = "proxy.sip.test";
    SipError err = E_NO_ERROR;

    EXPECT_EQ(message.send(requestText(300), &err), 0);
    EXPECT_EQ(err, E_SEND_FAILED);
    EXPECT_THAT(alarms.alarms, ElementsAre(HasSubstr("42 [sip_sendToNetwork] Hostname without adns")));
}

} // namespace
