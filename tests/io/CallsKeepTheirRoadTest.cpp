// Calls between two stacks that keep to the road they were set up on: over IPv6 whatever the
// received parameter of the Via, over TCP with the stacks' own Contacts, and a refusal acknowledged
// quietly.

#include "CCallStacks.h"

#include <gmock/gmock.h>

using namespace call_test;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

/// The user at the stack's port on ::1.
CSipAddrSpec ipv6Uri(Stack const& stack, char const* user)
{
    // The brackets keep the colons of the address apart from the one before the port, as in
    // sip:ana@[::1]:5060. The UDP port of interface zero serves because the IPv6 transports take
    // the same number.
    return CSipAddrSpec(("sip:" + std::string(user) +
                         "@[::1]:" + std::to_string(stack.mng->getStackPort(CTransport::UDP, ETH_0)))
                            .c_str());
}

} // namespace

TEST_F(CallBetweenStacks, SetsUpAndEndsACallOverIpv6)
{
    // Both stacks already have their transports when the test starts, so the new address has no
    // effect until reinitTransport adds the missing IPv6 ones.
    for (Stack* stack : {ana.get(), bob.get()}) {
        stack->mng->setStackIpAddress_v6("::1", ETH_0);
        stack->dispatcher.getIOCom()->reinitTransport(stack->mng.get());
    }
    // With an empty rport Bob marks the Via with the source address, a bare IPv6 address; without
    // it the sent-by [::1] names the source and needs no mark.
    for (char const rport : {0, 1}) {
        SCOPED_TRACE(rport == 0 ? "without rport" : "with rport");
        ana->mng->setStackRportEmitInUdpReq(rport);
        // The waits and checks below count from zero in each pass.
        ana->application.responses.clear();
        bob->application.requests.clear();
        CContextID context;
        CSipAddrSpec const from = ipv6Uri(*ana, "ana");
        CSipAddrSpec const to = ipv6Uri(*bob, "bob");
        // A Call-ID of its own for each pass, ipv6-0@ana and then ipv6-1@ana, keeps the second
        // call from matching the dialog of the first.
        std::string const callId = "ipv6-" + std::to_string(rport) + "@ana";
        ana->application.createContext(callId.c_str(), &from, nullptr, &to, nullptr, nullptr, context);
        ASSERT_EQ(ana->application.makeCall(context, nullptr), 0);
        ASSERT_TRUE(until([&] { return !bob->application.requests.empty(); }));
        // Copied, because lastRequest moves on with each request that Bob receives; further down
        // it stands for the BYE.
        CContextID offer = *bob->application.lastRequest;
        EXPECT_EQ(bob->application.acceptCall(offer, nullptr), 0);
        // The two responses are the provisional 100 and Bob's 200. The third, awaited at the end
        // of the pass, is the 200 to the BYE.
        ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));
        EXPECT_THAT(ana->application.responses, ElementsAre(100, 200));

        CContextID answered = *ana->application.lastResponse;
        EXPECT_EQ(ana->application.ackCall(answered), 0);
        // Waiting for the ACK before hanging up fixes the order INVITE, ACK, BYE that is checked
        // below.
        ASSERT_TRUE(until([&] { return bob->application.requests.size() == 2; }));
        EXPECT_EQ(ana->application.terminateCall(answered), 0);
        ASSERT_TRUE(until([&] { return bob->application.requests.size() == 3; }));
        CContextID bye = *bob->application.lastRequest;
        EXPECT_EQ(bob->application.makeGenericResponse(200, bye, nullptr, nullptr), 0);
        ASSERT_TRUE(until([&] { return ana->application.responses.size() == 3; }));
        EXPECT_THAT(bob->application.requests, ElementsAre("INVITE", "ACK", "BYE"));
        settle();
    }
}

TEST_F(CallBetweenStacks, KeepsADialogSetUpOverTcpOnTcpWithTheStacksOwnContacts)
{
    // Ana's Contact brings Bob's BYE, Bob's brings Ana's.
    for (bool const bobHangsUp : {false, true}) {
        SCOPED_TRACE(bobHangsUp ? "Bob hangs up" : "Ana hangs up");
        for (Stack* stack : {ana.get(), bob.get()}) {
            stack->application.requests.clear();
            stack->application.transports.clear();
            stack->application.responses.clear();
        }
        invite(std::string("own-contacts-") + (bobHangsUp ? "bob" : "ana") + "@127.0.0.1", ";transport=tcp");
        CContextID answered;
        ASSERT_NO_FATAL_FAILURE(answerAndAcknowledge(answered));

        // Here the caller is the side that sends the BYE, not the one that placed the call; Ana
        // places it in both passes.
        Stack& caller = bobHangsUp ? *bob : *ana;
        Stack& callee = bobHangsUp ? *ana : *bob;
        // Each side has to use its own view of the dialog: Bob the context of the last request he
        // received, Ana the one of the answer she acknowledged.
        CContextID dialog = bobHangsUp ? *bob->application.lastRequest : answered;
        // Bob has already received at least the INVITE, while Ana may have received no request at
        // all, so the wait is for one more than before and not for a fixed number.
        std::size_t const seen = callee.application.requests.size();
        // No transport is named here. The BYE follows the Contact of the other side, so a Contact
        // without TCP would show up in the transports checked below.
        EXPECT_EQ(caller.application.makeGenericRequest(stack::BYE, dialog, nullptr), 0);
        ASSERT_TRUE(until([&] { return callee.application.requests.size() == seen + 1; }));
        EXPECT_EQ(callee.application.requests.back(), "BYE");
        CContextID bye = *callee.application.lastRequest;
        EXPECT_EQ(callee.application.makeGenericResponse(200, bye, nullptr, nullptr), 0);
        ASSERT_TRUE(until([&] {
            return !caller.application.responses.empty() && caller.application.responses.back() == 200;
        }));
        EXPECT_THAT(ana->application.transports, Each(CTransport::TCP));
        EXPECT_THAT(bob->application.transports, Each(CTransport::TCP));
        settle();
    }
}

TEST_F(CallBetweenStacks, AcknowledgesABusyCalleeWithoutAlarm)
{
    // In place before the INVITE, so that it hears the alarms of the whole call.
    transport_test::AlarmCatcher alarms;
    invite("busy@127.0.0.1");
    ASSERT_TRUE(until([&] { return !bob->application.requests.empty(); }));
    CContextID offer = *bob->application.lastRequest;
    // Ana's application never calls ackCall in this test: the ACK to a refusal such as 486 belongs
    // to the INVITE transaction, not to the application.
    EXPECT_EQ(bob->application.makeGenericResponse(486, offer, nullptr, nullptr), 0);
    ASSERT_TRUE(until(
        [&] { return !ana->application.responses.empty() && ana->application.responses.back() == 486; }));
    // The ACK follows the 486 that Ana has just seen, so it needs time to arrive before the alarms
    // are looked at.
    settle();
    // Only this alarm is ruled out; others would not fail the test.
    EXPECT_THAT(alarms.alarms, Not(Contains(HasSubstr("Invalid From header"))));
}
