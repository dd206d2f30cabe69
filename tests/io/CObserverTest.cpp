/*
 * Feeds received messages to a ScriptedManager and checks what its observer is told. A request
 * reaches the observer registered at that moment, and only if the scripted call accepts it.
 */
#include "CallManagerTesting.h"

#include <gmock/gmock.h>

using namespace dispatch_test;
using testing::ElementsAre;

TEST(Observer, HearsWhatTheCallsAcceptedAndOnlyWhileRegistered)
{
    CTestClock clock;
    ScriptedManager manager;
    RecordingObserver first, second;
    stack::SipResponseValue code = 488;

    manager.registration(&first);
    auto accepted = received("OPTIONS", "heard");
    manager.onIncomingRequest(accepted.get(), code);
    auto response = receivedResponse("OPTIONS", "heard");
    // The base call takes no response in: nothing to hear.
    manager.onIncomingResponse(response.get());

    // A second registration replaces the first; unregistering another observer, or null, keeps it.
    manager.registration(&second);
    manager.unregistration(&first);
    manager.unregistration(nullptr);
    auto later = received("OPTIONS", "later");
    manager.onIncomingRequest(later.get(), code);

    // From here the scripted call returns -1, so "refused" must be missing from the second
    // observer's list, which ends with "later".
    manager.answer = -1;
    auto refused = received("OPTIONS", "refused");
    manager.onIncomingRequest(refused.get(), code);

    EXPECT_THAT(first.requests, ElementsAre("heard"));
    EXPECT_TRUE(first.responses.empty());
    EXPECT_THAT(second.requests, ElementsAre("later"));

    manager.unregistration(&second);
    EXPECT_EQ(manager.getObserver(), nullptr);
}

TEST(Observer, AManagerWithoutObserverWorksTheSame)
{
    // Declared before the manager so that it outlives it.
    CTestClock clock;
    ScriptedManager manager;
    stack::SipResponseValue code = 488;
    auto request = received("OPTIONS", "unobserved");
    EXPECT_EQ(manager.onIncomingRequest(request.get(), code), 0);
    manager.onCallClosed("unobserved");
    // The closed call may still be counted right after onCallClosed; once 3000 ms have passed on
    // the test clock, none is left.
    clock.advance(std::chrono::milliseconds(3000));
    EXPECT_EQ(manager.getClosedCallCount(), 0u);
}
