// The client digest service: the credentials it computes from a challenge, and the request it
// makes again from the challenged one.

#include "services/ShapedMessages.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/platform/support/Md5Digest.h>
#include <sip/services/CAuthorizationService.h>
#include <sip/services/CHeadersService.h>

#include <cstring>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// RFC 2617, 3.5.
constexpr char const* Realm = "testrealm@host.com";
constexpr char const* Nonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093";
constexpr char const* User = "Mufasa";
constexpr char const* Password = "Circle Of Life";
// A fixed client nonce makes the digests repeatable, so the tests can work out the expected values
// themselves.
constexpr char const* CNonce = "0a4f113b";
constexpr char const* HA1 = "939e7578ed9e3c518a452acee763bce9";

// The realm, opaque and response getters give the text with its quotation marks, so expected
// values need them too.
std::string quoted(std::string const& text)
{
    return "\"" + text + "\"";
}

// A null qop leaves the option out altogether, which leads to the shorter form of the digest.
CSipWwwAuthenticate challenge(char const* qop)
{
    CSipWwwAuthenticate c;
    c.setRealm(Realm);
    c.setNonce(Nonce);
    c.setOpaque("5ccc069c403ebaf9f0171e9517f40e41");
    if (qop)
        c.setQopOptions(qop);
    return c;
}

/// The request-digest of RFC 2617, 3.2.2.1, written out here.
std::string digest(std::string const& ha1, std::string const& method, std::string const& uri, char const* qop,
                   std::string const& nc)
{
    // Method and URI enter through this second hash alone. Without qop the digest covers HA1,
    // nonce and this hash; with it, the count, client nonce and qop stand between them. A REGISTER
    // and an OPTIONS under one HA1 therefore get different responses.
    std::string const ha2 = md5Hex(method + ":" + uri);
    if (!qop)
        return md5Hex(ha1 + ":" + Nonce + ":" + ha2);
    return md5Hex(ha1 + ":" + Nonce + ":" + nc + ":" + CNonce + ":" + qop + ":" + ha2);
}

// Carries a Via, a Route and two old credentials on purpose: they belong to the first attempt, and
// the tests check that the repeated request does not take them along.
std::string const registerText = "REGISTER sip:192.0.2.20 SIP/2.0\n"
                                 "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bKfirst\n"
                                 "Route: <sip:192.0.2.40;lr>\n"
                                 "From: <sip:ana@example.com>;tag=a1\n"
                                 "To: <sip:ana@example.com>\n"
                                 "Call-ID: c1@192.0.2.1\n"
                                 "CSeq: %CSEQ% REGISTER\n"
                                 "Contact: <sip:ana@192.0.2.1>\n"
                                 "Authorization: Digest username=\"ana\",realm=\"old\",nonce=\"old\","
                                 "uri=\"sip:192.0.2.20\",response=\"00\"\n"
                                 "Proxy-Authorization: Digest username=\"ana\",realm=\"old\",nonce=\"old\","
                                 "uri=\"sip:192.0.2.20\",response=\"00\"\n"
                                 "Content-Length: 0\n\n";

// Works on a copy of the template and replaces the 6 characters of "%CSEQ%", so 41 gives "CSeq: 41
// REGISTER".
std::string registerWith(unsigned int cseq)
{
    std::string text = registerText;
    return text.replace(text.find("%CSEQ%"), 6, std::to_string(cseq));
}

class AuthorizationService : public Creation
{
protected:
    /// The 401 that answers the REGISTER of that CSeq with the challenge.
    void challenged(unsigned int cseq, std::initializer_list<CService*> services)
    {
        // An ASSERT in a helper leaves only the helper: after a failure here the calling test goes
        // on.
        ASSERT_EQ(respond(registerWith(cseq), 401, services), 0);
    }
    /// The credentials that the service gives a plain request.
    CSipAuthorization const* credentialFrom(CAuthorizationService& service)
    {
        // Lets go of the request of the previous call. The pointer returned belongs to the new
        // request and is good only until the next call or release; it is null when the service put
        // no credential.
        CMessage::release(request);
        request = received<CRequest>(testing_message::request("OPTIONS"));
        EXPECT_EQ(service.applyToMessage(request), 0);
        return request->getAuthorizationAtIndex(0);
    }
};

} // namespace

TEST_F(AuthorizationService, ComputesTheRfcExampleHA1AndEachRequestsOwnResponse)
{
    CSipWwwAuthenticate const given = challenge("auth,auth-int");
    CAuthorizationService service(&given, User, Password, CNonce, 1, nullptr);
    // One service serves both requests. HA1 stays the same while the response follows each method
    // and URI, and the count stays at 00000001, so the service does not raise it from one request
    // to the next.
    for (auto const& [method, uri] :
         {std::pair{stack::REGISTER, "sip:192.0.2.20"}, std::pair{stack::OPTIONS, "sip:bob@192.0.2.21"}}) {
        ASSERT_EQ(create(method, 1, uri, {&service}), 0);
        CSipAuthorization const* sent = request->getAuthorizationAtIndex(0);
        ASSERT_NE(sent, nullptr);
        EXPECT_STREQ(sent->m_szHA1, HA1);
        // With no preference given, the first option offered is taken.
        EXPECT_STREQ(sent->getMessageQop(), "auth");
        EXPECT_STREQ(sent->getNonceCount(), "00000001");
        EXPECT_EQ(std::string(sent->getResponse()),
                  quoted(digest(HA1, stack::SipRequestMethodChars[method], uri, "auth", "00000001")));
        EXPECT_EQ(std::string(sent->getOpaque()), quoted("5ccc069c403ebaf9f0171e9517f40e41"));
    }
}

TEST_F(AuthorizationService, ChoosesThePreferredQopAsAWholeOfferedToken)
{
    // Without a preference the first option wins, and a preference that was not offered gives way
    // to what was: "auth" offered and "auth-int" preferred gives "auth". Options are compared as
    // whole tokens, so "auth" must not match the start of "auth-int" in "token,auth-int,auth".
    // Spaces around a token and the case of the preference do not matter: "AUTH" finds " auth ".
    struct Case
    {
        char const* options;
        char const* preferred;
        char const* qop;
    } const cases[] = {
        {"auth-int,auth", nullptr, "auth-int"},    {"auth-int,auth", "auth", "auth"},
        {"auth-int,auth", "auth-int", "auth-int"}, {"auth", "auth-int", "auth"},
        {"token,auth-int,auth", "auth", "auth"},   {" auth-int , auth ", "AUTH", "auth"},
    };
    for (Case const& c : cases) {
        CAuthorizationService service(Realm, Nonce, nullptr, nullptr, c.options, 0, User, Password, CNonce, 7,
                                      c.preferred);
        CSipAuthorization const* credential = credentialFrom(service);
        ASSERT_NE(credential, nullptr);
        EXPECT_STREQ(credential->getMessageQop(), c.qop)
            << c.options << " / " << (c.preferred ? c.preferred : "");
        // The count is written with eight digits: 7 becomes 00000007.
        EXPECT_STREQ(credential->getNonceCount(), "00000007");
    }
}

TEST_F(AuthorizationService, WithoutQopOptionsNoQopCNonceOrCount)
{
    CSipWwwAuthenticate const given = challenge(nullptr);
    // The challenge offers no qop, so the preference, the client nonce and the count given here
    // are all left out of the credential.
    CAuthorizationService service(&given, User, Password, CNonce, 1, "auth");
    // A count of -1 means none, and the nonce count stays out even though qop is present.
    CAuthorizationService noCount(Realm, Nonce, nullptr, nullptr, "auth", 0, User, Password, nullptr, -1,
                                  nullptr);
    CSipAuthorization const* credential = credentialFrom(service);
    ASSERT_NE(credential, nullptr);
    EXPECT_EQ(credential->getMessageQop(), nullptr);
    EXPECT_EQ(credential->getCNonce(), nullptr);
    EXPECT_EQ(credential->getNonceCount(), nullptr);
    // This call releases the request that held the earlier credential, so the pointer is replaced
    // and the old one is not used again.
    credential = credentialFrom(noCount);
    ASSERT_NE(credential, nullptr);
    EXPECT_STREQ(credential->getMessageQop(), "auth");
    EXPECT_EQ(credential->getNonceCount(), nullptr);
}

TEST_F(AuthorizationService, TheParameterFormComputesHA1OnlyWithAPassword)
{
    // The 1 after the options makes a Proxy-Authorization; the 0 in other tests makes an
    // Authorization.
    CAuthorizationService withPassword(Realm, "", "MD5", nullptr, nullptr, 1, User, Password, nullptr, -1,
                                       nullptr);
    CAuthorizationService withoutPassword(Realm, Nonce, nullptr, nullptr, nullptr, 1, User, nullptr, nullptr,
                                          -1, nullptr);
    CMessage::release(request);
    request = received<CRequest>(testing_message::request("OPTIONS"));
    ASSERT_EQ(withPassword.applyToMessage(request), 0);
    ASSERT_EQ(withoutPassword.applyToMessage(request), 0);
    ASSERT_EQ(request->getProxyAuthorizationHeadersCount(), 2u);
    // A newly added credential goes in front, so index 0 belongs to the service applied last, the
    // one without a password, and index 1 to the first.
    EXPECT_STREQ(request->getProxyAuthorizationAtIndex(0)->m_szHA1, "");
    EXPECT_STREQ(request->getProxyAuthorizationAtIndex(1)->m_szHA1, HA1);
    EXPECT_EQ(request->getAuthorizationHeadersCount(), 0u);
}

TEST_F(AuthorizationService, AnswersAChallengedRequestWithItsCopyAndTheNextCSeq)
{
    CSipWwwAuthenticate const given = challenge(nullptr);
    CHeadersService headers;
    headers.addWwwAuthenticateHeader(given, 0);
    challenged(41, {&headers});
    // Built from the response, the service takes both the challenge and the request that was
    // challenged from it.
    CAuthorizationService service(response, User, Password, CNonce, 1, nullptr);
    CMessage::release(std::exchange(response, nullptr));
    // The old request is set aside because create fills the member with the new one; the test
    // releases it at the end.
    CRequest* challengedRequest = std::exchange(request, nullptr);
    // The URI given here is not used: the new request is a copy of the challenged one and keeps
    // its URI. CSeq goes from 41 to 42 and the Via gets a new branch, while the old Route and both
    // old credentials are gone.
    ASSERT_EQ(create(stack::REGISTER, 1, "sip:ignored@192.0.2.99", {&service}), 0);
    EXPECT_EQ(wire(request), "REGISTER sip:192.0.2.20 SIP/2.0\n"
                             "From: <sip:ana@example.com>;tag=a1\n"
                             "To: <sip:ana@example.com>\n"
                             "Call-ID: c1@192.0.2.1\n"
                             "CSeq: 42 REGISTER\n"
                             "Contact: <sip:ana@192.0.2.1>\n"
                             "Content-Length: 0\n"
                             "Authorization: Digest username=\"Mufasa\", realm=\"testrealm@host.com\", "
                             "nonce=\"<id>93\", opaque=\"<id>\", uri=\"sip:192.0.2.20\", response=\"<id>\"\n"
                             "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bK<id>\n"
                             "Max-Forwards: 70\n"
                             "\n");
    // The digest must cover the URI of the copied request. Without qop the count plays no part,
    // hence the empty text.
    EXPECT_EQ(std::string(request->getAuthorizationAtIndex(0)->getResponse()),
              quoted(digest(HA1, "REGISTER", "sip:192.0.2.20", nullptr, "")));
    EXPECT_STREQ(request->getRemoteHost(), "192.0.2.20");
    CMessage::release(challengedRequest);
}

TEST_F(AuthorizationService, StopsAtTheLastCSeqNumber)
{
    // 2147483646 is the last number the service will send. From 2147483645 the next CSeq is still
    // allowed; from 2147483646 it would be 2147483647, and the service stops instead.
    for (unsigned int const cseq : {2147483645u, 2147483646u}) {
        CSipWwwAuthenticate const given = challenge(nullptr);
        CHeadersService headers;
        headers.addWwwAuthenticateHeader(given, 0);
        challenged(cseq, {&headers});
        CAuthorizationService service(response, User, Password, nullptr, -1, nullptr);
        int const result = create(stack::REGISTER, 1, "sip:192.0.2.20", {&service});
        if (cseq == 2147483645u) {
            ASSERT_EQ(result, 0);
            unsigned int number = 0;
            request->getCSeq()->getCSeqNumber(number);
            EXPECT_EQ(number, 2147483646u);
        } else {
            // The service's own code comes back through create, so a caller can tell this end from
            // other failures.
            EXPECT_EQ(result, CAuthorizationService::CSEQ_LIMIT_REACHED);
            EXPECT_THAT(
                reports.alarms,
                Contains(HasSubstr("[CAuthorizationService::applyToMessage] CSeq max limit reached")));
        }
    }
}

TEST_F(AuthorizationService, AnswersOnlyTheServersChallengeWhenAProxyChallengesToo)
{
    CSipWwwAuthenticate const server = challenge(nullptr);
    CSipProxyAuthenticate proxy;
    proxy.setRealm("proxy.example.com");
    proxy.setNonce("p1");
    CHeadersService headers;
    headers.addWwwAuthenticateHeader(server, 0);
    headers.addProxyAuthenticateHeader(proxy, 0);
    challenged(1, {&headers});
    // Both challenges are in the response, but a service built from it answers the
    // WWW-Authenticate one.
    CAuthorizationService service(response, User, Password, nullptr, -1, nullptr);
    ASSERT_EQ(create(stack::REGISTER, 1, "sip:192.0.2.20", {&service}), 0);
    // One and not two: the credential with realm "old" is replaced, not joined by the new one.
    EXPECT_EQ(request->getAuthorizationHeadersCount(), 1u);
    // The challenged request's Proxy-Authorization goes although the service holds none.
    EXPECT_EQ(request->getProxyAuthorizationHeadersCount(), 0u);
    EXPECT_EQ(request->getHeaderCountFromSipMessage(SipHdrTypeRoute), 0u);
}

TEST_F(AuthorizationService, TheServicesOfOneRequestAllPutTheirCredentials)
{
    // The ACK of a 2xx carries every credential of its INVITE: one service per credential.
    CSipAuthorization first;
    first.setUserName("ana");
    first.setRealm("a.example.com");
    first.setNonce("n1");
    first.setDigestUri("sip:bob@192.0.2.20");
    first.setResponse("r1");
    CSipAuthorization second;
    // The second credential differs from the first in its realm only, so the realm tells them
    // apart below.
    second.copy(first);
    second.setRealm("b.example.com");
    CSipProxyAuthorization third;
    third.setUserName("ana");
    third.setRealm("p.example.com");
    third.setNonce("n3");
    third.setDigestUri("sip:bob@192.0.2.20");
    third.setResponse("r3");
    CAuthorizationService a(first);
    CAuthorizationService b(second);
    CAuthorizationService c(third);
    // The credentials are given ready made, with no challenge or password. Each service has to
    // leave alone what the others put, or fewer than three would remain.
    ASSERT_EQ(create(stack::ACK, 1, "sip:bob@192.0.2.20", {}, {&a, &b, &c}), 0);
    ASSERT_EQ(request->getAuthorizationHeadersCount(), 2u);
    EXPECT_EQ(request->getProxyAuthorizationHeadersCount(), 1u);
    // The service applied later stands first, so "b.example.com" comes before "a.example.com".
    EXPECT_STREQ(request->getAuthorizationAtIndex(0)->getRealm(), "\"b.example.com\"");
    EXPECT_STREQ(request->getAuthorizationAtIndex(1)->getRealm(), "\"a.example.com\"");
}

TEST_F(AuthorizationService, TakesOutTheFirstCredentialThatNoServicePut)
{
    CMessage::release(request);
    request = received<CRequest>(testing_message::request(
        "OPTIONS",
        "Authorization: Digest username=\"x\",realm=\"one\",nonce=\"1\",uri=\"sip:a\",response=\"1\"\n"
        "Authorization: Digest username=\"x\",realm=\"two\",nonce=\"2\",uri=\"sip:a\",response=\"2\"\n"));
    CAuthorizationService service(Realm, Nonce, nullptr, nullptr, nullptr, 0, User, Password, nullptr, -1,
                                  nullptr);
    ASSERT_EQ(service.applyToMessage(request), 0);
    ASSERT_EQ(request->getAuthorizationHeadersCount(), 2u);
    EXPECT_STREQ(request->getAuthorizationAtIndex(0)->getRealm(), "\"testrealm@host.com\"");
    EXPECT_STREQ(request->getAuthorizationAtIndex(1)->getRealm(), "\"two\"");
}

TEST_F(AuthorizationService, RefusesResponsesAndChallengesWithoutNonce)
{
    CSipWwwAuthenticate noNonce;
    noNonce.setRealm(Realm);
    CAuthorizationService empty(&noNonce, User, Password, nullptr, -1, nullptr);
    // Lacking a nonce is no error: applyToMessage still gives 0, as credentialFrom checks, and
    // simply adds nothing.
    EXPECT_EQ(credentialFrom(empty), nullptr);
    CAuthorizationService nullTexts(nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr,
                                    -1, nullptr);
    EXPECT_EQ(credentialFrom(nullTexts), nullptr);

    challenged(1, {});
    // Drops what earlier steps reported, so that the lines below see only this refusal.
    reports.clear();
    EXPECT_EQ(empty.applyToMessage(response), -1);
    EXPECT_THAT(reports.traces, Contains(HasSubstr("This service only can be applied to a request")));
    // The refusal appears as a trace and not as an alarm, unlike that of the server digest
    // service.
    EXPECT_TRUE(reports.alarms.empty());
}

TEST_F(AuthorizationService, LetsGoOfTheChallengedRequestAndCountsBackToNone)
{
    // Both counts are compared with their values at the start, so objects left by other tests do
    // not disturb the result.
    unsigned long const services = CAuthorizationService::getCurrentNb();
    unsigned long const requests = CRequest::getCurrentRequestsNb();
    {
        CSipWwwAuthenticate const given = challenge(nullptr);
        CHeadersService headers;
        headers.addWwwAuthenticateHeader(given, 0);
        challenged(1, {&headers});
        CAuthorizationService service(response, User, "wrong", nullptr, -1, nullptr);
        EXPECT_EQ(CAuthorizationService::getCurrentNb(), services + 1);
        EXPECT_EQ(service.getInstNumber() & 0xff00u, 0x5D00u);
        // The service alone holds the challenged request now, and is given it again.
        CMessage::release(std::exchange(response, nullptr));
        CRequest* challengedRequest = std::exchange(request, nullptr);
        CMessage::release(challengedRequest);
        // The pointer is still good because the service's reference keeps the request alive. Being
        // given what it already holds, the service must not drop that last reference before it
        // takes the new one.
        service.setInitialRequest(challengedRequest);
        EXPECT_EQ(create(stack::REGISTER, 1, "sip:192.0.2.20", {&service}), 0);
        // The repeated request has to go too, or the count of requests would stay one too high.
        CMessage::release(std::exchange(request, nullptr));
    }
    EXPECT_EQ(CAuthorizationService::getCurrentNb(), services);
    // Holds only if the service let go of the challenged request when the block ended; one
    // reference kept too many would show here.
    EXPECT_EQ(CRequest::getCurrentRequestsNb(), requests);
}
