// The headers the stack's own answers carry through the headers service: the Warnings of a 400 to
// a malformed request, the proxy's Contact of a 305 and the Retry-After of a 503 in degraded mode.

#include "CallManagerTesting.h"
#include "ReceiveTesting.h"

#include "message/MessageTesting.h"
#include "platform/transport/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace io_test;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using transport_test::RawSocket;

namespace {

class CommunicatorAnswer : public ::testing::Test, protected ReceiveRoad
{
protected:
    /// What the peer receives for the text sent from it, its top Via naming it.
    std::string answerTo(std::string const& text)
    {
        peer.sendTo(answeredAt(text, peer.port()), "127.0.0.1", port());
        if (!readableSoon(peer))
            return "";
        return peer.receiveFrom().first;
    }

    RawSocket peer = RawSocket::udp();
};

TEST_F(CommunicatorAnswer, RefusesAMalformedRequestWithAWarningPerFault)
{
    std::string const answer = answerTo(request("OPTIONS", "warn1", "Contact: <sip:a@@>>\r\n"));
    EXPECT_THAT(answer, StartsWith("SIP/2.0 400 "));
    EXPECT_THAT(answer, HasSubstr("\r\nWarning: 399 " + std::string(mng->getStackUrl(ETH_0)) +
                                  " \"Malformed headers : Contact \"\r\n"));
}

TEST_F(CommunicatorAnswer, SendsARequestThatAvoidedTheInboundProxyToIt)
{
    mng->setStackOutboundProxyUrl("127.0.0.1");
    mng->setStackOutboundProxyPort(5060);
    mng->setStackOutboundProxyIsInbound(1);
    std::string const answer = answerTo(request("OPTIONS", "proxy1"));
    EXPECT_THAT(answer, StartsWith("SIP/2.0 305 "));
    EXPECT_THAT(answer, HasSubstr("\r\nContact: <sip:bob@127.0.0.1>\r\n"));
}

TEST_F(CommunicatorAnswer, TurnsANewCallAwayInDegradedModeUntilLater)
{
    mng->setStackDegradedModeEnabled(1);
    dispatch_test::ScriptedManager manager{0, mng.get()};
    CRequest* invite =
        new CRequest(testing_message::decode(answeredAt(request("INVITE", "late1"), peer.port())), mng.get());
    stack::SipResponseValue code = 0;
    EXPECT_EQ(manager.onIncomingRequest(invite, code), 0);
    CMessage::release(invite);
    ASSERT_TRUE(readableSoon(peer));
    std::string const answer = peer.receiveFrom().first;
    EXPECT_THAT(answer, StartsWith("SIP/2.0 503 "));
    EXPECT_THAT(answer, HasSubstr("\r\nRetry-After: 120\r\n"));
    EXPECT_EQ(manager.getCallCount(), 0u);
}

} // namespace
