// Requests that reach a dialog: the peer sends this, time passes, the stack answers that.

#include "DialogTesting.h"

#include <sip/headers/extension/CSipRetryAfter.h>
#include <sip/transaction/CViaSetSerializer.h>
#include <sip/transaction/StateSteps.h>

using namespace testing;
using namespace testing_dialog_story;

namespace {

using DialogReception = DialogStory;

// OPTIONS 5 raises the highest remote number to 5, so BYE 3 arrives out of order and is refused
// with a 500. A refused BYE must have none of a BYE's effects: the session timer stays, the dialog
// stays open and the highest number remains 5.
TEST_F(DialogReception, RefusesALowerCSeqWithoutEndingTheSessionOrTheDialog)
{
    CDialog* d = newDialog();
    d->setDialogState(stack::DialogConfirmed);
    d->setInitialMethod(stack::INVITE);
    d->setSessionTimerContext(new CSessionTimerContext(d, 1800, 'i', 0));
    EXPECT_EQ(peerSends(d, peerRequest("OPTIONS", 5, "z9hG4bKo5", "b1")), 0);
    EXPECT_EQ(peerSends(d, peerRequest("BYE", 3, "z9hG4bKb3", "b1")), 1);
    EXPECT_EQ(wire.count("500"), 1);
    clock.advance(40s); // the BYE's transaction ends
    // The transaction still counted is the OPTIONS, which the story never answers.
    EXPECT_EQ(d->cardTransactionMap(), 1u);
    EXPECT_NE(d->getSessionTimerContext(), nullptr);
    EXPECT_FALSE(d->isClosed());
    EXPECT_EQ(d->getHighestRemoteCSeqNumber(), 5u);
}

TEST_F(DialogReception, AnswersGlareWith491AndASecondInviteWith500)
{
    CDialog* d = newDialog();
    d->setDialogState(stack::DialogConfirmed);
    CContextID ours;
    ASSERT_EQ(send(d, stack::INVITE, ours), 0);
    // Our own INVITE is still unanswered, so the peer's INVITE is glare and the dialog itself
    // answers 491.
    EXPECT_EQ(peerSends(d, peerRequest("INVITE", 7, "z9hG4bKi7", "b1")), 1);
    EXPECT_EQ(wire.count("491"), 1);
    // The ACK of a non-2xx answer belongs to the INVITE's transaction, so it repeats the branch
    // and the number 7.
    EXPECT_EQ(peerSends(d, peerRequest("ACK", 7, "z9hG4bKi7", "b1")), 0);
    // newDialog() sets the local number to 0, so our INVITE went out as CSeq 1. Its final answer
    // ends the glare; without it INVITE 8 below would meet another 491.
    EXPECT_EQ(peerResponds(d, peerResponse(486, "INVITE", 1, "b1")), 0);
    clock.advance(40s);

    // The peer's INVITE 8 is still open: 9 waits (500 with Retry-After), 8 again is refused.
    EXPECT_EQ(peerSends(d, peerRequest("INVITE", 8, "z9hG4bKi8", "b1")), 0);
    EXPECT_EQ(peerSends(d, peerRequest("INVITE", 9, "z9hG4bKi9", "b1")), 1);
    // The new branch keeps this from being taken for a retransmission of the first INVITE 8, which
    // would be absorbed by its own transaction.
    EXPECT_EQ(peerSends(d, peerRequest("INVITE", 8, "z9hG4bKi8b", "b1")), 1);
    EXPECT_EQ(wire.count("500"), 2);
    // INVITE 8 never gets a final answer, so the test ends it by hand before counting what is
    // left.
    d->terminateAllTrans();
    clock.advance(1s);
    EXPECT_EQ(d->cardTransactionMap(), 0u);
}

TEST_F(DialogReception, ACancelCrossingThe200GetsA200AndLeavesTheCallUp)
{
    CDialog* initial = newDialog();
    std::string const invite = peerRequest("INVITE", 1, "z9hG4bKi1");
    EXPECT_EQ(peerSends(initial, invite), 0);
    EXPECT_EQ(answer(initial, 200, invite), 0);
    // Only the dialog confirmed by the 200 is counted; the initial one is held by the fixture.
    EXPECT_EQ(call->getDialogCount(), 1u);
    // A CANCEL names its INVITE by the same branch and number. The INVITE already has its final
    // 200, so the CANCEL gets a 200 of its own and the INVITE gets no 487.
    EXPECT_EQ(peerSends(initial, peerRequest("CANCEL", 1, "z9hG4bKi1")), 1);
    EXPECT_THAT(wire.sent.back().what, Eq("200"));
    EXPECT_EQ(wire.count("487"), 0);
    clock.advance(64s);
}

TEST_F(DialogReception, TheConfirmedDialogOfAnInviteWithoutBranchTakesItsTransactionUnderItsCSeqKey)
{
    // An RFC 2543 peer's INVITE is known by its CSeq key: the 2xx's dialog takes a copy filed there.
    CDialog* initial = newDialog();
    std::string invite = peerRequest("INVITE", 1, "");
    // The branch value is empty, so erasing the 8 characters of ";branch=" removes the whole
    // parameter.
    invite.erase(invite.find(";branch="), 8);
    ASSERT_EQ(peerSends(initial, invite), 0);
    CContextID context;
    CDialog* confirmed = confirm(initial, invite, context);
    ASSERT_NE(confirmed, nullptr);
    ASSERT_EQ(confirmed->cardTransactionMap(), 1u);
    // Without a branch the key is the CSeq number, a space and the method.
    CTransaction const* copy = confirmed->getTransactionByBranch("1 INVITE");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), confirmed);
    // The copy has its own parent but points at the very request object that the initial dialog's
    // transaction holds, so both transactions depend on that object's lifetime.
    EXPECT_EQ(copy->getInitRequest(), initial->getTransactionByBranch("1 INVITE")->getInitRequest());
    EXPECT_EQ(confirmed->getTransactionByCSeq(1), copy);
    clock.advance(64s);
}

TEST_F(DialogReception, ACancelForNothingGets481)
{
    CDialog* d = newDialog();
    // No INVITE with this branch was received, so there is nothing to cancel; the CANCEL's own
    // transaction is the only one in the dialog.
    EXPECT_EQ(peerSends(d, peerRequest("CANCEL", 4, "z9hG4bKx4")), 1);
    EXPECT_EQ(wire.count("481"), 1);
    clock.advance(40s);
    EXPECT_TRUE(d->isClosed()); // nothing is left in the dialog that the CANCEL made
}

// The ACK of a 2xx comes with a branch of its own, so it has to be matched by CSeq number. Both
// our OPTIONS and the peer's INVITE carry 5 here, and a search by number alone would stop at the
// OPTIONS.
TEST_F(DialogReception, TheAckOfA2xxEndsTheServerInviteEvenBehindOurRequestOfTheSameNumber)
{
    CDialog* d = newDialog();
    d->setDialogState(stack::DialogConfirmed);
    d->setInitialMethod(stack::INVITE);
    d->setHighestLocalCSeqNumber(4);
    CContextID options;
    ASSERT_EQ(send(d, stack::OPTIONS, options), 0); // our CSeq 5, filed first
    std::string const invite = peerRequest("INVITE", 5, "z9hG4bKi5", "b1");
    ASSERT_EQ(peerSends(d, invite), 0);
    ASSERT_EQ(answer(d, 200, invite), 0);
    // The first repeat of an unacknowledged 2xx is due after T1, 500 ms by default, so 600 ms lets
    // one happen before the count is noted.
    clock.advance(600ms);
    int const repeated = wire.count("200");
    EXPECT_EQ(peerSends(d, peerRequest("ACK", 5, "z9hG4bKa5", "b1")), 0);
    clock.advance(10s);
    EXPECT_EQ(wire.count("200"), repeated); // Timer G no longer repeats the 2xx
    // The OPTIONS still takes its answer, which shows that the ACK did not touch it.
    EXPECT_EQ(peerResponds(d, peerResponse(200, "OPTIONS", 5, "b1")), 0);
    clock.advance(40s);
    EXPECT_EQ(d->cardTransactionMap(), 0u);
}

TEST_F(DialogReception, AStrayAckEndsOnlyACallThatHasNothingElseOpen)
{
    CDialog* d = newDialog();
    d->setInitialMethod(stack::SUBSCRIBE);
    EXPECT_EQ(peerSends(d, peerRequest("ACK", 1, "z9hG4bKs1", "zz")), -9);
    EXPECT_TRUE(d->isClosed());

    // With a confirmed dialog of the call still open, the stray ACK is only refused.
    auto* open = new CDialog(call.get(), &mngData, 0);
    open->setDialogState(stack::DialogConfirmed);
    Received<CRequest> request(peerRequest("SUBSCRIBE", 1, "z9hG4bKs2", "b1"), CTransport::UDP, &mngData);
    // The call takes over the raw pointer: the test never deletes it, and the fixture's final
    // count of dialogs would fail if the call did not.
    call->attachDialog(open, request->getContext(), 0);
    // newDialog() replaces the dialog that the fixture holds, so d is destroyed here and must not
    // be used afterwards.
    CDialog* another = newDialog();
    another->setInitialMethod(stack::SUBSCRIBE);
    EXPECT_EQ(peerSends(another, peerRequest("ACK", 1, "z9hG4bKs3", "zz")), -1);
}

TEST_F(DialogReception, AUserAgentRefusesARequestThatCarriesItsOwnClientBranch)
{
    CDialog* d = newDialog();
    d->setDialogState(stack::DialogConfirmed);
    CContextID ours;
    ASSERT_EQ(send(d, stack::INFO, ours), 0);
    // Branch z9hG4bKc1 is the one our INFO went out with, so the request runs into our client
    // transaction.
    EXPECT_EQ(peerSends(d, requestText("INFO", 1, "z9hG4bKc1")), -1);
    // The refusal leaves that client transaction usable: it still accepts its 200.
    EXPECT_EQ(peerResponds(d, peerResponse(200, "INFO", 1, "b1")), 0);
    clock.advance(40s);
}

TEST_F(DialogReception, APrackForNothingIsAnsweredAndTheDialogItMadeCloses)
{
    CDialog* d = newDialog();
    // The RAck names response 3 to INVITE 1, which this dialog never had. The PRACK is answered,
    // and the dialog is closed without the clock moving.
    EXPECT_EQ(peerSends(d, peerRequest("PRACK", 2, "z9hG4bKp2", "b1", "RAck: 3 1 INVITE\n")), 1);
    EXPECT_TRUE(d->isClosed());
}

} // namespace

namespace {

TEST_F(DialogReception, ASecondInviteWaitsARetryAfterOfUnderTenSeconds)
{
    wire.useStackCreation();
    CDialog* d = newDialog();
    d->setDialogState(stack::DialogConfirmed);
    ASSERT_EQ(peerSends(d, peerRequest("INVITE", 8, "z9hG4bKi8", "b1")), 0);
    ASSERT_EQ(peerSends(d, peerRequest("INVITE", 9, "z9hG4bKi9", "b1")), 1);
    // The refused INVITE keeps a transaction under its own branch, which is where the 500 can be
    // read back.
    CResponse const* refusal = d->getTransactionByBranch("z9hG4bKi9")->getLastResponse();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(sip::transaction::statusOf(refusal), 500);
    ASSERT_NE(refusal->getRetryAfter(), nullptr);
    // Starts above the limit, so a call that leaves it unset fails the check below.
    unsigned int seconds = 99;
    EXPECT_EQ(refusal->getRetryAfter()->getDeltaSeconds(seconds), 0);
    EXPECT_LT(seconds, 10u);
    d->terminateAllTrans();
    clock.advance(1s);
}

} // namespace

namespace {

TEST_F(DialogReception, TellsAMergedRequestAndFindsTheFirstOpenServerTransaction)
{
    CDialog* d = newDialog();
    std::string const invite = peerRequest("INVITE", 1, "z9hG4bKm1");
    ASSERT_EQ(peerSends(d, invite), 0);
    Received<CRequest> forked(peerRequest("INVITE", 1, "z9hG4bKm2"), CTransport::UDP, &mngData);
    Received<CRequest> inDialog(peerRequest("INVITE", 1, "z9hG4bKm3", "b1"), CTransport::UDP, &mngData);
    // Both requests repeat the caller's tag, Call-ID and CSeq under a new branch. Without a To tag
    // that is the same request arriving by another path; with one it belongs to a dialog and is
    // not merged.
    EXPECT_EQ(d->isMergedRequest(forked.get()), 1);
    EXPECT_EQ(d->isMergedRequest(inDialog.get()), 0);

    CContextID found;
    // NullState asks for a transaction that is still open, not for one in a particular state.
    // After the 486 the same call finds nothing, and only naming Completed finds the INVITE again.
    EXPECT_EQ(d->findFirstServerTrans(stack::INVITE, found, stack::NullState), 1);
    EXPECT_STREQ(found.getTransactionKey(), "z9hG4bKm1");
    ASSERT_EQ(answer(d, 486, invite), 0);
    CContextID none;
    EXPECT_EQ(d->findFirstServerTrans(stack::INVITE, none, stack::NullState), 0);
    EXPECT_EQ(d->findFirstServerTrans(stack::INVITE, none, stack::Completed), 1);
    d->terminateAllTrans();
    clock.advance(1s);
}

} // namespace

namespace {

// The INVITE is never received by this dialog: its server transaction is rebuilt from the context,
// contact and Via headers alone. It must come out in Proceeding and be found both by branch and by
// number, as a received one would be.
TEST_F(DialogReception, ReCreatesTheInviteTransactionOfADuplicatedCall)
{
    CDialog* d = newDialog();
    d->setHighestRemoteCSeqNumber(6);
    Received<CRequest> invite(peerRequest("INVITE", 6, "z9hG4bKd6", "b1"), CTransport::UDP, &mngData);
    CContextID context(*invite->getContext());
    CRouteSet routes;
    routes.setContact(invite->getFirstSipContact());
    CViaSetSerializer vias(invite.get());
    d->createDuplicatedTransaction(context, nullptr, &routes, &vias, 0);
    CTransaction* t = d->getTransactionByBranch("z9hG4bKd6");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getState(), stack::Proceeding);
    EXPECT_FALSE(t->isClient());
    // A new dialog has no route set, so this one was made from the routes passed in.
    ASSERT_NE(d->getRouteSet(), nullptr);
    EXPECT_NE(d->getRouteSet()->getContact(), nullptr);
    EXPECT_EQ(d->getTransactionByCSeq(6), t);
}

} // namespace
