// What a sender sees of the answers that the communicator gives without any transaction: the
// torture messages of RFC 4475 that must go no further, sent from a loopback socket. Their Vias
// name hosts of example domains: the answers must come back to the socket that sent the request,
// and nothing may be sent towards a name (DNS is off, so a send to a name would raise "Hostname
// without adns" and go nowhere).

#include "ReceiveTesting.h"

#include "platform/transport/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace io_test;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using transport_test::RawSocket;

namespace {

/// A header line of a message text (its value), empty when absent.
std::string headerOf(std::string const& text, std::string const& name)
{
    std::size_t const at = text.find("\r\n" + name + ":");
    if (at == std::string::npos)
        return "";
    std::size_t const from = text.find_first_not_of(' ', at + name.size() + 3);
    return text.substr(from, text.find("\r\n", from) - from);
}

int statusOf(std::string const& text)
{
    return text.starts_with("SIP/2.0 ") ? std::stoi(text.substr(8, 3)) : 0;
}

/// The torture message as a sender on this transport writes it: its top Via names the transport
/// and asks for the rport (RFC 3581), as a sender behind a NAT does.
std::string asSentOver(std::string text, char const* transport)
{
    std::size_t const via = text.find("SIP/2.0/", text.find("\r\nVia:"));
    text.replace(via + 8, 3, transport);
    text.insert(text.find(";branch", via), ";rport");
    return text;
}

/// Turns the request of a torture file into another method, its CSeq too.
std::string withMethod(std::string text, std::string const& method)
{
    std::string const old = text.substr(0, text.find(' '));
    text.replace(0, old.size(), method);
    std::size_t const cseq = text.find("\r\nCSeq:");
    text.replace(text.find(old, cseq), old.size(), method);
    return text;
}

struct Refused
{
    char const* file;
    char const* method; ///< the method that the request is turned into; null keeps its own
    int code;
};

std::string nameOf(Refused const& refused)
{
    std::string name = std::string(refused.file).substr(0, std::string(refused.file).find('.'));
    return refused.method ? name + "_" + refused.method : name;
}

class StatelessAnswers : public ::testing::TestWithParam<Refused>, protected ReceiveRoad
{
protected:
    std::optional<std::string> tortured(char const* transport)
    {
        auto text = torture(GetParam().file);
        if (!text)
            return std::nullopt;
        if (GetParam().method)
            text = withMethod(*text, GetParam().method);
        return asSentOver(*text, transport);
    }

    void expectAnswerTo(std::string const& request, std::string const& answer, int peerPort)
    {
        EXPECT_EQ(statusOf(answer), GetParam().code) << answer;
        EXPECT_EQ(headerOf(answer, "Call-ID"), headerOf(request, "Call-ID"));
        EXPECT_EQ(headerOf(answer, "CSeq"), headerOf(request, "CSeq"));
        // The top Via says where the answer went: to the source, whatever host it names.
        EXPECT_THAT(headerOf(answer, "Via"), HasSubstr(";received=127.0.0.1"));
        EXPECT_THAT(headerOf(answer, "Via"), HasSubstr(";rport=" + std::to_string(peerPort)));
        EXPECT_THAT(dispatcher.requests, IsEmpty());
        EXPECT_THAT(alarms.alarms, ::testing::Not(::testing::Contains(HasSubstr("Hostname without adns"))));
    }

    transport_test::AlarmCatcher alarms;
};

class StatelessAnswersOverUdp : public StatelessAnswers
{};

TEST_P(StatelessAnswersOverUdp, ComeBackToTheSender)
{
    auto const text = tortured("UDP");
    if (!text)
        FAIL() << "no test data at " << SIP_TEST_DATA;
    RawSocket peer = RawSocket::udp();
    peer.sendTo(*text, "127.0.0.1", port());
    ASSERT_TRUE(readableSoon(peer));
    auto const [answer, from] = peer.receiveFrom();
    EXPECT_EQ(from, port());
    expectAnswerTo(*text, answer, peer.port());
    // One answer, no retransmission of its own.
    EXPECT_FALSE(readableSoon(peer, 100ms));
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4475, StatelessAnswersOverUdp,
    ::testing::Values(Refused{"zeromf.dat", "INVITE", 483}, Refused{"zeromf.dat", "MESSAGE", 483},
                      Refused{"clerr.dat", nullptr, 400}, Refused{"ncl.dat", nullptr, 400},
                      Refused{"lwsstart.dat", nullptr, 400}, Refused{"trws.dat", nullptr, 400},
                      Refused{"escruri.dat", nullptr, 400}),
    [](auto const& info) { return nameOf(info.param); });

class StatelessAnswersOverTcp : public StatelessAnswers
{};

TEST_P(StatelessAnswersOverTcp, ComeBackOnTheSendersConnection)
{
    auto const text = tortured("TCP");
    if (!text)
        FAIL() << "no test data at " << SIP_TEST_DATA;
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", port());
    peer.write(*text);
    ASSERT_TRUE(readableSoon(peer));
    std::string answer = peer.read();
    expectAnswerTo(*text, answer, peer.port());
}

// clerr says more bytes than it brings: over a stream it waits for them (RFC 4475, 3.1.2.2).
INSTANTIATE_TEST_SUITE_P(Rfc4475, StatelessAnswersOverTcp,
                         ::testing::Values(Refused{"zeromf.dat", "INVITE", 483},
                                           Refused{"ncl.dat", nullptr, 400},
                                           Refused{"lwsstart.dat", nullptr, 400},
                                           Refused{"trws.dat", nullptr, 400},
                                           Refused{"escruri.dat", nullptr, 400}),
                         [](auto const& info) { return nameOf(info.param); });

class Answering : public ::testing::Test, protected ReceiveRoad
{};

TEST_F(Answering, AbsorbsTheAckOfAnAnswerToAnInvite)
{
    auto text = torture("zeromf.dat");
    if (!text)
        FAIL() << "no test data at " << SIP_TEST_DATA;
    std::string const invite = asSentOver(withMethod(*text, "INVITE"), "UDP");
    RawSocket peer = RawSocket::udp();
    peer.sendTo(invite, "127.0.0.1", port());
    ASSERT_TRUE(readableSoon(peer));
    std::string const answer = peer.read();
    ASSERT_EQ(statusOf(answer), 483);
    ASSERT_THAT(headerOf(answer, "To"), HasSubstr(";tag="));

    // The ACK of RFC 3261, 17.1.1.3: the INVITE's Via, From, Call-ID and CSeq number, the answer's To.
    std::string const ack =
        "ACK sip:user@example.com SIP/2.0\r\nVia: " + headerOf(invite, "Via") +
        "\r\nMax-Forwards: 70\r\nTo: " + headerOf(answer, "To") + "\r\nFrom: " + headerOf(invite, "From") +
        "\r\nCall-ID: " + headerOf(invite, "Call-ID") + "\r\nCSeq: 39234321 ACK\r\nContent-Length: 0\r\n\r\n";
    peer.sendTo(ack, "127.0.0.1", port());
    transport_test::runFor(100ms);
    EXPECT_THAT(dispatcher.requests, IsEmpty());
    EXPECT_FALSE(readableSoon(peer, 50ms));

    // The same ACK again finds nothing kept and goes on to the dispatcher.
    peer.sendTo(ack, "127.0.0.1", port());
    ASSERT_TRUE(requestsReach(1));
    EXPECT_EQ(dispatcher.requests[0].method, "ACK");
}

TEST_F(Answering, LetsAnOptionsWithNoHopLeftThrough)
{
    auto text = torture("zeromf.dat");
    if (!text)
        FAIL() << "no test data at " << SIP_TEST_DATA;
    RawSocket peer = RawSocket::udp();
    peer.sendTo(asSentOver(*text, "UDP"), "127.0.0.1", port());
    ASSERT_TRUE(requestsReach(1));
    EXPECT_EQ(dispatcher.requests[0].method, "OPTIONS");
    EXPECT_FALSE(readableSoon(peer, 50ms));
}

/// A request of ours whose top Via asks for the rport, so that an answer comes back to the peer.
std::string answerable(std::string const& method, std::string const& callId, std::string const& extra = "")
{
    std::string text = request(method, callId, extra);
    text.insert(text.find(";branch"), ";rport");
    return text;
}

TEST_F(Answering, RefusesARequestWhoseCSeqNamesAnotherMethod)
{
    // Managers are chosen by the method: an INVITE must not pass as an OPTIONS (RFC 3261, 8.1.1.5).
    std::string invite = answerable("INVITE", "cseq1");
    invite.replace(invite.find("CSeq: 1 INVITE"), 14, "CSeq: 1 OPTIONS");
    RawSocket peer = RawSocket::udp();
    peer.sendTo(invite, "127.0.0.1", port());
    ASSERT_TRUE(readableSoon(peer));
    std::string const answer = peer.read();
    EXPECT_EQ(statusOf(answer), 400);
    EXPECT_EQ(headerOf(answer, "CSeq"), "1 OPTIONS");
    EXPECT_THAT(dispatcher.requests, IsEmpty());
}

TEST_F(Answering, NeverAnswersAnAck)
{
    std::string noHops = answerable("ACK", "ack1");
    noHops.replace(noHops.find("Max-Forwards: 70"), 16, "Max-Forwards: 0");
    std::string sips = answerable("ACK", "ack2");
    sips.replace(sips.find("sip:bob"), 7, "sips:bob");
    std::string otherMethod = answerable("ACK", "ack3");
    otherMethod.replace(otherMethod.find("CSeq: 1 ACK"), 11, "CSeq: 1 INVITE");
    std::string malformed = answerable("ACK", "ack4");
    malformed.replace(0, 3, "ACK ");

    RawSocket peer = RawSocket::udp();
    for (std::string const& ack : {noHops, sips, otherMethod, malformed})
        peer.sendTo(ack, "127.0.0.1", port());
    EXPECT_FALSE(readableSoon(peer, 200ms));
    EXPECT_THAT(dispatcher.requests, IsEmpty());
}

} // namespace
