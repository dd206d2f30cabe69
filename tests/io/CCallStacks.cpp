/*
 * Supplies the application side for tests that run calls between two stacks. Its calls record each
 * request and response they receive in their Application, and tests wait on those records to know
 * how far a call has come. Two authentication hooks let a test challenge requests, one through a
 * function of its own and one through a fixed challenge whose answer is checked against a digest.
 * Helpers build the configuration and addresses, set up a call from ana to bob, run the clock on
 * and check that no object is left.
 */
#include "CCallStacks.h"

#include <sip/headers/routing/CSipAuthorization.h>
#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/io/CallTexts.h>
#include <sip/platform/support/Md5Digest.h>

namespace call_test {

namespace {

// Returns hexadecimal text, the form in which the first two digests enter the final one.
std::string md5(std::string const& text)
{
    MD5Context context;
    context.init();
    context.update(text);
    return context.hexDigest();
}

} // namespace

// Removes one pair of enclosing quotes, so "auth" in quotes gives the bare word. nullptr gives an
// empty string, and a lone quote is kept because the size must be at least 2.
std::string unquoted(char const* text)
{
    std::string value = text != nullptr ? text : "";
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

namespace {

/// Whether the request's first credential answers the stack's challenge with the password: its
/// nonce is the stack's own for the request, and its response is the digest of RFC 2617, 3.2.2.
bool authorized(CRequest& request)
{
    CSipAuthorization* credential = request.getAuthorizationAtIndex(0);
    // The null test must come first, and a nonce that is not the stack's own fails before anything
    // is hashed.
    if (credential == nullptr || request.checkNonceValidity(credential) != 1)
        return false;
    std::string const ha1 =
        md5(unquoted(credential->getUserName()) + ":" + unquoted(credential->getRealm()) + ":" + PASSWORD);
    std::string const ha2 = md5(std::string(sip::io::methodText(request.getMethod())) + ":" +
                                unquoted(credential->getDigestUri()));
    // The order and the colons are part of the digest. A field missing from the credential becomes
    // empty text but keeps its colon.
    std::string const expected =
        md5(ha1 + ":" + unquoted(credential->getNonce()) + ":" + unquoted(credential->getNonceCount()) + ":" +
            unquoted(credential->getCNonce()) + ":" + unquoted(credential->getMessageQop()) + ":" + ha2);
    return expected == unquoted(credential->getResponse());
}

} // namespace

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
    m_application.transports.push_back(request->getProtocol());
    // Replaces the context of the request before, so only the latest can be answered from here,
    // while the two lists above keep growing.
    m_application.lastRequest.emplace(*request->getContext());
    return 0;
}

int ApplicationCall::onReceiveResponse(CResponse* response)
{
    m_application.responses.push_back(response->getResponse());
    m_application.lastResponse.emplace(*response->getContext());
    // Shared by 401 and 407, whose headers differ in type but have this base in common. The values
    // are kept as strings of their own, since the header passed in is a temporary.
    auto const noteChallenge = [this](CSipAuthenticateHeader const& challenge) {
        m_application.realm = unquoted(challenge.getRealm());
        m_application.nonce = unquoted(challenge.getNonce());
        m_application.qop = unquoted(challenge.getQopOptions());
        m_application.algorithm = unquoted(challenge.getAlgorithm());
    };
    if (response->getResponse() == 401) {
        // Takes a reference of its own first, so that the response can be used after this callback
        // returns.
        response->incrRef();
        m_application.challenged.reset(response);
        noteChallenge(CSipWwwAuthenticate(static_cast<CMessage const*>(response)));
    }
    if (response->getResponse() == 407)
        noteChallenge(CSipProxyAuthenticate(static_cast<CMessage const*>(response)));
    return 0;
}

void ApplicationCall::controlAuthentication(CRequest* request, stack::NeedsAuthent& needed,
                                            stack::SipResponseValue& code, CSipWwwAuthenticate** www,
                                            CSipProxyAuthenticate** proxy)
{
    // An ACK gets no response in SIP and so cannot be challenged; it goes to the base class even
    // when a function is set.
    if (m_application.authenticate && request->getMethod() != stack::ACK)
        m_application.authenticate(request, needed, code, www, proxy);
    else
        CCall::controlAuthentication(request, needed, code, www, proxy);
}

void ApplicationCall::controlAuthentication(CRequest* request, char& needed, stack::SipResponseValue&,
                                            CSipWwwAuthenticate** www, CSipProxyAuthenticate**)
{
    // Leaving early keeps needed as the caller set it. The credential is checked last, only for
    // requests that would otherwise be challenged.
    if (!m_application.challenges || request->getMethod() == stack::ACK || authorized(*request))
        return;
    // The code is left as the call gives it; the stack puts its own realm and nonce in place of these.
    needed = 1;
    *www = new CSipWwwAuthenticate();
    (*www)->setRealm("anywhere");
    (*www)->setNonce("n1");
    (*www)->setQopOptions("auth");
}

std::unique_ptr<io_test::LoopbackConfiguration> stackConfiguration()
{
    auto mng = io_test::loopbackConfiguration();
    mng->setTransportDosNbMsgByPeriodSec(1000000);
    mng->useAdns(0);
    // The realm that clients see in a challenge, whatever the call itself wrote there.
    mng->setStackAuthRealm(REALM);
    return mng;
}

CSipAddrSpec Stack::uri(char const* user, std::string const& parameters) const
{
    return CSipAddrSpec(("sip:" + std::string(user) + "@127.0.0.1:" +
                         std::to_string(mng->getStackPort(CTransport::UDP, ETH_0)) + parameters)
                            .c_str());
}

void settle(CTestClock& clock)
{
    // Moves the test clock 40 seconds in steps of one. The short run after each step lets the
    // stacks handle what fell due, and send and receive, before more time passes.
    for (int i = 0; i < 40; ++i) {
        clock.advance(1s);
        transport_test::runFor(1ms, &clock);
    }
}

void expectNothingAlive()
{
    // These counters belong to the classes, so an object left by either stack shows up here.
    EXPECT_EQ(CCall::getCurrentNb(), 0u);
    EXPECT_EQ(CDialog::getCurrentNb(), 0u);
    EXPECT_EQ(CTransaction::getCurrentNb(), 0u);
    EXPECT_EQ(CRequest::getCurrentRequestsNb(), 0u);
    EXPECT_EQ(CResponse::getCurrentResponsesNb(), 0u);
}

CContextID CallBetweenStacks::invite(std::string const& callId, std::string const& parameters)
{
    CContextID context;
    CSipAddrSpec const from = ana->uri("ana", parameters);
    CSipAddrSpec const to = bob->uri("bob", parameters);
    ana->application.createContext(callId.c_str(), &from, nullptr, &to, nullptr, nullptr, context);
    // A failure is noted without stopping, because the context has to be returned in any case.
    EXPECT_EQ(ana->application.makeCall(context, nullptr), 0);
    return context;
}

void CallBetweenStacks::answerAndAcknowledge(CContextID& answered)
{
    // Both lists must be empty when this starts, since the waits below count from zero: two
    // responses at ana, then the INVITE and the ACK at bob. A failed wait leaves this function
    // only, and may leave answered unset.
    ASSERT_TRUE(until([&] { return !bob->application.requests.empty(); }));
    CContextID offer = *bob->application.lastRequest;
    EXPECT_EQ(bob->application.acceptCall(offer, nullptr), 0);
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));
    // The ACK goes out in the context of the last response and not in the one that invite
    // returned.
    answered = *ana->application.lastResponse;
    EXPECT_EQ(ana->application.ackCall(answered), 0);
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 2; }));
}

} // namespace call_test
