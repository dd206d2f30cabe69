#include "TransactionTesting.h"

#include <sip/transaction/StateSteps.h>

using namespace testing_transaction;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

class ClientInvite : public TransactionTest
{};

// The gap between sends starts at 500 ms and doubles each time: 500, 1000, 2000, 4000, 8000 and
// 16000 ms add up to 31500 ms. The next send would be due at 63.5 s, but Timer B ends the
// transaction at 32 s.
TEST_F(ClientInvite, BacksOffUntilTimerB)
{
    call(stack::INVITE);
    clock.advance(33s);
    EXPECT_THAT(wire.timesOf("INVITE"), ElementsAre(0ms, 500ms, 1500ms, 3500ms, 7500ms, 15500ms, 31500ms));
    EXPECT_EQ(dialog.reasonOf(stack::Terminated), stack::TimerBFires);
    // The dialog heard of the end 100 ms after Timer B, and deleted the transaction.
    EXPECT_EQ(dialog.changes.back().at, 32100ms);
    EXPECT_FALSE(alive());
}

// TCP and degraded mode each switch off the repetitions but not Timer B. The expected send time is
// taken relative to the clock, because the second round starts where the first one stopped.
TEST_F(ClientInvite, RepeatsNothingOverTcpNorInDegradedMode)
{
    for (bool tcp : {true, false}) {
        wire.sent.clear();
        wire.transport = tcp ? CTransport::TCP : CTransport::UDP;
        mngData.setStackDegradedModeEnabled(tcp ? 0 : 1);
        CTransaction* t = call(stack::INVITE);
        EXPECT_TRUE(t->isTimerRunning(stack::TimerB));
        clock.advance(32s);
        EXPECT_THAT(wire.timesOf("INVITE"), ElementsAre(clock.now() - 32s));
        EXPECT_EQ(t->getState(), stack::Terminated);
        // An INVITE over a connection is reported 32 s after its end, else 100 ms.
        clock.advance(tcp ? 31999ms : 99ms);
        EXPECT_TRUE(alive());
        clock.advance(1ms);
        EXPECT_FALSE(alive());
    }
}

// By 700 ms one repetition has gone out, at 500 ms. The 180 cancels the one due at 1500 ms and
// Timer B as well, or the transaction would end long before the 200 s are over.
TEST_F(ClientInvite, ProvisionalResponseStopsTheRetransmissions)
{
    CTransaction* t = call(stack::INVITE);
    clock.advance(700ms);
    EXPECT_EQ(peerResponds(t, responseText(180, "INVITE", 1, "z9hG4bKc1")), 0);
    EXPECT_EQ(t->getState(), stack::Proceeding);
    // A user agent waits in Proceeding for its final response, without a timer.
    clock.advance(200s);
    EXPECT_THAT(wire.timesOf("INVITE"), ElementsAre(0ms, 500ms));
    EXPECT_EQ(t->getState(), stack::Proceeding);
    EXPECT_EQ(sip::transaction::statusOf(t->getLastResponse()), 180);
}

TEST_F(ClientInvite, AcksAFailureAndAbsorbsItsRepetitionsUntilTimerD)
{
    CTransaction* t = call(stack::INVITE);
    EXPECT_EQ(peerResponds(t, responseText(486, "INVITE", 1, "z9hG4bKc1")), 0);
    EXPECT_EQ(t->getState(), stack::Completed);
    EXPECT_EQ(t->getFinalResponse(), t->getLastResponse());
    ASSERT_NE(t->getAckRequest(), nullptr);
    EXPECT_THAT(wire.timesOf("ACK"), ElementsAre(0ms));
    // Timer D's delay is not a fixed number but lies from 32000 up to 32499 ms, so the test reads
    // the value in force and reckons with it.
    int const d = t->getTimerDelay(stack::TimerD);
    EXPECT_GE(d, 32000);
    EXPECT_LT(d, 32500);

    clock.advance(2s);
    EXPECT_EQ(peerResponds(t, responseText(486, "INVITE", 1, "z9hG4bKc1")), 1);
    EXPECT_THAT(wire.timesOf("ACK"), ElementsAre(0ms, 2000ms));
    EXPECT_THAT(wire.timesOf("INVITE"), ElementsAre(0ms));

    // The repeated 486 was acknowledged again at 2 s but did not restart Timer D, which still runs
    // out d milliseconds after the first 486. One millisecond earlier the transaction is still in
    // Completed.
    clock.advance(milliseconds(d) - 2s - 1ms);
    EXPECT_EQ(t->getState(), stack::Completed);
    clock.advance(1ms);
    EXPECT_EQ(t->getState(), stack::Terminated);
    EXPECT_EQ(t->getTerminationReason(), stack::TimerDFires);
}

// The ACK of a failure belongs to the INVITE's own transaction. It keeps the INVITE's Call-ID,
// CSeq number, branch and Route order, while its To comes from the response, since the tag b1 was
// added by the peer. It also has to go to the same host and port as the INVITE.
TEST_F(ClientInvite, AcksAFailureWithTheInvitesHeadersAndTheResponsesTo)
{
    wire.useStackAck();
    // Must be set before the call, because the INVITE is built there and the ACK copies its Routes
    // from it.
    wire.requestExtra = "Route: <sip:p1@127.0.0.5;lr>\nRoute: <sip:p2@127.0.0.6;lr>\n";
    CTransaction* t = call(stack::INVITE);
    EXPECT_EQ(peerResponds(t, responseText(486, "INVITE", 1, "z9hG4bKc1")), 0);
    CRequest* ack = t->getAckRequest();
    ASSERT_NE(ack, nullptr);
    EXPECT_EQ(ack->getMethod(), stack::ACK);
    // A request made to be sent, not one read from the wire.
    EXPECT_EQ(ack->isClient(), 1);
    EXPECT_THAT(wire.timesOf("ACK"), ElementsAre(0ms));
    CBrvStr text;
    auto header = [&](en_HeaderType kind, unsigned int index = 0) {
        text = "";
        ack->getHeaderAsString(index, kind, text);
        return std::string(text.chars());
    };
    EXPECT_THAT(header(SipHdrTypeCallId), HasSubstr("c1@127.0.0.3"));
    EXPECT_THAT(header(SipHdrTypeCseq), HasSubstr("1 ACK"));
    EXPECT_THAT(header(SipHdrTypeTo), HasSubstr("tag=b1"));
    EXPECT_THAT(header(SipHdrTypeVia), HasSubstr("branch=z9hG4bKc1"));
    EXPECT_THAT(header(SipHdrTypeMaxforwards), HasSubstr("70"));
    EXPECT_THAT(header(SipHdrTypeRoute, 0), HasSubstr("p1@127.0.0.5"));
    EXPECT_THAT(header(SipHdrTypeRoute, 1), HasSubstr("p2@127.0.0.6"));
    EXPECT_EQ(ack->getViaHeadersCount(), 1u);
    EXPECT_STREQ(ack->getRemoteHost(), t->getInitRequest()->getRemoteHost());
    EXPECT_EQ(ack->getRemotePort(), t->getInitRequest()->getRemotePort());
}

// The interface has to come from the INVITE's context. Taken from the response's context, it would
// be 0 and the ACK could leave by another interface than the INVITE did.
TEST_F(ClientInvite, AcksAFailureByTheInterfaceOfItsInvite)
{
    wire.useStackAck();
    CTransaction* t = call(stack::INVITE);
    t->getInitRequest()->getContext()->setEthernetInterface(ETH_1);
    // The 486 comes in with a context of interface 0, as the communicator makes it.
    EXPECT_EQ(peerResponds(t, responseText(486, "INVITE", 1, "z9hG4bKc1")), 0);
    ASSERT_NE(t->getAckRequest(), nullptr);
    EXPECT_EQ(t->getAckRequest()->getContext()->getEthernetInterface(), ETH_1);
}

// Over a connection Timer D has no time to wait, so Terminated is reached within the call that
// takes the response. The reason is still TimerDFires.
TEST_F(ClientInvite, EndsAtOnceAfterTheAckOverTcp)
{
    wire.transport = CTransport::TCP;
    CTransaction* t = call(stack::INVITE);
    EXPECT_EQ(peerResponds(t, responseText(486, "INVITE", 1, "z9hG4bKc1")), 0);
    EXPECT_THAT(wire.timesOf("ACK"), ElementsAre(0ms));
    EXPECT_EQ(t->getState(), stack::Terminated);
    EXPECT_EQ(t->getTerminationReason(), stack::TimerDFires);
}

// Without an ACK the transaction still goes to its wait. It absorbs the repeated 486 without
// sending anything, and Timer D makes sure that it ends.
TEST_F(ClientInvite, RunsTimerDAlsoWhenTheAckCannotBeMade)
{
    wire.failAck = true;
    CTransaction* t = call(stack::INVITE);
    EXPECT_EQ(peerResponds(t, responseText(486, "INVITE", 1, "z9hG4bKc1")), 0);
    EXPECT_TRUE(t->isTimerRunning(stack::TimerD));
    EXPECT_EQ(peerResponds(t, responseText(486, "INVITE", 1, "z9hG4bKc1")), 1);
    EXPECT_THAT(wire.timesOf("ACK"), IsEmpty());
    clock.advance(33s);
    EXPECT_FALSE(alive());
}

// Unlike an ACK that could not be made, one that was made but not sent ends the transaction at
// once, and the ACK stays readable on it.
TEST_F(ClientInvite, EndsWhenTheAckCannotBeSent)
{
    wire.failing = {"ACK"};
    CTransaction* t = call(stack::INVITE);
    peerResponds(t, responseText(603, "INVITE", 1, "z9hG4bKc1"));
    EXPECT_EQ(t->getTerminationReason(), stack::RequestEmissionFailed);
    EXPECT_NE(t->getAckRequest(), nullptr);
}

// A 2xx gets no ACK from the transaction, not even when it is repeated, yet it starts Timer D just
// as a failure does.
TEST_F(ClientInvite, AbsorbsARepeated2xxAndLeavesItsAckToTheDialog)
{
    CTransaction* t = call(stack::INVITE);
    EXPECT_EQ(peerResponds(t, responseText(200, "INVITE", 1, "z9hG4bKc1")), 0);
    EXPECT_EQ(t->getAckRequest(), nullptr);
    EXPECT_EQ(peerResponds(t, responseText(200, "INVITE", 1, "z9hG4bKc1")), 1);
    EXPECT_THAT(wire.timesOf("ACK"), IsEmpty());
    EXPECT_TRUE(t->isTimerRunning(stack::TimerD));
}

// An internal transaction gives 1 even for the first arrival of a response, so its caller does not
// treat it as new. The states change as usual.
TEST_F(ClientInvite, InternalTransactionAbsorbsItsResponsesAndStillMoves)
{
    CTransaction* t = newTransaction();
    t->setInternal();
    CContextID context;
    ASSERT_EQ(t->createRequest(stack::INVITE, 1, context, nullptr, nullptr), 0);
    EXPECT_EQ(peerResponds(t, responseText(180, "INVITE", 1, "z9hG4bKc1")), 1);
    EXPECT_EQ(t->getState(), stack::Proceeding);
    EXPECT_EQ(peerResponds(t, responseText(487, "INVITE", 1, "z9hG4bKc1")), 1);
    EXPECT_EQ(t->getState(), stack::Completed);
}

// Timer C starts with Proceeding at 0 s and fires at 180 s, unmoved by the second 100 at 100 s.
// Started again at 180 s, it would fire at 360 s, but the 180 Ringing at 280 s moves it to 460 s:
// nothing after 179 s more, the second firing one second later.
TEST_F(ClientInvite, ProxyRestartsTimerCOnEachProvisionalAbove100)
{
    dialog.setProxy(1);
    CTransaction* t = call(stack::INVITE);
    peerResponds(t, responseText(100, "INVITE", 1, "z9hG4bKc1"));
    clock.advance(100s);
    peerResponds(t, responseText(100, "INVITE", 1, "z9hG4bKc1"));
    clock.advance(80s);
    EXPECT_EQ(dialog.timerC, 1); // 180 s after Proceeding, a 100 did not restart it
    t->startTimer(stack::TimerC);
    clock.advance(100s);
    peerResponds(t, responseText(180, "INVITE", 1, "z9hG4bKc1"));
    clock.advance(179s);
    EXPECT_EQ(dialog.timerC, 1);
    clock.advance(1s);
    EXPECT_EQ(dialog.timerC, 2);
}

// A second request, a response of our own, a request from the peer and a null response are each
// refused with -1, and the state stays Calling.
TEST_F(ClientInvite, RefusesWhatItsStatesDoNotTake)
{
    CTransaction* t = call(stack::INVITE);
    CContextID context;
    EXPECT_EQ(t->createRequest(stack::INVITE, 2, context, nullptr, nullptr), -1);
    EXPECT_EQ(respond(t, 200), -1);
    EXPECT_EQ(peerSends(t, requestText("INVITE")), -1);
    EXPECT_EQ(t->receiveResponse(nullptr), -1);
    EXPECT_EQ(t->getState(), stack::Calling);
}

} // namespace
