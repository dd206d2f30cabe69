// The send road's view of a real message: the state and timers of its transaction, and a way to
// find it again that holds no reference and fails once the message is gone.

#include "CallManagerTesting.h"

#include <sip/io/Outgoing.h>
#include <sip/platform/support/Timer.h>
#include <sip/transaction/CTransaction.h>

#include <gtest/gtest.h>

using dispatch_test::received;

namespace {

TEST(MessageView, ReportsAndDrivesTheTimersOfItsTransaction)
{
    CTestClock clock;
    auto request = received("INVITE", "view1");
    auto view = sip::io::messageOutgoing(request.get());
    EXPECT_EQ(view->transactionState(), stack::NullState);
    view->stopTransactionTimer(stack::TimerA); // nothing to stop without a transaction

    CTransaction transaction(nullptr, request->getMngData());
    request->setParentTransaction(&transaction);
    for (auto const& [state, timer] :
         {std::pair{stack::Calling, stack::TimerA}, {stack::Trying, stack::TimerE}}) {
        transaction.changeState(state, stack::NoReason);
        transaction.setTimerDelay(timer, 500);
        EXPECT_EQ(view->transactionState(), state);
        view->startTransactionTimer(timer);
        EXPECT_TRUE(transaction.isTimerRunning(timer));
        view->stopTransactionTimer(timer);
        EXPECT_FALSE(transaction.isTimerRunning(timer));
    }
    request->setParentTransaction(nullptr);
}

TEST(MessageView, FindsItsMessageAgainOnlyWhileItLives)
{
    auto* request = received("OPTIONS", "view2").release();
    int const references = request->getRef();
    auto const find = sip::io::messageOutgoing(request)->finder();
    ASSERT_TRUE(find);
    EXPECT_EQ(request->getRef(), references);

    std::shared_ptr<sip::io::Outgoing> again = find();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->message(), request);
    again.reset();

    CMessage::release(request);
    EXPECT_EQ(find(), nullptr);
}

} // namespace
