/*
 * Follows calls through a call manager, from the request that creates them to their deletion. An
 * incoming request finds its call by Call-ID or has one made; a closed call leaves the map for a
 * closed list, and a timed pass deletes it later and tells the observer. Time moves only when a
 * test advances its clock, so a pass runs exactly when the test wants it. Other tests cover
 * refusals, degraded mode, destruction, instance numbers and the dump.
 */
#include "CallManagerTesting.h"

#include <sip/io/CDefaultCallManager.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CSipAddrSpec.h>

#include <gmock/gmock.h>

using namespace dispatch_test;
using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

class CallManager : public testing::Test
{
protected:
    // Registered before any test body runs, so the observer hears of the first request too.
    CallManager() { manager.registration(&observer); }

    /// Files and closes `count` calls, named "closed-0" onwards.
    void closeCalls(int count)
    {
        for (int i = 0; i < count; ++i) {
            std::string const id = "closed-" + std::to_string(i);
            manager.insertInCallMap(id.c_str(), manager.callFactory(id.c_str()));
            manager.onCallClosed(id.c_str());
        }
    }

    // Gives back only what the manager returns; the response code, which starts at 488, is
    // dropped. An empty toTag stands for a request without To tag.
    int offer(std::string const& method, std::string const& callId, std::string const& toTag = "")
    {
        auto request = received(method, callId, toTag);
        stack::SipResponseValue code = 488;
        return manager.onIncomingRequest(request.get(), code);
    }

    CTestClock clock;
    RecordingObserver observer;
    // The manager is given pointers to this and to the observer, so both are declared before it
    // and outlive it.
    CMngData mng{"/nonexistent/sipvorta.cfg"};
    ScriptedManager manager{0, &mng};
};

} // namespace

TEST_F(CallManager, MakesAndFilesACallForANewCallId)
{
    EXPECT_EQ(offer("OPTIONS", "new-call"), 0);

    EXPECT_NE(manager.getInCallMap("new-call"), nullptr);
    EXPECT_THAT(observer.requests, ElementsAre("new-call"));
    // The same Call-ID finds the same call.
    EXPECT_EQ(offer("INFO", "new-call"), 0);
    EXPECT_EQ(manager.getCallCount(), 1u);
}

TEST_F(CallManager, AnswersByItselfWhatCanBelongToNoCall)
{
    offer("INVITE", "known");
    // Emptied so that the last check sees only the three requests that follow. The manager's own
    // list is kept, and its single entry is the INVITE.
    observer.requests.clear();

    // A BYE without To tag never reaches a call, known or not; an ACK of no call is dropped.
    EXPECT_EQ(offer("BYE", "known"), 1);
    EXPECT_EQ(offer("BYE", "unknown", "b1"), 1);
    EXPECT_EQ(offer("ACK", "unknown-ack", "b1"), 0);

    EXPECT_EQ(manager.offered.size(), 1u);
    EXPECT_EQ(manager.getCallCount(), 1u);
    EXPECT_TRUE(observer.requests.empty());
}

TEST_F(CallManager, TurnsNewCallsAwayInDegradedMode)
{
    offer("INVITE", "before");
    // Set after the first call exists: the manager already holds this configuration and heeds the
    // change for the next request.
    mng.setStackDegradedModeEnabled(1);

    // Turning a request away is no error: the result is 0, and only the unchanged call count shows
    // that no call was made.
    EXPECT_EQ(offer("INVITE", "refused"), 0);
    EXPECT_EQ(offer("ACK", "refused", "b1"), 0);
    auto response = receivedResponse("INVITE", "stray");
    EXPECT_EQ(manager.onIncomingResponse(response.get()), 0);
    EXPECT_EQ(manager.getCallCount(), 1u);

    // Known calls go on working.
    EXPECT_EQ(offer("INFO", "before"), 0);
    // The INVITE and the INFO of "before"; neither refused request reached a call.
    EXPECT_EQ(manager.offered.size(), 2u);
}

TEST_F(CallManager, KillsACallThatRefusesAndDeletesItAtTheNextPass)
{
    manager.answer = E_MGR_NOT_AFFECTED;
    // Counted before the call exists, so the number must be the same again once the pass has
    // deleted it.
    int const before = ScriptedCall::alive;
    EXPECT_EQ(offer("INVITE", "refusing"), E_MGR_NOT_AFFECTED);

    // Killing has two stages. The call leaves the map and the hook hears of it at once, while its
    // deletion and the observer's notice wait for the pass.
    EXPECT_EQ(manager.getInCallMap("refusing"), nullptr);
    EXPECT_EQ(manager.getClosedCallCount(), 1u);
    EXPECT_THAT(manager.closed, ElementsAre("refusing"));
    EXPECT_TRUE(observer.requests.empty());
    EXPECT_TRUE(observer.closedCalls.empty());

    clock.advance(3000ms);
    EXPECT_EQ(manager.getClosedCallCount(), 0u);
    EXPECT_EQ(ScriptedCall::alive, before);
    EXPECT_THAT(observer.closedCalls, ElementsAre("refusing"));
}

TEST_F(CallManager, ClosingAnUnknownCallChangesNothing)
{
    offer("INVITE", "open");
    manager.onCallClosed("other");
    // nullptr is treated like an unknown Call-ID.
    manager.onCallClosed(nullptr);
    EXPECT_EQ(manager.getCallCount(), 1u);
    EXPECT_EQ(manager.getClosedCallCount(), 0u);
}

TEST_F(CallManager, ACallThatTheHookTakesOutOfTheMapIsTheHooks)
{
    // The hook hears of the close before the call leaves the map: what it does there stands.
    struct Taking : ScriptedManager
    {
        using ScriptedManager::ScriptedManager;
        void onNotifyCallClosed(char const* callId) override
        {
            // The hook must own the call before erasing it from the map, since nothing else would
            // delete it afterwards. The manager then finds no such call and puts nothing on its
            // closed list.
            taken.reset(getInCallMap(callId));
            eraseInCallMap(callId);
            insertInCallMap("later", callFactory("later"));
        }
        // Holds one call at a time: closing "b" deletes the "a" taken earlier. As a member of the
        // derived type it is destroyed before the manager beneath it.
        std::unique_ptr<CCall> taken;
    } taking{0, &mng};
    for (char const* id : {"b", "a"})
        taking.insertInCallMap(id, taking.callFactory(id));
    taking.onCallClosed("a");
    EXPECT_NE(taking.taken, nullptr);
    EXPECT_EQ(taking.getClosedCallCount(), 0u);
    EXPECT_EQ(taking.getInCallMap("a"), nullptr);
    std::vector<CCall*> walked;
    for (CCall* call = taking.getFirstCall(); call != nullptr; call = taking.getNextCall())
        walked.push_back(call);
    EXPECT_THAT(walked, ElementsAre(taking.getInCallMap("b"), taking.getInCallMap("later")));
    taking.onCallClosed("b");
    EXPECT_EQ(taking.getClosedCallCount(), 0u); // the hook takes "b" as well; "later" stays as it was
    EXPECT_EQ(taking.getCallCount(), 1u);
}

TEST_F(CallManager, PacesCollectionByTheBacklog)
{
    // One backlog size, how many calls one pass leaves of it, and the delay then set for the next
    // pass.
    struct Case
    {
        int closed;
        std::size_t leftAfterPass;
        std::chrono::milliseconds nextPass;
    };
    // 3000 x 32 / 99 = 969 ms; 3000 x 32 / 399 = 240 ms, raised to 300; past 1,000 waiting, the
    // oldest beyond go as well.
    for (Case const& c : {Case{0, 0, 3000ms}, Case{64, 0, 3000ms}, Case{100, 35, 969ms},
                          Case{400, 335, 300ms}, Case{1500, 1000, 300ms}}) {
        // Each case has its own clock and manager, so the delay set by one backlog cannot carry
        // over into the next.
        CTestClock clockOfCase;
        ScriptedManager collecting;
        for (int i = 0; i < c.closed; ++i) {
            std::string const id = "c" + std::to_string(i);
            collecting.insertInCallMap(id.c_str(), collecting.callFactory(id.c_str()));
            collecting.onCallClosed(id.c_str());
        }
        clockOfCase.advance(3000ms);
        // A pass takes up to 65 calls, so 100 leave 35 and 400 leave 335. Of 1500 it would leave
        // 1435, and the 435 beyond 1,000 go too.
        EXPECT_EQ(collecting.getClosedCallCount(), c.leftAfterPass) << c.closed;
        EXPECT_EQ(collecting.getGarbageDelay(), c.nextPass) << c.closed;
    }
}

TEST_F(CallManager, DeletesTheMostRecentlyClosedFirstAndTellsTheObserver)
{
    // One more than a pass takes, so exactly one call is left over.
    closeCalls(66);
    clock.advance(3000ms);
    // 65 go, from the last closed down; the oldest waits for the next pass.
    ASSERT_EQ(observer.closedCalls.size(), 65u);
    EXPECT_EQ(observer.closedCalls.front(), "closed-65");
    EXPECT_EQ(observer.closedCalls.back(), "closed-1");
    // Integer division gives 96000 / 65 = 1476 ms, the shortened delay for a backlog of 66. A full
    // 3000 ms would not show that the second pass comes early.
    clock.advance(3000ms * 32 / 65);
    EXPECT_EQ(observer.closedCalls.back(), "closed-0");
}

TEST_F(CallManager, ItsDestructorDeletesEveryCallButReportsOnlyTheClosedOnes)
{
    auto leaving = std::make_unique<ScriptedManager>();
    RecordingObserver watching;
    leaving->registration(&watching);
    leaving->insertInCallMap("open", leaving->callFactory("open"));
    leaving->insertInCallMap("shut", leaving->callFactory("shut"));
    leaving->onCallClosed("shut");
    // Includes both the open and the closed call, hence the 2 subtracted below.
    int const before = ScriptedCall::alive;
    // Done by hand while the observer still lives: it is declared after the manager, so at the end
    // of the scope it would be destroyed first.
    leaving.reset();
    EXPECT_EQ(ScriptedCall::alive, before - 2);
    EXPECT_THAT(watching.closedCalls, ElementsAre("shut"));
}

// A manager given no configuration makes one of its own: its calls still read it as they go.
TEST_F(CallManager, DeletesItsCallsBeforeTheConfigurationThatItMade)
{
    auto leaving = std::make_unique<CCallManager>(nullptr);
    // A plain manager makes plain calls, so they are counted by CCall itself and not by
    // ScriptedCall.
    unsigned long const before = CCall::getCurrentNb();
    leaving->insertInCallMap("open", leaving->callFactory("open"));
    EXPECT_EQ(CCall::getCurrentNb(), before + 1);
    leaving.reset();
    EXPECT_EQ(CCall::getCurrentNb(), before);
}

TEST_F(CallManager, DrawsInstanceNumbersThatRollOverAfter255)
{
    // All the managers stay alive together, so the first and the last hold the same number at the
    // same time.
    std::vector<std::unique_ptr<CCallManager>> managers;
    // The 257th draws what the first drew.
    for (int i = 0; i < 257; ++i)
        managers.push_back(std::make_unique<CCallManager>());
    EXPECT_EQ(managers.front()->getInstNumber(), managers.back()->getInstNumber());
    for (auto const& m : managers) {
        // The range 0x100 to 0x1FF has 256 values, so draw 257 comes round again wherever the
        // sequence started.
        EXPECT_GE(m->getInstNumber(), 0x100u);
        EXPECT_LE(m->getInstNumber(), 0x1FFu);
    }
}

TEST_F(CallManager, DumpsItsCalls)
{
    offer("INVITE", "dumped");
    CBrvStr out;
    manager.dump(&out, 0);
    // Only parts of the text are matched; what stands before or between them may vary.
    EXPECT_THAT(std::string(out.chars()),
                testing::HasSubstr(" [CCallManager] Dump - 1 CCall instance(s) \n"));
    EXPECT_THAT(std::string(out.chars()), testing::HasSubstr("] Call ID : dumped\n"));
}
