// Two stacks on loopback ports, each with a call manager whose calls write down what reaches the
// application: a whole call between them, challenges, degraded mode and stray requests.

#include "IoTesting.h"
#include "platform/transport/Harness.h"

#include <sip/headers/routing/CSipAuthorization.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/io/CCall.h>
#include <sip/io/CCallManager.h>
#include <sip/io/CDefaultCall.h>
#include <sip/io/CDefaultCallManager.h>
#include <sip/io/CDispatcher.h>
#include <sip/io/CallTexts.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Md5Digest.h>
#include <sip/services/CAuthorizationService.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/transaction/CDialog.h>
#include <sip/transaction/CTransaction.h>

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

class Application;

struct ReleaseMessage
{
    void operator()(CMessage* message) const { CMessage::release(message); }
};
using HeldResponse = std::unique_ptr<CResponse, ReleaseMessage>;

std::string md5(std::string const& text)
{
    MD5Context context;
    context.init();
    context.update(text);
    return context.hexDigest();
}

std::string unquoted(char const* text)
{
    std::string value = text != nullptr ? text : "";
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

constexpr char const* REALM = "loopback";
constexpr char const* PASSWORD = "secret";

/// Whether the request's first credential answers the stack's challenge with the password: its
/// nonce is the stack's own for the request, and its response is the digest of RFC 2617, 3.2.2.
bool authorized(CRequest& request)
{
    CSipAuthorization* credential = request.getAuthorizationAtIndex(0);
    if (credential == nullptr || request.checkNonceValidity(credential) != 1)
        return false;
    std::string const ha1 =
        md5(unquoted(credential->getUserName()) + ":" + unquoted(credential->getRealm()) + ":" + PASSWORD);
    std::string const ha2 = md5(std::string(sip::io::methodText(request.getMethod())) + ":" +
                                unquoted(credential->getDigestUri()));
    std::string const expected =
        md5(ha1 + ":" + unquoted(credential->getNonce()) + ":" + unquoted(credential->getNonceCount()) + ":" +
            unquoted(credential->getCNonce()) + ":" + unquoted(credential->getMessageQop()) + ":" + ha2);
    return expected == unquoted(credential->getResponse());
}

/// A call that hands what reaches it to its application.
class ApplicationCall : public CCall
{
public:
    ApplicationCall(char const* callId, Application& application, CCallManager& manager, CMngData* mng);
    ApplicationCall(Application& application, CCallManager& manager, CMngData* mng);

    int onReceiveRequest(CRequest* request, stack::SipResponseValue& code) override;
    int onReceiveResponse(CResponse* response) override;
    void controlAuthentication(CRequest* request, char& needed, stack::SipResponseValue& code,
                               CSipWwwAuthenticate** www, CSipProxyAuthenticate** proxy) override;

private:
    Application& m_application;
};

/// What one stack's application saw, and how it answers challenges.
class Application : public CCallManager
{
public:
    explicit Application(CMngData* mng) { useSharedMngData(mng); }
    CCall* callFactory(char const* callId) override
    {
        return new ApplicationCall(callId, *this, *this, getMngData());
    }
    CCall* callFactory() override { return new ApplicationCall(*this, *this, getMngData()); }

    std::vector<std::string> requests;
    std::vector<int> responses;
    std::optional<CContextID> lastRequest;
    std::optional<CContextID> lastResponse;
    /// The last 401 received, with the realm and nonce of its challenge.
    HeldResponse challenged;
    std::string realm;
    std::string nonce;
    /// Requests without a credential that answers the challenge are challenged.
    bool challenges = false;
};

ApplicationCall::ApplicationCall(char const* callId, Application& application, CCallManager& manager,
                                 CMngData* mng)
    : CCall(callId, &manager, mng), m_application(application)
{}

ApplicationCall::ApplicationCall(Application& application, CCallManager& manager, CMngData* mng)
    : CCall(&manager, mng), m_application(application)
{}

int ApplicationCall::onReceiveRequest(CRequest* request, stack::SipResponseValue&)
{
    m_application.requests.emplace_back(sip::io::methodText(request->getMethod()));
    m_application.lastRequest.emplace(*request->getContext());
    return 0;
}

int ApplicationCall::onReceiveResponse(CResponse* response)
{
    m_application.responses.push_back(response->getResponse());
    m_application.lastResponse.emplace(*response->getContext());
    if (response->getResponse() == 401) {
        response->incrRef();
        m_application.challenged.reset(response);
        CSipWwwAuthenticate const challenge(static_cast<CMessage const*>(response));
        m_application.realm = unquoted(challenge.getRealm());
        m_application.nonce = unquoted(challenge.getNonce());
    }
    return 0;
}

void ApplicationCall::controlAuthentication(CRequest* request, char& needed, stack::SipResponseValue&,
                                            CSipWwwAuthenticate** www, CSipProxyAuthenticate**)
{
    if (!m_application.challenges || request->getMethod() == stack::ACK || authorized(*request))
        return;
    // The code is left as the call gives it; the stack puts its own realm and nonce in place of these.
    needed = 1;
    *www = new CSipWwwAuthenticate();
    (*www)->setRealm("anywhere");
    (*www)->setNonce("n1");
    (*www)->setQopOptions("auth");
}

/// One stack on a loopback port of its own, its application registered for every method.
class Stack
{
public:
    Stack() { dispatcher.registerManager(&application, stack::SRMB_ALL, 0); }
    ~Stack() { dispatcher.unRegisterManager(&application, stack::SRMB_ALL); }

    CSipAddrSpec uri(char const* user) const
    {
        return CSipAddrSpec(("sip:" + std::string(user) +
                             "@127.0.0.1:" + std::to_string(mng->getStackPort(CTransport::UDP, ETH_0)))
                                .c_str());
    }

    std::unique_ptr<io_test::LoopbackConfiguration> mng = configured();
    CDispatcher dispatcher{mng.get()};
    Application application{mng.get()};

private:
    static std::unique_ptr<io_test::LoopbackConfiguration> configured()
    {
        auto mng = io_test::loopbackConfiguration();
        mng->setTransportDosNbMsgByPeriodSec(1000000);
        mng->useAdns(0);
        mng->setStackAuthRealm(REALM);
        return mng;
    }
};

class CallBetweenStacks : public testing::Test
{
protected:
    ~CallBetweenStacks() override
    {
        ana.reset();
        bob.reset();
        EXPECT_EQ(CCall::getCurrentNb(), 0u);
        EXPECT_EQ(CDialog::getCurrentNb(), 0u);
        EXPECT_EQ(CTransaction::getCurrentNb(), 0u);
        EXPECT_EQ(CRequest::getCurrentRequestsNb(), 0u);
        EXPECT_EQ(CResponse::getCurrentResponsesNb(), 0u);
    }

    /// Ana calls Bob: the context of her INVITE.
    CContextID invite(char const* callId)
    {
        CContextID context;
        CSipAddrSpec const from = ana->uri("ana");
        CSipAddrSpec const to = bob->uri("bob");
        ana->application.createContext(callId, &from, nullptr, &to, nullptr, nullptr, context);
        EXPECT_EQ(ana->application.makeCall(context, nullptr), 0);
        return context;
    }

    bool until(std::function<bool()> const& done) { return transport_test::runUntil(done, 5s, &clock); }

    /// Lets every transaction end and the managers collect the closed calls.
    void settle()
    {
        for (int i = 0; i < 40; ++i) {
            clock.advance(1s);
            transport_test::runFor(1ms, &clock);
        }
    }

    CTestClock clock;
    std::unique_ptr<Stack> ana = std::make_unique<Stack>();
    std::unique_ptr<Stack> bob = std::make_unique<Stack>();
};

} // namespace

TEST_F(CallBetweenStacks, SetsUpAndEndsACall)
{
    invite("call-1@127.0.0.1");
    ASSERT_TRUE(until([&] { return !bob->application.requests.empty(); }));
    CContextID offer = *bob->application.lastRequest;
    EXPECT_EQ(bob->application.ringing(offer), 0);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));
    EXPECT_EQ(bob->application.acceptCall(offer, nullptr), 0);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 3; }));
    // The stack's own 100 reaches the application too.
    EXPECT_THAT(ana->application.responses, ElementsAre(100, 180, 200));

    CContextID answered = *ana->application.lastResponse;
    EXPECT_EQ(ana->application.ackCall(answered), 0);
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 2; }));
    EXPECT_EQ(ana->application.terminateCall(answered), 0);
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 3; }));
    EXPECT_THAT(bob->application.requests, ElementsAre("INVITE", "ACK", "BYE"));
    CContextID bye = *bob->application.lastRequest;
    EXPECT_EQ(bob->application.makeGenericResponse(200, bye, nullptr, nullptr), 0);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 4; }));

    settle();
    EXPECT_EQ(ana->application.getCallCount(), 0u);
    EXPECT_EQ(bob->application.getCallCount(), 0u);
}

TEST_F(CallBetweenStacks, CancelsARingingCall)
{
    CContextID const offered = invite("cancelled@127.0.0.1");
    ASSERT_TRUE(until([&] { return !bob->application.requests.empty(); }));
    CContextID ringing = *bob->application.lastRequest;
    EXPECT_EQ(bob->application.ringing(ringing), 0);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));

    CContextID cancel = offered;
    EXPECT_EQ(ana->application.makeGenericRequest(stack::CANCEL, cancel, nullptr), 0);
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 2; }));
    EXPECT_THAT(bob->application.requests, ElementsAre("INVITE", "CANCEL"));
    // Bob answers the CANCEL, then the INVITE that it ended.
    CContextID cancelled = *bob->application.lastRequest;
    EXPECT_EQ(bob->application.makeGenericResponse(200, cancelled, nullptr, nullptr), 0);
    CContextID terminated = ringing;
    EXPECT_EQ(bob->application.makeGenericResponse(487, terminated, nullptr, nullptr), 0);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 4; }));
    EXPECT_THAT(ana->application.responses, ElementsAre(100, 180, 200, 487));
    settle();
    EXPECT_EQ(ana->application.getCallCount(), 0u);
    EXPECT_EQ(bob->application.getCallCount(), 0u);
}

TEST_F(CallBetweenStacks, ChallengesWith401ByDefault)
{
    bob->application.challenges = true;
    unsigned long const challenges = CSipWwwAuthenticate::getCurrentNb();
    invite("call-2@127.0.0.1");
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));
    EXPECT_THAT(ana->application.responses, ElementsAre(100, 401));
    // The challenge went out with the stack's realm and stateless nonce in place of those given.
    EXPECT_EQ(ana->application.realm, REALM);
    EXPECT_EQ(ana->application.nonce.size(), 32u);
    // The application never saw the request, and the call deleted the challenge it was given.
    EXPECT_TRUE(bob->application.requests.empty());
    ana->application.challenged.reset();
    EXPECT_EQ(CSipWwwAuthenticate::getCurrentNb(), challenges);
    settle();
}

TEST_F(CallBetweenStacks, AnswersAChallengeWithCredentialsThatTheServerChecks)
{
    bob->application.challenges = true;
    invite("call-3@127.0.0.1");
    ASSERT_TRUE(until([&] { return ana->application.challenged != nullptr; }));

    // Ana makes the INVITE again, with the next CSeq and her credentials.
    {
        CAuthorizationService credentials(ana->application.challenged.get(), "ana", PASSWORD, "c0ffee", 1,
                                          "auth");
        CBrvList services;
        services.push_back(&credentials);
        CContextID context = *ana->application.lastResponse;
        EXPECT_EQ(ana->application.makeGenericRequest(stack::INVITE, context, &services), 0);
    }
    ana->application.challenged.reset();
    // Only the ACK of the 401 and the INVITE with credentials reach Bob's application.
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 2; }));
    EXPECT_THAT(bob->application.requests, ElementsAre("ACK", "INVITE"));

    CContextID offer = *bob->application.lastRequest;
    EXPECT_EQ(bob->application.rejectCall(offer, nullptr), 0);
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 3; }));
    EXPECT_THAT(ana->application.responses, ElementsAre(100, 401, 100, 486));
    settle();
}

TEST_F(CallBetweenStacks, TurnsNewCallsAwayInDegradedModeAndTakesThemAgainAfter)
{
    // Every call of the process counts: Ana's first call and Bob's make two, above 1.
    bob->mng->setStackCallsNbThreshold(1);
    invite("first@127.0.0.1");
    ASSERT_TRUE(until([&] { return !bob->application.requests.empty(); }));
    EXPECT_EQ(bob->mng->getStackDegradedModeEnabled(), 1);

    invite("second@127.0.0.1");
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));
    EXPECT_THAT(ana->application.responses, ElementsAre(100, 503));
    EXPECT_EQ(bob->application.requests.size(), 1u);

    // Below 95 % of the threshold, the call that goes lowers the flag and a new call reaches Bob.
    bob->mng->setStackCallsNbThreshold(2000);
    bob->application.rejectCall(*bob->application.lastRequest, nullptr);
    // The ACK of the refusal reaches the application as well.
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 2; }));
    settle();
    EXPECT_EQ(bob->mng->getStackDegradedModeEnabled(), 0);
    invite("third@127.0.0.1");
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 3; }));
    EXPECT_THAT(bob->application.requests, ElementsAre("INVITE", "ACK", "INVITE"));
    bob->application.rejectCall(*bob->application.lastRequest, nullptr);
    settle();
}

TEST_F(CallBetweenStacks, StrayCancelsAndPracksLeaveNoCallBehind)
{
    // Calls that such requests open would otherwise hold Bob in degraded mode for ever.
    bob->mng->setStackCallsNbThreshold(2);
    io_test::RawSocket const eve = io_test::RawSocket::udp();
    int const bobPort = bob->mng->getStackPort(CTransport::UDP, ETH_0);
    int sent = 0;
    // Sends a request of a new call and gives the status code of Bob's answer.
    auto const stray = [&](std::string const& method) {
        bool const prack = method == "PRACK";
        std::string const n = std::to_string(++sent);
        std::string const text =
            method + " sip:bob@127.0.0.1:" + std::to_string(bobPort) +
            " SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:" + std::to_string(eve.port()) + ";branch=z9hG4bKstray" +
            n + "\r\nMax-Forwards: 70\r\nFrom: <sip:eve@127.0.0.1>;tag=e" + n +
            "\r\nTo: <sip:bob@127.0.0.1>" + (prack ? ";tag=b1" : "") + "\r\nCall-ID: stray-" + n +
            "@127.0.0.1\r\nCSeq: " + (prack ? "2 PRACK\r\nRAck: 1 1 INVITE" : "1 CANCEL") +
            "\r\nContent-Length: 0\r\n\r\n";
        eve.sendTo(text, "127.0.0.1", bobPort);
        if (!io_test::readableSoon(eve))
            return std::string("nothing");
        return eve.read().substr(8, 3);
    };
    EXPECT_EQ(stray("CANCEL"), "481");
    EXPECT_EQ(stray("PRACK"), "481");
    EXPECT_EQ(stray("CANCEL"), "481");
    // The third call went above the threshold.
    EXPECT_EQ(stray("PRACK"), "503");
    EXPECT_TRUE(bob->application.requests.empty());

    // Each CANCEL's call lives as long as its transaction, the PRACKs' not at all.
    settle();
    EXPECT_EQ(bob->application.getCallCount(), 0u);
    EXPECT_EQ(bob->application.getClosedCallCount(), 0u);
    EXPECT_EQ(bob->mng->getStackDegradedModeEnabled(), 0);
    EXPECT_EQ(stray("CANCEL"), "481");
    settle();
}

/// The header line of a SIP text that starts with `name` (without its line end), or "".
std::string headerLine(std::string const& text, std::string const& name)
{
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        if (text.compare(at + 2, name.size(), name) == 0)
            return text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
    return "";
}

/// A response of a user agent at `port` to the request text, with the To tag given.
std::string answerTo(std::string const& request, int code, std::string const& toTag, int port)
{
    std::string text = "SIP/2.0 " + std::to_string(code) + (code == 200 ? " OK" : " Ringing") + "\r\n";
    for (char const* name : {"Via:", "From:", "Call-ID:", "CSeq:"})
        text += headerLine(request, name) + "\r\n";
    std::string to = headerLine(request, "To:");
    if (to.find(";tag=") == std::string::npos)
        to += ";tag=" + toTag;
    text += to + "\r\nContact: <sip:eve@127.0.0.1:" + std::to_string(port) + ">\r\nContent-Length: 0\r\n\r\n";
    return text;
}

TEST_F(CallBetweenStacks, EndsTheDialogOfASecondPartyThatAnswersAForkedInvite)
{
    io_test::RawSocket const eve = io_test::RawSocket::udp();
    int const anaPort = ana->mng->getStackPort(CTransport::UDP, ETH_0);
    auto const next = [&] {
        if (!io_test::readableSoon(eve))
            return std::string();
        return eve.read();
    };
    CContextID context;
    CSipAddrSpec const from = ana->uri("ana");
    CSipAddrSpec const to(("sip:eve@127.0.0.1:" + std::to_string(eve.port())).c_str());
    ana->application.createContext("forked@127.0.0.1", &from, nullptr, &to, nullptr, nullptr, context);
    ASSERT_EQ(ana->application.makeCall(context, nullptr), 0);
    std::string const invite = next();
    ASSERT_EQ(invite.rfind("INVITE ", 0), 0u);

    // The first party's 200 reaches the application, which acknowledges it.
    eve.sendTo(answerTo(invite, 200, "first", eve.port()), "127.0.0.1", anaPort);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 1; }));
    CContextID const answered = *ana->application.lastResponse;
    CContextID ack = answered;
    EXPECT_EQ(ana->application.ackCall(ack), 0);
    std::string const firstAck = next();
    EXPECT_EQ(firstAck.rfind("ACK ", 0), 0u);
    EXPECT_NE(headerLine(firstAck, "To:").find("tag=first"), std::string::npos);

    // The second party's 200 does not: the stack acknowledges it and ends its dialog.
    eve.sendTo(answerTo(invite, 200, "second", eve.port()), "127.0.0.1", anaPort);
    std::string const secondAck = next();
    std::string const bye = next();
    EXPECT_EQ(secondAck.rfind("ACK ", 0), 0u);
    EXPECT_NE(headerLine(secondAck, "To:").find("tag=second"), std::string::npos);
    ASSERT_EQ(bye.rfind("BYE ", 0), 0u);
    EXPECT_NE(headerLine(bye, "To:").find("tag=second"), std::string::npos);
    EXPECT_EQ(ana->application.responses.size(), 1u);
    eve.sendTo(answerTo(bye, 200, "second", eve.port()), "127.0.0.1", anaPort);

    // The first party's dialog goes on until the application ends it.
    CContextID end = answered;
    EXPECT_EQ(ana->application.terminateCall(end), 0);
    std::string const ownBye = next();
    ASSERT_EQ(ownBye.rfind("BYE ", 0), 0u);
    EXPECT_NE(headerLine(ownBye, "To:").find("tag=first"), std::string::npos);
    eve.sendTo(answerTo(ownBye, 200, "first", eve.port()), "127.0.0.1", anaPort);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));
    settle();
    EXPECT_EQ(ana->application.getCallCount(), 0u);
}

/// A default call that refuses requests whose SIPS To was downgraded.
class StrictCall : public CDefaultCall
{
public:
    using CDefaultCall::CDefaultCall;
    char acceptDowngradedCall() override { return 0; }
};

class StrictManager : public CDefaultCallManager
{
public:
    explicit StrictManager(CMngData* mng) { useSharedMngData(mng); }
    CCall* callFactory(char const* callId) override { return new StrictCall(callId, this, getMngData()); }
};

TEST(DefaultCallOnTheWire, AnswersEachRequestOnce)
{
    CTestClock clock;
    auto mng = io_test::loopbackConfiguration();
    mng->setTransportDosNbMsgByPeriodSec(1000000);
    mng->useAdns(0);
    CDispatcher dispatcher{mng.get()};
    StrictManager strict(mng.get());
    dispatcher.registerManager(&strict, stack::SRMB_OPTIONS, 0);
    io_test::RawSocket const eve = io_test::RawSocket::udp();
    int const port = mng->getStackPort(CTransport::UDP, ETH_0);
    struct Case
    {
        char const* to;
        char const* answer;
    };
    // The request to a downgraded SIPS address is answered 400 inside its call, and only so; the
    // other with the dispatch's value.
    for (Case const c : {Case{"sip", "488"}, Case{"sips", "400"}}) {
        std::string const text = "OPTIONS sip:bob@127.0.0.1:" + std::to_string(port) +
                                 " SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:" + std::to_string(eve.port()) +
                                 ";branch=z9hG4bKonce" + c.to +
                                 "\r\nMax-Forwards: 70\r\nFrom: <sip:eve@127.0.0.1>;tag=e1\r\nTo: <" + c.to +
                                 ":bob@127.0.0.1>\r\nCall-ID: once-" + c.to +
                                 "@127.0.0.1\r\nCSeq: 1 OPTIONS\r\nContent-Length: 0\r\n\r\n";
        eve.sendTo(text, "127.0.0.1", port);
        ASSERT_TRUE(io_test::readableSoon(eve)) << c.to;
        EXPECT_EQ(eve.read().substr(8, 3), c.answer) << c.to;
        // A second answer would have left within the same dispatch as the first.
        EXPECT_FALSE(io_test::readableSoon(eve, 0ms)) << c.to;
    }
    for (int i = 0; i < 40; ++i) {
        clock.advance(1s);
        transport_test::runFor(1ms, &clock);
    }
    dispatcher.unRegisterManager(&strict, stack::SRMB_OPTIONS);
    EXPECT_EQ(strict.getClosedCallCount(), 0u);
    EXPECT_EQ(CCall::getCurrentNb(), 0u);
    EXPECT_EQ(CDialog::getCurrentNb(), 0u);
    EXPECT_EQ(CTransaction::getCurrentNb(), 0u);
    EXPECT_EQ(CRequest::getCurrentRequestsNb(), 0u);
    EXPECT_EQ(CResponse::getCurrentResponsesNb(), 0u);
}
