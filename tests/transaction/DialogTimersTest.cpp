// What time does to a dialog: subscriptions refreshed and left to expire, session timers, a
// proxy's wait for the ACK of a 2xx, Timer C, and the BYE that ends what is still being set up.

#include "DialogTesting.h"

using namespace testing;
using namespace testing_dialog_story;

namespace {

// The scenarios set the stage with state, messages or both, then move the test clock by exact
// amounts and check which notes, closings or sent messages follow.
class DialogTimers : public DialogStory
{
protected:
    /// A record-routed proxy's confirmed dialog that answered the peer's INVITE (CSeq 3) 200 and
    /// waits for its ACK: null when it does not.
    CDialog* proxyWaitingForTheAck()
    {
        // State, first method and route flag are set by hand, which stands in for the exchange
        // that would otherwise have confirmed the dialog.
        CDialog* d = newDialog(1);
        d->setDialogState(stack::DialogConfirmed);
        d->setInitialMethod(stack::INVITE);
        d->setRouted(1);
        std::string const invite = peerRequest("INVITE", 3, "z9hG4bKi3", "b1");
        // The INVITE must be taken before it can be answered. ASSERT macros need a void function,
        // so this helper records a failure and returns null, and its callers assert on the
        // pointer.
        if (peerSends(d, invite) != 0 || answer(d, 200, invite) != 0) {
            ADD_FAILURE() << "the INVITE was not taken or not answered";
            return nullptr;
        }
        EXPECT_TRUE(d->isAckTimerRunning());
        return d;
    }
};

TEST_F(DialogTimers, ASubscriptionLivesWhileRefreshedAndEndsItsDialogWhenLeftToExpire)
{
    CDialog* initial = newDialog();
    // This has to be set before the send, because the text goes into the request while it is being
    // made.
    wire.requestExtra = "Event: presence\nExpires: 600\n";
    CContextID subscribe;
    ASSERT_EQ(send(initial, stack::SUBSCRIBE, subscribe), 0);
    Received<CResponse> ok(peerResponse(200, "SUBSCRIBE", 1, "b1", "Expires: 600\n"), CTransport::UDP,
                           &mngData);
    ASSERT_EQ(initial->receiveResponse(ok.get()), 0);
    // The 200 brings the peer's tag, so the dialog is looked up by the key in the response's own
    // context. The rest of the test works on the dialog found there.
    CDialog* confirmed = call->getInDialogMap(ok->getContext()->getDialogKey());
    ASSERT_NE(confirmed, nullptr);
    CSubscription* subscription = confirmed->getSubscription("presencedefaultId");
    ASSERT_NE(subscription, nullptr);
    EXPECT_TRUE(subscription->isSubscriber());
    // The granted time is read back instead of assumed, so the steps below scale with it. Were it
    // 600 s, the refresh would go out at 300 s, the first check would come at 601 s, past the
    // first expiry but 301 s after the refresh, and the last one at 1201 s.
    auto const duration = std::chrono::seconds(subscription->getDuration());

    clock.advance(duration / 2);
    CContextID refresh(*ok->getContext());
    ASSERT_EQ(send(confirmed, stack::SUBSCRIBE, refresh), 0);
    // The answer must carry the number that the refresh was really sent with.
    unsigned int const cseq = confirmed->getHighestLocalCSeqNumber();
    EXPECT_EQ(peerResponds(confirmed, peerResponse(200, "SUBSCRIBE", cseq, "b1", "Expires: 600\n")), 0);
    clock.advance(duration / 2 + 1s);
    EXPECT_THAT(call->notes, Not(Contains("subscription expires")));
    EXPECT_FALSE(confirmed->isClosed());

    clock.advance(duration);
    EXPECT_THAT(call->notes, IsSupersetOf({"subscription will expire", "subscription expires",
                                           "subscription terminated"}));
    EXPECT_FALSE(confirmed->hasOpenedSubscription());
    // It was the last dialog of the call, so the call closes along with it.
    EXPECT_EQ(call->getDialogCount(), 0u);
    EXPECT_TRUE(call->isClosed());
}

TEST_F(DialogTimers, TheSessionTimerOfA2xxWarnsTheRefresherAndTellsTheExpiry)
{
    CDialog* initial = newDialog();
    wire.requestExtra = "Session-Expires: 1800;refresher=uac\nSupported: timer\n";
    CContextID invite;
    ASSERT_EQ(send(initial, stack::INVITE, invite), 0);
    Received<CResponse> ok(
        peerResponse(200, "INVITE", 1, "b1", "Session-Expires: 1800;refresher=uac\nRequire: timer\n"),
        CTransport::UDP, &mngData);
    ASSERT_EQ(initial->receiveResponse(ok.get()), 0);
    CDialog* confirmed = call->getInDialogMap(ok->getContext()->getDialogKey());
    ASSERT_NE(confirmed, nullptr);
    ASSERT_NE(confirmed->getSessionTimerContext(), nullptr);
    EXPECT_TRUE(confirmed->getSessionTimerContext()->IsLocalUARefresher());
    // 901 s is one second past half of the 1800 s interval; the next step, to 1801 s, is one
    // second past its end.
    clock.advance(901s);
    EXPECT_THAT(call->notes, Contains("session will expire"));
    clock.advance(900s);
    EXPECT_THAT(call->notes, Contains("session expires"));
    EXPECT_FALSE(confirmed->isClosed()); // a user agent's application decides
}

TEST_F(DialogTimers, ARecordRoutedProxyWaitsForTheAckOfItsForwarded2xx)
{
    // Both rounds end at 33 s, just past a 32 s wait. With an ACK at 10 s the dialog must still be
    // open then, and without one it must be closed.
    for (bool const acked : {true, false}) {
        CDialog* d = proxyWaitingForTheAck();
        ASSERT_NE(d, nullptr);
        clock.advance(10s);
        if (acked)
            peerSends(d, peerRequest("ACK", 3, "z9hG4bKa3", "b1"));
        clock.advance(23s);
        EXPECT_EQ(d->isClosed(), !acked);
        // Transactions still open are ended by hand, and the clock moves on so that whatever their
        // end has scheduled runs before the next round.
        d->terminateAllTrans();
        clock.advance(1s);
    }
}

TEST_F(DialogTimers, AProxysAckWaitEndsTheDialogOfTheOtherSideToo)
{
    CDialog* d = proxyWaitingForTheAck();
    ASSERT_NE(d, nullptr);
    // The proxy's dialog on the other side of the 2xx has this one's tags, exchanged.
    CContextID sent;
    d->getLastCreatedResponse()->getContext(sent);
    CContextID mirrored;
    // The remote address and tag go where the local ones belong and the other way round, which
    // gives the key of the dialog facing the other peer.
    mirrored.init(sent.getCallID(), sent.getRemoteAddress(), sent.getRemoteTag(), sent.getLocalAddress(),
                  sent.getLocalTag(), sent.getCSeq(), "3 INVITE", nullptr, 0, CTransport::UDP,
                  static_cast<ETH_INDEX>(0));
    auto* other = new CDialog(call.get(), &mngData, 1);
    other->setDialogState(stack::DialogConfirmed);
    call->attachDialog(other, &mirrored, 0);
    // Without this check, a wrongly built key would only show up later as a dialog that failed to
    // close.
    ASSERT_EQ(call->getInDialogMap(mirrored.getDialogKey()), other);
    clock.advance(32s);
    EXPECT_TRUE(d->isClosed());
    EXPECT_TRUE(other->isClosed());
    d->terminateAllTrans();
    clock.advance(1s);
}

TEST_F(DialogTimers, TimerCOfAProxysInviteCancelsItWhenTheCallSaysSo)
{
    CDialog* d = newDialog(1);
    CContextID invite;
    ASSERT_EQ(send(d, stack::INVITE, invite), 0);
    EXPECT_EQ(peerResponds(d, peerResponse(180, "INVITE", 1, "b1")), 0);
    // The clock has not moved between the INVITE and the 180, so 180 s counts the same from either
    // of them.
    clock.advance(180s);
    EXPECT_EQ(wire.count("CANCEL"), 1);
    // The CANCEL runs in a transaction of its own, held apart from that of the INVITE.
    EXPECT_EQ(d->cardCancelTransactionMap(), 1u);
    d->terminateAllTrans();
    clock.advance(1s);
}

TEST_F(DialogTimers, AByeFirstEndsWhatIsStillBeingSetUp)
{
    CDialog* d = newDialog();
    d->setDialogState(stack::DialogConfirmed);
    d->setInitialMethod(stack::INVITE);
    std::string const theirs = peerRequest("INVITE", 9, "z9hG4bKi9", "b1");
    ASSERT_EQ(peerSends(d, theirs), 0);
    CContextID bye;
    ASSERT_EQ(send(d, stack::BYE, bye), 0);
    std::vector<std::string> order;
    for (Sent const& sent : wire.sent)
        order.push_back(sent.what);
    // The peer's INVITE gets its 100 on arrival. Sending the BYE first answers that INVITE with
    // 487, and only then does the BYE go out. ElementsAre also fails on any extra message.
    EXPECT_THAT(order, ElementsAre("100", "487", "BYE"));
    d->terminateAllTrans();
    clock.advance(1s);
}

TEST_F(DialogTimers, AProxyFilesAnInviteOfANumberAlreadyUsedUnderAVirtualKey)
{
    CDialog* d = newDialog(1);
    d->setDialogState(stack::DialogConfirmed);
    ASSERT_EQ(peerSends(d, peerRequest("INVITE", 12, "z9hG4bKi12", "b1")), 0);
    // The peer's INVITE holds number 12 and the local count is put one below it, so that the
    // proxy's own INVITE runs into a number already in use.
    d->setHighestLocalCSeqNumber(11);
    CContextID first;
    ASSERT_EQ(send(d, stack::INVITE, first), 0);
    CTransaction* ours = d->getTransactionByVirtualCSeq("13.100000");
    ASSERT_NE(ours, nullptr);
    // Being a client transaction shows that the lookup found the INVITE sent here and not the one
    // received from the peer.
    EXPECT_TRUE(ours->isClient());
    d->terminateAllTrans();
    clock.advance(1s);
}

} // namespace
