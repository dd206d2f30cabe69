/*
 * Checks what client and server transactions have in common: state changes and their notices to
 * the dialog, timer delays and tokens, recognition of repetitions, cloning, message references and
 * the printed dump. Most tests open a transaction with call(), answer() or newTransaction() and
 * then question it directly. TestDialog records the notices and owns the transaction under test,
 * while the test clock makes timers and delayed notices run. A transaction made by
 * newTransaction() has no request yet, which suits the tests of bare timers and counters.
 */
#include "TransactionTesting.h"

#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/core/CSipStatusLine.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/transaction/StateSteps.h>

using namespace testing_transaction;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class Transaction : public TransactionTest
{};

TEST_F(Transaction, StartsInInitialAndTellsTheDialog)
{
    CTransaction* t = newTransaction();
    EXPECT_EQ(t->getState(), stack::Initial);
    ASSERT_EQ(dialog.changes.size(), 1u);
    // Creation is reported as a change out of Terminated, so a dialog hears of a new transaction
    // through the same notice as of any later step.
    EXPECT_EQ(dialog.changes[0].from, stack::Terminated);
    EXPECT_EQ(dialog.changes[0].to, stack::Initial);
    EXPECT_EQ(t->getInstNumber() & 0xff00, 0x2100u);
    // A change to the state held does nothing at all.
    t->changeState(stack::Initial, stack::RequestCreation);
    EXPECT_EQ(dialog.changes.size(), 1u);
}

TEST_F(Transaction, TerminatedStopsEverythingAndRefusesEveryEvent)
{
    CTransaction* t = call(stack::INVITE);
    // Timer C is added to the timers that the INVITE has started, so that the loop below has more
    // than one kind to find stopped.
    t->startTimer(stack::TimerC);
    t->changeState(stack::Terminated, stack::NoReason);
    for (int i = 0; i < CTransaction::TimerCount; ++i)
        EXPECT_FALSE(t->isTimerRunning(static_cast<stack::SipTransactionTimer>(i)));
    CContextID context;
    EXPECT_EQ(t->createRequest(stack::INVITE, 1, context, nullptr, nullptr), -1);
    EXPECT_EQ(respond(t, 200), -1);
    EXPECT_EQ(peerResponds(t, responseText(200, "INVITE", 1, "z9hG4bKc1")), -1);
    // A second end changes nothing: one notice only.
    t->changeState(stack::Terminated, stack::TimerBFires);
    // The end is reported to the dialog after a delay, so the transaction remains usable until the
    // clock moves. The recorded reason is that of the first end, not TimerBFires.
    clock.advance(100ms);
    EXPECT_EQ(dialog.reasonOf(stack::Terminated), stack::NoReason);
    EXPECT_FALSE(alive());
}

TEST_F(Transaction, TakesItsMethodFromWhatItsRequestLineNamesNow)
{
    CTransaction* t = call(stack::INVITE);
    ASSERT_EQ(t->getMethod(), stack::INVITE);
    CSipReqLine* line = t->getInitRequest()->getReqLine();
    ASSERT_NE(line, nullptr);
    struct Step
    {
        stack::SipRequestMethod method;
        char const* text;
        stack::SipRequestMethod seen;
    };
    // The line is altered under a living transaction, so a method stored at creation would fail at
    // the first step. A method given as text matches without regard to case, but only as a whole:
    // "options" is OPTIONS and "OPTION" is unknown.
    for (Step const step :
         {Step{stack::OPTIONS, nullptr, stack::OPTIONS},
          Step{stack::UNKNOWN_METHOD, "options", stack::OPTIONS},
          Step{stack::UNKNOWN_METHOD, "OPTION", stack::UNKNOWN_METHOD}, Step{stack::BYE, nullptr, stack::BYE},
          Step{stack::NO_METHOD, nullptr, stack::NO_METHOD}, Step{stack::INVITE, nullptr, stack::INVITE}}) {
        ASSERT_EQ(line->setMethod(step.method, step.text), 0);
        EXPECT_EQ(t->getMethod(), step.seen) << (step.text ? step.text : "");
        EXPECT_EQ(t->getMethod(), t->getInitRequest()->getMethod());
    }
}

TEST_F(Transaction, ComputesTheDelaysOfItsTimers)
{
    CTransaction* t = newTransaction();
    // Each start moves the delay on without the timer having to fire, so n starts show n delays
    // while the clock stands still.
    auto starts = [&](stack::SipTransactionTimer timer, int n) {
        std::vector<int> delays;
        for (int i = 0; i < n; ++i) {
            t->startTimer(timer);
            delays.push_back(t->getTimerDelay(timer));
        }
        // Freed so that the timer does not stay running while the next kind is measured.
        t->freeTimerToken(timer);
        return delays;
    };
    EXPECT_THAT(starts(stack::TimerA, 5), ElementsAre(500, 1000, 2000, 4000, 8000));
    // E and G stop doubling at 4000 ms, while A above goes on to 8000. B keeps its 32000 however
    // often it is started.
    EXPECT_THAT(starts(stack::TimerE, 6), ElementsAre(500, 1000, 2000, 4000, 4000, 4000));
    EXPECT_THAT(starts(stack::TimerG, 5), ElementsAre(500, 1000, 2000, 4000, 4000));
    EXPECT_THAT(starts(stack::TimerB, 2), ElementsAre(32000, 32000));
    EXPECT_THAT(starts(stack::TimerF, 1), ElementsAre(32000));
    EXPECT_THAT(starts(stack::TimerC, 1), ElementsAre(180000));
    EXPECT_THAT(starts(stack::TimerK, 1), ElementsAre(5000));
    // A number that is no timer is refused before anything is started.
    EXPECT_EQ(t->startTimer(static_cast<stack::SipTransactionTimer>(14)), -1);
}

TEST_F(Transaction, NeverWrapsADelayIntoAnEarlyTimer)
{
    mngData.setStackRetransNbForTimerB(32);
    CTransaction* t = newTransaction();
    // The start reports 0 although no timer runs, so callers must ask isTimerRunning() and not
    // rely on the result.
    EXPECT_EQ(t->startTimer(stack::TimerB), 0);
    EXPECT_FALSE(t->isTimerRunning(stack::TimerB));
    // A doubling past what the delay can hold waits as long as it can.
    t->setTimerDelay(stack::TimerA, 0x60000000);
    // 0x60000000 is 1610612736, and its double, 3221225472, exceeds the 2147483647 that an int
    // holds. A wrapped value would be negative and fire at once.
    t->startTimer(stack::TimerA);
    EXPECT_EQ(t->getTimerDelay(stack::TimerA), INT_MAX);
    mngData.setStackRetransNbForTimerB(26);
    CTransaction* u = newTransaction();
    u->startTimer(stack::TimerB);
    EXPECT_EQ(u->getTimerDelay(stack::TimerB), INT_MAX);
}

TEST_F(Transaction, CancelTimerReplacesTimerC)
{
    CTransaction* t = newTransaction();
    t->startTimer(stack::TimerC);
    // Only one of the two may watch the INVITE, so starting the second stops the first.
    t->startTimer(stack::TimerCancel);
    EXPECT_FALSE(t->isTimerRunning(stack::TimerC));
    EXPECT_TRUE(t->isTimerRunning(stack::TimerCancel));
}

TEST_F(Transaction, AClearedTimerTokenStopsItsTimerAndAForeignOneIsNotTaken)
{
    CTransaction* t = call(stack::INVITE);
    EXPECT_EQ(t->setTimerToken(stack::TimerB, nullptr), 0);
    EXPECT_FALSE(t->isTimerRunning(stack::TimerB));
    int elsewhere = 0;
    // The address of a local variable serves as a token the transaction never handed out. The
    // refusal must leave the running Timer A untouched.
    EXPECT_EQ(t->setTimerToken(stack::TimerA, reinterpret_cast<Tcl_TimerToken>(&elsewhere)), -1);
    EXPECT_TRUE(t->isTimerRunning(stack::TimerA));
    EXPECT_EQ(t->setTimerToken(static_cast<stack::SipTransactionTimer>(14), nullptr), -1);
    clock.advance(40s); // no Timer B: the INVITE is still being repeated
    EXPECT_EQ(t->getState(), stack::Calling);
    // Timer A has no upper limit, so the INVITE goes out at 0, 0.5, 1.5, 3.5, 7.5, 15.5 and 31.5
    // s. The next would come at 63.5 s, well after the 40 s.
    EXPECT_EQ(wire.count("INVITE"), 7);
}

TEST_F(Transaction, NumbersReliableResponsesFromTheStoredRSeq)
{
    CTransaction* t = newTransaction();
    // A null pointer means that no number has been chosen yet, which zero could not tell apart
    // from a number.
    EXPECT_EQ(t->getRSeqNumber(), nullptr);
    t->setRSeqNumber(41);
    EXPECT_EQ(t->getUpdatedRSeqNumber(), 42u);
}

TEST_F(Transaction, CloneSharesTheMessagesButNoTimerAndTakesTheCancelFlag)
{
    CTransaction* t = answer(requestText("OPTIONS"));
    respond(t, 180);
    EXPECT_TRUE(t->isCancelable());
    // Taken before the clone exists: the count must rise by exactly one with it and fall back when
    // the inner block destroys it.
    int const refs = t->getInitRequest()->getRef();
    TestDialog other;
    {
        CTransaction clone(&other, t);
        EXPECT_EQ(clone.getState(), stack::Proceeding);
        EXPECT_EQ(clone.getInitRequest(), t->getInitRequest());
        EXPECT_EQ(t->getInitRequest()->getRef(), refs + 1);
        EXPECT_TRUE(clone.isCancelable());
        // The flag moves instead of being copied, so at most one of the two can still be
        // cancelled.
        EXPECT_FALSE(t->isCancelable());
        // The clone starts in the state it copied, and its dialog gets no notice of a creation.
        EXPECT_TRUE(other.changes.empty());
    }
    EXPECT_EQ(t->getInitRequest()->getRef(), refs);
}

TEST_F(Transaction, RecognisesRetransmittedResponsesByBranchAndMethod)
{
    CTransaction* t = call(stack::INVITE);
    peerResponds(t, responseText(180, "INVITE", 1, "z9hG4bKc1"));
    Received<CResponse> otherCode(responseText(183, "INVITE", 1, "z9hG4bKc1"), wire.transport, &mngData);
    Received<CResponse> otherBranch(responseText(180, "INVITE", 1, "z9hG4bKzz"), wire.transport, &mngData);
    Received<CResponse> otherMethod(responseText(180, "BYE", 1, "z9hG4bKc1"), wire.transport, &mngData);
    // The code plays no part: a 183 counts as a repetition of the 180 held, as branch and method
    // agree.
    EXPECT_EQ(t->isAResponseRetransmission(otherCode.get()), 1);
    EXPECT_EQ(t->isAResponseRetransmission(otherBranch.get()), 0);
    EXPECT_EQ(t->isAResponseRetransmission(otherMethod.get()), 0);
}

TEST_F(Transaction, RecognisesRetransmittedRequestsByBranchOrByTheirHeaders)
{
    CTransaction* t = answer(requestText("INVITE"));
    Received<CRequest> otherTag(requestText("INVITE", 1, "z9hG4bKa1", "", "x9"), wire.transport, &mngData);
    // The branch begins with the magic cookie and decides alone, so the differing tag does not
    // matter.
    EXPECT_EQ(t->isARequestRetransmission(otherTag.get()), 1);
    // Without the magic cookie the older rules compare the headers.
    CTransaction* old = answer(requestText("INVITE", 1, "old1"));
    Received<CRequest> same(requestText("INVITE", 1, "old1"), wire.transport, &mngData);
    Received<CRequest> tagged(requestText("INVITE", 1, "old1", "", "x9"), wire.transport, &mngData);
    EXPECT_EQ(old->isARequestRetransmission(same.get()), 1);
    // With the branch "old1" the tag is compared too, and one that differs makes it another
    // request.
    EXPECT_EQ(old->isARequestRetransmission(tagged.get()), 0);
    // An ACK while no ACK is held is never a repetition.
    Received<CRequest> ack(requestText("ACK", 1, "old1"), wire.transport, &mngData);
    EXPECT_EQ(old->isARequestRetransmission(ack.get()), 0);
}

TEST_F(Transaction, KeepsGoingWhenAnOlderProvisionalResponseFailsLater)
{
    CTransaction* t = answer(requestText("INVITE"));
    // This 100 was never the transaction's last response; the 180 sent next is.
    Received<CResponse> older(responseText(100, "INVITE"), wire.transport, &mngData);
    respond(t, 180);
    t->onSendFailed(older.get(), 503);
    EXPECT_EQ(t->getState(), stack::Proceeding);
    t->onSendFailed(t->getLastResponse(), 503);
    EXPECT_EQ(t->getTerminationReason(), stack::ProvisionalEmissionFailed);
    // The dialog hears of both failures, even of the first, which did not end the transaction.
    EXPECT_THAT(dialog.failures, ElementsAre(503, 503));
}

TEST_F(Transaction, ReadsTheCodeThatTheStatusLineHoldsNow)
{
    // The states read a response's code as its line holds it when asked; one outside 100 to 699
    // counts as none.
    Received<CResponse> response(responseText(180, "INVITE"), wire.transport, &mngData);
    ASSERT_EQ(sip::transaction::statusOf(response.get()), 180);
    CSipStatusLine* line = response->getStatusLine();
    ASSERT_NE(line, nullptr);
    std::vector<int> seen;
    // One response is changed four times, so a remembered code would show up in the list. 99 and
    // 700 lie just outside the two ends of the range.
    for (int code : {486, 700, 99, 200}) {
        line->setStatusCode(code);
        seen.push_back(sip::transaction::statusOf(response.get()));
    }
    EXPECT_THAT(seen, ElementsAre(486, 0, 0, 200));
    EXPECT_EQ(sip::transaction::statusOf(nullptr), 0);
}

TEST_F(Transaction, ListsTheKeysOfItsRequest)
{
    // A server transaction is known by its top branch, or by its CSeq key without one (RFC 2543).
    std::vector<std::string> listed;
    // The empty branch forces the second way: CSeq number 4 and the method give "4 OPTIONS".
    for (char const* branch : {"z9hG4bKs1", ""}) {
        CTransaction* t = answer(requestText("OPTIONS", 4, branch));
        CBrvList keys;
        EXPECT_EQ(t->getTransactionList(keys), 0);
        for (void* key : keys) {
            listed.emplace_back(static_cast<CBrvStr*>(key)->chars());
            // The list holds bare pointers to strings that the caller has to delete, so the text
            // is copied out first.
            delete static_cast<CBrvStr*>(key);
        }
    }
    EXPECT_THAT(listed, ElementsAre("z9hG4bKs1", "4 OPTIONS"));
    CBrvList none;
    // Without a request there is nothing to take a key from.
    EXPECT_EQ(newTransaction()->getTransactionList(none), -1);
}

TEST_F(Transaction, DumpsItsStateAndTimers)
{
    CTransaction* t = call(stack::INVITE);
    CBrvStr text;
    t->dump(&text, 0);
    // These checks include the column spacing, so a change to the dump's layout has to be made
    // here too.
    EXPECT_THAT(std::string(text.chars()), HasSubstr("    State              : Calling\n"));
    EXPECT_THAT(std::string(text.chars()), HasSubstr("    isClient           : yes\n"));
    EXPECT_THAT(std::string(text.chars()), HasSubstr("    Initial request    : INVITE ("));
    EXPECT_THAT(std::string(text.chars()), HasSubstr("    Last response      : None\n"));
    // Sending the INVITE started both its repeat timer and its time limit.
    EXPECT_THAT(std::string(text.chars()), HasSubstr("    Timers in progress : A B \n"));
}

TEST_F(Transaction, ReleasesItsMessagesAndCutsTheirLinks)
{
    CTransaction* t = answer(requestText("OPTIONS"));
    CRequest* request = t->getInitRequest();
    // This extra reference keeps the request alive after its transaction is gone; otherwise the
    // parent link could not be read below.
    request->incrRef();
    request->setParentTransaction(t);
    // Destroys the transaction, which must clear the link in a request that outlives it, or the
    // link would dangle.
    dialog.owned.reset();
    EXPECT_EQ(request->getParentTransaction(), nullptr);
    // Gives back the reference taken above.
    CMessage::release(request);
}

} // namespace
