// Requests the stack makes: the identifying headers, the request line, the destination and the
// credentials they leave with.

#include "MessageTesting.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/Md5Digest.h>
#include <sip/services/CService.h>
#include <sip/services/CUnknownBodyService.h>
#include <sip/stack/CSipAddrSpec.h>

#include <functional>

using namespace testing_message;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::PrintToString;

namespace {

/// A service that does what the test says.
class Doing : public CService
{
public:
    explicit Doing(std::function<int(CMessage*)> what) : m_what(std::move(what)) {}
    int applyToMessage(CMessage* message) override { return m_what(message); }

private:
    std::function<int(CMessage*)> m_what;
};

class RequestCreation : public ::testing::Test
{
protected:
    RequestCreation() : mngData("/nonexistent/sipvorta.cfg")
    {
        mngData.setStackIpAddress("192.0.2.1", ETH_INDEX(0));
        mngData.setStackUrl("stack.example.com", ETH_INDEX(0));
        CSipAddrSpec const local("sip:ana@example.com");
        CSipAddrSpec const remote("sip:bob@example.net");
        context.setLocalAddress(local);
        context.setRemoteAddress(remote);
    }
    ~RequestCreation() override { CMessage::release(request); }

    int create(stack::SipRequestMethod method, unsigned int cseq, char const* uri,
               CBrvList const* services = nullptr)
    {
        request = new CRequest(nullptr, static_cast<CTransaction*>(nullptr), &mngData);
        return request->create(method, cseq, context, services, nullptr, uri);
    }
    std::string uriOf() const
    {
        CBrvStr text;
        request->getReqLine()->getRequestUri()->getAddrSpecAsString(text, 0);
        return text.chars();
    }

    Reports reports;
    CMngData mngData;
    CContextID context;
    CRequest* request = nullptr;
};

} // namespace

TEST_F(RequestCreation, OptionsToAnAddressLeavesReadyWithTagCallIdViaAndHops)
{
    ASSERT_EQ(create(stack::OPTIONS, 1, "sip:bob@192.0.2.20:5070"), 0);
    EXPECT_THAT(request->getFrom()->getTag(), MatchesRegex("[0-9a-f]{32}"));
    EXPECT_THAT(request->getCallId()->getValue(), MatchesRegex("[0-9a-f]{32}@stack\\.example\\.com"));
    EXPECT_STREQ(request->getCSeq()->getKey(), "1 OPTIONS");
    EXPECT_EQ(request->getHeaderCountFromSipMessage(SipHdrTypeMaxforwards), 1u);
    ASSERT_NE(request->getFirstViaHeader(), nullptr);
    EXPECT_STREQ(request->getFirstViaHeader()->getSentByHost(), "192.0.2.1");
    EXPECT_STREQ(request->getRemoteHost(), "192.0.2.20");
    EXPECT_EQ(request->getRemotePort(), 5070);
    EXPECT_EQ(context.isValid(), 1);
    EXPECT_STREQ(context.getLocalTag(), request->getFrom()->getTag());
    EXPECT_STREQ(context.getTransactionKey(), request->getFirstViaHeader()->getBranchParam());
}

TEST_F(RequestCreation, TowardsAHostNameWaitsForResolutionBeforeItsVia)
{
    ASSERT_EQ(create(stack::INVITE, 3, "sip:bob@proxy.example.net"), 0);
    EXPECT_EQ(request->getViaHeadersCount(), 0u);
    EXPECT_STREQ(request->getRemoteHost(), "proxy.example.net");
    EXPECT_STREQ(context.getTransactionKey(), "3 INVITE");
}

TEST_F(RequestCreation, RegisterNamesTheDomainWithoutUser)
{
    ASSERT_EQ(create(stack::REGISTER, 1, "sip:ana@192.0.2.30"), 0);
    EXPECT_EQ(uriOf(), "sip:192.0.2.30");
}

TEST_F(RequestCreation, TcpIsWrittenIntoTheRequestUriAndTlsTowardsASipUriStaysTls)
{
    CContextID const base = context;
    context.init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, CTransport::TCP,
                 ETH_INDEX(0));
    ASSERT_EQ(create(stack::OPTIONS, 1, "sip:bob@192.0.2.20"), 0);
    EXPECT_EQ(uriOf(), "sip:bob@192.0.2.20;transport=TCP");
    EXPECT_EQ(request->getProtocol(), CTransport::TCP);

    CMessage::release(std::exchange(request, nullptr));
    context = base;
    context.init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, CTransport::TLS,
                 ETH_INDEX(0));
    ASSERT_EQ(create(stack::OPTIONS, 1, "sip:bob@192.0.2.20"), 0);
    EXPECT_EQ(uriOf(), "sip:bob@192.0.2.20");
    EXPECT_EQ(request->getProtocol(), CTransport::TLS);
    EXPECT_EQ(request->getRemotePort(), 5061);
}

TEST_F(RequestCreation, RaisesALowerCSeqThatAServicePutAndKeepsAHigherOne)
{
    for (unsigned int const put : {5u, 9u}) {
        Doing service([put](CMessage* m) {
            CSipCSeq cseq(put, stack::OPTIONS, nullptr);
            return m->setCSeqHeaderInSipMessage(&cseq, 1);
        });
        CBrvList services;
        services.push_back(&service);
        ASSERT_EQ(create(stack::OPTIONS, 7, "sip:bob@192.0.2.20", &services), 0);
        unsigned int number = 0;
        request->getCSeq()->getCSeqNumber(number);
        EXPECT_EQ(number, put < 7 ? 7u : 9u);
        CMessage::release(std::exchange(request, nullptr));
    }
}

TEST_F(RequestCreation, AFailingServiceStopsCreationWithItsOwnResult)
{
    Doing refusing([](CMessage*) { return -40; });
    CBrvList services;
    services.push_back(nullptr);
    services.push_back(&refusing);
    EXPECT_EQ(create(stack::INVITE, 1, "sip:bob@192.0.2.20", &services), -40);
    EXPECT_THAT(reports.traces, Contains(HasSubstr("Service 0 is NULL")));
    EXPECT_FALSE(request->isValid());
}

TEST_F(RequestCreation, AMethodOutsideTheTableMakesNoCSeq)
{
    EXPECT_EQ(create(static_cast<stack::SipRequestMethod>(16), 1, "sip:bob@192.0.2.20"), -1);
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("CSeq header is not initialized")));
}

TEST_F(RequestCreation, DuplicatedRequestStandsForTheRemotePartys)
{
    CSipCallID const exported("exported@192.0.2.10");
    context.init(&exported, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, CTransport::UDP,
                 ETH_INDEX(0));
    context.setLocalTag("l1");
    context.setRemoteTag("r1");
    request = new CRequest(nullptr, static_cast<CTransaction*>(nullptr), &mngData);
    ASSERT_EQ(request->createDuplicated(stack::INVITE, 4, context), 0);
    ASSERT_NE(request->getDuplicatedTo(), nullptr);
    EXPECT_STREQ(request->getDuplicatedTo()->getTag(), "l1");
    EXPECT_STREQ(request->getDuplicatedFrom()->getTag(), "r1");
    EXPECT_EQ(request->getHeaderCountFromSipMessage(SipHdrTypeTo), 0u);
    EXPECT_EQ(request->getViaHeadersCount(), 0u);
    EXPECT_EQ(uriOf(), "sip:ana@example.com");
    EXPECT_STREQ(request->getCallId()->getValue(), "exported@192.0.2.10");
    EXPECT_STREQ(context.getTransactionKey(), "4 INVITE");
}

namespace {

/// RFC 2617, 3.2.2, computed here from its definition.
std::string expectedResponse(std::string const& ha1, std::string const& nonce, std::string const& nc,
                             std::string const& cnonce, std::string const& qop, std::string const& method,
                             std::string const& uri, std::string const& body)
{
    std::string const ha2 = md5Hex(method + ":" + uri + (qop == "auth-int" ? ":" + md5Hex(body) : ""));
    if (qop.empty())
        return md5Hex(ha1 + ":" + nonce + ":" + ha2);
    return md5Hex(ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":" + qop + ":" + ha2);
}

} // namespace

TEST_F(RequestCreation, CompletesTheCredentialsAServicePutWithTheirDigestUriAndResponse)
{
    std::string const ha1 = md5Hex("ana:example.com:secret");
    struct Case
    {
        char const* qop;
        stack::SipRequestMethod method;
    } const cases[] = {{"auth", stack::REGISTER}, {nullptr, stack::OPTIONS}, {"auth-int", stack::OPTIONS}};
    for (Case const& c : cases) {
        Doing service([&](CMessage* m) {
            auto* r = static_cast<CRequest*>(m);
            CSipAuthorization credential;
            credential.setUserName("ana");
            credential.setRealm("example.com");
            credential.setNonce("n0nce");
            if (c.qop) {
                credential.setMessageQop(c.qop);
                credential.setNonceCount(1);
                credential.setCNonce("c0");
            }
            std::memcpy(credential.m_szHA1, ha1.c_str(), 32);
            r->m_ulRequestHeadersSet |= 0x8;
            return r->setAuthorizationHeaderInSipMessage(&credential, 0);
        });
        CBrvList services;
        services.push_back(&service);
        ASSERT_EQ(create(c.method, 1, "sip:192.0.2.20", &services), 0);
        CSipAuthorization const* sent = request->getAuthorizationAtIndex(0);
        ASSERT_NE(sent, nullptr);
        EXPECT_STREQ(sent->getDigestUri(), "\"sip:192.0.2.20\"");
        std::string const expected =
            "\"" +
            expectedResponse(ha1, "n0nce", "00000001", "c0", c.qop ? c.qop : "",
                             stack::SipRequestMethodChars[c.method], "sip:192.0.2.20", "") +
            "\"";
        EXPECT_EQ(std::string(sent->getResponse() ? sent->getResponse() : ""), expected)
            << (c.qop ? c.qop : "none");
        CMessage::release(std::exchange(request, nullptr));
    }
}

namespace {

/// A service that puts one credential of ana's, with its H(A1), under the given qop.
class Credential : public CService
{
public:
    explicit Credential(char const* qop) : m_qop(qop) {}
    int applyToMessage(CMessage* message) override
    {
        auto* request = static_cast<CRequest*>(message);
        CSipAuthorization credential;
        credential.setUserName("ana");
        credential.setRealm("example.com");
        credential.setNonce("n0nce");
        credential.setMessageQop(m_qop);
        credential.setNonceCount(1);
        credential.setCNonce("c0");
        std::memcpy(credential.m_szHA1, ha1().c_str(), 32);
        request->m_ulRequestHeadersSet |= 0x8;
        return request->setAuthorizationHeaderInSipMessage(&credential, 0);
    }
    static std::string ha1() { return md5Hex("ana:example.com:secret"); }

private:
    char const* m_qop;
};

} // namespace

TEST_F(RequestCreation, HashesAWholeBodyAndAnExtensionMethodByItsOwnText)
{
    // A body with a NUL byte counts by its length.
    std::string const body("ab\0cd", 5);
    CUnknownBodyService text;
    text.setContentType("application/octet-stream");
    text.setMsgBody(body.data(), body.size());
    Doing publish([](CMessage* m) {
        auto* r = static_cast<CRequest*>(m);
        CSipAddrSpec const uri("sip:192.0.2.20");
        CSipReqLine const line(stack::UNKNOWN_METHOD, uri, "PUBLISH");
        CSipCSeq cseq(1, stack::UNKNOWN_METHOD, "PUBLISH");
        if (r->setReqLineInSipMessage(&line, 0) != 0 || r->setCSeqHeaderInSipMessage(&cseq, 0) != 0)
            return -1;
        r->m_ulRequestHeadersSet |= 0x1;
        r->m_ulHeadersSet |= 0x8;
        return 0;
    });
    Credential credential("auth-int");
    CBrvList services;
    services.push_back(&publish);
    services.push_back(&text);
    services.push_back(&credential);
    ASSERT_EQ(create(stack::UNKNOWN_METHOD, 1, nullptr, &services), 0) << PrintToString(reports.alarms);
    CSipAuthorization const* sent = request->getAuthorizationAtIndex(0);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(std::string(sent->getResponse() ? sent->getResponse() : ""),
              "\"" +
                  expectedResponse(Credential::ha1(), "n0nce", "00000001", "c0", "auth-int", "PUBLISH",
                                   "sip:192.0.2.20", body) +
                  "\"");
}

TEST_F(RequestCreation, FailsWhenAnyCredentialCannotBeCompleted)
{
    // The body cannot be formed for its hash: the first credential fails, the second would pass.
    CUnknownBodyService text;
    text.setContentType("text/plain");
    text.setMsgBody(std::string(4000, 'x').c_str());
    Credential integrity("auth-int");
    Credential plain("auth");
    CBrvList services;
    services.push_back(&text);
    services.push_back(&plain);
    services.push_back(&integrity);
    EXPECT_EQ(create(stack::MESSAGE, 1, "sip:192.0.2.20", &services), -1);
    EXPECT_THAT(reports.alarms,
                Contains(HasSubstr("[CRequest::computeAuthorizationResponse] getEntotyBody FAILED")));
}
