/*
 * Sends real datagrams and TCP bytes over loopback to a CIOCom and checks what arrives at the
 * dispatcher behind it. A test writes through a RawSocket, turns the event loop with
 * requestsReach, runUntil or runFor, and then reads the records that the dispatcher kept. The
 * counters of received and rejected messages belong to the whole process, so tests note their
 * value first and compare the difference. Where a message must not arrive, a test can only turn
 * the loop for a fixed time and look afterwards.
 */
#include "ReceiveTesting.h"

#include "platform/transport/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tcl.h>

using namespace io_test;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using transport_test::RawSocket;
using transport_test::runFor;

namespace {

std::vector<std::string> methodsOf(std::vector<Dispatched> const& seen)
{
    std::vector<std::string> methods;
    for (Dispatched const& message : seen)
        methods.push_back(message.method);
    return methods;
}

std::vector<std::string> callIdsOf(std::vector<Dispatched> const& seen)
{
    std::vector<std::string> ids;
    for (Dispatched const& message : seen)
        ids.push_back(message.callId);
    return ids;
}

// GoogleTest makes a new object for each test, so every test starts with its own communicator and
// empty records.
class Receiving : public ::testing::Test, protected ReceiveRoad
{};

// The parameter is the name under which torture() finds the message.
class ValidTortureOverUdp : public ::testing::TestWithParam<char const*>, protected ReceiveRoad
{};

TEST_P(ValidTortureOverUdp, ReachesTheDispatcherOnce)
{
    auto const text = torture(GetParam());
    if (!text)
        FAIL() << "no test data at " << SIP_TEST_DATA;
    RawSocket peer = RawSocket::udp();
    // A response begins with the version while a request has it at the end of its first line, so
    // the prefix tells which of the two lists must grow.
    bool const response = text->starts_with("SIP/2.0");
    peer.sendTo(*text, "127.0.0.1", port());

    EXPECT_TRUE(transport_test::runUntil(
        [&] { return dispatcher.requests.size() + dispatcher.responses.size() >= 1; }));
    // The wait above ends at the first message; these 50 ms give a wrong second one the time to
    // show up.
    runFor(50ms);
    EXPECT_EQ(dispatcher.requests.size(), response ? 0u : 1u);
    EXPECT_EQ(dispatcher.responses.size(), response ? 1u : 0u);
}

// dblreq holds a REGISTER with its Content-Length and then an INVITE in the same datagram: the
// rest of the datagram after a request that says its length is not read.
INSTANTIATE_TEST_SUITE_P(Rfc4475, ValidTortureOverUdp, ::testing::ValuesIn(torture_messages::valid),
                         torture_messages::testName);

TEST_F(Receiving, NotesOnARequestWhereItCameFrom)
{
    RawSocket peer = RawSocket::udp();
    peer.sendTo(request("OPTIONS", "src1"), "127.0.0.1", port());
    ASSERT_TRUE(requestsReach(1));

    Dispatched const& seen = dispatcher.requests[0];
    EXPECT_EQ(seen.remoteHost, "127.0.0.1");
    EXPECT_EQ(seen.remoteEmitPort, peer.port());
    EXPECT_EQ(seen.protocol, CTransport::UDP);
    // The sent-by names the source: no received parameter is needed.
    EXPECT_EQ(seen.viaReceived, "");
}

TEST_F(Receiving, AnswersAnEmptyRportWithTheSourcePortAndAddress)
{
    RawSocket peer = RawSocket::udp();
    std::string text = request("OPTIONS", "rport1");
    text.replace(text.find(";branch"), 0, ";rport");
    peer.sendTo(text, "127.0.0.1", port());
    ASSERT_TRUE(requestsReach(1));

    EXPECT_EQ(dispatcher.requests[0].viaRport, peer.port());
    // The sent-by already names the source address, which alone would leave received out; the
    // empty rport is what brings it in.
    EXPECT_EQ(dispatcher.requests[0].viaReceived, "127.0.0.1");
}

TEST_F(Receiving, MarksAViaThatNamesAnotherHostWithTheSourceAddress)
{
    RawSocket peer = RawSocket::udp();
    std::string text = request("OPTIONS", "recv1");
    // Nine characters are the address without its port, so the sent-by becomes
    // pc33.example.com:5999.
    text.replace(text.find("127.0.0.1:5999"), 9, "pc33.example.com");
    peer.sendTo(text, "127.0.0.1", port());
    ASSERT_TRUE(requestsReach(1));

    EXPECT_EQ(dispatcher.requests[0].viaReceived, "127.0.0.1");
    // The source port is written only into an rport that the sender put there; this Via has none.
    EXPECT_EQ(dispatcher.requests[0].viaRport, 0);
}

TEST_F(Receiving, ComparesAnIpv6SentByWithTheSourceAsAnAddress)
{
    // The address has to be set before the transport is renewed, or the stack would not be
    // reachable at ::1.
    mng->setStackIpAddress_v6("::1", ETH_0);
    ioCom->reinitTransport(mng.get());
    RawSocket peer = RawSocket::udp("::1");
    struct Case
    {
        char const* sentBy;
        char const* received;
    };
    // [0:0::1] is another spelling of ::1, so comparing the texts would wrongly add a received
    // parameter. [::2] is a different address, and the source is noted without brackets.
    for (Case const c : {Case{"[::1]:5999", ""}, Case{"[0:0::1]", ""}, Case{"[::2]:5999", "::1"}}) {
        SCOPED_TRACE(c.sentBy);
        // The count so far gives each round its own Call-ID (v6-0, v6-1, v6-2) and the total to
        // wait for.
        std::size_t const seen = dispatcher.requests.size();
        std::string text = request("OPTIONS", "v6-" + std::to_string(seen));
        text.replace(text.find("127.0.0.1:5999"), 14, c.sentBy);
        peer.sendTo(text, "::1", port());
        ASSERT_TRUE(requestsReach(seen + 1));
        EXPECT_EQ(dispatcher.requests.back().viaReceived, c.received);
    }
}

TEST_F(Receiving, DecodesEveryMessageOfOneTcpReadInOrderAndHoldsTheCutOne)
{
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", port());
    std::string const third = request("INFO", "tcp3", "", "hello", "TCP");
    std::size_t const cut = third.size() / 2;
    // One write carries two whole messages and the first half of a third. The body of the second
    // checks that its Content-Length decides where the third begins.
    peer.write(request("OPTIONS", "tcp1", "", "", "TCP") + request("MESSAGE", "tcp2", "", "body", "TCP") +
               third.substr(0, cut));
    ASSERT_TRUE(requestsReach(2));
    // Gives the half message time to be dispatched by mistake before the list is compared.
    runFor(50ms);
    EXPECT_THAT(callIdsOf(dispatcher.requests), ElementsAre("tcp1", "tcp2"));

    // The rest has no start line of its own, so it makes sense only if the stack kept the first
    // half.
    peer.write(third.substr(cut));
    ASSERT_TRUE(requestsReach(3));
    EXPECT_THAT(methodsOf(dispatcher.requests), ElementsAre("OPTIONS", "MESSAGE", "INFO"));
    EXPECT_EQ(dispatcher.requests[2].protocol, CTransport::TCP);
}

TEST_F(Receiving, HoldsAMessageThatComesByteByByteAndCountsNothingRejected)
{
    unsigned int const rejected = CIOCom::getTotalRejectedMessagesNb();
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", port());
    std::string const text = request("INFO", "slow1", "", "slow body", "TCP");
    for (char c : text) {
        // Turning the loop after each byte lets the stack see the message cut at many places: in
        // the start line, in a header, between CR and LF, in the body. Each cut has to mean "wait
        // for more" and not "reject".
        peer.write(std::string(1, c));
        runFor(1ms);
    }
    ASSERT_TRUE(requestsReach(1));
    EXPECT_EQ(dispatcher.requests[0].callId, "slow1");
    EXPECT_EQ(CIOCom::getTotalRejectedMessagesNb(), rejected);
}

TEST_F(Receiving, HoldsTheCutMessageOfEachConnectionApart)
{
    RawSocket first = RawSocket::tcpConnect("127.0.0.1", port());
    RawSocket second = RawSocket::tcpConnect("127.0.0.1", port());
    std::string const a = request("OPTIONS", "connA", "", "", "TCP");
    std::string const b = request("OPTIONS", "connB", "", "", "TCP");
    // The cuts fall at different places: 40 characters end right after "Via: " on the second line,
    // 70 end within the word branch. The pieces of the two connections arrive interleaved, so a
    // buffer shared between them would mix the messages.
    first.write(a.substr(0, 40));
    runFor(20ms);
    second.write(b.substr(0, 70));
    runFor(20ms);
    first.write(a.substr(40));
    ASSERT_TRUE(requestsReach(1));
    second.write(b.substr(70));
    ASSERT_TRUE(requestsReach(2));
    EXPECT_THAT(callIdsOf(dispatcher.requests), ElementsAre("connA", "connB"));
}

TEST_F(Receiving, PassesOverLineEndsBetweenStreamMessages)
{
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", port());
    // The first message has a Content-Length of 0, so the line ends after it belong to no body and
    // must be skipped before the next start line.
    peer.write("\r\n\r\n" + request("OPTIONS", "ping1", "", "", "TCP") + "\r\n\r\n" +
               request("OPTIONS", "ping2", "", "", "TCP"));
    ASSERT_TRUE(requestsReach(2));
    EXPECT_THAT(callIdsOf(dispatcher.requests), ElementsAre("ping1", "ping2"));
}

TEST_F(Receiving, DecodesAResponseAndTheMessageAfterItInOneDatagram)
{
    RawSocket peer = RawSocket::udp();
    std::string response = request("OPTIONS", "resp1");
    // Changing only the first line turns the request into a response: the Via, Call-ID and CSeq
    // that a response needs are there already.
    response.replace(0, response.find("\r\n"), "SIP/2.0 200 OK");
    // The response has to come first, since what follows a request with a Content-Length in the
    // same datagram is not read.
    peer.sendTo(response + request("OPTIONS", "after1"), "127.0.0.1", port());
    ASSERT_TRUE(requestsReach(1));
    ASSERT_EQ(dispatcher.responses.size(), 1u);
    EXPECT_EQ(dispatcher.responses[0].status, 200);
    EXPECT_EQ(dispatcher.responses[0].callId, "resp1");
    EXPECT_EQ(dispatcher.requests[0].callId, "after1");
}

TEST_F(Receiving, DropsShortDatagramsWithoutDecodingThem)
{
    unsigned int const rejected = CIOCom::getTotalRejectedMessagesNb();
    RawSocket peer = RawSocket::udp();
    // Four and five bytes are too few for a message. They must not reach the dispatcher, nor count
    // as rejected.
    peer.sendTo("\r\n\r\n", "127.0.0.1", port());
    peer.sendTo("abcde", "127.0.0.1", port());
    runFor(100ms);
    EXPECT_THAT(dispatcher.requests, IsEmpty());
    EXPECT_EQ(CIOCom::getTotalRejectedMessagesNb(), rejected);
}

TEST_F(Receiving, CountsRequestsByMethodAndResponsesByClass)
{
    unsigned int const options = CIOCom::getTotalReceivedRequestsNb(stack::OPTIONS);
    unsigned int const success = CIOCom::getTotalReceivedResponsesNb(stack::ClassSuccess);
    RawSocket peer = RawSocket::udp();
    std::string response = request("OPTIONS", "count2");
    response.replace(0, response.find("\r\n"), "SIP/2.0 200 OK");
    peer.sendTo(request("OPTIONS", "count1"), "127.0.0.1", port());
    peer.sendTo(response, "127.0.0.1", port());
    // Waits for both messages one after the other, so the test does not depend on which one the
    // loop takes first.
    ASSERT_TRUE(transport_test::runUntil([&] { return dispatcher.responses.size() == 1; }));
    ASSERT_TRUE(requestsReach(1));
    EXPECT_EQ(CIOCom::getTotalReceivedRequestsNb(stack::OPTIONS), options + 1);
    EXPECT_EQ(CIOCom::getTotalReceivedResponsesNb(stack::ClassSuccess), success + 1);
}

TEST_F(Receiving, DropsAResponseWithoutVia)
{
    RawSocket peer = RawSocket::udp();
    std::string response = request("OPTIONS", "novia");
    response.replace(0, response.find("\r\n"), "SIP/2.0 200 OK");
    std::size_t const via = response.find("Via:");
    // The length runs from the start of the Via line to its line end, plus 2 for the CR and LF, so
    // that no blank line is left to end the headers early.
    response.erase(via, response.find("\r\n", via) + 2 - via);
    peer.sendTo(response, "127.0.0.1", port());
    runFor(100ms);
    EXPECT_THAT(dispatcher.responses, IsEmpty());
}

TEST_F(Receiving, CountsARefusedDatagramAndReportsOnlyWhatThePartsCouldNotRead)
{
    unsigned int const rejected = CIOCom::getTotalRejectedMessagesNb();
    // Has to exist before the first datagram goes out, as it is to show that the cut one raised no
    // alarm.
    transport_test::AlarmCatcher alarms;
    RawSocket peer = RawSocket::udp();
    std::string const cut = request("OPTIONS", "cut1");
    // On a stream a cut message is held for its rest. A datagram has no rest to wait for, so it is
    // refused at once, but quietly.
    peer.sendTo(cut.substr(0, cut.size() / 2), "127.0.0.1", port());
    // Waiting for this count before the next send makes sure that an alarm seen later belongs to
    // the second datagram.
    ASSERT_TRUE(
        transport_test::runUntil([&] { return CIOCom::getTotalRejectedMessagesNb() == rejected + 1; }));
    EXPECT_THAT(alarms.alarms, IsEmpty());

    peer.sendTo("GARBAGE GARBAGE\r\n\r\n", "127.0.0.1", port());
    ASSERT_TRUE(
        transport_test::runUntil([&] { return CIOCom::getTotalRejectedMessagesNb() == rejected + 2; }));
    EXPECT_THAT(alarms.alarms,
                ::testing::Contains("[CIOCom::onReceiveMessage] parsing FAILED => ZUR ERROR Parser error"));
    EXPECT_THAT(dispatcher.requests, IsEmpty());
}

TEST_F(Receiving, AcceptsAnOptionsWithNoHopLeft)
{
    RawSocket peer = RawSocket::udp();
    std::string text = request("OPTIONS", "mf0");
    // Sixteen characters cover the header with its old value. Max-Forwards limits forwarding, so 0
    // must not keep a request from the stack it is addressed to.
    text.replace(text.find("Max-Forwards: 70"), 16, "Max-Forwards: 0");
    peer.sendTo(text, "127.0.0.1", port());
    ASSERT_TRUE(requestsReach(1));
}

} // namespace
