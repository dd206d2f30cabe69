// Session timers of an INVITE dialog (RFC 4028): negotiated from the dialog's requests and
// responses, refreshed at half the interval by the refresher, ended shortly before the interval.

#include "../message/MessageTesting.h"
#include "DialogReportsTesting.h"

#include <sip/headers/session/CSipMinSE.h>
#include <sip/headers/session/CSipSessionExpires.h>
#include <sip/transaction/CSessionTimerContext.h>

#include <gmock/gmock.h>

using namespace std::chrono_literals;
using namespace testing;
using namespace testing_dialog;
using namespace testing_message;

namespace {

// Builds the text of a 200 response to the given method. The extra part goes between the CSeq and
// Content-Length lines, so it must be empty or consist of whole header lines, each with its own
// line end.
std::string answerTo(char const* method, std::string const& extra)
{
    return std::string("SIP/2.0 200 OK\n"
                       "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
                       "From: <sip:ana@example.com>;tag=a1\n"
                       "To: <sip:bob@example.net>;tag=b1\n"
                       "Call-ID: c1@192.0.2.10\n"
                       "CSeq: 1 ") +
           method + "\n" + extra + "Content-Length: 0\n\n";
}

constexpr char offersTimer[] = "Supported: timer\nSession-Expires: 1800\n";

class SessionTimer : public Test
{
protected:
    /// This side sends an INVITE with `extra` and receives a 200 with `answer`.
    std::unique_ptr<CSessionTimerContext> asCaller(std::string const& extra, std::string const& answer,
                                                   char proxy = 0)
    {
        auto invite = received<CRequest>(request("INVITE", extra));
        // The second argument is 1 for the side that sent the INVITE and 0 for the side that
        // received it. The request goes in first because the outcome of the response depends on
        // what was offered.
        auto context = std::make_unique<CSessionTimerContext>(dialog.dialog(), 1, invite.get(), proxy);
        context->updateAfterResponseRefreshReception(received<CResponse>(answerTo("INVITE", answer)).get());
        return context;
    }
    /// This side receives an INVITE with `extra` and sends a 200 with `answer`.
    std::unique_ptr<CSessionTimerContext> asCallee(std::string const& extra, std::string const& answer)
    {
        auto invite = received<CRequest>(request("INVITE", extra));
        auto context = std::make_unique<CSessionTimerContext>(dialog.dialog(), 0, invite.get(), 0);
        BuiltResponse ok(invite.get(), answerTo("INVITE", answer));
        // The callee makes the response itself, so this takes the place of the reception call used
        // for the caller.
        context->updateAfterResponseRefreshCreation(&ok);
        return context;
    }

    // Declared before the dialog, the clock is built first and destroyed last, so it exists for
    // the dialog's whole life.
    CTestClock clock;
    DialogStandIn dialog;
};

TEST_F(SessionTimer, CallerThatOfferedTimerRefreshesWhenTheAnswerNamesNobody)
{
    auto context = asCaller(offersTimer, "Session-Expires: 1800\n");
    EXPECT_TRUE(context->IsLocalUARefresher());
    clock.advance(1800s);
    // The warning comes at half of 1800 s, which is 900 s, and the expiry 32 s before the end, at
    // 1768 s.
    EXPECT_THAT(dialog.events,
                ElementsAre(Event("session will expire", 900000ms), Event("session expires", 1768000ms)));
}

TEST_F(SessionTimer, RemoteRefresherLeavesOnlyTheExpiry)
{
    // UAS names the answering side, here the peer, so no refresh warning is due on this side. The
    // value counts in capitals as well as in lower case.
    auto context = asCaller(offersTimer, "Session-Expires: 1800;refresher=UAS\n");
    EXPECT_TRUE(context->IsRemoteUARefresher());
    clock.advance(1800s);
    EXPECT_THAT(dialog.events, ElementsAre(Event("session expires", 1768000ms)));
}

TEST_F(SessionTimer, CalleeNamedUasRefreshes)
{
    auto context = asCallee(offersTimer, "Session-Expires: 1800;refresher=uas\n");
    EXPECT_TRUE(context->IsLocalUARefresher());
    EXPECT_EQ(context->getSupported(), 3u);
    // Stops at half the interval, so the warning is reported and the expiry, due at 1768 s, is
    // not.
    clock.advance(900s);
    EXPECT_THAT(dialog.events, ElementsAre(Event("session will expire", 900000ms)));
}

TEST_F(SessionTimer, CallerThatDidNotOfferTimerGetsNone)
{
    auto context = asCaller("", "Session-Expires: 1800;refresher=uac\n");
    // The interval from the answer is stored, yet no timer starts: without the offer of timer
    // support, even a refresher that names this side has no effect.
    EXPECT_EQ(context->getSessionExpires(), 1800u);
    clock.advance(3600s);
    EXPECT_THAT(dialog.events, IsEmpty());
}

TEST_F(SessionTimer, ExpiresAThirdOrThirtyTwoSecondsAhead)
{
    struct Case
    {
        int interval;
        std::vector<Event> events;
    };
    // The expiry comes ahead of the interval by a third of it or 32 s, whichever is less: 90 gives
    // 90 - 30 = 60 s, 96 gives 96 - 32 = 64 s. The third is taken in whole seconds, so 95 gives 95
    // - 31 = 64 s, but the half keeps its fraction at 47500 ms. An interval of 0 starts no timer.
    Case const cases[] = {
        {1800, {{"session will expire", 900000ms}, {"session expires", 1768000ms}}},
        {90, {{"session will expire", 45000ms}, {"session expires", 60000ms}}},
        {95, {{"session will expire", 47500ms}, {"session expires", 64000ms}}},
        {96, {{"session will expire", 48000ms}, {"session expires", 64000ms}}},
        {0, {}},
    };
    for (auto const& c : cases) {
        // The cases share one dialog and one running clock, so old events are cleared and times
        // are counted from the start of the case.
        dialog.events.clear();
        auto const start = clock.now();
        CSessionTimerContext context(dialog.dialog(), c.interval, 1, 0);
        // One second past the interval, so the expiry of the case is certain to be due, and with 0
        // the clock still moves.
        clock.advance(std::chrono::seconds(c.interval + 1));
        std::vector<Event> relative;
        for (auto const& [what, when] : dialog.events)
            relative.emplace_back(what, when - start);
        EXPECT_EQ(relative, c.events) << c.interval;
    }
}

TEST_F(SessionTimer, DelaysFromAPeersSecondsNeverFireEarly)
{
    // 4294968 s are 4294968000 ms, 704 more than 2^32, so an interval held in 32 bits would wrap
    // to 704 ms and fire almost at once. The true warning lies more than 24 days ahead.
    auto context = asCaller(offersTimer, "Session-Expires: 4294968;refresher=uac\n"); // above 2^32 ms
    clock.advance(24h);
    EXPECT_THAT(dialog.events, IsEmpty());
    // Restarts the timers from the present moment with a new interval: half of 86400 s is 43200 s,
    // counted from the 24 h already passed.
    context->updateForDuplication(86400, 1);
    clock.advance(43200s);
    EXPECT_THAT(dialog.events, ElementsAre(Event("session will expire", 24h + 43200s)));
}

TEST_F(SessionTimer, IntervalIsHeldAtTheMinSE)
{
    auto invite = received<CRequest>(request("INVITE"));
    CSessionTimerContext context(dialog.dialog(), 1, invite.get(), 0);
    CSipMinSE const low(30), high(120), lower(100);
    CSipSessionExpires const short_(60, nullptr);

    // A peer's minimum of 30 s is raised to 90 s, the lowest value that RFC 4028 allows.
    context.updateMinSE(&low);
    EXPECT_EQ(context.getMinSE(), 90u);
    // The 60 s asked for are below the minimum in force and are raised to it: to 90 here, and to
    // 120 after the larger minimum has arrived.
    context.updateSessionExpires(&short_, 1);
    EXPECT_EQ(context.getSessionExpires(), 90u);
    context.updateMinSE(&high);
    context.updateMinSE(&lower); // never lowers
    EXPECT_EQ(context.getMinSE(), 120u);
    context.updateSessionExpires(&short_, 1);
    EXPECT_EQ(context.getSessionExpires(), 120u);
    // A missing header leaves the minimum where it was.
    context.updateMinSE(nullptr);
    EXPECT_EQ(context.getMinSE(), 120u);
}

TEST_F(SessionTimer, RefreshesWithUpdateWheneverItIsAllowed)
{
    struct Case
    {
        char const* allow;
        stack::SipRequestMethod method;
    };
    // UPDATE wins wherever it stands in the list, even ahead of INVITE. The match is
    // case-sensitive, so "update" does not count and INVITE is used.
    Case const cases[] = {
        {"Allow: INVITE, ACK, UPDATE\n", stack::UPDATE},
        {"Allow: UPDATE, INVITE, BYE\n", stack::UPDATE},
        {"Allow: INVITE, update\n", stack::INVITE},
        {"Allow: ACK, BYE\n", stack::INVITE}, // the default when none was chosen
    };
    for (auto const& c : cases) {
        auto invite = received<CRequest>(request("INVITE", c.allow));
        CSessionTimerContext context(dialog.dialog(), 0, invite.get(), 0);
        EXPECT_EQ(context.getRefreshMethod(), c.method) << c.allow;
    }

    // An UPDATE request settles the method without an Allow header.
    auto update = received<CRequest>(request("UPDATE"));
    CSessionTimerContext context(dialog.dialog(), 0, update.get(), 0);
    EXPECT_EQ(context.getRefreshMethod(), stack::UPDATE);
    // OPTIONS is no method for a refresh and is ignored, so UPDATE stays, whereas INVITE below
    // replaces it.
    context.setRefreshMethod(stack::OPTIONS);
    EXPECT_EQ(context.getRefreshMethod(), stack::UPDATE);
    context.setRefreshMethod(stack::INVITE);
    EXPECT_EQ(context.getRefreshMethod(), stack::INVITE);
}

TEST_F(SessionTimer, ProxyWatchesWithTheCallerAsRefresher)
{
    auto context = asCaller(offersTimer, "Session-Expires: 1800\n", 1);
    // The answer names no refresher, so the role falls to the caller. The proxy does not refresh
    // the session itself, which is why just the expiry is reported below.
    EXPECT_EQ(context->getRefresher(), CSessionTimerContext::RefresherUAC);
    EXPECT_EQ(context->getSupported(),
              unsigned(CSessionTimerContext::UACSupport | CSessionTimerContext::UASSupport));
    EXPECT_EQ(context->getRefreshMethod(), stack::INVITE); // a proxy chooses none
    clock.advance(1800s);
    EXPECT_THAT(dialog.events, ElementsAre(Event("session expires", 1768000ms)));

    // With no timer header from either side there is nothing to negotiate, and the refresher stays
    // unknown.
    auto silent = asCaller("", "", 1);
    EXPECT_EQ(silent->getRefresher(), CSessionTimerContext::RefresherUnknown);
}

TEST_F(SessionTimer, ResponseConstructorFollowsItsRequest)
{
    auto invite = received<CRequest>(request("INVITE", offersTimer));
    BuiltResponse ok(invite.get(), answerTo("INVITE", "Session-Expires: 1800;refresher=uas\n"));
    // The cast picks the constructor for responses. One call does the work of the two steps in
    // asCallee: the offer is found through the request that the response was built for, the
    // refresher in the response.
    CSessionTimerContext context(dialog.dialog(), 0, static_cast<CResponse const*>(&ok), 0);
    EXPECT_TRUE(context.IsLocalUARefresher());
    clock.advance(900s);
    EXPECT_THAT(dialog.events, ElementsAre(Event("session will expire", 900000ms)));
}

TEST_F(SessionTimer, DumpsItsState)
{
    auto invite = received<CRequest>(request("INVITE"));
    CSessionTimerContext context(dialog.dialog(), 1, invite.get(), 0);
    CBrvStr text;
    // With a target text, the dump goes there and each line is indented by 19 spaces. This context
    // has seen no timer header, so the numbers are 0 and both timers stand still.
    context.dump(&text);
    std::string const pad(19, ' ');
    EXPECT_EQ(std::string(text.chars()),
              pad + "isProxy         : no\n" + pad + "supported       : No support\t\n" + pad +
                  "Min-SE          : 0\n" + pad + "Session-Expires : 0\n" + pad + "Refresher       : None\n" +
                  pad + "Warning timer   : stopped\n" + pad + "Session timer   : stopped\n" + pad +
                  "Refresh method  : \n");

    Reports reports;
    CSessionTimerContext running(dialog.dialog(), 1800, 1, 1);
    // Without a target the dump goes to the traces, its first line not indented. The interval
    // constructor has already started the timers, hence "started" without any negotiation.
    running.dump(nullptr);
    // Must stop the test when nothing was traced, since back() on an empty container is undefined.
    ASSERT_FALSE(reports.traces.empty());
    EXPECT_THAT(reports.traces.back(),
                AllOf(StartsWith("isProxy         : yes\n"), HasSubstr("I support\t\n"),
                      HasSubstr("Warning timer   : started\n"), HasSubstr("Refresher       : I refresh\n")));
}

} // namespace
