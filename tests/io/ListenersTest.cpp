/*
 * Opens extra SIP listeners and moves the main ones on loopback, then checks which ports are
 * really bound. The fixture ties a configuration to a CIOCom: tests change ports through either
 * one and read the result from the CIOCom's transports or by trying to bind the port themselves.
 * The running-stack test sends real requests instead and checks the source port of each answer.
 */
#include "IoTesting.h"
#include "ReceiveTesting.h"
#include "RunningStack.h"

#include <sip/platform/transport/CTspListener.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace io_test;
using ::testing::StartsWith;
using transport_test::runUntil;

namespace {

class Listeners : public ::testing::Test
{
protected:
    Listeners() { mng->setIOCom(ioCom.get()); }

    // Must stay above ioCom, whose constructor takes this pointer; destruction runs in reverse, so
    // the configuration outlives the CIOCom that was given it.
    std::unique_ptr<LoopbackConfiguration> mng = loopbackConfiguration();
    std::unique_ptr<CIOCom> ioCom = std::make_unique<CIOCom>(mng.get(), nullptr);
};

TEST_F(Listeners, OpensAnExtraListenerForUdpAndTcp)
{
    CTspListener listener;
    unsigned short const port = freeSipPort();
    listener.setPort(port);

    EXPECT_EQ(mng->addTransportListener(listener), 0);

    // Both protocols now take messages on the extra port.
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", port);
    CTransport* tcp = ioCom->getTransportTcp(0, ETH_0);
    // The kernel can complete the connect before the stack has accepted it, so the count is
    // polled. The connection to the extra port is counted by the transport at index 0.
    EXPECT_TRUE(runUntil([&] { return tcp->getConnectionCount() == 1; }));
    // UDP has no handshake to watch, so the test tries to bind the port itself; a negative
    // descriptor means that it is already held.
    RawSocket udpBlocker = udpPeerAt(port);
    EXPECT_LT(udpBlocker.fd(), 0) << "the UDP port should be taken by the listener";
}

TEST_F(Listeners, RefusesAPortThatIsTaken)
{
    transport_test::AlarmCatcher alarms;
    unsigned short const port = freeSipPort();
    // Holds only the UDP side, and must live to the end of the test; that alone is enough for both
    // calls to be refused.
    RawSocket blocker = udpPeerAt(port);
    CTspListener listener;
    listener.setPort(port);

    EXPECT_EQ(ioCom->addTransportListener("127.0.0.1", listener), -20);
    EXPECT_EQ(ioCom->updateTransportListener(listener), -20);
    // A refused move leaves the main UDP listener on the port that the configuration still names.
    EXPECT_EQ(ioCom->getTransportUdp(0, ETH_0)->getPort(), mng->getStackPort(CTransport::UDP, ETH_0));
}

TEST_F(Listeners, MovesTheMainListenersToANewPort)
{
    CTspListener listener;
    unsigned short const port = freeSipPort();
    listener.setPort(port);

    EXPECT_EQ(mng->updateTransportListener(listener), 0);
    EXPECT_EQ(ioCom->getTransportUdp(0, ETH_0)->getPort(), port);
    EXPECT_EQ(ioCom->getTransportTcp(0, ETH_0)->getPort(), port);
}

TEST_F(Listeners, PushesNewSettingsToEveryUdpAndTcpTransport)
{
    mng->setStackIpAddress_v6("::1", ETH_0);
    // The IPv6 address has to be set before this call, so that the transports at index 1, checked
    // below, exist when the new port is pushed.
    ioCom->reinitTransport(mng.get());
    unsigned short const port = freeSipPort();
    mng->setStackPort(port, ETH_0);

    mng->setTransportDynamicParam();

    EXPECT_EQ(ioCom->getTransportUdp(0, ETH_0)->getPort(), port);
    EXPECT_EQ(ioCom->getTransportTcp(0, ETH_0)->getPort(), port);
    EXPECT_EQ(ioCom->getTransportUdp(1, ETH_0)->getPort(), port);
    EXPECT_EQ(ioCom->getTransportTcp(1, ETH_0)->getPort(), port);
}

TEST(ListenersOfARunningStack, AnswerFromTheListenerThatTookTheRequest)
{
    transport_test::AlarmCatcher alarms;
    CTestClock clock;
    RunningStack stack;
    CTspListener listener;
    unsigned short const port = freeSipPort();
    listener.setPort(port);
    ASSERT_EQ(stack.mng->addTransportListener(listener), 0);
    // A peer behind a NAT, or with a connected socket, takes only what comes from where it sent
    // (RFC 3581, 4).
    struct Case
    {
        std::string request;
        // Start of the expected status line; the space after the code makes the match cover the
        // whole code.
        char const* status;
    } const cases[] = {
        // by the application, through a transaction
        {request("OPTIONS", "second-listener-options"), "SIP/2.0 200 "},
        // by the stack, without one
        {request("BYE", "second-listener-bye"), "SIP/2.0 481 "},
        // by the stack, to what it cannot read
        {request("OPTIONS", "second-listener-malformed", "Contact: <sip:a@@>>\r\n"), "SIP/2.0 400 "},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.status);
        // A fresh socket for each case, so a late or repeated answer to one request cannot be read
        // as the answer to the next.
        RawSocket peer = RawSocket::udp();
        peer.sendTo(answeredAt(c.request, peer.port()), "127.0.0.1", port);
        settleNow(clock, {stack.application.get()});
        ASSERT_TRUE(readableSoon(peer));
        auto const [answer, from] = peer.receiveFrom();
        EXPECT_THAT(answer, StartsWith(c.status));
        // An answer sent from the main listener would carry the right status but the wrong source
        // port.
        EXPECT_EQ(from, port);
    }
}

TEST_F(Listeners, ChangesNothingWithoutTransports)
{
    // With neither configuration nor transports there is nothing to open or move, and both calls
    // report success, 0, rather than an error.
    CIOCom empty(nullptr, nullptr);
    CTspListener listener;
    EXPECT_EQ(empty.addTransportListener("127.0.0.1", listener), 0);
    EXPECT_EQ(empty.updateTransportListener(listener), 0);
}

} // namespace
