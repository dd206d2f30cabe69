// Requests towards a name that a DNS server of the test's own resolves: a proxy's request that
// passes the stack a second time (a spiral) and a plain call. What the next hop gets once the
// name is resolved, and what the application hears of the send.

#include "LoopbackName.h"

#include "message/MessageTesting.h"
#include "platform/transport/Harness.h"

#include <sip/message/CRequest.h>
#include <sip/services/CProxiedRequestService.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>

#include <string>
#include <vector>

using namespace io_test;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using transport_test::RawSocket;

namespace {

bool readable(RawSocket const& socket)
{
    pollfd ready{socket.fd(), POLLIN, 0};
    return ::poll(&ready, 1, 0) == 1;
}

/// The Via lines of a message's text, in order.
std::vector<std::string> viasOf(std::string const& text)
{
    std::vector<std::string> vias;
    for (std::size_t at = text.find("\r\nVia: "); at != std::string::npos;
         at = text.find("\r\nVia: ", at + 2))
        vias.push_back(text.substr(at + 2, text.find("\r\n", at + 2) - at - 2));
    return vias;
}

class ForwardedByName : public ::testing::Test
{
protected:
    ~ForwardedByName() override
    {
        CMessage::release(received);
        stack.reset();
        settleNow(clock, {});
    }

    std::string target() const { return "sip:bob@" + calleeName.name + ":" + std::to_string(callee.port()); }
    /// Places a call to the target with the services under the Call-ID.
    int call(std::string const& callId, CBrvList const* services = nullptr)
    {
        CContextID context;
        CSipAddrSpec const from = stack->uri("ana");
        CSipAddrSpec const to(target().c_str());
        if (stack->application->createContext(callId.c_str(), &from, nullptr, &to, nullptr, nullptr,
                                              context) != 0)
            return -1;
        return stack->application->makeCall(context, services);
    }
    /// What the callee got, once something came.
    std::string atTheCallee()
    {
        if (!transport_test::runUntil(
                [&] {
                    settleNow(clock, {stack->application.get()});
                    return readable(callee);
                },
                5s, &clock))
            return "";
        return callee.receiveFrom().first;
    }

    CTestClock clock;
    LoopbackName const calleeName{"callee.sip.test", "127.0.0.61"};
    RawSocket const callee = RawSocket::udp(calleeName.address.c_str());
    std::unique_ptr<RunningStack> stack =
        std::make_unique<RunningStack>([this](LoopbackConfiguration& mng) { calleeName.prepare(mng); });
    CRequest* received = nullptr;
};

TEST_F(ForwardedByName, ASpiralKeepsItsEarlierPassAndPutsTheNewViaOnTop)
{
    ASSERT_TRUE(calleeName.dns.isRunning());
    // The INVITE comes back from the next proxy with the Via of its first pass through this stack.
    std::string const ownSentBy = "127.0.0.1:" + std::to_string(stack->port());
    received = new CRequest(testing_message::decode("INVITE sip:bob@" + ownSentBy +
                                                    " SIP/2.0\n"
                                                    "Via: SIP/2.0/UDP 127.0.0.9:5070;branch=z9hG4bKnext\n"
                                                    "Via: SIP/2.0/UDP " +
                                                    ownSentBy +
                                                    ";branch=z9hG4bKfirstpass\n"
                                                    "Via: SIP/2.0/UDP 127.0.0.8:5060;branch=z9hG4bKcaller\n"
                                                    "From: <sip:ana@example.com>;tag=a1\n"
                                                    "To: <sip:bob@example.net>\n"
                                                    "Call-ID: spiral@127.0.0.8\n"
                                                    "CSeq: 1 INVITE\n"
                                                    "Contact: <sip:ana@127.0.0.8>\n"
                                                    "Max-Forwards: 68\n"
                                                    "Content-Length: 0\n\n"),
                            stack->mng.get());
    CSipAddrSpec const uri(target().c_str());
    CProxiedRequestService service(received, &uri, 0, nullptr, 0);
    CBrvList services;
    services.push_back(&service);
    ASSERT_EQ(call("spiral@127.0.0.8", &services), 0);

    std::string const invite = atTheCallee();
    std::vector<std::string> const vias = viasOf(invite);
    ASSERT_THAT(vias, ::testing::SizeIs(4));
    EXPECT_THAT(vias[0], StartsWith("Via: SIP/2.0/UDP " + ownSentBy + ";branch=z9hG4bK"));
    EXPECT_EQ(vias[1], "Via: SIP/2.0/UDP 127.0.0.9:5070;branch=z9hG4bKnext");
    EXPECT_EQ(vias[2], "Via: SIP/2.0/UDP " + ownSentBy + ";branch=z9hG4bKfirstpass");
    EXPECT_EQ(vias[3], "Via: SIP/2.0/UDP 127.0.0.8:5060;branch=z9hG4bKcaller");

    // The callee's answer comes back to this hop, by its new Via, and reaches its transaction.
    std::string ringing = "SIP/2.0 180 Ringing\r\n";
    for (std::string const& via : vias)
        ringing += via + "\r\n";
    ringing += "From: <sip:ana@example.com>;tag=a1\r\nTo: <sip:bob@example.net>;tag=b1\r\n"
               "Call-ID: spiral@127.0.0.8\r\nCSeq: 1 INVITE\r\nContent-Length: 0\r\n\r\n";
    callee.sendTo(ringing, "127.0.0.1", stack->port());
    EXPECT_TRUE(transport_test::runUntil(
        [&] {
            settleNow(clock, {stack->application.get()});
            return !stack->application->heard.empty();
        },
        5s, &clock));
    ASSERT_THAT(stack->application->heard, ::testing::SizeIs(1));
    EXPECT_EQ(stack->application->heard[0].status, 180);
}

TEST_F(ForwardedByName, ReportsEachSendOnce)
{
    ASSERT_TRUE(calleeName.dns.isRunning());
    // The first INVITE waits for the answer; the second finds the name in the cache.
    ASSERT_EQ(call("first@127.0.0.1"), 0);
    ASSERT_THAT(atTheCallee(), StartsWith("INVITE sip:bob@callee.sip.test"));
    EXPECT_THAT(stack->application->sent, ElementsAre("INVITE"));
    ASSERT_EQ(call("second@127.0.0.1"), 0);
    ASSERT_THAT(atTheCallee(), StartsWith("INVITE sip:bob@callee.sip.test"));
    EXPECT_THAT(stack->application->sent, ElementsAre("INVITE", "INVITE"));
}

} // namespace
