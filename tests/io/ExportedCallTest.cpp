// A call that one stack exports is re-created in another from the text of its data and hung up
// from there: the peer takes the BYE in its dialog and answers it.

#include "RunningStack.h"

#include <sip/platform/support/CBrvStr.h>
#include <sip/transaction/CDuplicationData.h>
#include <sip/transaction/CRouteSet.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace io_test;
using namespace std::chrono_literals;
using testing::AllOf;
using testing::Contains;
using testing::Field;
using testing::Gt;

namespace {

/// What travels between the stacks: the exported data as texts, the route set in its text form.
struct ExportedCall
{
    std::string callId;
    std::string localUri;
    std::string localTag;
    std::string remoteUri;
    std::string remoteTag;
    unsigned int localCSeq = 0;
    unsigned int remoteCSeq = 0;
    std::string routeSet;
};

class ExportedCallTest : public ::testing::Test
{
protected:
    ~ExportedCallTest() override
    {
        ana.reset();
        bob.reset();
        carol.reset();
        settleNow(clock, {});
        EXPECT_EQ(LiveObjects::now(), (LiveObjects{0, 0, 0, 0, 0}));
    }

    CTestClock clock;
    std::unique_ptr<RunningStack> ana = std::make_unique<RunningStack>();
    std::unique_ptr<RunningStack> bob = std::make_unique<RunningStack>();
    /// The stack that takes Ana's call over.
    std::unique_ptr<RunningStack> carol = std::make_unique<RunningStack>();
    std::vector<Application*> const all{ana->application.get(), bob->application.get(),
                                        carol->application.get()};
};

TEST_F(ExportedCallTest, IsHungUpFromTheStackThatReCreatedIt)
{
    std::string const callId = "exported@127.0.0.1";
    ana->application->hangsUp = false;
    ASSERT_EQ(ana->call(*bob, callId), 0);
    auto const acknowledged = [&] {
        return !bob->application->heard.empty() && bob->application->heard.back().method == "ACK";
    };
    ASSERT_TRUE(runClock(clock, all, acknowledged, 5s));
    Heard const answer = ana->application->heard.back();
    ASSERT_EQ(answer.status, 200);

    // Ana exports the confirmed dialog that her context names.
    CContextID context;
    CSipAddrSpec const from = ana->uri("ana");
    CSipAddrSpec const to = bob->uri("bob");
    ASSERT_EQ(ana->application->createContext(callId.c_str(), &from, answer.fromTag.c_str(), &to,
                                              answer.toTag.c_str(), nullptr, context),
              0);
    CCall* call = ana->application->getCall(&context);
    ASSERT_NE(call, nullptr);
    CDuplicationData data;
    ASSERT_EQ(call->getCallDuplicationData(&context, data), 0);
    EXPECT_EQ(data.isClient(), CDuplicationData::Stable);
    CBrvStr routeText;
    ASSERT_NE(data.getRouteSet(), nullptr);
    ASSERT_EQ(data.getRouteSet()->serialize(routeText), 0);
    ExportedCall const exported{data.getCallId(),     data.getLocalUri(),  data.getLocalTag(),
                                data.getRemoteUri(),  data.getRemoteTag(), data.getLocalCSeq(),
                                data.getRemoteCSeq(), routeText.chars()};
    EXPECT_EQ(exported.callId, callId);
    EXPECT_EQ(exported.localTag, answer.fromTag);
    EXPECT_EQ(exported.remoteTag, answer.toTag);

    // Carol re-creates it from the texts and hangs up.
    CRouteSet routeSet(exported.routeSet.c_str());
    CContextID recreated;
    ASSERT_EQ(carol->application->duplicateStableCall(
                  recreated, exported.callId.c_str(), exported.localUri.c_str(), exported.localTag.c_str(),
                  exported.remoteUri.c_str(), exported.remoteTag.c_str(), exported.localCSeq,
                  exported.remoteCSeq, &routeSet, -1, 0),
              0);
    CCall const* taken = carol->application->getCall(&recreated);
    ASSERT_NE(taken, nullptr);
    // A second re-creation under the same Call-ID leaves the call that Carol has.
    CContextID again;
    EXPECT_EQ(carol->application->duplicateStableCall(
                  again, exported.callId.c_str(), exported.localUri.c_str(), "other",
                  exported.remoteUri.c_str(), "tags", 1, 1, &routeSet, -1, 0),
              0);
    EXPECT_EQ(carol->application->getCallCount(), 1u);
    EXPECT_EQ(carol->application->getInCallMap(callId.c_str()), taken);
    ASSERT_EQ(carol->application->terminateCall(recreated), 0);
    ASSERT_TRUE(runClock(
        clock, all, [&] { return carol->application->outcomes[callId].completed; }, 5s))
        << carol->application->outcomes[callId].failure;

    // Bob took the BYE in his dialog, above every CSeq that Ana had used, and answered it.
    EXPECT_THAT(bob->application->heard,
                Contains(AllOf(Field(&Heard::method, "BYE"), Field(&Heard::callId, callId),
                               Field(&Heard::fromTag, answer.fromTag), Field(&Heard::toTag, answer.toTag),
                               Field(&Heard::cseq, Gt(exported.localCSeq)))));
    EXPECT_THAT(carol->application->heard,
                Contains(AllOf(Field(&Heard::method, "BYE"), Field(&Heard::status, 200))));

    runClock(
        clock, all, [] { return false; }, 40s, 1s);
    EXPECT_EQ(carol->application->getCallCount(), 0u);
    EXPECT_EQ(bob->application->getCallCount(), 0u);
}

} // namespace
