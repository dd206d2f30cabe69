// Two stacks on loopback ports, each with a call manager whose calls write down what reaches the
// application: a whole call between them, challenges, degraded mode and stray requests.

#include "IoTesting.h"
#include "platform/transport/Harness.h"

#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/io/CCall.h>
#include <sip/io/CCallManager.h>
#include <sip/io/CDispatcher.h>
#include <sip/io/CallTexts.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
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
    /// Requests without Authorization are challenged.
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
    return 0;
}

void ApplicationCall::controlAuthentication(CRequest* request, char& needed, stack::SipResponseValue&,
                                            CSipWwwAuthenticate** www, CSipProxyAuthenticate**)
{
    if (!m_application.challenges || request->getMethod() == stack::ACK)
        return;
    // The code is left as the call gives it.
    needed = 1;
    *www = new CSipWwwAuthenticate();
    (*www)->setRealm("loopback");
    (*www)->setNonce("n1");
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
