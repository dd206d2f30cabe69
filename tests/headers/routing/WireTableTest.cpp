// Each header class of the routing, option-tag, event and session-timer kinds taken from the text
// a peer sends, through its getters and setters, and back to the text the stack sends.

#include "RoutingSamples.h"

#include <sip/headers/routing/CSipAuthenticationInfo.h>
#include <sip/headers/routing/CSipAuthorization.h>
#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipProxyAuthenticationInfo.h>
#include <sip/headers/routing/CSipProxyAuthorization.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>

#include <gmock/gmock.h>

#include <functional>
#include <memory>

using namespace testing;

namespace {

/// A request received with the given header lines, and its text as the stack would send it.
class Received
{
public:
    explicit Received(std::string const& lines)
    {
        std::string const text = "OPTIONS sip:bob@biloxi.example.com SIP/2.0\r\n"
                                 "Via: SIP/2.0/UDP pc33.atlanta.example.com;branch=z9hG4bK776asdhds\r\n"
                                 "Call-ID: a84b4c76e66710@pc33.atlanta.example.com\r\n"
                                 "CSeq: 63104 OPTIONS\r\n" +
                                 lines + "\r\nContent-Length: 0\r\n\r\n";
        SipMessage* core = nullptr;
        char* remainder = nullptr;
        SipEventContext context{};
        SipError err;
        decoded = sip_decodeMessageWithoutCallback(
            text.c_str(), &core, 0, static_cast<SipU32bit>(text.size()), &remainder, &context, &err);
        std::free(remainder);
        if (decoded)
            request = std::make_unique<CRequest>(core, &mngData);
    }
    CRequest const* get() const { return request.get(); }
    /// The header lines of the formed message that begin with `name`.
    std::vector<std::string> linesOf(std::string const& name) const
    {
        char text[8192];
        SipU32bit length = sizeof text - 1;
        SipError err;
        std::vector<std::string> lines;
        if (!sip_formMessage(request->getSipMessage(), 0, text, &length, &err))
            return {"not formed"};
        std::string const all(text, length);
        for (std::size_t at = 0; at < all.size();) {
            std::size_t const end = all.find("\r\n", at);
            std::string line = all.substr(at, end - at);
            if (line.starts_with(name + ":"))
                lines.push_back(line);
            at = end == std::string::npos ? all.size() : end + 2;
        }
        return lines;
    }

    bool decoded = false;

private:
    CMngData mngData{"/nonexistent/sipvorta.cfg"};
    std::unique_ptr<CRequest> request;
};

std::string orNull(char const* text)
{
    return text ? text : "(null)";
}

struct Row
{
    char const* received;                             ///< the header lines as the peer sends them
    std::function<std::string(CMessage const*)> read; ///< what the getters give
    std::string seen;
    std::function<void(CMessage const*)> edit; ///< changes made through live views
    std::vector<std::string> sent;             ///< the lines of the header kind sent afterwards
};

std::string const routeName = "Route";

Row const rows[] = {
    {"Route: <sip:p1.example.com;lr>;x=1\r\nRoute: <sip:p2.example.com;lr>",
     [](CMessage const* m) {
         CSipRoute second(m, 1);
         CBrvStr name;
         char const* value = CSipRoute(m).getParam(0u, name);
         return std::string(CSipRoute(m).getAddrSpec()->getHost()) + " " + name.chars() + "=" +
                orNull(value) + " " + second.getAddrSpec()->getHost();
     },
     "p1.example.com x=1 p2.example.com",
     [](CMessage const* m) {
         CSipRoute first(m);
         first.setParam("y", "2");
         first.setDisplayName("Edge");
         CSipRoute(m, 1).getAddrSpec()->setHost("p3.example.com");
     },
     {"Route: Edge <sip:p1.example.com;lr>;y=2;x=1", "Route: <sip:p3.example.com;lr>"}},
    {"Record-Route: \"Proxy\" <sip:p2.example.com;lr>;ftag=a6c85cf",
     [](CMessage const* m) {
         CSipRecordRoute rr(m);
         return orNull(rr.getDisplayName()) + " " + orNull(rr.getParam("FTAG"));
     },
     "\"Proxy\" a6c85cf",
     [](CMessage const* m) { CSipRecordRoute(m).setParam("ftag", nullptr); },
     {"Record-Route: \"Proxy\" <sip:p2.example.com;lr>"}},
    {"Service-Route: <sip:orig@scscf.example.com;lr>",
     [](CMessage const* m) { return orNull(CSipServiceRoute(m).getAddrSpec()->getUser(1)); },
     "orig",
     [](CMessage const* m) {
         CSipAddrSpec other("sip:term@scscf.example.com;lr");
         CSipServiceRoute(m).setAddrSpec(other);
     },
     {"Service-Route: <sip:term@scscf.example.com;lr>"}},
    {"Max-Forwards: 70",
     [](CMessage const* m) { return std::to_string(CSipMaxForwards(m).getHops()); },
     "70",
     [](CMessage const* m) { CSipMaxForwards(m).decrementHops(); },
     {"Max-Forwards: 69"}},
    {"Allow: INVITE, ACK",
     [](CMessage const* m) { return orNull(CSipAllow(m, 1).getMethod()); },
     "ACK",
     [](CMessage const* m) { CSipAllow(m, 1).setMethod("BYE"); },
     {"Allow: INVITE", "Allow: BYE"}},
    {"Supported: 100rel",
     [](CMessage const* m) { return orNull(CSipSupported(m).getOptionTag()); },
     "100rel",
     [](CMessage const* m) { CSipSupported(m).setOptionTag("timer"); },
     {"Supported: timer"}},
    {"Require: 100rel",
     [](CMessage const* m) { return orNull(CSipRequire(m).getOptionTag()); },
     "100rel",
     [](CMessage const* m) { CSipRequire(m).setOptionTag("precondition"); },
     {"Require: precondition"}},
    {"Proxy-Require: sec-agree",
     [](CMessage const* m) { return orNull(CSipProxyRequire(m).getOptionTag()); },
     "sec-agree",
     [](CMessage const* m) { CSipProxyRequire(m).setOptionTag("privacy"); },
     {"Proxy-Require: privacy"}},
    {"Unsupported: foo",
     [](CMessage const* m) { return orNull(CSipUnsupported(m).getOptionTag()); },
     "foo",
     [](CMessage const* m) { CSipUnsupported(m).setOptionTag("bar"); },
     {"Unsupported: bar"}},
    {"Allow-Events: refer",
     [](CMessage const* m) { return orNull(CSipAllowEvents(m).getEventType()); },
     "refer",
     [](CMessage const* m) { CSipAllowEvents(m).setEventType("dialog"); },
     {"Allow-Events: dialog"}},
    {"User-Agent: Softphone/2.1 (Linux)",
     [](CMessage const* m) { return orNull(CSipUserAgent(m).getValue()); },
     "Softphone/2.1 (Linux)",
     [](CMessage const* m) { CSipUserAgent(m).setValue("Gateway/7.0"); },
     {"User-Agent: Gateway/7.0"}},
    {"Event: refer;id=93809824",
     [](CMessage const* m) {
         CSipEvent event(m);
         return orNull(event.getEventType()) + " " + orNull(event.getParam("id"));
     },
     "refer 93809824",
     [](CMessage const* m) { CSipEvent(m).setParam("id", "1"); },
     {"Event: refer;id=1"}},
    {"Subscription-State: active;expires=3600",
     [](CMessage const* m) {
         CSipSubscriptionState state(m);
         unsigned int expires = 0;
         state.getExpires(expires);
         return std::to_string(state.isSubStateActive()) + " " + std::to_string(expires);
     },
     "1 3600",
     [](CMessage const* m) {
         CSipSubscriptionState state(m);
         state.setSubStateTerminated();
         state.setReason(stack::SubReasonTimeout, nullptr);
     },
     {"Subscription-State: terminated;reason=timeout;expires=3600"}},
    {"Session-Expires: 1800;x;refresher=uac",
     [](CMessage const* m) {
         CSipSessionExpires se(m);
         unsigned int seconds = 0;
         se.getDeltaSeconds(seconds);
         return std::to_string(seconds) + " " + orNull(se.getRefresher());
     },
     "1800 uac",
     [](CMessage const* m) {
         CSipSessionExpires se(m);
         se.setDeltaSeconds(90);
         se.setRefresher(nullptr);
     },
     {"Session-Expires: 90;x"}},
    // The first refresher is the one read, also without value: a later one is never looked at.
    {"Session-Expires: 1800;refresher;refresher=uac",
     [](CMessage const* m) { return orNull(CSipSessionExpires(m).getRefresher()); },
     "(null)",
     [](CMessage const*) {},
     {"Session-Expires: 1800;refresher;refresher=uac"}},
    {"Min-SE: 90",
     [](CMessage const* m) {
         unsigned int seconds = 0;
         CSipMinSE(m).getDeltaSeconds(seconds);
         return std::to_string(seconds);
     },
     "90",
     [](CMessage const* m) { CSipMinSE(m).setDeltaSeconds(120); },
     {"Min-SE: 120"}},
    {"RSeq: 988789",
     [](CMessage const* m) {
         unsigned int number = 0;
         CSipRSeq(m).getRespNumber(number);
         return std::to_string(number);
     },
     "988789",
     [](CMessage const* m) { CSipRSeq(m).setRespNumber(988790); },
     {"RSeq: 988790"}},
    {"RAck: 776656 1 invite",
     [](CMessage const* m) {
         CSipRAck rack(m);
         unsigned int resp = 0, cseq = 0;
         rack.getRespNumber(resp);
         rack.getCSeqNumber(cseq);
         return std::to_string(resp) + " " + std::to_string(cseq) + " " + std::to_string(rack.getMethod());
     },
     "776656 1 4",
     [](CMessage const* m) { CSipRAck(m).setMethod(stack::UPDATE, "ignored"); },
     {"RAck: 776656 1 UPDATE"}},
    {"WWW-Authenticate: Digest realm=\"atlanta.example.com\", nonce=\"84f1c1ae6cbe\", qop=\"auth\", "
     "algorithm=MD5",
     [](CMessage const* m) {
         CSipWwwAuthenticate challenge(m);
         return std::to_string(challenge.isValid()) + " " + orNull(challenge.getRealm()) + " " +
                orNull(challenge.getAlgorithm()) + " " + orNull(challenge.getQopOptions());
     },
     "1 \"atlanta.example.com\" MD5 \"auth\"",
     [](CMessage const* m) {
         CSipWwwAuthenticate challenge(m);
         challenge.setOpaque("5ccc069c403ebaf9");
         challenge.setNonce("b7a9");
         challenge.setAlgorithm(nullptr);
     },
     {"WWW-Authenticate: Digest realm=\"atlanta.example.com\", nonce=\"b7a9\", qop=\"auth\", "
      "opaque=\"5ccc069c403ebaf9\""}},
    {"Proxy-Authenticate: Digest realm=\"proxy.example.com\", nonce=\"3f9\", stale=FALSE",
     [](CMessage const* m) { return orNull(CSipProxyAuthenticate(m).getStale()); },
     "FALSE",
     [](CMessage const* m) { CSipProxyAuthenticate(m).setStale("true"); },
     {"Proxy-Authenticate: Digest realm=\"proxy.example.com\", nonce=\"3f9\", stale=\"true\""}},
    {"Authorization: Digest username=\"bob\", realm=\"biloxi.example.com\", nonce=\"dcd98b\", "
     "uri=\"sip:bob@biloxi.example.com\", response=\"6629fae49393a05397450978507c4ef1\"",
     [](CMessage const* m) {
         CSipAuthorization credential(m);
         return std::to_string(credential.isValid()) + " " + orNull(credential.getUserName()) + " " +
                std::to_string(credential.m_szHA1[0]);
     },
     "1 \"bob\" 0",
     [](CMessage const* m) {
         CSipAuthorization credential(m);
         credential.setMessageQop("auth");
         credential.setNonceCount(1);
         credential.setCNonce("0a4f113b");
     },
     {"Authorization: Digest username=\"bob\", realm=\"biloxi.example.com\", nonce=\"dcd98b\", "
      "uri=\"sip:bob@biloxi.example.com\", response=\"6629fae49393a05397450978507c4ef1\", qop=auth, "
      "nc=00000001, cnonce=\"0a4f113b\""}},
    {"Proxy-Authorization: Digest username=\"alice\", realm=\"proxy.example.com\", nonce=\"3f9\", "
     "uri=\"sip:bob@biloxi.example.com\", response=\"b2c3\"",
     [](CMessage const* m) { return orNull(CSipProxyAuthorization(m).getRealm()); },
     "\"proxy.example.com\"",
     [](CMessage const* m) { CSipProxyAuthorization(m).setResponse("d4e5"); },
     {"Proxy-Authorization: Digest username=\"alice\", realm=\"proxy.example.com\", nonce=\"3f9\", "
      "uri=\"sip:bob@biloxi.example.com\", response=\"d4e5\""}},
    {"Authentication-Info: nextnonce=\"47364c23432d2e131a5fb210812c\", qop=auth",
     [](CMessage const* m) { return orNull(CSipAuthenticationInfo(m).getNextNonce()); },
     "\"47364c23432d2e131a5fb210812c\"",
     [](CMessage const* m) { CSipAuthenticationInfo(m).setRespAuth("6629fae4"); },
     {"Authentication-Info: rspauth=\"6629fae4\", nextnonce=\"47364c23432d2e131a5fb210812c\", qop=auth"}},
    {"Proxy-Authentication-Info: qop=auth",
     [](CMessage const* m) { return orNull(CSipProxyAuthenticationInfo(m).getMessageQop()); },
     "auth",
     [](CMessage const* m) { CSipProxyAuthenticationInfo(m).setNonceCount(255); },
     {"Proxy-Authentication-Info: nc=000000ff, qop=auth"}},
};

TEST(WireTable, EachHeaderReadsAsSentAndLeavesWithItsEdits)
{
    for (Row const& row : rows) {
        SCOPED_TRACE(row.received);
        Received message(row.received);
        ASSERT_TRUE(message.decoded);
        EXPECT_EQ(row.read(message.get()), row.seen);
        row.edit(message.get());
        std::string const name(row.received, std::strchr(row.received, ':'));
        EXPECT_THAT(message.linesOf(name), ElementsAreArray(row.sent));
    }
}

} // namespace
