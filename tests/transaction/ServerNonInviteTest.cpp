/*
 * Checks the server side of requests other than INVITE, from Trying through Proceeding to
 * Completed and the end by Timer J. A repeated request draws silence until there is a response,
 * and afterwards the last response again.
 */
#include "TransactionTesting.h"

using namespace testing_transaction;
using ::testing::ElementsAre;

namespace {

class ServerNonInvite : public TransactionTest
{};

TEST_F(ServerNonInvite, AbsorbsRepetitionsInTrying)
{
    CTransaction* t = answer(requestText("OPTIONS"));
    EXPECT_EQ(t->getState(), stack::Trying);
    EXPECT_EQ(peerSends(t, requestText("OPTIONS")), 1);
    // Another CSeq and branch make it a new request, which this transaction does not take.
    EXPECT_EQ(peerSends(t, requestText("OPTIONS", 2, "z9hG4bKnew")), -1);
    EXPECT_TRUE(wire.sent.empty());
}

TEST_F(ServerNonInvite, AnswersRepetitionsWithItsLastResponse)
{
    CTransaction* t = answer(requestText("SUBSCRIBE"));
    respond(t, 100);
    EXPECT_EQ(t->getState(), stack::Proceeding);
    EXPECT_EQ(peerSends(t, requestText("SUBSCRIBE")), 1);
    clock.advance(1s);
    respond(t, 200);
    EXPECT_EQ(t->getState(), stack::Completed);
    clock.advance(1s);
    EXPECT_EQ(peerSends(t, requestText("SUBSCRIBE")), 1);
    EXPECT_THAT(wire.timesOf("100"), ElementsAre(0ms, 0ms));
    EXPECT_THAT(wire.timesOf("200"), ElementsAre(1000ms, 2000ms));
    // Timer J: 64 x T1 after the final response.
    clock.advance(30999ms);
    // The 200 went out at 1000 ms, so this is 31999 ms after it. The repetition answered at 2000
    // ms has not restarted the timer.
    EXPECT_EQ(t->getState(), stack::Completed);
    clock.advance(1ms);
    EXPECT_EQ(t->getTerminationReason(), stack::TimerJFires);
}

TEST_F(ServerNonInvite, EndsAtOnceOverTcp)
{
    wire.transport = CTransport::TCP;
    CTransaction* t = answer(requestText("BYE"));
    respond(t, 200);
    // A connection brings no repetitions to absorb, so there is no wait in Completed.
    EXPECT_EQ(t->getTerminationReason(), stack::TimerJFires);
}

TEST_F(ServerNonInvite, RefusesAnAckAsItsFirstRequest)
{
    // The -1 is the result expected from the first request: an ACK cannot open such a transaction.
    CTransaction* t = answer(requestText("ACK"), -1);
    EXPECT_EQ(t->getTerminationReason(), stack::InvalidState);
}

} // namespace
