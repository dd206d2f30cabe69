// The faults that this layer classically has, each told as a story: a late PRACK, an ACK whose send
// fails, a repeated initial SUBSCRIBE, an unsubscription that would leave its dialog for ever.

#include "DialogTesting.h"

#include <sip/transaction/TransactionRoad.h>

#include <optional>

using namespace testing;
using namespace testing_dialog_story;

namespace {

/// While it lives, the transactions send through `send` instead of the wire.
class SendRoadSwapped
{
public:
    explicit SendRoadSwapped(int (*send)(CMessage*)) : m_saved(sip::transaction::road().send)
    {
        sip::transaction::road().send = send;
    }
    ~SendRoadSwapped() { sip::transaction::road().send = m_saved; }
    SendRoadSwapped(SendRoadSwapped const&) = delete;
    SendRoadSwapped& operator=(SendRoadSwapped const&) = delete;

private:
    int (*m_saved)(CMessage*);
};

class DialogMends : public DialogStory
{
protected:
    /// The initial dialog sends an INVITE and the peer answers 200 (kept in `ok`): the confirmed
    /// dialog that the 200 made, null when there is none.
    CDialog* confirmedByA200(CDialog* initial)
    {
        CContextID invite;
        if (send(initial, stack::INVITE, invite) != 0) {
            ADD_FAILURE() << "the INVITE was not sent";
            return nullptr;
        }
        m_ok.emplace(peerResponse(200, "INVITE", 1, "b1"), CTransport::UDP, &mngData);
        ok = m_ok->get();
        if (initial->receiveResponse(ok) != 0) {
            ADD_FAILURE() << "the 200 was not taken";
            return nullptr;
        }
        return call->getInDialogMap(ok->getContext()->getDialogKey());
    }
    /// A confirmed dialog in which our OPTIONS (its identity in `ours`) and the peer's INFO both
    /// carry CSeq 5: the peer's transaction, null when one of them is missing.
    CTransaction* bothSidesAtCSeq5(CDialog* d, CContextID& ours)
    {
        d->setDialogState(stack::DialogConfirmed);
        d->setHighestLocalCSeqNumber(4);
        if (send(d, stack::OPTIONS, ours) != 0 ||
            peerSends(d, peerRequest("INFO", 5, "z9hG4bKn5", "b1")) != 0) {
            ADD_FAILURE() << "the OPTIONS or the INFO was not taken";
            return nullptr;
        }
        return d->getTransactionByBranch("z9hG4bKn5");
    }

    CResponse* ok = nullptr;

private:
    std::optional<Received<CResponse>> m_ok;
};

TEST_F(DialogMends, OnlyThePrackOfTheWaitingProvisionalResponseEndsTheWait)
{
    CDialog* d = newDialog();
    d->setDialogState(stack::DialogConfirmed);
    std::string const invite = peerRequest("INVITE", 4, "z9hG4bKi4", "b1", "Supported: 100rel\n");
    ASSERT_EQ(peerSends(d, invite), 0);
    CTransaction* t = d->getTransactionByBranch("z9hG4bKi4");
    wire.responseExtra = "Require: 100rel\n";
    ASSERT_EQ(answer(d, 183, invite), 0);
    ASSERT_EQ(t->getState(), stack::RelProceeding);
    unsigned int const first = *t->getRSeqNumber();
    auto prack = [&](unsigned int rseq, std::string const& branch) {
        return peerSends(
            d, peerRequest("PRACK", 5, branch, "b1", "RAck: " + std::to_string(rseq) + " 4 INVITE\n"));
    };
    EXPECT_EQ(prack(first, "z9hG4bKp1"), 0);
    EXPECT_EQ(t->getState(), stack::Proceeding);
    ASSERT_EQ(answer(d, 183, invite), 0);
    ASSERT_EQ(t->getState(), stack::RelProceeding);
    EXPECT_EQ(prack(first, "z9hG4bKp2"), 0); // a late PRACK of the first
    EXPECT_EQ(t->getState(), stack::RelProceeding);
    EXPECT_EQ(prack(first + 1, "z9hG4bKp3"), 0);
    EXPECT_EQ(t->getState(), stack::Proceeding);
    d->terminateAllTrans();
    clock.advance(1s);
    EXPECT_EQ(d->cardTransactionMap(), 0u);
    EXPECT_EQ(prack(first + 1, "z9hG4bKp4"), 1); // no 100rel entry of the ended INVITE is left
}

TEST_F(DialogMends, TheAckOfA2xxIsKeptForRepeatsAndLetGoOnceWhenItsSendFails)
{
    CDialog* initial = newDialog();
    CDialog* confirmed = confirmedByA200(initial);
    ASSERT_NE(confirmed, nullptr);
    CContextID context(*ok->getContext());
    ASSERT_EQ(confirmed->createRequest(stack::ACK, context, nullptr, 0), 0);
    EXPECT_EQ(wire.count("ACK"), 1);
    EXPECT_EQ(confirmed->getKeptAckNumber(), 1u);
    clock.advance(1s); // the INVITE transaction ends after its ACK
    EXPECT_EQ(peerResponds(confirmed, peerResponse(200, "INVITE", 1, "b1")), 1);
    EXPECT_EQ(wire.count("ACK"), 2);
    clock.advance(32s);
    EXPECT_EQ(confirmed->getKeptAckNumber(), 0u);

    // A re-INVITE whose ACK fails while it is being sent: the failure is told, the ACK let go once.
    CContextID reinvite;
    ASSERT_EQ(send(confirmed, stack::INVITE, reinvite), 0);
    unsigned int const cseq = confirmed->getHighestLocalCSeqNumber();
    Received<CResponse> again(peerResponse(200, "INVITE", cseq, "b1"), CTransport::UDP, &mngData);
    ASSERT_EQ(confirmed->receiveResponse(again.get()), 0);
    CContextID ackContext(*again->getContext());
    {
        SendRoadSwapped failing([](CMessage* message) {
            message->onSendFailed(503);
            return -1;
        });
        EXPECT_NE(confirmed->createRequest(stack::ACK, ackContext, nullptr, 0), 0);
    }
    EXPECT_THAT(call->notes, Contains("send failed 503"));
    EXPECT_EQ(confirmed->getKeptAckNumber(), 0u);
    clock.advance(40s);
}

TEST_F(DialogMends, AProxyKeepsNoAckOfA2xxThatItCouldNotForward)
{
    CDialog* confirmed = confirmedByA200(newDialog(1));
    ASSERT_NE(confirmed, nullptr);
    CContextID context(*ok->getContext());
    {
        SendRoadSwapped failing([](CMessage*) { return -1; });
        EXPECT_NE(confirmed->createRequest(stack::ACK, context, nullptr, 0), 0);
    }
    EXPECT_EQ(confirmed->getKeptAckNumber(), 0u);
    // A repeated 2xx finds no ACK to send again.
    clock.advance(1s);
    peerResponds(confirmed, peerResponse(200, "INVITE", 1, "b1"));
    EXPECT_EQ(wire.count("ACK"), 0);
    clock.advance(40s);
}

TEST_F(DialogMends, AProxyPassesOnA2xxRepeatedAfterItsConfirmedDialogEndedAndConfirmsNoOther)
{
    CDialog* initial = newDialog(1);
    CContextID invite;
    ASSERT_EQ(send(initial, stack::INVITE, invite), 0);
    Received<CResponse> ok(peerResponse(200, "INVITE", 1, "b1"), CTransport::UDP, &mngData);
    ASSERT_EQ(initial->receiveResponse(ok.get()), 0);
    CDialog* confirmed = call->getInDialogMap(ok->getContext()->getDialogKey());
    ASSERT_NE(confirmed, nullptr);
    // The caller's ACK is forwarded on its own, which ends the confirmed dialog; the BYE that
    // follows is the initial dialog's.
    CContextID ack(*ok->getContext());
    ack.setTransactionKey("");
    ASSERT_EQ(confirmed->createRequest(stack::ACK, ack, nullptr, 0), 0);
    ASSERT_EQ(call->getDialogCount(), 0u);
    CContextID bye(*ok->getContext());
    ASSERT_EQ(send(initial, stack::BYE, bye), 0);

    // The callee repeats its 2xx: it goes back without transaction, and leaves no dialog that
    // would take the BYE's answer from the BYE's own transaction.
    EXPECT_EQ(peerResponds(initial, peerResponse(200, "INVITE", 1, "b1")), 1);
    EXPECT_THAT(call->notes, Contains("out of context"));
    EXPECT_EQ(call->getDialogCount(), 0u);
    EXPECT_EQ(peerResponds(initial, peerResponse(200, "BYE", 2, "b1")), 0);
    clock.advance(40s);
}

TEST_F(DialogMends, ARepeatedInitialSubscribeGetsIts200Again)
{
    CDialog* initial = newDialog();
    std::string const subscribe =
        peerRequest("SUBSCRIBE", 1, "z9hG4bKs1", "", "Event: presence\nExpires: 600\n");
    ASSERT_EQ(peerSends(initial, subscribe), 0);
    ASSERT_EQ(answer(initial, 200, subscribe), 0);
    EXPECT_EQ(call->getDialogCount(), 1u);
    EXPECT_EQ(peerSends(initial, subscribe), 1);
    EXPECT_EQ(wire.count("200"), 2);
    EXPECT_EQ(call->getDialogCount(), 1u);
    clock.advance(40s);
}

TEST_F(DialogMends, AnUnsubscriptionsDialogEndsWithItsLastTransactionAfterTheFinalNotify)
{
    CDialog* initial = newDialog();
    std::string const subscribe =
        peerRequest("SUBSCRIBE", 1, "z9hG4bKs1", "", "Event: presence\nExpires: 0\n");
    ASSERT_EQ(peerSends(initial, subscribe), 0);
    CContextID context;
    CDialog* confirmed = confirm(initial, subscribe, context);
    ASSERT_NE(confirmed, nullptr);
    EXPECT_FALSE(confirmed->hasOpenedSubscription());
    CContextID notify(context);
    ASSERT_EQ(send(confirmed, stack::NOTIFY, notify), 0);
    clock.advance(1s);
    unsigned int const cseq = confirmed->getHighestLocalCSeqNumber();
    EXPECT_EQ(peerResponds(confirmed, peerResponse(200, "NOTIFY", cseq, "b1")), 0);
    clock.advance(10s);
    EXPECT_FALSE(confirmed->isClosed()); // the SUBSCRIBE's transaction still repeats its 200
    clock.advance(30s);
    EXPECT_TRUE(confirmed->isClosed());
    EXPECT_EQ(call->getDialogCount(), 0u);
}

TEST_F(DialogMends, ARequestThatWaitedForDnsIsFoundByItsCSeqKeyAndByItsBranch)
{
    CDialog* d = newDialog();
    d->setDialogState(stack::DialogConfirmed);
    auto* t = new CTransaction(d, &mngData);
    CContextID context;
    ASSERT_EQ(t->createRequest(stack::INFO, 1, context, nullptr, nullptr), 0);
    // Filed under the CSeq key that its creator's context holds, while its branch was to come;
    // its request has left with the branch, which its responses carry.
    d->addTransaction("1 INFO", t);
    EXPECT_EQ(d->getTransactionByBranch("1 INFO"), t);
    EXPECT_EQ(d->getTransactionByBranch(t->getTransactionKey()), t);
    EXPECT_EQ(peerResponds(d, peerResponse(200, "INFO", 1, "b1")), 0);
    EXPECT_EQ(d->getTransactionByBranch("1 INFO"), t);
    clock.advance(10s);
    EXPECT_EQ(d->cardTransactionMap(), 0u);
}

TEST_F(DialogMends, ATransactionLeavesOnlyItsOwnEntries)
{
    CDialog* d = newDialog();
    CContextID ours;
    CTransaction* theirs = bothSidesAtCSeq5(d, ours);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(peerResponds(d, peerResponse(200, "OPTIONS", 5, "b1")), 0);
    clock.advance(10s); // our OPTIONS ends
    EXPECT_EQ(d->getTransactionByCSeq(5), theirs);
    EXPECT_EQ(d->cardTransactionMap(), 1u);
    d->terminateAllTrans();
    clock.advance(1s);
}

TEST_F(DialogMends, A2xxRefusedWhileAReliableResponseWaitsForItsPrackLeavesTheWaitRunning)
{
    CDialog* d = newDialog();
    std::string const invite = peerRequest("INVITE", 4, "z9hG4bKi4", "", "Supported: 100rel\n");
    ASSERT_EQ(peerSends(d, invite), 0);
    CTransaction* t = d->getTransactionByBranch("z9hG4bKi4");
    wire.responseExtra = "Require: 100rel\n";
    ASSERT_EQ(answer(d, 183, invite), 0);
    wire.responseExtra.clear();
    EXPECT_EQ(answer(d, 200, invite), -1);
    EXPECT_EQ(call->getDialogCount(), 0u);
    EXPECT_TRUE(t->isCancelable());
    clock.advance(32s); // R1 repeats the 183 until R2 ends the wait
    EXPECT_EQ(wire.count("183"), 7);
    EXPECT_EQ(t->getState(), stack::Proceeding);
    EXPECT_EQ(answer(d, 200, invite), 0);
    EXPECT_EQ(call->getDialogCount(), 1u);
}

TEST_F(DialogMends, ALate2xxOfAnotherForkLeavesARefusedSubscribeToEndTheDialog)
{
    CDialog* initial = newDialog();
    CContextID subscribe;
    ASSERT_EQ(send(initial, stack::SUBSCRIBE, subscribe), 0);
    EXPECT_EQ(peerResponds(initial, peerResponse(489, "SUBSCRIBE", 1, "b1")), 0);
    EXPECT_EQ(peerResponds(initial, peerResponse(200, "SUBSCRIBE", 1, "b2", "Expires: 600\n")), 1);
    EXPECT_EQ(call->getDialogCount(), 0u);
    clock.advance(6s); // Timer K of the refused SUBSCRIBE
    EXPECT_TRUE(initial->isClosed());
    EXPECT_TRUE(call->isClosed());
}

TEST_F(DialogMends, AnInviteWhose200CouldNotBeSentCanStillBeCancelled)
{
    CDialog* initial = newDialog();
    std::string const invite = peerRequest("INVITE", 1, "z9hG4bKi1");
    ASSERT_EQ(peerSends(initial, invite), 0);
    wire.failing.insert("200");
    EXPECT_NE(answer(initial, 200, invite), 0);
    wire.failing.clear();
    EXPECT_EQ(call->getDialogCount(), 0u);
    // The application answers the CANCEL and decides about the INVITE.
    std::string const cancel = peerRequest("CANCEL", 1, "z9hG4bKi1");
    EXPECT_EQ(peerSends(initial, cancel), 0);
    EXPECT_EQ(wire.count("200"), 0);
    EXPECT_EQ(answer(initial, 200, cancel), 0);
    EXPECT_EQ(answer(initial, 487, invite), 0);
    EXPECT_EQ(peerSends(initial, peerRequest("ACK", 1, "z9hG4bKi1", "b1")), 0);
    clock.advance(40s);
    EXPECT_TRUE(initial->isClosed());
}

TEST_F(DialogMends, AConfirmedDialogThatOutlivesItsInitialDialogNoLongerTurnsToIt)
{
    CDialog* initial = newDialog();
    CDialog* confirmed = confirmedByA200(initial);
    ASSERT_NE(confirmed, nullptr);
    EXPECT_EQ(confirmed->getInitialDialog(), initial);
    dialog.reset();
    EXPECT_EQ(confirmed->getInitialDialog(), nullptr);
    // A response to a CANCEL that the confirmed dialog does not hold would go to the initial one.
    EXPECT_EQ(peerResponds(confirmed, peerResponse(200, "CANCEL", 1, "b1")), -1);
}

TEST_F(DialogMends, AnErasedTransactionLeavesOnlyItsOwnEntriesAndStillGoesAtItsEnd)
{
    CDialog* d = newDialog();
    CContextID ours;
    CTransaction* theirs = bothSidesAtCSeq5(d, ours);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(d->eraseTransaction(ours.getTransactionKey()), 0);
    EXPECT_EQ(d->getTransactionByBranch(ours.getTransactionKey()), nullptr);
    EXPECT_EQ(d->getTransactionByCSeq(5), theirs);
    EXPECT_EQ(d->cardTransactionMap(), 1u);
    EXPECT_EQ(peerResponds(d, peerResponse(200, "OPTIONS", 5, "b1")), -1);
    unsigned long const live = CTransaction::getCurrentNb();
    clock.advance(33s); // Timer F ends the erased OPTIONS, and its notice deletes it
    EXPECT_EQ(CTransaction::getCurrentNb(), live - 1);
    d->terminateAllTrans();
    clock.advance(1s);
}

} // namespace
