// A subscription inside its dialog: refreshed by 2xx and NOTIFY, warned and ended by its timers.

#include "../message/MessageTesting.h"
#include "DialogReportsTesting.h"

#include <gmock/gmock.h>

using namespace std::chrono_literals;
using namespace testing;
using namespace testing_dialog;
using namespace testing_message;

namespace {

// Builds a whole SIP response to a request with CSeq 1. The method appears only in the CSeq line,
// which is therefore what tells an answer to SUBSCRIBE from one to NOTIFY or REFER. The extra text
// is pasted in front of Content-Length, so each header in it must bring its own line end, as in
// "Expires: 3600\n".
std::string ok(char const* method, std::string const& extra = "", char const* status = "200 OK")
{
    return std::string("SIP/2.0 ") + status +
           "\n"
           "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
           "From: <sip:ana@example.com>;tag=a1\n"
           "To: <sip:bob@example.net>;tag=b1\n"
           "Call-ID: c1@192.0.2.10\n"
           "CSeq: 1 " +
           method + "\n" + extra + "Content-Length: 0\n\n";
}

// An empty argument gives a NOTIFY with no Subscription-State header at all, not one with an empty
// value. Any other text becomes the header's value, parameters included.
std::string notify(std::string const& subscriptionState)
{
    return request("NOTIFY",
                   subscriptionState.empty() ? "" : "Subscription-State: " + subscriptionState + "\n");
}

class Subscription : public Test
{
protected:
    // Feeds a response to the subscription as its dialog would. The message is a temporary that is
    // gone when the statement ends, and the update may delete the subscription, so a test must
    // look at dialog.subscription again before it uses it.
    void answer(char const* method, std::string const& extra = "", char const* status = "200 OK")
    {
        dialog.subscription->update(received<CResponse>(ok(method, extra, status)).get());
    }
    void notified(std::string const& subscriptionState)
    {
        dialog.subscription->update(received<CRequest>(notify(subscriptionState)).get());
    }
    std::string dump()
    {
        CBrvStr text;
        dialog.subscription->dump(&text);
        return text.chars();
    }

    // Declared before the dialog because members are destroyed in reverse order: the clock must
    // outlive the dialog and the subscription that hangs on it.
    CTestClock clock;
    DialogStandIn dialog;
};

// The subscriber side (first argument 1) has two deadlines reckoned from the granted duration.
// With 3600 s the warning comes at 4/5, 2880 s, which leaves time to refresh, and the end comes at
// 6/5, 4320 s, a fifth later than the peer's own expiry.
TEST_F(Subscription, SubscriberIsWarnedAtFourFifthsAndEndsAtSixFifths)
{
    dialog.subscribe(1, "presence", "p1");
    answer("SUBSCRIBE", "Expires: 3600\n");
    EXPECT_EQ(dialog.subscription->getDuration(), 3600u);
    EXPECT_THAT(dump(), HasSubstr("\tTimer has not yet fired\n"));

    clock.advance(2880s);
    // Each event pairs a name with the clock's time when it was reported, not with a delay. The
    // list grows until a test clears it, so the next check names this warning again.
    EXPECT_THAT(dialog.events, ElementsAre(Event("subscription will expire", 2880000ms)));
    clock.advance(1440s);
    EXPECT_THAT(dialog.events, ElementsAre(Event("subscription will expire", 2880000ms),
                                           Event("subscription expires", 4320000ms),
                                           Event("subscription terminated", 4320000ms)));
    EXPECT_EQ(dialog.subscription, nullptr);
    // An ended subscription must leave no armed timer behind, since that timer would later fire
    // for a deleted object.
    EXPECT_EQ(CTimer::pendingCount(), 0u);
}

// The notifier side (first argument 0) gets no warning and expires at exactly 3600 s. Expiry does
// not delete it: it stays, with no timer running, because the final NOTIFY still has to go out,
// and the update with "terminated" is what removes it.
TEST_F(Subscription, NotifierEndsAtTheDurationAndWaitsForItsFinalNotify)
{
    dialog.subscribe(0, "presence");
    answer("SUBSCRIBE", "Expires: 3600\n");
    clock.advance(3600s);
    EXPECT_THAT(dialog.events, ElementsAre(Event("subscription expires", 3600000ms)));
    ASSERT_NE(dialog.subscription, nullptr);
    EXPECT_THAT(dump(), Not(HasSubstr("Timer has not yet fired")));

    answer("NOTIFY"); // the 2xx to the final NOTIFY changes nothing by itself
    ASSERT_NE(dialog.subscription, nullptr);
    notified("terminated;reason=timeout"); // the final NOTIFY, once answered
    EXPECT_EQ(dialog.subscription, nullptr);
}

TEST_F(Subscription, NotifierWhoseFinalNotifyCannotBeMadeEnds)
{
    dialog.subscribe(0, "presence");
    dialog.finalNotifyResult = -1;
    answer("SUBSCRIBE", "Expires: 3600\n");
    clock.advance(3600s);
    EXPECT_THAT(dialog.events, ElementsAre(Event("subscription expires", 3600000ms),
                                           Event("subscription terminated", 3600000ms)));
    EXPECT_EQ(dialog.subscription, nullptr);
}

// Here the dialog deletes the subscription from inside the expiry report and also returns a
// failure. The code that runs after that report must not use the object or end it again, hence the
// check for exactly one "terminated". The 5000 s cover both the notifier's 3600 s and the
// subscriber's 4320 s.
TEST_F(Subscription, IsNotTouchedAfterTheDialogEndedItOnExpiry)
{
    for (char subscriber : {0, 1}) {
        dialog.events.clear();
        dialog.subscribe(subscriber, "presence");
        dialog.endsSubscriptionOnExpiry = true;
        dialog.finalNotifyResult = -1;
        answer("SUBSCRIBE", "Expires: 3600\n");
        clock.advance(5000s);
        EXPECT_EQ(dialog.subscription, nullptr);
        EXPECT_THAT(dialog.events, Contains(Key("subscription terminated")).Times(1));
    }
}

// Zero means something different on each side. A subscriber gets a delay of 10 ms and then the
// usual expiry without a warning, so that nothing happens inside the update itself. A notifier is
// ended within the update and reports no expiry; its event shows 10 ms only because the clock
// already stands there.
TEST_F(Subscription, ZeroExpiresEndsSubscriberSoonAndNotifierAtOnce)
{
    dialog.subscribe(1, "presence");
    answer("SUBSCRIBE", "Expires: 0\n");
    clock.advance(9ms);
    EXPECT_THAT(dialog.events, IsEmpty());
    clock.advance(1ms);
    EXPECT_THAT(dialog.events,
                ElementsAre(Event("subscription expires", 10ms), Event("subscription terminated", 10ms)));

    dialog.events.clear();
    dialog.subscribe(0, "presence");
    answer("SUBSCRIBE", "Expires: 0\n"); // while the 2xx is being created
    EXPECT_THAT(dialog.events, ElementsAre(Event("subscription terminated", 10ms)));
    EXPECT_EQ(dialog.subscription, nullptr);
}

// The configured minimum is the duration before any answer, and it also lifts a smaller grant: 60
// s becomes 600 s.
TEST_F(Subscription, DurationIsHeldAtTheMinimum)
{
    dialog.mngData.setStackSubscribeMinDuration(600);
    dialog.subscribe(1, "presence");
    EXPECT_EQ(dialog.subscription->getDuration(), 600u);
    answer("SUBSCRIBE", "Expires: 60\n");
    EXPECT_EQ(dialog.subscription->getDuration(), 600u);

    // A REFER's subscription keeps 180 s whatever the configuration, in any case of "refer".
    for (char const* refer : {"refer", "Refer", "REFER"}) {
        dialog.events.clear();
        dialog.subscribe(1, refer);
        EXPECT_EQ(dialog.subscription->getDuration(), 180u) << refer;
    }
    // The times that follow are those of 180 s: warning at 4/5, 144 s, and end at 6/5, 216 s. Had
    // the configured 600 s slipped in, the warning would come only at 480 s.
    auto const start = clock.now();
    answer("REFER"); // no Expires: the duration held
    clock.advance(216s);
    EXPECT_THAT(dialog.events, ElementsAre(Event("subscription will expire", start + 144000ms),
                                           Event("subscription expires", start + 216000ms),
                                           Event("subscription terminated", start + 216000ms)));
}

// Seconds from a peer are turned into milliseconds, which can pass 32 bits. 4294968 s are
// 4294968000 ms, 704 more than 2^32, so a wrapped value would let the timers fire within the first
// second. A whole day without events shows that they do not.
TEST_F(Subscription, DelaysFromAPeersSecondsNeverFireEarly)
{
    dialog.subscribe(1, "presence");
    answer("SUBSCRIBE", "Expires: 4294968\n"); // above 2^32 milliseconds
    clock.advance(24h);
    EXPECT_THAT(dialog.events, IsEmpty());
    // The new subscription takes the place of the first. The clock already stands at 24 h, so its
    // warning is due at 24 h plus 4/5 of 86400 s, which is 69120 s.
    dialog.subscribe(1, "presence");
    answer("SUBSCRIBE", "Expires: 86400\n");
    clock.advance(69120s);
    EXPECT_THAT(dialog.events, ElementsAre(Event("subscription will expire", 24h + 69120s)));

    // A NOTIFY's expires past 32 bits is held at the largest, not wrapped to 0 or 1 s.
    for (char const* seconds : {"4294967296", "4294967297"}) {
        dialog.events.clear();
        dialog.subscribe(1, "presence");
        notified(std::string("active;expires=") + seconds);
        EXPECT_EQ(dialog.subscription->getDuration(), 4294967295u) << seconds;
        clock.advance(24h);
        EXPECT_THAT(dialog.events, IsEmpty()) << seconds;
    }
}

// One subscription is followed through a row of NOTIFYs, with the clock's position deciding what
// each did to the timers. The "active" at 1000 s leaves the first warning at 2880 s, which is 1000
// s plus the 1880 s advanced after it.
TEST_F(Subscription, FollowsTheSubscriptionStateOfEachNotify)
{
    dialog.subscribe(1, "presence");
    answer("SUBSCRIBE", "Expires: 3600\n");
    clock.advance(1000s);

    notified("active"); // no expires: the timers go on as they were
    EXPECT_EQ(dialog.subscription->getSubscriptionState(), stack::SubscriptionActive);
    clock.advance(1880s);
    EXPECT_THAT(dialog.events, ElementsAre(Event("subscription will expire", 2880s)));

    // An expires parameter sets a new duration and starts the timers afresh. This NOTIFY and the
    // two after it all arrive at 2880 s, so the next warning is due 4/5 of 2000 s later, at 4480
    // s: nothing new after 1599 s, the warning one second on.
    notified("pending;expires=2000");
    EXPECT_EQ(dialog.subscription->getSubscriptionState(), stack::SubscriptionPending);
    EXPECT_EQ(dialog.subscription->getDuration(), 2000u);

    notified("frozen"); // an unknown substate restarts the timers and keeps the state
    EXPECT_EQ(dialog.subscription->getSubscriptionState(), stack::SubscriptionPending);

    notified(""); // no Subscription-State
    EXPECT_EQ(dialog.subscription->getSubscriptionState(), stack::SubscriptionUnknown);
    clock.advance(1599s);
    EXPECT_EQ(dialog.events.size(), 1u);
    clock.advance(1s);
    EXPECT_THAT(dialog.events.back(), Event("subscription will expire", 2880s + 1600s));

    dialog.subscription->update(received<CRequest>(request("INFO")).get()); // not a NOTIFY
    EXPECT_EQ(dialog.subscription->getSubscriptionState(), stack::SubscriptionUnknown);

    notified("terminated;reason=noresource");
    EXPECT_EQ(dialog.subscription, nullptr);
}

// A notifier's own NOTIFY can also carry zero. The subscription then ends inside the update,
// without an expiry event and without waiting for a final NOTIFY.
TEST_F(Subscription, NotifierGivenZeroByItsOwnNotifyStopsThere)
{
    dialog.subscribe(0, "presence");
    notified("active;expires=0");
    EXPECT_EQ(dialog.subscription, nullptr);
    EXPECT_THAT(dialog.events, ElementsAre(Event("subscription terminated", 0ms)));
}

TEST_F(Subscription, EndsOnA481OrAFailedNotifyOnly)
{
    struct Case
    {
        char const* method;
        char const* status;
        bool ends;
    };
    // A 481 ends the subscription when it answers SUBSCRIBE or REFER, while a NOTIFY ends it with
    // a redirection or a timeout as well. Other failures of a SUBSCRIBE, such as 500, leave the
    // running subscription alone, and so do provisional and successful answers.
    Case const cases[] = {
        {"SUBSCRIBE", "481 Call/Transaction Does Not Exist", true},
        {"REFER", "481 Call/Transaction Does Not Exist", true},
        {"NOTIFY", "408 Request Timeout", true},
        {"NOTIFY", "302 Moved Temporarily", true},
        {"SUBSCRIBE", "500 Server Internal Error", false},
        {"SUBSCRIBE", "180 Ringing", false},
        {"NOTIFY", "200 OK", false},
        {"INFO", "200 OK", false},
    };
    for (auto const& c : cases) {
        // Each row needs a fresh subscription, because the row before may have ended its own.
        dialog.subscribe(1, "presence");
        answer(c.method, "", c.status);
        EXPECT_EQ(dialog.subscription == nullptr, c.ends) << c.method << " " << c.status;
    }
}

// The counter is static and shared by all subscriptions, so the test sets it first. It is raised
// before it is handed out, 254 giving 255, and then wraps to 0 as an 8-bit number does.
TEST_F(Subscription, DrawsInstanceNumbersUpTo255ThenFromZero)
{
    CSubscription::m_iCSubscriptionCpt = 254;
    EXPECT_EQ(dialog.subscribe(1, "presence")->getInstNumber(), 255u);
    EXPECT_EQ(dialog.subscribe(1, "presence")->getInstNumber(), 0u);
    EXPECT_EQ(dialog.subscribe(1, "presence")->getInstNumber(), 1u);
}

TEST_F(Subscription, DuplicatedSubscriptionIsRearmedFromItsDuration)
{
    CContextID context;
    context.setTransactionKey("z9hG4bKdup");
    dialog.subscribe(1, "presence");
    dialog.subscription->setSubscriptionState(stack::SubscriptionActive);
    // A duration of 0 takes over the context's transaction key but arms no timer, and it does not
    // end the subscription or change its state.
    dialog.subscription->startDuplicatedSubscription(0, context);
    EXPECT_EQ(CTimer::pendingCount(), 0u);
    EXPECT_EQ(dialog.subscription->getSubscriptionState(), stack::SubscriptionActive);
    EXPECT_STREQ(dialog.subscription->getContextID()->getTransactionKey(), "z9hG4bKdup");

    // 60 s are raised to the default minimum of 1800 s, which puts the warning at 1440 s.
    dialog.subscription->startDuplicatedSubscription(60, context); // raised to the minimum
    EXPECT_EQ(dialog.subscription->getDuration(), 1800u);
    clock.advance(1440s);
    EXPECT_THAT(dialog.events, ElementsAre(Event("subscription will expire", 1440s)));
    EXPECT_EQ(dialog.subscription->getSubscriptionState(), stack::SubscriptionActive);
}

// The event ID "defaultId" is printed as empty. The timer line is missing from the first dump
// because no answer has started a timer yet; the second subscription has had its 2xx and shows it.
TEST_F(Subscription, DumpsItsSideEventAndState)
{
    CSubscription::m_iCSubscriptionCpt = 6;
    dialog.subscribe(0, "presence", "defaultId");
    EXPECT_EQ(dump(), "\tCSubscription #7\n"
                      "\tNotifier side\n"
                      "\tEvent type\t\t: presence\n"
                      "\tEvent ID\t\t: \n"
                      "\tSubscription state\t: unknown\n");
    dialog.subscribe(1, "dialog", "d7");
    answer("SUBSCRIBE", "Expires: 600\n");
    notified("active");
    EXPECT_EQ(dump(), "\tCSubscription #8\n"
                      "\tSubscriber side\n"
                      "\tEvent type\t\t: dialog\n"
                      "\tEvent ID\t\t: d7\n"
                      "\tSubscription state\t: active\n"
                      "\tTimer has not yet fired\n");
    // A null target must be tolerated; the check is simply that the call returns.
    dialog.subscription->dump(nullptr);

    CSubscription orphan(nullptr, 1, "presence", nullptr);
    EXPECT_STREQ(orphan.getEventID(), "");
    EXPECT_EQ(orphan.getDuration(), 1800u); // the stack's default without a configuration
}

} // namespace
