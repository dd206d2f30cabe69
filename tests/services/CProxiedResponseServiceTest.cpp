// The proxied-response service: the response a stateful proxy sends upstream for one it received.

#include "services/ShapedMessages.h"

#include <sip/services/CProxiedResponseService.h>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// Checks the response a proxy sends upstream for one it received from downstream. The receive
// helper sets up the forwarded INVITE and the downstream response linked to it; forward then
// builds the service on that response and answers this upstream INVITE with the same status. The
// tests compare Via handling, removal of challenges, the added session timer, the links between
// the two contexts and the refusals. Call-ID, From and CSeq here match those in the downstream
// answers, as in a real forwarding.
std::string const upstreamInvite = "INVITE sip:bob@192.0.2.1 SIP/2.0\n"
                                   "Via: SIP/2.0/UDP 192.0.2.10;branch=z9hG4bKup\n"
                                   "From: <sip:ana@example.com>;tag=a1\n"
                                   "To: <sip:bob@example.net>\n"
                                   "Call-ID: c1@192.0.2.10\n"
                                   "CSeq: 7 INVITE\n"
                                   "Contact: <sip:ana@192.0.2.10>\n"
                                   "Content-Length: 0\n\n";

// The Via lines are a parameter of their own because the service's choice depends on them. Both
// vias and extra need a newline at the end of each line, while status has none.
std::string answer(std::string const& status, std::string const& vias, std::string const& extra = "")
{
    return "SIP/2.0 " + status + "\n" + vias +
           "From: <sip:ana@example.com>;tag=a1\n"
           "To: <sip:bob@example.net>;tag=b1\n"
           "Call-ID: c1@192.0.2.10\n"
           "CSeq: 7 INVITE\n"
           "Contact: <sip:bob@192.0.2.20>\n" +
           extra + "Content-Length: 0\n\n";
}

// The order is significant: the proxy's own Via is on top, as the last one added on the way down,
// with the upstream client's below it.
std::string const ownAndUpstream = "Via: SIP/2.0/UDP 192.0.2.1:5060;branch=z9hG4bKown\n"
                                   "Via: SIP/2.0/UDP 192.0.2.10;branch=z9hG4bKup\n";

class ProxiedResponseService : public Creation
{
protected:
    ~ProxiedResponseService() override
    {
        CMessage::release(downstream);
        CMessage::release(forwarded);
    }
    /// The response received from downstream, answering a forwarded INVITE with these extra lines,
    /// record-routed or not.
    void receive(std::string const& text, std::string const& forwardedExtra = "", char routed = 1)
    {
        // Both messages are replaced together, so a loop can call receive once per case without
        // leaking the pair before.
        CMessage::release(downstream);
        CMessage::release(forwarded);
        forwarded = received<CRequest>(testing_message::request("INVITE", forwardedExtra));
        // The routed flag sits on the forwarded request, not on the response; the service can
        // reach it through the link set up below.
        forwarded->setRouted(routed);
        downstream = received<CResponse>(text);
        // This link gives the response its request, where the session timer rules find the
        // Supported and Require lines and the routed flag.
        downstream->setPreviousRequest(forwarded);
    }
    /// The response sent upstream with the service: creation's result.
    int forward(unsigned int interval, bool removeChallenges = false)
    {
        // The service lives for this call alone, so the tests inspect the response that creation
        // left in the fixture.
        CProxiedResponseService service(downstream, interval);
        if (removeChallenges)
            service.removeExistingAuthenticateHeaders();
        // Passing on the downstream status code keeps the two responses in step for each status a
        // test chooses.
        return respond(upstreamInvite, downstream->getResponse(), {&service});
    }
    std::string header(en_HeaderType kind) const
    {
        // Reads the first header of the kind from the response sent upstream; an absent one gives
        // an empty string.
        CBrvStr text;
        response->getHeaderAsString(0, kind, text);
        return text.chars();
    }

    CRequest* forwarded = nullptr;
    CResponse* downstream = nullptr;
};

} // namespace

TEST_F(ProxiedResponseService, ForwardsTheResponseWithoutTheProxysOwnVia)
{
    receive(answer("180 Ringing", ownAndUpstream));
    ASSERT_EQ(forward(0), 0) << ::testing::PrintToString(reports.alarms);
    // The Via with z9hG4bKown is gone, leaving the upstream client's as the top one. The To tag b1
    // is the one chosen downstream, so the proxy does not add a tag of its own.
    EXPECT_EQ(wire(response), "SIP/2.0 180 Ringing\n"
                              "Via: SIP/2.0/UDP 192.0.2.10;branch=z9hG4bKup\n"
                              "From: <sip:ana@example.com>;tag=a1\n"
                              "To: <sip:bob@example.net>;tag=b1\n"
                              "Call-ID: c1@192.0.2.10\n"
                              "CSeq: 7 INVITE\n"
                              "Contact: <sip:bob@192.0.2.20>\n"
                              "Content-Length: 0\n"
                              "\n");
    EXPECT_NE(response->getProxiedContext(), nullptr);
}

TEST_F(ProxiedResponseService, TakesTheUpstreamViasWhenTheTopOneIsAnothersAndFailsWithoutAny)
{
    receive(answer("180 Ringing", "Via: SIP/2.0/UDP 192.0.2.77;branch=z9hG4bKother\n"));
    ASSERT_EQ(forward(0), 0);
    EXPECT_EQ(header(SipHdrTypeVia), "Via: SIP/2.0/UDP 192.0.2.10;branch=z9hG4bKup");
    EXPECT_EQ(response->getViaHeadersCount(), 1u);

    // Here the top Via is the proxy's own, and taking it off leaves none. The service fails
    // instead of falling back on the upstream Vias as above.
    receive(answer("180 Ringing", "Via: SIP/2.0/UDP 192.0.2.1:5060;branch=z9hG4bKown\n"));
    EXPECT_EQ(forward(0), -1);
    EXPECT_THAT(
        reports.alarms,
        Contains(HasSubstr("[CProxiedResponseService::applyToMessage] no more Via headers in the response")));
}

TEST_F(ProxiedResponseService, RemovesTheChallengesOnlyWhenAsked)
{
    std::string const challenges = "Proxy-Authenticate: Digest realm=\"p\", nonce=\"1\"\n"
                                   "WWW-Authenticate: Digest realm=\"w\", nonce=\"2\"\n";
    // The same 407 is sent with and without the request to remove challenges, so the one
    // difference between the passes is the flag.
    for (bool const remove : {false, true}) {
        receive(answer("407 Proxy Authentication Required", ownAndUpstream, challenges));
        ASSERT_EQ(forward(0, remove), 0);
        // Both kinds of challenge must go together: one of each is kept by default, none of either
        // once removal is asked for.
        unsigned int const kept = remove ? 0u : 1u;
        EXPECT_EQ(response->getHeaderCountFromSipMessage(SipHdrTypeProxyAuthenticate), kept);
        EXPECT_EQ(response->getHeaderCountFromSipMessage(SipHdrTypeWwwAuthenticate), kept);
    }
}

TEST_F(ProxiedResponseService, AddsTheSessionTimerOnlyForA2xxToARoutedRequestThatSupportsIt)
{
    struct Case
    {
        char const* status;
        char const* extra;
        char const* forwardedExtra;
        char routed;
        unsigned int interval;
        char const* sessionExpires;
        // Counts the Require headers in the response sent upstream. It goes up along with an added
        // Session-Expires, but an existing Require: timer is reused, so the second case still
        // gives 1 and not 2.
        unsigned int requireCount;
    } const cases[] = {
        {"200 OK", "", "Supported: timer\n", 1, 1800, "Session-Expires: 1800;refresher=uac", 1},
        {"200 OK", "Require: timer\n", "Require: timer\n", 1, 1800, "Session-Expires: 1800;refresher=uac", 1},
        {"203 Non-Authoritative Information", "", "Supported: timer\n", 1, 1800, "", 0},
        {"200 OK", "Session-Expires: 600\n", "Supported: timer\n", 1, 1800, "Session-Expires: 600", 0},
        {"200 OK", "", "", 1, 1800, "", 0},
        {"200 OK", "", "Supported: timer\n", 0, 1800, "", 0},
        {"200 OK", "", "Supported: timer\n", 1, 0, "", 0},
    };
    // In the first two cases the forwarded request names timer in Supported or Require, and the
    // interval 1800 is added with refresher=uac. The others each miss one condition: 203 does not
    // qualify although it is a 2xx, a received Session-Expires of 600 is kept as it is, the
    // request does not name timer, it is not routed, or the interval is 0.
    for (Case const& c : cases) {
        receive(answer(c.status, ownAndUpstream, c.extra), c.forwardedExtra, c.routed);
        ASSERT_EQ(forward(c.interval), 0) << c.status << c.extra;
        EXPECT_EQ(header(SipHdrTypeSessionExpires), c.sessionExpires)
            << c.status << c.extra << c.forwardedExtra;
        EXPECT_EQ(response->getRequireHeadersCount(), c.requireCount)
            << c.status << c.extra << c.forwardedExtra;
    }
}

TEST_F(ProxiedResponseService, RefusesARequestAndANullResponseAndCountsBackToNone)
{
    unsigned long const live = CProxiedResponseService::getCurrentNb();
    {
        // The constructor reports the null response by an alarm but still leaves an object, which
        // then refuses to be applied.
        CProxiedResponseService orphan(nullptr, 0);
        EXPECT_THAT(reports.alarms, Contains(HasSubstr("pcReceivedResponse parameter is NULL")));
        EXPECT_EQ(respond(upstreamInvite, 180, {&orphan}), -1);
        EXPECT_THAT(
            reports.alarms,
            Contains(HasSubstr("[CProxiedResponseService::applyToMessage] Received request invalid")));
        receive(answer("180 Ringing", ownAndUpstream));
        // This service holds a valid response, so creating an OPTIONS with it fails purely because
        // the message is a request.
        CProxiedResponseService service(downstream, 0);
        EXPECT_EQ(create(stack::OPTIONS, 1, "sip:bob@192.0.2.20", {&service}), -1);
        EXPECT_THAT(
            reports.alarms,
            Contains(HasSubstr("[CProxiedResponseService::applyToMessage] This message is not a response")));
        // The orphan counts as well: a service built on null is still a live object, so two are
        // expected inside the block.
        EXPECT_EQ(CProxiedResponseService::getCurrentNb(), live + 2);
    }
    EXPECT_EQ(CProxiedResponseService::getCurrentNb(), live);
}

TEST_F(ProxiedResponseService, LinksBothResponsesByTheirContexts)
{
    receive(answer("180 Ringing", ownAndUpstream));
    ASSERT_EQ(forward(0), 0);
    ASSERT_NE(response->getProxiedContext(), nullptr);
    // The key is the branch of the Via that was removed, so the upstream response still leads back
    // to the transaction with the downstream side.
    EXPECT_STREQ(response->getProxiedContext()->getTransactionKey(), "z9hG4bKown");
    // The received response keeps the context of the one sent upstream, made after the service ran.
    CContextID const* upstream = downstream->getProxiedContext();
    ASSERT_NE(upstream, nullptr);
    // In the other direction the key is the branch of the upstream client's Via.
    EXPECT_STREQ(upstream->getTransactionKey(), "z9hG4bKup");
    // The proxy answers as the called side here, so its local tag is the To tag b1 and the remote
    // tag is the caller's a1.
    EXPECT_STREQ(upstream->getLocalTag(), "b1");
    EXPECT_STREQ(upstream->getRemoteTag(), "a1");
}
