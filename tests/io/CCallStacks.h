#pragma once

// Two stacks on loopback ports, each with a call manager whose calls write down what reaches the
// application, for the tests of calls between stacks.

#include "IoTesting.h"
#include "platform/transport/Harness.h"

#include <sip/io/CCall.h>
#include <sip/io/CCallManager.h>
#include <sip/io/CDispatcher.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/transaction/CDialog.h>
#include <sip/transaction/CTransaction.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace call_test {

using namespace std::chrono_literals;

struct ReleaseMessage
{
    void operator()(CMessage* message) const { CMessage::release(message); }
};
using HeldRequest = std::unique_ptr<CRequest, ReleaseMessage>;
using HeldResponse = std::unique_ptr<CResponse, ReleaseMessage>;

/// The realm that the stacks put into their challenges, and the password that Bob checks.
inline constexpr char const* REALM = "loopback";
inline constexpr char const* PASSWORD = "secret";

/// The text without the double quotes around it.
std::string unquoted(char const* text);

class Application;

/// A call that hands what reaches it to its application.
class ApplicationCall : public CCall
{
public:
    ApplicationCall(char const* callId, Application& application, CCallManager& manager, CMngData* mng);
    ApplicationCall(Application& application, CCallManager& manager, CMngData* mng);

    int onReceiveRequest(CRequest* request, stack::SipResponseValue& code) override;
    int onReceiveResponse(CResponse* response) override;
    void controlAuthentication(CRequest* request, stack::NeedsAuthent& needed, stack::SipResponseValue& code,
                               CSipWwwAuthenticate** www, CSipProxyAuthenticate** proxy) override;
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
    /// The transport that each request came over.
    std::vector<int> transports;
    std::vector<int> responses;
    std::optional<CContextID> lastRequest;
    std::optional<CContextID> lastResponse;
    /// The last 401 received, and the parameters of the last challenge (401 or 407) received.
    HeldResponse challenged;
    std::string realm;
    std::string nonce;
    std::string qop;
    std::string algorithm;
    /// Requests without a credential that answers the challenge with PASSWORD are challenged.
    bool challenges = false;
    /// In place of the above: the three-way hook's answer to requests other than ACK.
    std::function<void(CRequest*, stack::NeedsAuthent&, stack::SipResponseValue&, CSipWwwAuthenticate**,
                       CSipProxyAuthenticate**)>
        authenticate;
};

/// A configuration on free loopback ports that takes any number of messages from loopback.
std::unique_ptr<io_test::LoopbackConfiguration> stackConfiguration();

/// One stack on a loopback port of its own, its application registered for every method.
class Stack
{
public:
    Stack() { dispatcher.registerManager(&application, stack::SRMB_ALL, 0); }
    ~Stack() { dispatcher.unRegisterManager(&application, stack::SRMB_ALL); }

    /// The stack's user at its port, with the URI parameters given (";transport=tcp").
    CSipAddrSpec uri(char const* user, std::string const& parameters = "") const;

    std::unique_ptr<io_test::LoopbackConfiguration> mng = stackConfiguration();
    CDispatcher dispatcher{mng.get()};
    Application application{mng.get()};
};

/// Lets every transaction end and the managers collect the closed calls.
void settle(CTestClock& clock);

/// No message, transaction, dialog or call is left alive.
void expectNothingAlive();

/// Ana and Bob.
class CallBetweenStacks : public testing::Test
{
protected:
    ~CallBetweenStacks() override
    {
        ana.reset();
        bob.reset();
        expectNothingAlive();
    }

    /// Ana calls Bob: the context of her INVITE.
    CContextID invite(std::string const& callId, std::string const& parameters = "");
    /// Bob accepts the INVITE that reaches him and Ana acknowledges his 200: her context of the
    /// answer goes into `answered`. Each side has heard nothing else of the call before.
    void answerAndAcknowledge(CContextID& answered);

    bool until(std::function<bool()> const& done) { return transport_test::runUntil(done, 5s, &clock); }
    void settle() { call_test::settle(clock); }

    CTestClock clock;
    std::unique_ptr<Stack> ana = std::make_unique<Stack>();
    std::unique_ptr<Stack> bob = std::make_unique<Stack>();
};

} // namespace call_test
