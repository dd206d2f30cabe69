// A whole call between two stacks over UDP and TCP, a ringing call cancelled, and a forked INVITE.

#include "CCallStacks.h"

#include <sip/headers/core/CSipContact.h>
#include <sip/services/CCreationService.h>
#include <sip/transaction/CDialog.h>

#include <gmock/gmock.h>

using namespace call_test;
using testing::Each;
using testing::ElementsAre;

namespace {

/// The header line of a SIP text that starts with `name` (without its line end), or "".
std::string headerLine(std::string const& text, std::string const& name)
{
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        if (text.compare(at + 2, name.size(), name) == 0)
            return text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
    return "";
}

/// A response of a user agent at `port` to the request text, with the To tag given.
std::string answerTo(std::string const& request, int code, std::string const& toTag, int port)
{
    std::string text = "SIP/2.0 " + std::to_string(code) + (code == 200 ? " OK" : " Ringing") + "\r\n";
    for (char const* name : {"Via:", "From:", "Call-ID:", "CSeq:"})
        text += headerLine(request, name) + "\r\n";
    std::string to = headerLine(request, "To:");
    if (to.find(";tag=") == std::string::npos)
        to += ";tag=" + toTag;
    text += to + "\r\nContact: <sip:eve@127.0.0.1:" + std::to_string(port) + ">\r\nContent-Length: 0\r\n\r\n";
    return text;
}

/// The first line of a SIP text (without its line end).
std::string firstLine(std::string const& text)
{
    return text.substr(0, text.find("\r\n"));
}

/// The next datagram that reaches the socket soon, or "".
std::string nextDatagram(io_test::RawSocket const& socket)
{
    return io_test::readableSoon(socket) ? socket.read() : std::string();
}

/// A request without body from eve at `eveAt` (host:port, over UDP) to bob's stack at `bobPort`.
std::string eveRequest(std::string const& method, int bobPort, std::string const& eveAt,
                       std::string const& branch, std::string const& toTag, std::string const& callId,
                       int cseq)
{
    return method + " sip:bob@127.0.0.1:" + std::to_string(bobPort) + " SIP/2.0\r\nVia: SIP/2.0/UDP " +
           eveAt + ";branch=" + branch + "\r\nFrom: <sip:eve@" + eveAt +
           ">;tag=eve\r\nTo: <sip:bob@127.0.0.1>" + toTag + "\r\nCall-ID: " + callId +
           "\r\nCSeq: " + std::to_string(cseq) + " " + method + "\r\nContact: <sip:eve@" + eveAt +
           ">\r\nMax-Forwards: 70\r\nContent-Length: 0\r\n\r\n";
}

} // namespace

TEST_F(CallBetweenStacks, SetsUpAndEndsACall)
{
    struct Case
    {
        std::string transport;
        CTransport::_TransportProtocol protocol;
    };
    for (Case const& c : {Case{"udp", CTransport::UDP}, Case{"tcp", CTransport::TCP}}) {
        std::string const& transport = c.transport;
        SCOPED_TRACE(transport);
        ana->application.responses.clear();
        bob->application.requests.clear();
        bob->application.transports.clear();
        invite("call-" + transport + "@127.0.0.1", ";transport=" + transport);
        ASSERT_TRUE(until([&] { return !bob->application.requests.empty(); }));
        CContextID offer = *bob->application.lastRequest;
        EXPECT_EQ(bob->application.ringing(offer), 0);
        ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));
        // Bob's Contact names the transport, so that the dialog's requests keep to it.
        CCreationService shaping;
        CSipAddrSpec const contact = bob->uri("bob");
        shaping.setContact(CSipContact(nullptr, &contact));
        shaping.setTransportProtocol(c.protocol);
        CBrvList services;
        services.push_back(&shaping);
        EXPECT_EQ(bob->application.acceptCall(offer, &services), 0);
        ASSERT_TRUE(until([&] { return ana->application.responses.size() == 3; }));
        // The stack's own 100 reaches the application too.
        EXPECT_THAT(ana->application.responses, ElementsAre(100, 180, 200));

        CContextID answered = *ana->application.lastResponse;
        EXPECT_EQ(ana->application.ackCall(answered), 0);
        ASSERT_TRUE(until([&] { return bob->application.requests.size() == 2; }));
        EXPECT_EQ(ana->application.terminateCall(answered), 0);
        ASSERT_TRUE(until([&] { return bob->application.requests.size() == 3; }));
        EXPECT_THAT(bob->application.requests, ElementsAre("INVITE", "ACK", "BYE"));
        EXPECT_THAT(bob->application.transports, Each(c.protocol));
        CContextID bye = *bob->application.lastRequest;
        EXPECT_EQ(bob->application.makeGenericResponse(200, bye, nullptr, nullptr), 0);
        ASSERT_TRUE(until([&] { return ana->application.responses.size() == 4; }));

        settle();
        EXPECT_EQ(ana->application.getCallCount(), 0u);
        EXPECT_EQ(bob->application.getCallCount(), 0u);
    }
}

TEST_F(CallBetweenStacks, TheCalleeReinvitesAndHangsUp)
{
    invite("callee-ends@127.0.0.1");
    CContextID answered;
    ASSERT_NO_FATAL_FAILURE(answerAndAcknowledge(answered));

    // Bob's requests go in the dialog that the ACK names, and Ana answers them in hers.
    CContextID const acked = *bob->application.lastRequest;
    for (stack::SipRequestMethod const method : {stack::INVITE, stack::BYE}) {
        SCOPED_TRACE(method);
        CContextID request = acked;
        std::size_t const seen = ana->application.requests.size();
        bob->application.responses.clear();
        EXPECT_EQ(bob->application.makeGenericRequest(method, request, nullptr), 0);
        ASSERT_TRUE(until([&] { return ana->application.requests.size() == seen + 1; }));
        CContextID received = *ana->application.lastRequest;
        EXPECT_EQ(ana->application.makeGenericResponse(200, received, nullptr, nullptr), 0);
        ASSERT_TRUE(until(
            [&] { return !bob->application.responses.empty() && bob->application.responses.back() == 200; }));
        if (method == stack::INVITE) {
            CContextID reinvited = *bob->application.lastResponse;
            EXPECT_EQ(bob->application.ackCall(reinvited), 0);
            ASSERT_TRUE(until([&] { return ana->application.requests.size() == seen + 2; }));
        }
    }
    EXPECT_THAT(ana->application.requests, ElementsAre("INVITE", "ACK", "BYE"));
    settle();
    EXPECT_EQ(ana->application.getCallCount(), 0u);
    EXPECT_EQ(bob->application.getCallCount(), 0u);
}

TEST_F(CallBetweenStacks, CancelsARingingCall)
{
    CContextID const offered = invite("cancelled@127.0.0.1");
    ASSERT_TRUE(until([&] { return !bob->application.requests.empty(); }));
    CContextID ringing = *bob->application.lastRequest;
    EXPECT_EQ(bob->application.ringing(ringing), 0);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));

    CContextID cancel = offered;
    EXPECT_EQ(ana->application.makeGenericRequest(stack::CANCEL, cancel, nullptr), 0);
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 2; }));
    EXPECT_THAT(bob->application.requests, ElementsAre("INVITE", "CANCEL"));
    // Bob answers the CANCEL, then the INVITE that it ended.
    CContextID cancelled = *bob->application.lastRequest;
    EXPECT_EQ(bob->application.makeGenericResponse(200, cancelled, nullptr, nullptr), 0);
    CContextID terminated = ringing;
    EXPECT_EQ(bob->application.makeGenericResponse(487, terminated, nullptr, nullptr), 0);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 4; }));
    EXPECT_THAT(ana->application.responses, ElementsAre(100, 180, 200, 487));
    settle();
    EXPECT_EQ(ana->application.getCallCount(), 0u);
    EXPECT_EQ(bob->application.getCallCount(), 0u);
}

TEST_F(CallBetweenStacks, EndsTheDialogOfASecondPartyThatAnswersAForkedInvite)
{
    io_test::RawSocket const eve = io_test::RawSocket::udp();
    int const anaPort = ana->mng->getStackPort(CTransport::UDP, ETH_0);
    auto const next = [&] {
        if (!io_test::readableSoon(eve))
            return std::string();
        return eve.read();
    };
    CContextID context;
    CSipAddrSpec const from = ana->uri("ana");
    CSipAddrSpec const to(("sip:eve@127.0.0.1:" + std::to_string(eve.port())).c_str());
    ana->application.createContext("forked@127.0.0.1", &from, nullptr, &to, nullptr, nullptr, context);
    ASSERT_EQ(ana->application.makeCall(context, nullptr), 0);
    std::string const invite = next();
    ASSERT_EQ(invite.rfind("INVITE ", 0), 0u);

    // The first party's 200 reaches the application, which acknowledges it.
    eve.sendTo(answerTo(invite, 200, "first", eve.port()), "127.0.0.1", anaPort);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 1; }));
    CContextID const answered = *ana->application.lastResponse;
    CContextID ack = answered;
    EXPECT_EQ(ana->application.ackCall(ack), 0);
    std::string const firstAck = next();
    EXPECT_EQ(firstAck.rfind("ACK ", 0), 0u);
    EXPECT_NE(headerLine(firstAck, "To:").find("tag=first"), std::string::npos);

    // The second party's 200 does not: the stack acknowledges it and ends its dialog.
    eve.sendTo(answerTo(invite, 200, "second", eve.port()), "127.0.0.1", anaPort);
    std::string const secondAck = next();
    std::string const bye = next();
    EXPECT_EQ(secondAck.rfind("ACK ", 0), 0u);
    EXPECT_NE(headerLine(secondAck, "To:").find("tag=second"), std::string::npos);
    ASSERT_EQ(bye.rfind("BYE ", 0), 0u);
    EXPECT_NE(headerLine(bye, "To:").find("tag=second"), std::string::npos);
    EXPECT_EQ(ana->application.responses.size(), 1u);
    eve.sendTo(answerTo(bye, 200, "second", eve.port()), "127.0.0.1", anaPort);

    // The first party's dialog goes on until the application ends it.
    CContextID end = answered;
    EXPECT_EQ(ana->application.terminateCall(end), 0);
    std::string const ownBye = next();
    ASSERT_EQ(ownBye.rfind("BYE ", 0), 0u);
    EXPECT_NE(headerLine(ownBye, "To:").find("tag=first"), std::string::npos);
    eve.sendTo(answerTo(ownBye, 200, "first", eve.port()), "127.0.0.1", anaPort);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));
    settle();
    // The 200 to the BYE that the stack sent the second party stayed with the stack.
    EXPECT_THAT(ana->application.responses, ElementsAre(200, 200));
    EXPECT_EQ(ana->application.getCallCount(), 0u);
}

TEST_F(CallBetweenStacks, AnEstablishedCallKeepsNoMessageOnceItsInviteIsAcknowledged)
{
    io_test::RawSocket const eve = io_test::RawSocket::udp();
    int const bobPort = bob->mng->getStackPort(CTransport::UDP, ETH_0);
    auto const next = [&] {
        return nextDatagram(eve);
    };
    std::string const eveAt = "127.0.0.1:" + std::to_string(eve.port());
    auto const request = [&](std::string const& method, std::string const& branch, std::string const& toTag,
                             int cseq) {
        return eveRequest(method, bobPort, eveAt, "z9hG4bK" + branch, toTag, "kept@127.0.0.1", cseq);
    };
    std::string const invite = request("INVITE", "invite", "", 1);
    eve.sendTo(invite, "127.0.0.1", bobPort);
    ASSERT_TRUE(until([&] { return !bob->application.requests.empty(); }));
    CContextID offer = *bob->application.lastRequest;
    EXPECT_EQ(bob->application.ringing(offer), 0);
    EXPECT_EQ(bob->application.acceptCall(offer, nullptr), 0);
    EXPECT_EQ(firstLine(next()), "SIP/2.0 100 Trying");
    std::string const ringing = next();
    EXPECT_EQ(firstLine(ringing), "SIP/2.0 180 Ringing");
    std::string const ok = next();
    ASSERT_EQ(firstLine(ok), "SIP/2.0 200 OK");
    std::string const to = headerLine(ok, "To:");
    std::string const toTag = to.substr(to.find(";tag="));
    EXPECT_EQ(headerLine(ringing, "To:"), to);

    // A repeated INVITE is answered within its transaction, not handed up as a new one.
    eve.sendTo(invite, "127.0.0.1", bobPort);
    EXPECT_EQ(next(), ok);
    eve.sendTo(request("ACK", "ack", toTag, 1), "127.0.0.1", bobPort);
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 2; }));
    unsigned long const dialogs = CDialog::getCurrentNb();
    // After the ACK, for 64 x T1, a repeat still gets the last answer of the INVITE, the 200, and
    // opens no second call; a CANCEL behind it finds nothing to cancel.
    clock.advance(1s);
    eve.sendTo(invite, "127.0.0.1", bobPort);
    EXPECT_EQ(next(), ok);
    eve.sendTo(request("CANCEL", "invite", "", 1), "127.0.0.1", bobPort);
    EXPECT_EQ(firstLine(next()).substr(0, 11), "SIP/2.0 481");
    clock.advance(31s);
    eve.sendTo(invite, "127.0.0.1", bobPort);
    EXPECT_EQ(next(), ok);
    // Later no retransmission can come: a repeat is only absorbed (RFC 6026, 7.1), so the answer
    // to a stray CANCEL behind it comes first.
    clock.advance(1s);
    eve.sendTo(invite, "127.0.0.1", bobPort);
    eve.sendTo(request("CANCEL", "stray", "", 1), "127.0.0.1", bobPort);
    EXPECT_EQ(firstLine(next()).substr(0, 11), "SIP/2.0 481");
    EXPECT_THAT(bob->application.requests, ElementsAre("INVITE", "ACK"));
    EXPECT_EQ(CDialog::getCurrentNb(), dialogs);
    clock.advance(40s);
    EXPECT_EQ(bob->application.getCallCount(), 1u);
    EXPECT_EQ(CRequest::getCurrentRequestsNb(), 0u);
    EXPECT_EQ(CResponse::getCurrentResponsesNb(), 0u);

    // The dialog still takes its BYE, and answers it again when it is repeated.
    std::string const bye = request("BYE", "bye", toTag, 2);
    eve.sendTo(bye, "127.0.0.1", bobPort);
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 3; }));
    CContextID ending = *bob->application.lastRequest;
    EXPECT_EQ(bob->application.makeGenericResponse(200, ending, nullptr, nullptr), 0);
    EXPECT_EQ(firstLine(next()), "SIP/2.0 200 OK");
    eve.sendTo(bye, "127.0.0.1", bobPort);
    EXPECT_EQ(firstLine(next()), "SIP/2.0 200 OK");
    EXPECT_THAT(bob->application.requests, ElementsAre("INVITE", "ACK", "BYE"));
    settle();
    EXPECT_EQ(bob->application.getCallCount(), 0u);
}

TEST_F(CallBetweenStacks, ARepeatOfAnAnsweredInviteGetsTheFinalAnswerNotAProvisionalOne)
{
    // With a 180 before the 200 or none, and with a branch of RFC 3261 or one of RFC 2543, a
    // repeat of the INVITE, before its ACK and after, gets the 200 again: a caller would take a
    // provisional answer behind the final one for a fault and give the call up.
    struct Case
    {
        std::string name;
        bool rings;
        std::string branch;
    };
    io_test::RawSocket const eve = io_test::RawSocket::udp();
    int const bobPort = bob->mng->getStackPort(CTransport::UDP, ETH_0);
    std::string const eveAt = "127.0.0.1:" + std::to_string(eve.port());
    auto const next = [&] {
        return nextDatagram(eve);
    };
    for (Case const& c :
         {Case{"ringing", true, "z9hG4bKrepeat-ringing"}, Case{"at once", false, "z9hG4bKrepeat-at-once"},
          Case{"old branch", true, "old-branch"}}) {
        SCOPED_TRACE(c.name);
        bob->application.requests.clear();
        std::string const callId = "repeat-" + std::to_string(c.rings) + c.branch + "@127.0.0.1";
        auto const request = [&](std::string const& method, std::string const& branch,
                                 std::string const& toTag) {
            return eveRequest(method, bobPort, eveAt, branch, toTag, callId, 1);
        };
        std::string const invite = request("INVITE", c.branch, "");
        eve.sendTo(invite, "127.0.0.1", bobPort);
        ASSERT_TRUE(until([&] { return !bob->application.requests.empty(); }));
        CContextID offer = *bob->application.lastRequest;
        if (c.rings) {
            EXPECT_EQ(bob->application.ringing(offer), 0);
        }
        EXPECT_EQ(bob->application.acceptCall(offer, nullptr), 0);
        EXPECT_EQ(firstLine(next()), "SIP/2.0 100 Trying");
        if (c.rings) {
            EXPECT_EQ(firstLine(next()), "SIP/2.0 180 Ringing");
        }
        std::string const ok = next();
        ASSERT_EQ(firstLine(ok), "SIP/2.0 200 OK");

        eve.sendTo(invite, "127.0.0.1", bobPort);
        EXPECT_EQ(next(), ok);
        std::string const to = headerLine(ok, "To:");
        eve.sendTo(request("ACK", c.branch + "-ack", to.substr(to.find(";tag="))), "127.0.0.1", bobPort);
        ASSERT_TRUE(until([&] { return bob->application.requests.size() == 2; }));
        clock.advance(1s);
        eve.sendTo(invite, "127.0.0.1", bobPort);
        EXPECT_EQ(next(), ok);
        EXPECT_THAT(bob->application.requests, ElementsAre("INVITE", "ACK"));
    }
}

TEST_F(CallBetweenStacks, NeitherEndKeepsAMessageOnceTheCallIsSetUp)
{
    invite("set-up@127.0.0.1");
    CContextID answered;
    ASSERT_NO_FATAL_FAILURE(answerAndAcknowledge(answered));

    // Past the time in which a 2xx or an ACK may be repeated, the two dialogs stand alone.
    clock.advance(40s);
    EXPECT_EQ(ana->application.getCallCount(), 1u);
    EXPECT_EQ(bob->application.getCallCount(), 1u);
    EXPECT_EQ(CRequest::getCurrentRequestsNb(), 0u);
    EXPECT_EQ(CResponse::getCurrentResponsesNb(), 0u);

    EXPECT_EQ(ana->application.terminateCall(answered), 0);
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 3; }));
    CContextID bye = *bob->application.lastRequest;
    EXPECT_EQ(bob->application.makeGenericResponse(200, bye, nullptr, nullptr), 0);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 3; }));
    EXPECT_THAT(ana->application.responses, ElementsAre(100, 200, 200));
    settle();
    EXPECT_EQ(ana->application.getCallCount(), 0u);
    EXPECT_EQ(bob->application.getCallCount(), 0u);
}
