// Challenges between two stacks: the application's challenge goes out in a 401, and a request made
// again with credentials gets through once the server has checked them.

#include "CCallStacks.h"

#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/services/CAuthorizationService.h>

#include <gmock/gmock.h>

using namespace call_test;
using testing::ElementsAre;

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
    // Ana makes the INVITE again, with the next CSeq and her credentials: a wrong password is
    // challenged again, the right one gets through.
    for (char const* password : {"wrong", PASSWORD}) {
        SCOPED_TRACE(password);
        ASSERT_TRUE(until([&] { return ana->application.challenged != nullptr; }));
        CAuthorizationService credentials(ana->application.challenged.get(), "ana", password, "c0ffee", 1,
                                          "auth");
        CBrvList services;
        services.push_back(&credentials);
        CContextID context = *ana->application.lastResponse;
        ana->application.challenged.reset();
        EXPECT_EQ(ana->application.makeGenericRequest(stack::INVITE, context, &services), 0);
    }
    // Only the ACKs of the two 401s and the INVITE with good credentials reach Bob's application.
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 3; }));
    EXPECT_THAT(bob->application.requests, ElementsAre("ACK", "ACK", "INVITE"));

    CContextID offer = *bob->application.lastRequest;
    EXPECT_EQ(bob->application.rejectCall(offer, nullptr), 0);
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 4; }));
    EXPECT_THAT(ana->application.responses, ElementsAre(100, 401, 100, 401, 100, 486));
    settle();
}

TEST_F(CallBetweenStacks, ChallengesAsTheHookOrTheLaterVerdictSays)
{
    // A two-way answer with 407 and a Proxy-Authenticate.
    bob->application.authenticate = [](CRequest*, stack::NeedsAuthent& needed, stack::SipResponseValue& code,
                                       CSipWwwAuthenticate**, CSipProxyAuthenticate** proxy) {
        needed = stack::AuthentNeeded;
        code = 407;
        *proxy = new CSipProxyAuthenticate();
        (*proxy)->setRealm("anywhere");
    };
    invite("proxy@127.0.0.1");
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));
    EXPECT_THAT(ana->application.responses, ElementsAre(100, 407));
    EXPECT_EQ(ana->application.realm, REALM);

    // A verdict given later, for a request kept meanwhile.
    HeldRequest pending;
    bob->application.authenticate = [&](CRequest* request, stack::NeedsAuthent& needed,
                                        stack::SipResponseValue&, CSipWwwAuthenticate**,
                                        CSipProxyAuthenticate**) {
        needed = stack::AuthentInProgress;
        request->incrRef();
        pending.reset(request);
    };
    struct Case
    {
        int verdict;
        stack::SipDigestAlgorithm algorithm;
        int answer;
        char const* qop;
        char const* digest;
    };
    int calls = 0;
    for (Case const c :
         {Case{-1, stack::DigestMD5Sess, 401, "auth", "md5-sess"},
          Case{-1, stack::DigestMD5, 401, "auth", ""}, Case{5, stack::DigestMD5, 480, "", ""}}) {
        SCOPED_TRACE(c.answer);
        ana->application.responses.clear();
        ana->application.qop.clear();
        ana->application.algorithm.clear();
        invite("later-" + std::to_string(++calls) + "@127.0.0.1");
        ASSERT_TRUE(until([&] { return pending != nullptr; }));
        ASSERT_TRUE(until([&] { return ana->application.responses.size() == 1; }));
        CCall* call = bob->application.getCall(pending->getContext());
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->checkAuthenticationCallBack(pending.get(), c.algorithm, c.verdict), 0);
        pending.reset();
        ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));
        EXPECT_EQ(ana->application.responses.back(), c.answer);
        EXPECT_EQ(ana->application.qop, c.qop);
        EXPECT_EQ(ana->application.algorithm, c.digest);
    }

    // A request found good is handed to the application.
    invite("granted@127.0.0.1");
    ASSERT_TRUE(until([&] { return pending != nullptr; }));
    EXPECT_EQ(bob->application.getCall(pending->getContext())
                  ->checkAuthenticationCallBack(pending.get(), stack::DigestMD5, 0),
              0);
    EXPECT_EQ(bob->application.requests.back(), "INVITE");
    CContextID offer = *bob->application.lastRequest;
    pending.reset();
    EXPECT_EQ(bob->application.rejectCall(offer, nullptr), 0);
    ASSERT_TRUE(until([&] { return ana->application.responses.back() == 486; }));
    bob->application.authenticate = nullptr;
    settle();
}
