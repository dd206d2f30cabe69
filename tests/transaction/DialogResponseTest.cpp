// Responses, transaction ends, timers, subscriptions and session timers of a dialog, told as the
// peer's messages and the time that passes.

#include "DialogTesting.h"

#include <sip/headers/session/CSipEvent.h>
#include <sip/headers/session/CSipSubscriptionState.h>
#include <sip/services/CService.h>
#include <sip/transaction/DialogServices.h>

using namespace testing;
using namespace testing_dialog_story;

namespace {

using DialogResponses = DialogStory;

// The To tag tells the parties apart: b1 and b2 each get a confirmed dialog, and a second 200 from
// b1 returns 1 and adds none. The initial dialog stays initial throughout.
TEST_F(DialogResponses, AForked200MakesOneConfirmedDialogPerPartyAndARepeatGoesToItsOwn)
{
    CDialog* initial = newDialog();
    CContextID invite;
    ASSERT_EQ(send(initial, stack::INVITE, invite), 0);
    EXPECT_EQ(
        peerResponds(initial, peerResponse(180, "INVITE", 1, "b1", "Record-Route: <sip:p1@127.0.0.9;lr>\n")),
        0);
    EXPECT_EQ(peerResponds(initial, peerResponse(200, "INVITE", 1, "b1")), 0);
    EXPECT_EQ(peerResponds(initial, peerResponse(200, "INVITE", 1, "b2")), 0);
    EXPECT_EQ(call->getDialogCount(), 2u);
    EXPECT_EQ(peerResponds(initial, peerResponse(200, "INVITE", 1, "b1")), 1); // absorbed by the first
    EXPECT_EQ(call->getDialogCount(), 2u);
    EXPECT_TRUE(initial->isInitialDialog());
    ASSERT_NE(initial->getRouteSet(), nullptr);
    // The one route comes from the 180's Record-Route; the later 200s carry none and do not clear
    // it.
    EXPECT_EQ(initial->getRouteSet()->cardAddrSpec(), 1u);
    clock.advance(64s);
}

TEST_F(DialogResponses, AResponseToAServerTransactionIsRefused)
{
    CDialog* d = newDialog();
    d->setDialogState(stack::DialogConfirmed);
    // The peer's request deliberately uses z9hG4bKc1, the branch that peerResponse() writes for
    // CSeq 1. The response therefore finds a transaction, but one on the server side.
    ASSERT_EQ(peerSends(d, requestText("INFO", 1, "z9hG4bKc1", "", "b1")), 0);
    EXPECT_EQ(peerResponds(d, peerResponse(200, "INFO", 1, "b1")), -1);
    d->terminateAllTrans();
    clock.advance(1s);
}

// A reason for a transaction's end, and whether the confirmed dialog holding that transaction must
// close with it.
struct Ending
{
    stack::SipTransactionStateChangingReason reason;
    bool ends;
};

class ConfirmedDialogEnd : public DialogStory, public WithParamInterface<Ending>
{};

// The transaction is an INFO from the peer, forced to Terminated with each reason in turn, so the
// reason alone makes the difference. The transaction leaves the map in every case; only the
// dialog's fate varies.
TEST_P(ConfirmedDialogEnd, FollowsTheReasonOfItsTransactionsEnd)
{
    CDialog* d = newDialog();
    d->setDialogState(stack::DialogConfirmed);
    ASSERT_EQ(peerSends(d, peerRequest("INFO", 2, "z9hG4bKf2", "b1")), 0);
    d->getTransactionByBranch("z9hG4bKf2")->changeState(stack::Terminated, GetParam().reason);
    clock.advance(200ms);
    EXPECT_EQ(d->cardTransactionMap(), 0u);
    EXPECT_EQ(d->isClosed(), GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(Reasons, ConfirmedDialogEnd,
                         Values(Ending{stack::TimerHFires, true}, Ending{stack::TimerBFires, true},
                                Ending{stack::TimerIFires, false}, Ending{stack::FinalCreation, false},
                                Ending{stack::NoReason, true}));

TEST_F(DialogResponses, AByeEndsTheCallUnlessItIsChallenged)
{
    CDialog* d = newDialog();
    d->setDialogState(stack::DialogConfirmed);
    d->setInitialMethod(stack::INVITE);
    d->setSessionTimerContext(new CSessionTimerContext(d, 1800, 'i', 0));
    CContextID bye;
    ASSERT_EQ(send(d, stack::BYE, bye), 0);
    // A 407 asks for the BYE again with credentials, so the dialog and its session timer must
    // survive it.
    EXPECT_EQ(peerResponds(d, peerResponse(407, "BYE", 1, "b1")), 0);
    clock.advance(10s);
    EXPECT_FALSE(d->isClosed());
    EXPECT_NE(d->getSessionTimerContext(), nullptr);

    ASSERT_EQ(send(d, stack::BYE, bye), 0);
    // The second BYE carries CSeq 2, and the response must name that number to reach its
    // transaction.
    EXPECT_EQ(peerResponds(d, peerResponse(200, "BYE", 2, "b1")), 0);
    // The session timer goes as soon as the 200 arrives, before the clock moves; the closing of
    // the dialog is checked only after the transaction has had time to end.
    EXPECT_EQ(d->getSessionTimerContext(), nullptr);
    clock.advance(10s);
    EXPECT_TRUE(d->isClosed());
}

TEST_F(DialogResponses, ARepeated2xxAfterTheInviteEndedGetsNothingWithoutAKeptAck)
{
    CDialog* d = newDialog();
    d->setDialogState(stack::DialogConfirmed);
    // No INVITE 3 is open and no ACK was kept that could be sent again, so the 2xx is refused.
    EXPECT_EQ(peerResponds(d, peerResponse(200, "INVITE", 3, "b1")), -1);
}

TEST_F(DialogResponses, TimeToLiveAsksTheCall)
{
    mngData.setStackDialogTTL(30);
    CDialog* initial = newDialog();
    CContextID invite;
    ASSERT_EQ(send(initial, stack::INVITE, invite), 0);
    ASSERT_EQ(peerResponds(initial, peerResponse(200, "INVITE", 1, "b1")), 0);
    ASSERT_EQ(call->getDialogCount(), 1u);
    // An answer of 0 keeps the dialog for another full period, so the call is asked at 30 s and
    // again at 60 s. The answer 1 then ends the dialog and, as it was the last, the call.
    call->ttlAnswer = 0;
    clock.advance(30s);
    EXPECT_THAT(call->notes, Contains("ttl"));
    EXPECT_FALSE(call->isClosed());
    call->ttlAnswer = 1;
    clock.advance(30s);
    EXPECT_EQ(std::count(call->notes.begin(), call->notes.end(), "ttl"), 2);
    EXPECT_EQ(call->getDialogCount(), 0u);
    EXPECT_TRUE(call->isClosed());
}

// The first pass lets the final NOTIFY be created, the second makes its creation fail. With a
// NOTIFY under way the subscription stays open until that transaction ends; without one it ends at
// the expiry itself.
TEST_F(DialogResponses, AnExpiredNotifierSendsTheFinalNotifyOrEndsWhenItCannot)
{
    for (bool const made : {true, false}) {
        CDialog* d = newDialog();
        d->setDialogState(stack::DialogConfirmed);
        d->setInitialMethod(stack::SUBSCRIBE);
        auto* subscription = new CSubscription(d, 0, "presence", "defaultId");
        d->addSubscription("presencedefaultId", subscription);
        subscription->startDuplicatedSubscription(60, *subscription->getContextID());
        wire.failCreation = !made;
        wire.requestExtra = "Event: presence\n"; // what the NOTIFY service writes
        call->notes.clear();
        int const notifies = wire.count("NOTIFY");
        // One second past the duration, so that the expiry has surely fired.
        clock.advance(std::chrono::seconds(subscription->getDuration() + 1));
        wire.failCreation = false;
        EXPECT_EQ(wire.count("NOTIFY") > notifies, made);
        EXPECT_EQ(d->hasOpenedSubscription(), made);
        // The final NOTIFY that nobody answers ends the subscription and the dialog by Timer F.
        clock.advance(33s);
        // Both passes give the same two notes in the same order: the application hears of the end
        // once, whichever way it came.
        EXPECT_THAT(call->notes, ElementsAre("subscription expires", "subscription terminated"));
        EXPECT_FALSE(d->hasOpenedSubscription());
        EXPECT_TRUE(d->isClosed());
    }
}

TEST_F(DialogResponses, SubscriptionsAreFoundByTheirOwnKey)
{
    CDialog* d = newDialog();
    auto* first = new CSubscription(d, 1, "refer", "5");
    auto* second = new CSubscription(d, 1, "refer", "7");
    // The key passed in is not used: each subscription is filed under its event type followed by
    // its id, so "refer" and "5" give "refer5".
    d->addSubscription("ignored", first);
    d->addSubscription("ignored", second);
    EXPECT_EQ(d->getSubscription("refer7"), second);
    EXPECT_EQ(d->getSubscription("refer5"), first);
    EXPECT_EQ(d->getSubscriptionNumber(), 2);
    d->deleteSubscription(first);
    EXPECT_EQ(d->getSubscription("refer7"), second);
    // Deleting leaves an empty slot and does not move the later ones, so a loop over indexes must
    // expect null.
    EXPECT_EQ(d->getSubscriptionAtIndex(0), nullptr);
    EXPECT_EQ(d->getSubscriptionAtIndex(1), second);
    EXPECT_EQ(d->getSubscription(nullptr), nullptr);
}

// Nobody refreshes the 90 s session, so at 91 s the application has been told and the proxy's
// dialog has closed, with no BYE from either side in the story.
TEST_F(DialogResponses, AProxysSessionExpiryEndsItsDialog)
{
    CDialog* d = newDialog(1);
    d->setDialogState(stack::DialogConfirmed);
    d->setSessionTimerContext(new CSessionTimerContext(d, 90, 'c', 1));
    clock.advance(91s);
    EXPECT_THAT(call->notes, Contains("session expires"));
    EXPECT_TRUE(d->isClosed());
}

// The instance counter runs from 0 to 255 and wraps: 254 gives 255, then 0, then 1.
TEST_F(DialogResponses, InstancesRollOverAndANewDialogStartsClean)
{
    CDialog::m_iCDialogCpt = 254;
    EXPECT_EQ(CDialog::updateInstCount(), 255);
    EXPECT_EQ(CDialog::updateInstCount(), 0);
    EXPECT_EQ(CDialog::updateInstCount(), 1);
    // Constructing this dialog takes the next count, 2, which is the low byte of the 0x1502
    // expected below. It lives on the stack and is gone before the fixture counts dialogs.
    CDialog fresh(call.get(), &mngData, 0);
    EXPECT_TRUE(fresh.isInitialDialog());
    EXPECT_EQ(fresh.getHighestRemoteCSeqNumber(), 0u);
    EXPECT_EQ(fresh.getInitialMethod(), stack::NO_METHOD);
    EXPECT_EQ(fresh.getInstNumber(), 0x1502u);
    CBrvStr text;
    fresh.dump(&text, 1);
    EXPECT_THAT(text.str(),
                HasSubstr("  Initial method : \n  Session-Timer  : None\n  Route set      : None\n"));
}

} // namespace

namespace {

TEST(DialogFinalNotify, SaysTerminatedForTimeoutAndNamesTheEventIdUnlessDefault)
{
    CMngData mngData{"/nonexistent/sipvorta.cfg"};
    // "defaultId" stands for a subscription without an id, so nothing may be written for it; "7"
    // must appear as the id parameter.
    for (auto const& [id, expected] : {std::pair{"defaultId", ""}, std::pair{"7", "7"}}) {
        Received<CRequest> notify(peerRequest("NOTIFY", 3, "z9hG4bKn3", "b1"), CTransport::UDP, &mngData);
        std::unique_ptr<CService> service(sip::transaction::newFinalNotifyService("refer", id));
        ASSERT_NE(service, nullptr);
        ASSERT_EQ(service->applyToMessage(notify.get()), 0);
        CSipEvent const event(static_cast<CMessage const*>(notify.get()));
        EXPECT_STREQ(event.getEventType(), "refer");
        char const* written = event.getParam("id");
        // A missing parameter comes back as null, which is turned into an empty string to compare
        // with the expected one.
        EXPECT_STREQ(written ? written : "", expected);
        CSipSubscriptionState const state(static_cast<CMessage const*>(notify.get()));
        EXPECT_STREQ(state.getSubState(), "terminated");
        EXPECT_EQ(state.getReason(), stack::SubReasonTimeout);
    }
}

} // namespace
