/*
 * Drives a scripted call manager through the functions that an application calls: building a
 * context, sending requests and answers in it, walking the calls and ending a duplicated one. The
 * fixture gives each test a new manager with no calls and two addresses. Results are read from
 * return codes, 0 for success and -1 for refusal, and from the counts of open, closed and living
 * calls.
 */
#include "CallManagerTesting.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CSipAddrSpec.h>

#include <gmock/gmock.h>

using namespace dispatch_test;
using testing::ElementsAre;

namespace {

class ManagerInterface : public testing::Test
{
protected:
    // Declared before the manager, so it is built first and destroyed last.
    CTestClock clock;
    ScriptedManager manager;
    CSipAddrSpec local{"sip:ana@127.0.0.1"};
    CSipAddrSpec remote{"sip:bob@127.0.0.1"};
};

} // namespace

TEST_F(ManagerInterface, CreatesAContextThatNamesACall)
{
    CContextID context;
    ASSERT_EQ(manager.createContext("ctx-1", &local, nullptr, &remote, "r1", nullptr, context), 0);

    EXPECT_STREQ(context.getCallID()->getValue(), "ctx-1");
    unsigned int number = 0;
    context.getCSeq()->getCSeqNumber(number);
    EXPECT_EQ(number, 1u);
    EXPECT_EQ(context.getCSeq()->getCSeqMethod(), stack::INVITE);
    // Without local tag the dialog key begins with its separator.
    EXPECT_STREQ(context.getDialogKey(), ";r1");

    // A missing Call-ID or remote address is refused, and the context then still has no Call-ID.
    CContextID untouched;
    EXPECT_EQ(manager.createContext(nullptr, &local, "l1", &remote, "r1", nullptr, untouched), -1);
    EXPECT_EQ(manager.createContext("ctx-2", &local, "l1", nullptr, "r1", nullptr, untouched), -1);
    EXPECT_EQ(untouched.getCallID(), nullptr);
}

TEST_F(ManagerInterface, AFailedRequestLeavesNoCallBehind)
{
    CContextID context;
    manager.createContext("not-made", &local, "l1", &remote, nullptr, nullptr, context);
    CContextID fresh;
    // Taken before makeCall, so that a call made and deleted inside it leaves the number
    // unchanged.
    int const before = ScriptedCall::alive;

    // A call that cannot make the request is deleted at once.
    EXPECT_EQ(manager.makeCall(fresh, nullptr), -1);
    EXPECT_EQ(ScriptedCall::alive, before);
    EXPECT_EQ(manager.getCallCount(), 0u);

    // Answers and look-ups in a call that does not exist fail without making one.
    EXPECT_EQ(manager.ringing(context), -1);
    EXPECT_EQ(manager.acceptCall(context, nullptr), -1);
    EXPECT_EQ(manager.respondToRequest(200, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(manager.getCall(&context), nullptr);
    EXPECT_EQ(manager.getLastCreatedRequest("not-made"), nullptr);
    EXPECT_EQ(manager.getCallCount(), 0u);
}

TEST_F(ManagerInterface, WalksItsCallsAndEndsADuplicatedOne)
{
    for (char const* id : {"walk-a", "walk-b", "walk-c"})
        manager.insertInCallMap(id, manager.callFactory(id));

    std::vector<std::string> walked;
    for (CCall* call = manager.getFirstCall(); call != nullptr; call = manager.getNextCall())
        walked.emplace_back(call->get_m_callID()->getValue());
    EXPECT_THAT(walked, ElementsAre("walk-a", "walk-b", "walk-c"));
    // Once at its end the walk stays there; it does not start again from the first call.
    EXPECT_EQ(manager.getNextCall(), nullptr);

    CContextID context;
    manager.createContext("walk-b", &local, "l1", &remote, "r1", nullptr, context);
    EXPECT_NE(manager.getCall(&context), nullptr);
    // The ended call can no longer be found at once, yet it counts as closed because no time
    // passes here for a collection pass.
    EXPECT_EQ(manager.terminateDuplicatedCall("walk-b"), 0);
    EXPECT_EQ(manager.getCall(&context), nullptr);
    EXPECT_EQ(manager.getClosedCallCount(), 1u);
}
