// The server digest service: the stateless nonce and the realm it gives a challenge or an
// Authentication-Info, and how a later request's credentials are judged against it.

#include "services/ShapedMessages.h"

#include <sip/headers/routing/CSipAuthenticationInfo.h>
#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/platform/support/Md5Digest.h>
#include <sip/services/CAuthenticateService.h>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// Two Contacts, one with a parameter, so that the nonce below depends on their number, their order
// and their full text.
std::string const contacts = "Contact: <sip:ana@192.0.2.10>\n"
                             "Contact: <sip:ana@192.0.2.11>;expires=60\n";
// The nonce written out: MD5 of the two Contact header texts joined without separator.
std::string const nonce = md5Hex("Contact: <sip:ana@192.0.2.10>Contact: <sip:ana@192.0.2.11>;expires=60");

// Its realm differs from the one configured for the stack, so the expected headers show which of
// the two was used. No nonce is set, as the service has to add it.
CSipWwwAuthenticate challenge()
{
    CSipWwwAuthenticate c;
    c.setRealm("own.example.com");
    c.setQopOptions("auth");
    return c;
}

class AuthenticateService : public Creation
{
protected:
    // The stack's realm is put in place before a test builds its service.
    AuthenticateService() { mngData.setStackAuthRealm("stack.example.com"); }

    std::string header(en_HeaderType kind) const
    {
        CBrvStr text;
        response->getHeaderAsString(0, kind, text);
        return text.chars();
    }
    /// Whether the stack takes the credential of a REGISTER with these Contacts for its own nonce.
    int nonceAccepted(std::string const& withContacts, std::string const& credentialNonce)
    {
        // The response value is a dummy, since only the nonce is asked about here. The validity is
        // fetched before the release, as the credential belongs to the request.
        CRequest* later = received<CRequest>(testing_message::request(
            "REGISTER", withContacts +
                            "Authorization: Digest username=\"ana\",realm=\"own.example.com\",nonce=\"" +
                            credentialNonce + "\",uri=\"sip:bob@example.net\",response=\"0\"\n"));
        int const valid = later->checkNonceValidity(later->getAuthorizationAtIndex(0));
        CMessage::release(later);
        return valid;
    }
};

} // namespace

TEST_F(AuthenticateService, ChallengesWithTheDigestOfTheContactsThatALaterRequestMustKeep)
{
    CAuthenticateService service(challenge());
    ASSERT_EQ(respond(testing_message::request("REGISTER", contacts), 401, {&service}), 0);
    EXPECT_EQ(header(SipHdrTypeWwwAuthenticate),
              "WWW-Authenticate: Digest realm=\"stack.example.com\", qop=\"auth\", nonce=\"" + nonce + "\"");
    EXPECT_EQ(response->m_ulResponseHeadersSet & 0x2u, 0x2u);
    EXPECT_EQ(nonceAccepted(contacts, nonce), 1);
    // The same nonce fails once the Contact is another: the stack keeps no list of nonces but
    // works the digest out again from the request that brings it.
    EXPECT_EQ(nonceAccepted("Contact: <sip:eve@192.0.2.66>\n", nonce), 0);
}

TEST_F(AuthenticateService, EachResponseGetsTheNonceOfItsOwnRequest)
{
    CAuthenticateService service(challenge());
    ASSERT_EQ(respond(testing_message::request("REGISTER", contacts), 401, {&service}), 0);
    std::string const first = header(SipHdrTypeWwwAuthenticate);
    // The same service object answers a second request with a single, different Contact. The nonce
    // must be worked out anew for each response, and the first one must not stay behind in the
    // challenge that the service holds.
    ASSERT_EQ(
        respond(testing_message::request("REGISTER", "Contact: <sip:ana@192.0.2.12>\n"), 401, {&service}), 0);
    EXPECT_EQ(header(SipHdrTypeWwwAuthenticate),
              "WWW-Authenticate: Digest realm=\"stack.example.com\", qop=\"auth\", "
              "nonce=\"" +
                  md5Hex("Contact: <sip:ana@192.0.2.12>") + "\"");
    EXPECT_NE(header(SipHdrTypeWwwAuthenticate), first);
}

TEST_F(AuthenticateService, TheConfiguredRealmReplacesTheChallengesOwn)
{
    CSipProxyAuthenticate proxy;
    proxy.setRealm("own.example.com");
    CAuthenticateService service(proxy);
    // The nonce equals the one given to a REGISTER with the same Contacts, so the method plays no
    // part in it. This challenge has no qop options, and none appear in the header.
    ASSERT_EQ(respond(testing_message::request("INVITE", contacts), 407, {&service}), 0);
    EXPECT_EQ(header(SipHdrTypeProxyAuthenticate),
              "Proxy-Authenticate: Digest realm=\"stack.example.com\", nonce=\"" + nonce + "\"");
    EXPECT_EQ(response->m_ulResponseHeadersSet & 0x4u, 0x4u);
}

TEST_F(AuthenticateService, AResponseWithoutItsRequestGetsTheChallengeAsGiven)
{
    CAuthenticateService service(challenge());
    // Parsed from text, this response has no request attached. There are no Contacts to digest, so
    // no nonce is added, and the challenge keeps its own realm; the service still reports success.
    response = received<CResponse>("SIP/2.0 401 Unauthorized\n"
                                   "Via: SIP/2.0/UDP 192.0.2.10;branch=z9hG4bK1\n"
                                   "From: <sip:ana@example.com>;tag=a1\n"
                                   "To: <sip:ana@example.com>;tag=b1\n"
                                   "Call-ID: c1\n"
                                   "CSeq: 1 REGISTER\n"
                                   "Content-Length: 0\n\n");
    ASSERT_EQ(service.applyToMessage(response), 0);
    EXPECT_EQ(header(SipHdrTypeWwwAuthenticate),
              "WWW-Authenticate: Digest realm=\"own.example.com\", qop=\"auth\"");
    EXPECT_THAT(reports.traces, Contains(HasSubstr("Set Authenticate header as it is !")));
}

TEST_F(AuthenticateService, AnAuthenticationInfoCarriesTheNextNonceAndAChallengeGoesFirst)
{
    CSipAuthenticationInfo info;
    info.setMessageQop("auth");
    CAuthenticateService service(info);
    // For a 200 the digest goes out as nextnonce, with the same value that a challenge to this
    // request would carry.
    ASSERT_EQ(respond(testing_message::request("REGISTER", contacts), 200, {&service}), 0);
    EXPECT_EQ(header(SipHdrTypeAuthenticationInfo),
              "Authentication-Info: nextnonce=\"" + nonce + "\", qop=\"auth\"");
    EXPECT_EQ(response->m_ulResponseHeadersSet & 0x400u, 0x400u);

    // The service now holds both headers. The challenge is the one written, and the
    // Authentication-Info, though never removed, stays out of the response.
    service.setWwwAuthenticate(challenge());
    ASSERT_EQ(respond(testing_message::request("REGISTER", contacts), 401, {&service}), 0);
    EXPECT_EQ(response->getHeaderCountFromSipMessage(SipHdrTypeWwwAuthenticate), 1u);
    EXPECT_EQ(response->getHeaderCountFromSipMessage(SipHdrTypeAuthenticationInfo), 0u);
}

TEST_F(AuthenticateService, RefusesARequestAndCountsBackToNone)
{
    // Counted relative to what is alive at the start, so services left by other tests do not
    // matter.
    unsigned long const live = CAuthenticateService::getCurrentNb();
    {
        CAuthenticateService service(challenge());
        // The mask drops the low byte, which varies from object to object, and compares the byte
        // that is the same for this class.
        EXPECT_EQ(service.getInstNumber() & 0xff00u, 0x5C00u);
        EXPECT_EQ(CAuthenticateService::getCurrentNb(), live + 1);
        request = received<CRequest>(testing_message::request("REGISTER"));
        EXPECT_EQ(service.applyToMessage(request), -1);
        EXPECT_THAT(reports.alarms,
                    Contains(HasSubstr("[CAuthenticateService::applyToMessage] This service only "
                                       "can be applied to a response")));
    }
    EXPECT_EQ(CAuthenticateService::getCurrentNb(), live);
}
