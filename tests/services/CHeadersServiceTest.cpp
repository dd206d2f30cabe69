// The headers service: the optional headers it puts, in its order, ahead of the message's own,
// with their marks, and what creation then does with them.

#include "services/ShapedMessages.h"

#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/extension/CSipAccept.h>
#include <sip/headers/extension/CSipRetryAfter.h>
#include <sip/headers/extension/CSipWarning.h>
#include <sip/headers/routing/CSipAuthorization.h>
#include <sip/headers/routing/CSipMaxForwards.h>
#include <sip/headers/routing/CSipRequire.h>
#include <sip/headers/routing/CSipServiceRoute.h>
#include <sip/headers/routing/CSipSupported.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/platform/support/Md5Digest.h>
#include <sip/services/CHeadersService.h>

#include <cstring>

using namespace testing_services;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class HeadersService : public Creation
{
protected:
    /// The texts of the message's headers of the kind, in message order.
    static std::vector<std::string> texts(CMessage const* message, en_HeaderType kind)
    {
        std::vector<std::string> out;
        for (unsigned int i = 0; i < message->getHeaderCountFromSipMessage(kind); ++i) {
            CBrvStr text;
            message->getHeaderAsString(i, kind, text);
            out.emplace_back(text.chars());
        }
        return out;
    }
};

CSipFrom fromOf(char const* uri)
{
    CSipAddrSpec const address(uri);
    return CSipFrom(nullptr, &address, nullptr);
}

} // namespace

TEST_F(HeadersService, EmptyServiceLeavesTheMessageAsItWas)
{
    CRequest* options = received<CRequest>(testing_message::request("OPTIONS"));
    std::string const before = wire(options);
    CHeadersService service;
    EXPECT_EQ(service.applyToMessage(options), 0);
    EXPECT_EQ(wire(options), before);
    EXPECT_EQ(options->m_ulHeadersSet | options->m_ulHeadersSet2 | options->m_ulRequestHeadersSet, 0u);
    CMessage::release(options);
}

TEST_F(HeadersService, ListsGoAheadOfTheMessagesOwnInTheOrderTheyWereAdded)
{
    CRequest* options = received<CRequest>(testing_message::request("OPTIONS", "Accept: text/x\n"));
    CHeadersService service;
    for (char const* range : {"text/a", "text/b", "text/c"})
        service.addAcceptHeader(CSipAccept(range), 0);
    ASSERT_EQ(service.applyToMessage(options), 0);
    EXPECT_THAT(texts(options, SipHdrTypeAccept),
                ElementsAre("Accept: text/a", "Accept: text/b", "Accept: text/c", "Accept: text/x"));
    EXPECT_EQ(options->m_ulHeadersSet, 0x20u);
    CMessage::release(options);
}

TEST_F(HeadersService, PutsItsHeadersIntoANewRequestInItsOrder)
{
    CHeadersService service;
    service.setFromHeader(fromOf("sip:dave@example.org"), 0);
    service.setExpires(CSipExpires(60), 0);
    service.setExpires(CSipExpires(120), 0);
    service.addSupportedHeader(CSipSupported("timer"), 0);
    service.addRequireHeader(CSipRequire("100rel"), 0);
    service.setOrganization("Example");
    service.setMaxForwards(CSipMaxForwards(5), 0);
    service.addWarningHeader(CSipWarning(399, "stack", "left out of a request"), 0);
    ASSERT_EQ(create(stack::REGISTER, 1, "sip:192.0.2.20", {&service}), 0)
        << ::testing::PrintToString(reports.alarms);
    EXPECT_EQ(wire(request), "REGISTER sip:192.0.2.20 SIP/2.0\n"
                             "From: <sip:dave@example.org>;tag=<id>\n"
                             "Expires: 120\n"
                             "Organization: Example\n"
                             "Require: 100rel\n"
                             "Supported: timer\n"
                             "Max-Forwards: 5\n"
                             "To: <sip:bob@example.net>\n"
                             "Call-ID: <id>@stack.example.com\n"
                             "CSeq: 1 REGISTER\n"
                             "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bK<id>\n"
                             "Content-Length: 0\n"
                             "\n");
    EXPECT_EQ(request->m_ulRequestHeadersSet & 0x80u, 0x80u);
}

TEST_F(HeadersService, AppliedAgainGivesEachRequestAFromTagOfItsOwn)
{
    CHeadersService service;
    service.setFromHeader(fromOf("sip:dave@example.org"), 0);
    ASSERT_EQ(create(stack::OPTIONS, 1, "sip:bob@192.0.2.20", {&service}), 0);
    std::string const first = request->getFrom()->getTag();
    ASSERT_EQ(create(stack::OPTIONS, 2, "sip:bob@192.0.2.20", {&service}), 0);
    EXPECT_NE(request->getFrom()->getTag(), first);
    EXPECT_EQ(request->getFrom()->getTagCount(), 1);
    EXPECT_STREQ(request->getFrom()->getAddrSpec()->getUser(1), "dave");
}

TEST_F(HeadersService, AnAuthorizationIsCompletedByEachRequestItIsPutInto)
{
    std::string const ha1 = md5Hex("ana:example.com:secret");
    CSipAuthorization credential;
    credential.setUserName("ana");
    credential.setRealm("example.com");
    credential.setNonce("n0nce");
    std::memcpy(credential.m_szHA1, ha1.c_str(), 32);
    CHeadersService service;
    service.addAuthorizationHeader(credential, 0);
    for (auto const& [method, uri] :
         {std::pair{stack::REGISTER, "sip:192.0.2.20"}, std::pair{stack::OPTIONS, "sip:bob@192.0.2.21"}}) {
        ASSERT_EQ(create(method, 1, uri, {&service}), 0);
        EXPECT_EQ(request->m_ulRequestHeadersSet & 0x8u, 0x8u);
        CSipAuthorization const* sent = request->getAuthorizationAtIndex(0);
        ASSERT_NE(sent, nullptr);
        // RFC 2617, 3.2.2.1 without qop: MD5(H(A1):nonce:MD5(method:uri)).
        std::string const ha2 = md5Hex(std::string(stack::SipRequestMethodChars[method]) + ":" + uri);
        EXPECT_EQ(std::string(sent->getResponse()), "\"" + md5Hex(ha1 + ":n0nce:" + ha2) + "\"");
        EXPECT_EQ(std::string(sent->getDigestUri()), std::string("\"") + uri + "\"");
    }
}

TEST_F(HeadersService, RequestKindsAreLeftOutOfAResponseAndResponseKindsOutOfARequest)
{
    CHeadersService service;
    service.setMaxForwards(CSipMaxForwards(5), 0);
    service.addWarningHeader(CSipWarning(399, "stack.example.com", "Malformed"), 0);
    service.setRetryAfter(CSipRetryAfter(30, nullptr), 0);
    service.setRetryAfter(60);
    ASSERT_EQ(respond(testing_message::request("OPTIONS"), 503, {&service}), 0);
    EXPECT_THAT(texts(response, SipHdrTypeWarning),
                ElementsAre("Warning: 399 stack.example.com \"Malformed\""));
    EXPECT_THAT(texts(response, SipHdrTypeRetryAfterAny), ElementsAre("Retry-After: 60"));
    EXPECT_EQ(response->getHeaderCountFromSipMessage(SipHdrTypeMaxforwards), 0u);
    EXPECT_EQ(response->m_ulResponseHeadersSet & 0x20u, 0x20u);
}

TEST_F(HeadersService, ARegistrarsSuccessCarriesAServiceRoute)
{
    CSipAddrSpec const proxy("sip:proxy.example.net;lr");
    CHeadersService service;
    service.addServiceRouteHeader(CSipServiceRoute(nullptr, &proxy), 0);
    ASSERT_EQ(respond(testing_message::request("REGISTER"), 200, {&service}), 0)
        << ::testing::PrintToString(reports.alarms);
    EXPECT_THAT(texts(response, SipHdrTypeServiceRoute),
                ElementsAre("Service-Route: <sip:proxy.example.net;lr>"));
    EXPECT_EQ(response->m_ulResponseHeadersSet & 0x200u, 0x200u);
}

TEST_F(HeadersService, AChallengeMarksTheResponseAndCreationStillMakesTheTo)
{
    CSipWwwAuthenticate challenge;
    challenge.setRealm("example.com");
    challenge.setNonce("n0nce");
    CHeadersService service;
    service.addWwwAuthenticateHeader(challenge, 0);
    ASSERT_EQ(respond(testing_message::request("REGISTER"), 401, {&service}), 0);
    EXPECT_EQ(response->m_ulResponseHeadersSet & 0x2u, 0x2u);
    EXPECT_THAT(texts(response, SipHdrTypeWwwAuthenticate),
                ElementsAre("WWW-Authenticate: Digest realm=\"example.com\", nonce=\"n0nce\""));
    ASSERT_NE(response->getTo(), nullptr);
    EXPECT_NE(response->getTo()->getTag(), nullptr);
}

TEST_F(HeadersService, ARefusedHeaderStopsWithItsAlarmAndKeepsWhatCameBefore)
{
    CRequest* options = received<CRequest>(testing_message::request("OPTIONS"));
    CHeadersService service;
    service.setExpires(CSipExpires(60), 0);
    service.setOrganization("Example");
    service.addRequireHeader(CSipRequire(static_cast<SipHeader const*>(nullptr)), 0);
    service.addSupportedHeader(CSipSupported("timer"), 0);
    EXPECT_EQ(service.applyToMessage(options), -1);
    EXPECT_THAT(reports.alarms,
                Contains(HasSubstr(
                    "[CHeadersService::applyToMessage] CMessage::setRequireHeaderInSipMessage FAILED")));
    EXPECT_EQ(options->getHeaderCountFromSipMessage(SipHdrTypeExpiresAny), 1u);
    EXPECT_STREQ(options->getOrganization(), "Example");
    EXPECT_EQ(options->getHeaderCountFromSipMessage(SipHdrTypeSupported), 0u);
    EXPECT_EQ(options->m_ulHeadersSet, 0x200u);
    CMessage::release(options);
}

TEST_F(HeadersService, ASharedHeaderIsPutAsTheCallerLastLeftItACopiedOneAsItWas)
{
    CSipSupported shared("timer");
    CSipSupported copied("path");
    CHeadersService service;
    service.addSupportedHeader(shared, 1);
    service.addSupportedHeader(copied, 0);
    shared.setOptionTag("gruu");
    copied.setOptionTag("outbound");
    service.setOrganization("");
    for (int round = 0; round < 2; ++round) {
        CRequest* options = received<CRequest>(testing_message::request("OPTIONS"));
        ASSERT_EQ(service.applyToMessage(options), 0);
        EXPECT_THAT(texts(options, SipHdrTypeSupported), ElementsAre("Supported: gruu", "Supported: path"));
        EXPECT_EQ(options->getOrganization(), nullptr);
        CMessage::release(options);
    }
}

TEST_F(HeadersService, AnswersARequestStatelesslyAndCountsBackToNone)
{
    unsigned long const live = CHeadersService::getCurrentNb();
    {
        CHeadersService service;
        EXPECT_EQ(CHeadersService::getCurrentNb(), live + 1);
        EXPECT_EQ(service.getInstNumber() & 0xff00u, 0x6100u);
        EXPECT_EQ(sip::services::asService(&service), &service);
    }
    EXPECT_EQ(CHeadersService::getCurrentNb(), live);
}
