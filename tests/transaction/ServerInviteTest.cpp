/*
 * Takes the server side of an INVITE through its states: provisional answers, reliable ones that
 * wait for a PRACK, final answers and the ACK. A request text opens the transaction, respond()
 * plays the application, peerSends() plays the far end, and the clock fires the timers between
 * them. The wire records what was sent and when, so the tests compare whole lists of sending
 * times. Results follow one pattern: 0 for a message taken, 1 for a repetition absorbed, -1 for a
 * refusal.
 */
#include "TransactionTesting.h"

using namespace testing_transaction;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ServerInvite : public TransactionTest
{
protected:
    // CSeq and branch are fixed, so the repeated INVITEs and the ACKs written in the tests match
    // this transaction.
    CTransaction* invite(std::string const& extra = "")
    {
        return answer(requestText("INVITE", 1, "z9hG4bKa1", extra));
    }
};

TEST_F(ServerInvite, AnswersTrying100BeforeTheCallSeesTheInvite)
{
    CTransaction* t = invite();
    EXPECT_EQ(t->getState(), stack::Proceeding);
    EXPECT_FALSE(t->isClient());
    EXPECT_THAT(wire.timesOf("100"), ElementsAre(0ms));
    // A repeated INVITE while only the 100 went out is absorbed silently; after a 180 it gets the 180.
    EXPECT_EQ(peerSends(t, requestText("INVITE")), 1);
    // Still only the 100 from the start: absorbing the repetition sent nothing.
    EXPECT_EQ(wire.sent.size(), 1u);
    EXPECT_EQ(respond(t, 180), 0);
    EXPECT_EQ(peerSends(t, requestText("INVITE")), 1);
    EXPECT_EQ(wire.count("180"), 2);
    // A new request is not a repetition.
    EXPECT_EQ(peerSends(t, requestText("INVITE", 2, "z9hG4bKother")), -1);
}

TEST_F(ServerInvite, AnswersWithTheTryingThatTheStackMakes)
{
    // The stack's own makers replace those of the test before the INVITE arrives, because the 100
    // is created on arrival.
    wire.useStackCreation();
    CTransaction* t = invite();
    ASSERT_NE(t->getLastResponse(), nullptr);
    EXPECT_EQ(t->getLastResponse()->getResponse(), 100);
    EXPECT_EQ(t->getLastResponse()->getPreviousRequest(), t->getInitRequest());
    EXPECT_THAT(wire.timesOf("100"), ElementsAre(0ms));
    EXPECT_EQ(respond(t, 180), 0);
    EXPECT_EQ(t->getLastResponse()->getResponse(), 180);
}

TEST_F(ServerInvite, RepeatsAFailureUntilTheAckAndAbsorbsRepeatedAcks)
{
    CTransaction* t = invite();
    clock.advance(1s);
    ASSERT_EQ(respond(t, 486), 0);
    EXPECT_EQ(t->getState(), stack::Completed);
    clock.advance(8s);
    // The 486 goes out at 1000 ms and is repeated after 500, 1000, 2000 and 4000 ms. The clock now
    // stands at 9000 ms and the next repeat is due at 12500, so the sixth 486 below can only come
    // from the repeated INVITE.
    EXPECT_THAT(wire.timesOf("486"), ElementsAre(1000ms, 1500ms, 2500ms, 4500ms, 8500ms));
    EXPECT_EQ(peerSends(t, requestText("INVITE")), 1);
    EXPECT_EQ(wire.count("486"), 6);

    EXPECT_EQ(peerSends(t, requestText("ACK", 1, "z9hG4bKa1", "", "b1")), 0);
    EXPECT_EQ(t->getState(), stack::Confirmed);
    EXPECT_EQ(peerSends(t, requestText("ACK", 1, "z9hG4bKa1", "", "b1")), 1);
    clock.advance(10s);
    EXPECT_EQ(wire.count("486"), 6);
    EXPECT_FALSE(alive()); // Timer I, 5 s, then the notice
    EXPECT_EQ(dialog.reasonOf(stack::Terminated), stack::TimerIFires);
}

TEST_F(ServerInvite, GivesUpWaitingForTheAckWithTimerH)
{
    CTransaction* t = invite();
    respond(t, 403);
    clock.advance(32s);
    EXPECT_EQ(t->getTerminationReason(), stack::TimerHFires);
    // The gaps double up to 4 s and then stay there: 7500, 11500 and so on to 31500 ms. The next
    // would fall at 35500, after Timer H has ended the wait at 32 s.
    EXPECT_THAT(wire.timesOf("403"), ElementsAre(0ms, 500ms, 1500ms, 3500ms, 7500ms, 11500ms, 15500ms,
                                                 19500ms, 23500ms, 27500ms, 31500ms));
}

TEST_F(ServerInvite, DoesNotRepeatAChallenge)
{
    for (int code : {401, 407}) {
        // Both codes run in one test, so the record of the first round must not remain for the
        // second.
        wire.sent.clear();
        CTransaction* t = invite();
        respond(t, code);
        EXPECT_TRUE(t->isTimerRunning(stack::TimerH));
        EXPECT_FALSE(t->isTimerRunning(stack::TimerG));
        // 33 s is past Timer H, so the first transaction has given up before the next INVITE opens
        // another.
        clock.advance(33s);
        EXPECT_EQ(wire.count(std::to_string(code)), 1);
    }
}

TEST_F(ServerInvite, UserAgentRepeatsIts2xxOverTcpToo)
{
    wire.transport = CTransport::TCP;
    CTransaction* t = invite();
    respond(t, 200);
    clock.advance(2s);
    // A 2xx is acknowledged end to end, and a later hop may lose it even if this one is a
    // connection. The gaps are therefore the same as over UDP.
    EXPECT_THAT(wire.timesOf("200"), ElementsAre(0ms, 500ms, 1500ms));
    // Over a connection no ACK is repeated: Confirmed ends at once.
    EXPECT_EQ(peerSends(t, requestText("ACK", 1, "z9hG4bKa1", "", "b1")), 0);
    EXPECT_EQ(t->getTerminationReason(), stack::TimerIFires);
}

TEST_F(ServerInvite, ProxyEndsAtOnceOnA2xx)
{
    // The role decides what a 2xx does: a user agent goes on repeating it, while a proxy's
    // transaction ends with it.
    dialog.setProxy(1);
    CTransaction* t = invite();
    respond(t, 200);
    EXPECT_EQ(t->getTerminationReason(), stack::ProxyInviteTransaction);
}

TEST_F(ServerInvite, RepeatsAReliableProvisionalResponseUntilItsPrack)
{
    // The wire adds this text only to codes 101 to 199, so neither the 100 nor a final response
    // asks for reliability.
    wire.responseExtra = "Require: 100rel\n";
    CTransaction* t = invite("Supported: 100rel\n");
    ASSERT_EQ(respond(t, 183), 0);
    EXPECT_EQ(t->getState(), stack::RelProceeding);
    ASSERT_NE(t->getRSeqNumber(), nullptr);
    unsigned int const first = *t->getRSeqNumber();
    clock.advance(3600ms);
    // Gaps of 500, 1000 and 2000 ms lead to 3500 ms, after which R1 is waiting 4000 ms.
    EXPECT_THAT(wire.timesOf("183"), ElementsAre(0ms, 500ms, 1500ms, 3500ms));
    // Nothing but a failure may be sent before the PRACK.
    EXPECT_EQ(respond(t, 200), -1);
    EXPECT_EQ(respond(t, 180), -1);

    // The dialog takes the PRACK: R1 and R2 stop, and the next reliable response carries the next
    // RSeq and goes on from double R1's last delay.
    t->changeState(stack::Proceeding, stack::RequestReception);
    EXPECT_FALSE(t->isTimerRunning(stack::TimerR1));
    wire.sent.clear();
    ASSERT_EQ(respond(t, 183), 0);
    EXPECT_EQ(*t->getRSeqNumber(), first + 1);
    // Twice those 4000 ms is 8000 ms: nothing is repeated after 4 s, and the one repeat comes at 8
    // s.
    clock.advance(4s);
    EXPECT_EQ(wire.count("183"), 1);
    clock.advance(4s);
    EXPECT_EQ(wire.count("183"), 2);
}

TEST_F(ServerInvite, ReturnsToProceedingWithTimerR2)
{
    wire.responseExtra = "Require: 100rel\n";
    CTransaction* t = invite("Supported: 100rel\n");
    respond(t, 183);
    // No PRACK arrives. Once R2 fires after 32 s, the 200 that would have been refused before is
    // accepted.
    clock.advance(32s);
    EXPECT_EQ(t->getState(), stack::Proceeding);
    EXPECT_EQ(dialog.reasonOf(stack::Proceeding), stack::TimerR2Fires);
    EXPECT_EQ(respond(t, 200), 0);
    EXPECT_EQ(t->getState(), stack::Completed);
}

TEST_F(ServerInvite, SendsAFailureFromRelProceeding)
{
    wire.responseExtra = "Require: 100rel\n";
    CTransaction* t = invite("Require: 100rel\n");
    respond(t, 183);
    // A failure need not wait for the PRACK, unlike a 200 or another provisional response.
    EXPECT_EQ(respond(t, 486), 0);
    EXPECT_EQ(t->getState(), stack::Completed);
}

TEST_F(ServerInvite, KeepsReliabilityAsThePeerAllows)
{
    // A reliable response that the INVITE does not allow, and an unreliable one that it requires.
    wire.responseExtra = "Require: 100rel\n";
    CTransaction* t = invite();
    EXPECT_EQ(respond(t, 183), -1);
    wire.responseExtra = "";
    CTransaction* u = invite("Require: 100rel\n");
    EXPECT_EQ(respond(u, 183), -1);
    // A refused response leaves the state alone, so the application can still send a fitting one.
    EXPECT_EQ(u->getState(), stack::Proceeding);
    EXPECT_EQ(wire.count("183"), 0);
}

TEST_F(ServerInvite, EndsWhenAResponseCannotBeSent)
{
    // The wire refuses messages of this name, so the 180 is created but not sent, and that ends
    // the transaction.
    wire.failing = {"180"};
    CTransaction* t = invite();
    EXPECT_EQ(respond(t, 180), -1);
    EXPECT_EQ(t->getTerminationReason(), stack::ProvisionalEmissionFailed);
}

TEST_F(ServerInvite, RefusesResponsesAndLeavesAFailedCreationInPlace)
{
    CTransaction* t = invite();
    EXPECT_EQ(peerResponds(t, responseText(180, "INVITE")), -1);
    wire.failCreation = true;
    // Here no response came into being at all, and the transaction stays as it was.
    EXPECT_EQ(respond(t, 180), -1);
    EXPECT_EQ(t->getState(), stack::Proceeding);
}

} // namespace
