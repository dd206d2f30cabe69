// The proxied-request service: the request a stateful proxy forwards for one it received.

#include "services/ShapedMessages.h"

#include <sip/headers/core/CSipVia.h>
#include <sip/headers/routing/CSipMaxForwards.h>
#include <sip/headers/session/CSipMinSE.h>
#include <sip/headers/session/CSipSessionExpires.h>
#include <sip/services/CProxiedRequestService.h>
#include <sip/transaction/CDialog.h>
#include <sip/transaction/CTransaction.h>

#include <utility>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

namespace {

// Drives the service that turns a received request into the one a proxy sends on, and compares the
// result header by header. The forward helper parses a text, runs the loop check on it, builds the
// service and creates the new request, leaving both messages in the fixture for inspection. The
// tests then cover Via and branch, hop count, record-routing, loose and strict routes, session
// timer bounds and refusals. The texts come from this builder, whose extra lines must each end in
// a newline.
std::string invite(std::string const& extra)
{
    return "INVITE sip:bob@proxy.example.com SIP/2.0\n"
           "Via: SIP/2.0/UDP 192.0.2.10;branch=z9hG4bKup\n"
           "From: <sip:ana@example.com>;tag=a1\n"
           "To: <sip:bob@example.net>\n"
           "Call-ID: c1@192.0.2.10\n"
           "CSeq: 7 INVITE\n"
           "Contact: <sip:ana@192.0.2.10>\n" +
           extra + "Content-Length: 0\n\n";
}

class ProxiedRequestService : public Creation
{
protected:
    ~ProxiedRequestService() override { CMessage::release(received_); }

    /// Forwards the received request with the text to the target: creation's result.
    int forward(std::string const& text, char recordRoute, unsigned int interval = 0,
                char const* target = "sip:bob@192.0.2.20")
    {
        // Lets a test call forward repeatedly; the last received request stays alive afterwards so
        // that its counters and flags can be read. On the first call the pointer is still null.
        CMessage::release(received_);
        received_ = received<CRequest>(text);
        // The result is not used. The call precedes the service because the branch written later
        // is compared with the request's loop detection hash.
        received_->isProxyLoop();
        CSipAddrSpec const uri(target);
        CProxiedRequestService service(received_, &uri, recordRoute, nullptr, interval);
        // The sequence number 1 and the ignored URI are placeholders: the forwarded request shows
        // the received CSeq 7 and the target URI instead.
        return create(stack::INVITE, 1, "sip:ignored@192.0.2.99", {&service});
    }
    std::string header(en_HeaderType kind, unsigned int index = 0) const
    {
        // A header that is absent reads as an empty string, which the session timer cases rely on
        // to state that nothing was written.
        CBrvStr text;
        request->getHeaderAsString(index, kind, text);
        return text.chars();
    }

    CRequest* received_ = nullptr;
};

} // namespace

TEST_F(ProxiedRequestService, ForwardsACopyToTheTargetUnderItsOwnViaWithTheLoopHash)
{
    ASSERT_EQ(forward(invite("Max-Forwards: 10\n"), 0), 0) << ::testing::PrintToString(reports.alarms);
    // The proxy's Via goes on top of the received one, and the end-to-end headers pass unchanged.
    // Max-Forwards drops from 10 to 9, and the CSeq is the received 7, not the 1 given to create.
    EXPECT_EQ(wire(request), "INVITE sip:bob@192.0.2.20 SIP/2.0\n"
                             "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bK<id><id>\n"
                             "Via: SIP/2.0/UDP 192.0.2.10;branch=z9hG4bKup\n"
                             "From: <sip:ana@example.com>;tag=a1\n"
                             "To: <sip:bob@example.net>\n"
                             "Call-ID: c1@192.0.2.10\n"
                             "CSeq: 7 INVITE\n"
                             "Contact: <sip:ana@192.0.2.10>\n"
                             "Max-Forwards: 9\n"
                             "Content-Length: 0\n"
                             "\n");
    // The prefix z9hG4bK has 7 characters, so the substring takes the 32 after it: the first half
    // of the 64 hex digits, which carries the loop hash.
    EXPECT_EQ(std::string(request->getFirstViaHeader()->getBranchParam()).substr(7, 32),
              received_->getLoopDetectionHash());
    // The received request keeps track of what was forwarded for it, here the very object that
    // creation produced.
    EXPECT_EQ(received_->getProxiedRequestsCount(), 1u);
    EXPECT_EQ(received_->getProxiedRequest(0), request);
    ASSERT_NE(request->getReceivedContext(), nullptr);
    EXPECT_STREQ(request->getRemoteHost(), "192.0.2.20");
    EXPECT_TRUE(request->isMyViaHeader(request->getFirstViaHeader()));
}

TEST_F(ProxiedRequestService, LowersMaxForwardsOrSetsSeventyAndForwardsNoneWithoutHopsLeft)
{
    struct Case
    {
        char const* extra;
        char hops;
    } const cases[] = {{"", 70}, {"Max-Forwards: 10\n", 9}, {"Max-Forwards: 1\n", 0}};
    // No header gives 70, 10 gives 9, and 1 gives 0, which is still forwarded. The next hop is the
    // one that has to stop it.
    for (Case const& c : cases) {
        ASSERT_EQ(forward(invite(c.extra), 0), 0);
        EXPECT_EQ(CSipMaxForwards(request).getHops(), c.hops) << c.extra;
    }
    // A received 0 leaves nothing to subtract, so creation fails.
    EXPECT_EQ(forward(invite("Max-Forwards: 0\n"), 0), -1);
    EXPECT_THAT(
        reports.alarms,
        Contains(HasSubstr("[CProxiedRequestService::applyToMessage] Max-Forwards is 0: not forwarded")));
    // The refused request must not stay listed as a forwarded branch of the received one.
    EXPECT_EQ(received_->getProxiedRequestsCount(), 0u);
}

TEST_F(ProxiedRequestService, RecordRoutesOnceAndMarksTheReceivedRequest)
{
    // With record-routing asked for, the proxy adds its own address with lr and the transport, and
    // marks the received request as routed.
    ASSERT_EQ(forward(invite(""), 1), 0);
    EXPECT_EQ(header(SipHdrTypeRecordRoute), "Record-Route: <sip:192.0.2.1;lr;transport=UDP>");
    EXPECT_EQ(received_->isRouted(), 1);

    // The address is already in the received Record-Route, so no second entry is added and the
    // received request is not marked, even though record-routing was asked for. The missing
    // transport parameter does not make the entry a different one.
    ASSERT_EQ(forward(invite("Record-Route: <sip:192.0.2.1;lr>\n"), 1), 0);
    EXPECT_EQ(request->getHeaderCountFromSipMessage(SipHdrTypeRecordRoute), 1u);
    EXPECT_EQ(received_->isRouted(), 0);

    ASSERT_EQ(forward(invite(""), 0), 0);
    EXPECT_EQ(request->getHeaderCountFromSipMessage(SipHdrTypeRecordRoute), 0u);
    EXPECT_EQ(received_->isRouted(), 0);
}

TEST_F(ProxiedRequestService, FollowsALooseRouteAndFixesUpAStrictOne)
{
    // The lr parameter makes the first Route loose: the Route headers stay as received and just
    // the next hop changes to 192.0.2.30.
    ASSERT_EQ(forward(invite("Route: <sip:192.0.2.30;lr>\nRoute: <sip:192.0.2.31;lr>\n"), 0), 0);
    EXPECT_EQ(header(SipHdrTypeRoute, 0), "Route: <sip:192.0.2.30;lr>");
    EXPECT_EQ(request->getHeaderCountFromSipMessage(SipHdrTypeRoute), 2u);
    EXPECT_STREQ(request->getRemoteHost(), "192.0.2.30");

    // Without lr the first Route is strict. Its URI moves into the Request-URI and the target is
    // appended as the last Route, so the count stays 2: one entry taken away, one added.
    ASSERT_EQ(forward(invite("Route: <sip:192.0.2.30>\nRoute: <sip:192.0.2.31;lr>\n"), 0), 0);
    EXPECT_THAT(wire(request), HasSubstr("INVITE sip:192.0.2.30 SIP/2.0\n"));
    EXPECT_EQ(request->getHeaderCountFromSipMessage(SipHdrTypeRoute), 2u);
    EXPECT_EQ(header(SipHdrTypeRoute, 0), "Route: <sip:192.0.2.31;lr>");
    EXPECT_EQ(header(SipHdrTypeRoute, 1), "Route: <sip:bob@192.0.2.20>");

    // A tel URI names no host to route to, so the target stays in the Request-URI and the Route is
    // passed on untouched.
    ASSERT_EQ(forward(invite("Route: <tel:+15551234>\n"), 0), 0);
    EXPECT_THAT(wire(request), HasSubstr("INVITE sip:bob@192.0.2.20 SIP/2.0\n"));
    EXPECT_EQ(header(SipHdrTypeRoute), "Route: <tel:+15551234>");
}

TEST_F(ProxiedRequestService, KeepsTheSessionIntervalOfARoutedRequestWithinItsBounds)
{
    struct Case
    {
        char const* extra;
        unsigned int interval;
        char const* sessionExpires;
        char const* minSE;
    } const cases[] = {
        {"Session-Expires: 1800\n", 600, "Session-Expires: 600", ""},
        {"Session-Expires: 60\n", 0, "Session-Expires: 90", ""},
        {"Session-Expires: 1800\nMin-SE: 30\n", 0, "Session-Expires: 1800", "Min-SE: 90"},
        {"Min-SE: 120\n", 60, "Session-Expires: 120", "Min-SE: 120"},
    };
    // All cases ask for record-routing. An interval of 600 lowers 1800 to 600; 60 is raised to the
    // minimum of 90; a Min-SE of 30 is raised to 90 without touching 1800. In the last case no
    // Session-Expires was received, so the configured 60 is inserted and then lifted to the Min-SE
    // of 120.
    for (Case const& c : cases) {
        ASSERT_EQ(forward(invite(c.extra), 1, c.interval), 0) << c.extra;
        EXPECT_EQ(header(SipHdrTypeSessionExpires), c.sessionExpires) << c.extra;
        EXPECT_EQ(header(SipHdrTypeMinSE), c.minSE) << c.extra;
    }
    // Not record-routed, the proxy leaves the session timer to the user agents.
    ASSERT_EQ(forward(invite("Session-Expires: 60\nMin-SE: 30\n"), 0, 600), 0);
    // Both values lie below 90 and an interval of 600 was given, yet nothing is changed.
    EXPECT_EQ(header(SipHdrTypeSessionExpires), "Session-Expires: 60");
    EXPECT_EQ(header(SipHdrTypeMinSE), "Min-SE: 30");
}

TEST_F(ProxiedRequestService, BoundsTheSessionIntervalOfARequestOfARecordRoutedDialog)
{
    // A re-INVITE of a dialog that the proxy record-routed carries its Record-Route already.
    CDialog dialog(nullptr, &mngData, 1);
    // The flag on the dialog is the sole sign of record-routing here, as the service below is
    // built with recordRoute 0.
    dialog.setRouted(1);
    CTransaction transaction(&dialog, &mngData);
    for (bool inTransaction : {false, true}) {
        // Exchanging with null before the release keeps the fixture from holding a pointer it has
        // already given back, should a later step leave the test early.
        CMessage::release(std::exchange(request, nullptr));
        CMessage::release(received_);
        received_ = received<CRequest>(invite("Session-Expires: 60\n"));
        CSipAddrSpec const uri("sip:bob@192.0.2.20");
        CProxiedRequestService service(received_, &uri, 0, nullptr, 0);
        // The request is built once under the transaction and once directly under the dialog; both
        // ways it has to report the dialog's routed flag.
        request = inTransaction ? new CRequest(nullptr, &transaction, &mngData)
                                : new CRequest(nullptr, &dialog, &mngData);
        EXPECT_EQ(request->isRouted(), 1) << inTransaction;
        CBrvList services;
        services.push_back(&service);
        // A fresh copy per pass keeps the fixture's context out of reach of what creation does
        // with ctx.
        CContextID ctx = context;
        ASSERT_EQ(request->create(stack::INVITE, 8, ctx, &services, nullptr, "sip:ignored@192.0.2.99"), 0);
        // With interval 0 the received 60 is still raised to 90, so the bound depends on the
        // request being routed and not on a configured interval.
        EXPECT_EQ(header(SipHdrTypeSessionExpires), "Session-Expires: 90") << inTransaction;
    }
    // The messages go before their dialog and transaction.
    CMessage::release(std::exchange(request, nullptr));
    // The dialog and transaction are locals that end before the fixture's destructor runs, so
    // leaving the release to it would be too late.
    CMessage::release(std::exchange(received_, nullptr));
}

TEST_F(ProxiedRequestService, RefusesWithoutReceivedRequestAndForAResponse)
{
    CSipAddrSpec const target("sip:bob@192.0.2.20");
    // Construction cannot return an error, so the null request is reported by an alarm first and
    // by the failed creation later.
    CProxiedRequestService orphan(nullptr, &target, 1, nullptr, 0);
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("pReceivedRequest parameter is NULL")));
    EXPECT_EQ(create(stack::INVITE, 1, "sip:bob@192.0.2.20", {&orphan}), -1);
    EXPECT_THAT(reports.alarms,
                Contains(HasSubstr("[CProxiedRequestService::applyToMessage] Invalid attributes")));

    // A target that cannot be written into the Request-URI fails the forwarding.
    CSipAddrSpec const nowhere(stack::SipAddrSpecNone);
    CRequest* options = received<CRequest>(invite(""));
    CProxiedRequestService unwritable(options, &nowhere, 0, nullptr, 0);
    EXPECT_EQ(create(stack::INVITE, 1, "sip:bob@192.0.2.20", {&unwritable}), -1);
    EXPECT_THAT(reports.alarms,
                Contains(HasSubstr("[CProxiedRequestService::applyToMessage] setRequestUri FAILED")));

    // Request and target are both usable this time, which leaves the kind of message as the reason
    // for the refusal.
    CProxiedRequestService service(options, &target, 0, nullptr, 0);
    EXPECT_EQ(respond(testing_message::request("OPTIONS"), 200, {&service}), -1);
    EXPECT_THAT(
        reports.alarms,
        Contains(HasSubstr("[CProxiedRequestService::applyToMessage] This message is not a request")));
    CMessage::release(options);
}

TEST_F(ProxiedRequestService, KeepsTheTransportCreationChoseAndCountsBackToNone)
{
    // A starting value is taken instead of assuming zero, so the check holds whatever else is
    // alive.
    unsigned long const live = CProxiedRequestService::getCurrentNb();
    // The tcp parameter stands in the target alone, not in the URI given to create; the protocol
    // and the top Via must agree on it.
    ASSERT_EQ(forward(invite(""), 0, 0, "sip:bob@192.0.2.20;transport=tcp"), 0);
    EXPECT_EQ(request->getProtocol(), CTransport::TCP);
    EXPECT_THAT(header(SipHdrTypeVia), MatchesRegex("Via: SIP/2.0/TCP 192.0.2.1;branch=z9hG4bK[0-9a-f]{64}"));
    // The service is a local of forward, so its count is back to the start once that call returns.
    EXPECT_EQ(CProxiedRequestService::getCurrentNb(), live);
}
