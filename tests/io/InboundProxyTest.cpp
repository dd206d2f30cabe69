#include "ReceiveTesting.h"

#include "platform/transport/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace io_test;
using namespace std::chrono_literals;
using ::testing::IsEmpty;
using transport_test::RawSocket;
using transport_test::runFor;

namespace {

/// Requests must come in through the outbound proxy, known by its address.
class InboundProxy : public ::testing::Test, protected ReceiveRoad
{
protected:
    InboundProxy()
    {
        mng->setStackOutboundProxyUrl("127.0.0.1");
        mng->setStackOutboundProxyPort(5060);
        mng->setStackOutboundProxyIsInbound(1);
    }
    /// An OPTIONS whose top Via names `sentBy` (with `extra` parameters), sent from loopback.
    void sendWithVia(std::string const& sentBy, std::string const& extra = "")
    {
        std::string text = request("OPTIONS", "proxy" + std::to_string(++m_sent));
        text.replace(text.find("127.0.0.1:5999"), 14, sentBy + extra);
        peer.sendTo(text, "127.0.0.1", port());
    }

    RawSocket peer = RawSocket::udp();
    int m_sent = 0;
};

TEST_F(InboundProxy, TakesARequestThatCameFromTheProxysAddressWhateverItsViaCallsIt)
{
    sendWithVia("proxy.example.com:5060");
    EXPECT_TRUE(requestsReach(1));
}

TEST_F(InboundProxy, RefusesARequestOnAnotherPortOfTheProxy)
{
    sendWithVia("127.0.0.1:5070");
    runFor(100ms);
    EXPECT_THAT(dispatcher.requests, IsEmpty());
}

TEST_F(InboundProxy, DoesNotBelieveAReceivedThatTheSenderWrote)
{
    mng->setStackOutboundProxyUrl("127.0.0.2");
    sendWithVia("127.0.0.1:5060", ";received=127.0.0.2");
    runFor(100ms);
    EXPECT_THAT(dispatcher.requests, IsEmpty());
}

TEST_F(InboundProxy, TakesARequestFromAnIpv6ProxyWrittenInBrackets)
{
    mng->setStackIpAddress_v6("::1", ETH_0);
    ioCom->reinitTransport(mng.get());
    mng->setStackOutboundProxyUrl("[::1]");
    std::string text = request("OPTIONS", "proxy-v6");
    text.replace(text.find("127.0.0.1:5999"), 14, "[::1]:5060");
    RawSocket proxy = RawSocket::udp("::1");
    proxy.sendTo(text, "::1", port());
    EXPECT_TRUE(requestsReach(1));
}

TEST_F(InboundProxy, ComparesTheViaWithAProxyKnownByName)
{
    mng->setStackOutboundProxyUrl("Proxy.Example.com");
    sendWithVia("proxy.example.com:5060");
    sendWithVia("other.example.com:5060");
    EXPECT_TRUE(requestsReach(1));
    runFor(50ms);
    EXPECT_EQ(dispatcher.requests.size(), 1u);
}

} // namespace
