// What a peer receives when the stack answers one of its requests without a transaction: the
// response made from the request goes where the request's top Via says.

#include "ReceiveTesting.h"

#include "message/MessageTesting.h"
#include "platform/transport/Harness.h"

#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace io_test;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;
using transport_test::RawSocket;

namespace {

// Adds a UDP peer to the receive road. The requests are not sent by the peer but built from text,
// so the only thing that can lead an answer to it is the Via of that text.
class RequestRespond : public ::testing::Test, protected ReceiveRoad
{
protected:
    /// A received request around the text, as the communicator would hand it over.
    CRequest* receivedRequest(std::string const& text)
    {
        // The test holds the reference to the new request and has to give it back with
        // CMessage::release.
        return new CRequest(testing_message::decode(text), mng.get());
    }

    /// What the peer receives, and from which port.
    std::pair<std::string, int> answerAt(RawSocket const& peer)
    {
        // An answer that does not come gives an empty text and port 0, so the test fails on its
        // expectations and does not read from a socket with nothing in it.
        if (!readableSoon(peer))
            return {"", 0};
        return peer.receiveFrom();
    }

    // Opened before the test body runs, as its port has to go into the Via of the request.
    RawSocket peer = RawSocket::udp();
};

TEST_F(RequestRespond, SendsTheAnswerToTheSentByOfTheTopVia)
{
    CRequest* options = receivedRequest(answeredAt(request("OPTIONS", "r1"), peer.port()));
    // The last argument is the reason phrase; with null the answer carries the usual one for its
    // code, here OK.
    CResponse* answer = options->respond(200, nullptr, nullptr);
    ASSERT_NE(answer, nullptr);
    // The caller's reference is the only one left: sending without a transaction keeps no hold on
    // the answer.
    EXPECT_EQ(answer->getRef(), 1);
    EXPECT_EQ(answer->getRequest(), options);

    auto const [text, from] = answerAt(peer);
    // The answer leaves from the port on which the stack listens, not from one picked for the
    // occasion.
    EXPECT_EQ(from, port());
    EXPECT_THAT(text, StartsWith("SIP/2.0 200 OK\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\nVia: SIP/2.0/UDP 127.0.0.1:" + std::to_string(peer.port()) +
                                ";branch=z9hG4bKr1\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\nCall-ID: r1\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\nCSeq: 1 OPTIONS\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\nFrom: <sip:alice@127.0.0.1>;tag=fr1\r\n"));
    // The request had no To tag, so the answer must bring one, of 32 hexadecimal digits. The
    // regular expression has to match the whole text, which is why both ends let any characters
    // through, line ends included.
    EXPECT_THAT(text, MatchesRegex("(.|\r|\n)*\r\nTo: <sip:bob@127.0.0.1>;tag=[0-9a-f]{32}\r\n(.|\r|\n)*"));

    // The answer still refers to its request, so it is released first.
    CMessage::release(answer);
    CMessage::release(options);
}

TEST_F(RequestRespond, GivesTheReasonAndFollowsReceivedAndRport)
{
    // The sent-by names a host that is never asked for: the received address and the rport win.
    std::string const text = "BYE sip:bob@127.0.0.1 SIP/2.0\r\n"
                             "Via: SIP/2.0/UDP phone.example.com:5999;received=127.0.0.1;rport=" +
                             std::to_string(peer.port()) +
                             ";branch=z9hG4bKr2\r\n"
                             "Max-Forwards: 70\r\n"
                             "To: <sip:bob@127.0.0.1>;tag=t2\r\n"
                             "From: <sip:alice@127.0.0.1>;tag=f2\r\n"
                             "Call-ID: r2\r\n"
                             "CSeq: 7 BYE\r\n"
                             "Content-Length: 0\r\n\r\n";
    CRequest* bye = receivedRequest(text);
    // A reason given here replaces the usual phrase of the code.
    CResponse* answer = bye->respond(481, nullptr, "Gone Away");
    ASSERT_NE(answer, nullptr);
    // Host and port come from received and rport; phone.example.com and 5999 play no part.
    EXPECT_STREQ(answer->getRemoteHost(), "127.0.0.1");
    EXPECT_EQ(answer->getRemotePort(), peer.port());

    auto const [received, from] = answerAt(peer);
    EXPECT_THAT(received, StartsWith("SIP/2.0 481 Gone Away\r\n"));
    // This To had its tag from the start, so it is copied and no second one is added.
    EXPECT_THAT(received, HasSubstr("\r\nTo: <sip:bob@127.0.0.1>;tag=t2\r\n"));
    EXPECT_THAT(received, HasSubstr("\r\nCSeq: 7 BYE\r\n"));

    CMessage::release(answer);
    CMessage::release(bye);
}

TEST_F(RequestRespond, AnswersOverTcpAtTheSourceWhateverMaddrSays)
{
    // A maddr steers answers over datagrams only; a stream goes back to the source (RFC 3261, 18.2.2).
    unsigned short const port = freeSipPort();
    // Has to listen before respond is called: no TCP connection brought this request, so the stack
    // must open one to the port in the Via.
    RawSocket listener = tcpListenerAt(port);
    std::string const text = "OPTIONS sip:bob@127.0.0.1 SIP/2.0\r\n"
                             "Via: SIP/2.0/TCP 127.0.0.1:" +
                             std::to_string(port) +
                             ";maddr=127.0.0.2;branch=z9hG4bKr4\r\n"
                             "Max-Forwards: 70\r\n"
                             "To: <sip:bob@127.0.0.1>\r\n"
                             "From: <sip:alice@127.0.0.1>;tag=f4\r\n"
                             "Call-ID: r4\r\n"
                             "CSeq: 1 OPTIONS\r\n"
                             "Content-Length: 0\r\n\r\n";
    CRequest* options = receivedRequest(text);
    CResponse* answer = options->respond(200, nullptr, nullptr);
    ASSERT_NE(answer, nullptr);
    EXPECT_STREQ(answer->getRemoteHost(), "127.0.0.1");
    EXPECT_EQ(answer->getRemotePort(), port);

    // The connection that the stack opened to deliver the answer.
    RawSocket connection = listener.accept();
    ASSERT_TRUE(readableSoon(connection));
    EXPECT_THAT(connection.read(), StartsWith("SIP/2.0 200 OK\r\n"));

    CMessage::release(answer);
    CMessage::release(options);
}

TEST_F(RequestRespond, AnswersNothingWithoutAVia)
{
    // The counter covers the whole process, so only the comparison with its earlier value shows
    // that no response object was left behind.
    unsigned long const responses = CResponse::getCurrentResponsesNb();
    std::string const text = "OPTIONS sip:bob@127.0.0.1 SIP/2.0\r\n"
                             "To: <sip:bob@127.0.0.1>\r\n"
                             "From: <sip:alice@127.0.0.1>;tag=f3\r\n"
                             "Call-ID: r3\r\n"
                             "CSeq: 1 OPTIONS\r\n"
                             "Content-Length: 0\r\n\r\n";
    CRequest* options = receivedRequest(text);
    // The Via is the only guide to where an answer goes; without one there is no answer, and the
    // caller gets null.
    EXPECT_EQ(options->respond(200, nullptr, nullptr), nullptr);
    EXPECT_EQ(CResponse::getCurrentResponsesNb(), responses);
    // Nothing should arrive, so this wait always runs to its end and is kept short.
    EXPECT_FALSE(readableSoon(peer, 100ms));
    // A respond that gives null does not take the request over; it must be released all the same.
    CMessage::release(options);
}

} // namespace
