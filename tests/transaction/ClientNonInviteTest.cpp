#include "TransactionTesting.h"

using namespace testing_transaction;
using ::testing::ElementsAre;

namespace {

class ClientNonInvite : public TransactionTest
{};

// The gap doubles from 500 ms but is capped at 4 s: 500, 1000, 2000, then 4000 ms each time. Timer
// F ends the transaction at 32 s, and the dialog deletes it 100 ms later.
TEST_F(ClientNonInvite, RepeatsUpToT2UntilTimerF)
{
    call(stack::OPTIONS);
    clock.advance(32s);
    EXPECT_THAT(wire.timesOf("OPTIONS"), ElementsAre(0ms, 500ms, 1500ms, 3500ms, 7500ms, 11500ms, 15500ms,
                                                     19500ms, 23500ms, 27500ms, 31500ms));
    clock.advance(100ms);
    EXPECT_EQ(dialog.reasonOf(stack::Terminated), stack::TimerFFires);
    EXPECT_FALSE(alive());
}

// The 100 at 600 ms does not stop the repetitions. The one already due at 1500 ms still goes out
// on time, and from there the gap is 4 s at once, giving 5500 and 9500 ms instead of 3500 and 7500
// ms.
TEST_F(ClientNonInvite, RepeatsEveryT2AfterAProvisionalResponse)
{
    CTransaction* t = call(stack::REGISTER);
    clock.advance(600ms);
    EXPECT_EQ(peerResponds(t, responseText(100, "REGISTER", 1, "z9hG4bKc1")), 0);
    EXPECT_EQ(t->getState(), stack::Proceeding);
    clock.advance(10s);
    EXPECT_THAT(wire.timesOf("REGISTER"), ElementsAre(0ms, 500ms, 1500ms, 5500ms, 9500ms));
}

// After the final response the transaction stays for 5 s to absorb its repetitions, which give 1.
// The repeated 200 comes at the same instant as the first, so Timer K ends the wait at exactly
// 5000 ms.
TEST_F(ClientNonInvite, AbsorbsRepeatedFinalResponsesUntilTimerK)
{
    CTransaction* t = call(stack::BYE);
    EXPECT_EQ(peerResponds(t, responseText(200, "BYE", 1, "z9hG4bKc1")), 0);
    EXPECT_EQ(t->getState(), stack::Completed);
    EXPECT_EQ(t->getFinalResponse(), t->getLastResponse());
    EXPECT_FALSE(t->isTimerRunning(stack::TimerE));
    EXPECT_EQ(peerResponds(t, responseText(200, "BYE", 1, "z9hG4bKc1")), 1);
    clock.advance(4999ms);
    EXPECT_EQ(t->getState(), stack::Completed);
    clock.advance(1ms);
    EXPECT_EQ(t->getTerminationReason(), stack::TimerKFires);
    EXPECT_THAT(wire.timesOf("BYE"), ElementsAre(0ms));
}

// Over a connection nothing is repeated, so Timer E never starts, while Timer F still guards
// against a missing answer. Timer K has no wait here, so the 200 ends the transaction within the
// call.
TEST_F(ClientNonInvite, EndsAtOnceOnAFinalResponseOverTcp)
{
    wire.transport = CTransport::TCP;
    CTransaction* t = call(stack::BYE);
    EXPECT_TRUE(t->isTimerRunning(stack::TimerF));
    EXPECT_FALSE(t->isTimerRunning(stack::TimerE));
    EXPECT_EQ(peerResponds(t, responseText(200, "BYE", 1, "z9hG4bKc1")), 0);
    EXPECT_EQ(t->getTerminationReason(), stack::TimerKFires);
    // A non-INVITE over a connection is reported after 100 ms like any other.
    clock.advance(100ms);
    EXPECT_FALSE(alive());
}

struct Failure
{
    char const* name;
    bool failCreation;
    // The method whose send is to fail, or null when no send fails in this case.
    char const* failing;
    stack::SipRequestMethod method;
    int result;
    stack::SipTransactionStateChangingReason reason;
};

class ClientCreationFailure : public TransactionTest, public ::testing::WithParamInterface<Failure>
{};

TEST_P(ClientCreationFailure, EndsTheTransaction)
{
    Failure const& f = GetParam();
    wire.failCreation = f.failCreation;
    if (f.failing)
        wire.failing = {f.failing};
    CTransaction* t = newTransaction();
    CContextID context;
    EXPECT_EQ(t->createRequest(f.method, 1, context, nullptr, nullptr), f.result);
    EXPECT_EQ(t->getState(), stack::Terminated);
    EXPECT_EQ(t->getTerminationReason(), f.reason);
    // No request is left on the transaction in any of the cases, not even when one was built and
    // only its send failed.
    EXPECT_EQ(t->getInitRequest(), nullptr);
    clock.advance(100ms);
    EXPECT_FALSE(alive());
}

// The ACK is refused because it does not open a client transaction. The result -40 must reach the
// caller unchanged, whereas a failed send gives plain -1. The last argument names each test after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientCreationFailure,
    ::testing::Values(Failure{"Ack", false, nullptr, stack::ACK, -1, stack::InvalidState},
                      // Creation's own result comes back (a CSeq limit, for instance).
                      Failure{"Creation", true, nullptr, stack::MESSAGE, -40, stack::RequestCreationFailed},
                      Failure{"Send", false, "INFO", stack::INFO, -1, stack::RequestEmissionFailed}),
    [](auto const& info) { return std::string(info.param.name); });

// The first send succeeds and only the repetition at 500 ms fails. That ends the transaction
// without waiting for Timer F, with a reason of its own that differs from a failed first send.
TEST_F(ClientNonInvite, EndsWhenARetransmissionCannotBeSent)
{
    CTransaction* t = call(stack::OPTIONS);
    wire.failing = {"OPTIONS"};
    clock.advance(500ms);
    EXPECT_EQ(t->getTerminationReason(), stack::RequestReEmissionFailed);
}

// The caller passes an empty context and gets the key of the new transaction back in it, which is
// the branch of the request just sent.
TEST_F(ClientNonInvite, FillsTheCallersContextFromTheRequest)
{
    CTransaction* t = newTransaction();
    CContextID context;
    ASSERT_EQ(t->createRequest(stack::SUBSCRIBE, 7, context, nullptr, nullptr), 0);
    EXPECT_STREQ(context.getTransactionKey(), "z9hG4bKc7"); // the wire numbers its branches by CSeq
    EXPECT_TRUE(t->isClient());
    EXPECT_EQ(t->getMethod(), stack::SUBSCRIBE);
}

} // namespace
