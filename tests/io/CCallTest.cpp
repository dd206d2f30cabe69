// The call on its own: its counters and degraded mode, where it files its dialogs, how it closes,
// and what its hooks do when a derived call overrides none of them.

#include "CallManagerTesting.h"
#include "platform/support/TraceRecorder.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/io/CCall.h>
#include <sip/io/CCallManager.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Timer.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/transaction/CDialog.h>

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

/// A context of the call "c1" between ana and bob with the given tags.
CContextID contextWith(char const* localTag, char const* remoteTag)
{
    // Only the tags vary between contexts made here, so the tags alone decide the dialog key: "a1"
    // and "b1" give "a1;b1", the key that the tests look up.
    CContextID context;
    CSipCallID const callId("c1");
    CSipAddrSpec const local("sip:ana@127.0.0.1");
    CSipAddrSpec const remote("sip:bob@127.0.0.1");
    CSipCSeq const cseq(1, stack::INVITE, nullptr);
    context.init(&callId, &local, localTag, &remote, remoteTag, &cseq, "z9hG4bK1", nullptr, 0,
                 CTransport::UDP, ETH_0);
    return context;
}

/// A dialog of the call in the state.
CDialog* dialogIn(CCall& call, stack::SipDialogState state)
{
    // The new dialog knows its call but is not yet filed in it. A test must hand it to
    // attachDialog or own it itself, or the fixture's final dialog count would not be zero. The
    // state is set first because attachDialog files by state.
    auto* dialog = new CDialog(&call, call.getMngData(), 0);
    dialog->setDialogState(state);
    return dialog;
}

/// The alarms raised while it lives.
class Alarms
{
public:
    Alarms()
    {
        // Only the third callback, the one for alarms, is filled. It captures `this`, so the
        // object must stay where it is until the destructor puts the previous host back. Each
        // alarm is kept as its level, a space and its text.
        m_previous = setTraceHost({{}, {}, [this](int level, std::string_view text) {
                                       texts.push_back(std::to_string(level) + " " + std::string(text));
                                   }});
    }
    ~Alarms() { setTraceHost(m_previous); }
    std::vector<std::string> texts;

private:
    TraceHost m_previous;
};

// Gives each test a test clock and a configuration, with no dispatcher. The live counters are
// static and shared by the whole process, so a call or dialog left over by one test would upset
// the counts of the next.
class Call : public testing::Test
{
protected:
    // Runs after the locals of the test body are gone and before the clock and the configuration
    // go, so both counts must already be zero here.
    ~Call() override
    {
        // Every call and dialog a test makes goes with it.
        EXPECT_EQ(CCall::getCurrentNb(), 0u);
        EXPECT_EQ(CDialog::getCurrentNb(), 0u);
    }

    // Declared before the configuration, so the clock is there first and goes last.
    CTestClock clock;
    CMngData mng{"/nonexistent/sipvorta.cfg"};
};

} // namespace

TEST_F(Call, CountsItsLiveCallsAndDrawsRollingNumbers)
{
    // The total only grows and includes calls of earlier tests, so it is compared with its value
    // at the start. 257 calls are one more than the 256 possible numbers, which makes the
    // numbering wrap exactly once.
    unsigned int const before = CCall::getTotalNb();
    std::vector<std::unique_ptr<CCall>> calls;
    for (int i = 0; i < 257; ++i)
        calls.push_back(std::make_unique<CCall>("c1", nullptr, &mng));

    EXPECT_EQ(CCall::getCurrentNb(), 257u);
    // The peak belongs to the process and may have been raised by other tests, hence "at least".
    EXPECT_GE(CCall::getMaxCurrentNb(), 257u);
    EXPECT_EQ(CCall::getTotalNb(), before + 257);
    // Numbers run 1 to 255, then 0, above the class base.
    for (int i = 1; i < 257; ++i) {
        // The first number depends on how many calls were made before, so only the step from one
        // call to the next is checked. After 0x11FF, which is 255 above the base, must come
        // 0x1100.
        unsigned int const previous = calls[i - 1]->getInstNumber() - 0x1100;
        EXPECT_EQ(calls[i]->getInstNumber() - 0x1100, previous == 255 ? 0 : previous + 1);
    }
    // 256 steps lead back to the starting number, so an instance number does not identify a call
    // for good.
    EXPECT_EQ(calls[256]->getInstNumber(), calls[0]->getInstNumber());
}

TEST_F(Call, KeepsTheLastCreatedMessagesItIsGivenBack)
{
    CCall call("c1", nullptr, &mng);
    // The test starts with one reference to each message. The response adds one to its request,
    // and the call adds one to each message it is given.
    auto* request = new CRequest(nullptr, static_cast<CTransaction*>(nullptr), &mng);
    auto* response = new CResponse(request, static_cast<CTransaction*>(nullptr), &mng);
    call.setLastCreatedRequest(request);
    call.setLastCreatedResponse(response);
    CMessage::release(response); // the call holds the last references
    CMessage::release(request);
    unsigned long const requests = CRequest::getCurrentRequestsNb();
    unsigned long const responses = CResponse::getCurrentResponsesNb();
    // The call is given the very pointers it holds. A setter that dropped the old reference before
    // taking the new one would delete the response here, since the call has the only reference to
    // it.
    call.setLastCreatedRequest(call.getLastCreatedRequest());
    call.setLastCreatedResponse(call.getLastCreatedResponse());
    // The counts are compared before the messages are touched again: an unchanged count shows that
    // neither was deleted, so getRef below reads live objects.
    EXPECT_EQ(CRequest::getCurrentRequestsNb(), requests);
    EXPECT_EQ(CResponse::getCurrentResponsesNb(), responses);
    ASSERT_EQ(call.getLastCreatedRequest(), request);
    EXPECT_EQ(request->getRef(), 2); // the call's and the response's
    EXPECT_EQ(response->getRef(), 1);
}

TEST_F(Call, RaisesDegradedModeAboveTheThresholdAndLowersItBelowNinetyFivePercent)
{
    // The threshold is held against the calls of the whole process, so the numbers below are right
    // only from zero.
    ASSERT_EQ(CCall::getCurrentNb(), 0u);
    mng.setStackCallsNbThreshold(100);
    Alarms alarms;
    std::vector<std::unique_ptr<CCall>> calls;
    for (int i = 0; i < 100; ++i)
        calls.push_back(std::make_unique<CCall>(nullptr, &mng));
    // 100 calls equal the threshold without exceeding it, so the flag stays down.
    EXPECT_EQ(mng.getStackDegradedModeEnabled(), 0);

    // The 101st call raises the flag. The 102nd finds it raised and must add no second alarm.
    calls.push_back(std::make_unique<CCall>(nullptr, &mng));
    calls.push_back(std::make_unique<CCall>(nullptr, &mng));
    EXPECT_EQ(mng.getStackDegradedModeEnabled(), 1);
    EXPECT_THAT(alarms.texts, ElementsAre("3 [CCall::CCall] Degraded mode enabled"));

    // 95 live calls are not below 95 %; 94 are.
    calls.resize(95);
    EXPECT_EQ(mng.getStackDegradedModeEnabled(), 1);
    calls.resize(94);
    EXPECT_EQ(mng.getStackDegradedModeEnabled(), 0);
    // There is one alarm for each change of the flag, none for each call: level 3 when it goes up,
    // level 4 when it goes down.
    EXPECT_THAT(alarms.texts, ElementsAre("3 [CCall::CCall] Degraded mode enabled",
                                          "4 [CCall::~CCall] Degraded mode disabled"));
}

TEST_F(Call, StaysOutOfDegradedModeWhenTheConfigurationDoesNotUseIt)
{
    // Two calls exceed a threshold of 1, so only the switch set next keeps the flag down.
    mng.setStackCallsNbThreshold(1);
    mng.setStackUseDegradedMode(0);
    CCall first(nullptr, &mng);
    CCall second(nullptr, &mng);
    EXPECT_EQ(mng.getStackDegradedModeEnabled(), 0);
}

TEST_F(Call, FilesEachDialogInOnePlace)
{
    CCall call("c1", nullptr, &mng);
    CContextID const context = contextWith("a1", "b1");

    // An initial dialog goes into the slot of its side, where 1 as the last argument of
    // attachDialog means client and 0 server. A confirmed one goes into the map under its key.
    CDialog* client = dialogIn(call, stack::DialogInitial);
    CDialog* server = dialogIn(call, stack::DialogInitial);
    CDialog* confirmed = dialogIn(call, stack::DialogConfirmed);
    call.attachDialog(client, &context, 1);
    call.attachDialog(server, &context, 0);
    call.attachDialog(confirmed, &context, 0);
    EXPECT_EQ(call.getInitialDialogClient(), client);
    EXPECT_EQ(call.getInitialDialogServer(), server);
    EXPECT_STREQ(confirmed->getDialogKey(), "a1;b1");
    EXPECT_EQ(call.getInDialogMap("a1;b1"), confirmed);
    EXPECT_EQ(call.isOnlyInitialDialog(), 0);

    // What cannot be filed still goes with the call: a second initial dialog of a side, a dialog
    // of an invalid context, a closed dialog. A dialog filed already stays where it is.
    call.attachDialog(dialogIn(call, stack::DialogInitial), &context, 1);
    // Never initialised, so it has no tags from which a key could be made.
    CContextID const invalid;
    call.attachDialog(dialogIn(call, stack::DialogConfirmed), &invalid, 0);
    call.attachDialog(dialogIn(call, stack::DialogTerminated), &context, 0);
    call.attachDialog(confirmed, &context, 0);
    // The three are the second initial client dialog, the one with the invalid context and the
    // terminated one. The call owns them, so they go when it goes. getDialogCount covers the map
    // alone: the two initial dialogs are not in its 1.
    EXPECT_EQ(call.getClosedDialogCount(), 3u);
    EXPECT_EQ(call.getDialogCount(), 1u);
    EXPECT_EQ(call.getInitialDialogClient(), client);
}

TEST_F(Call, FindsTheDialogOfAContext)
{
    CCall call("c1", nullptr, &mng);
    CContextID const known = contextWith("a1", "b1");
    CContextID const unknown = contextWith("a1", "b9");
    CDialog* confirmed = dialogIn(call, stack::DialogConfirmed);
    call.attachDialog(confirmed, &known, 1);
    // A dialog found under the context's key is returned whatever the flags say. The initial
    // dialogs matter only when the key finds nothing.
    EXPECT_EQ(call.getDialog(&known, 0, 0), confirmed);
    EXPECT_EQ(call.getDialog(&unknown, 1, 1), nullptr);
    EXPECT_EQ(call.getDialog(nullptr, 1, 1), nullptr);

    // Without initial client dialog only UPDATE falls back to the server's.
    CDialog* server = dialogIn(call, stack::DialogInitial);
    call.attachDialog(server, &known, 0);
    // The second argument asks for the client side when 1 and the server side when 0. The third
    // marks an UPDATE.
    EXPECT_EQ(call.getDialog(&unknown, 0, 0), server);
    EXPECT_EQ(call.getDialog(&unknown, 1, 0), nullptr);
    EXPECT_EQ(call.getDialog(&unknown, 1, 1), server);

    CDialog* client = dialogIn(call, stack::DialogInitial);
    call.attachDialog(client, &known, 1);
    // With an initial client dialog in place, the same UPDATE lookup that gave the server's dialog
    // above now stops at the client's.
    EXPECT_EQ(call.getDialog(&unknown, 1, 1), client);
}

TEST_F(Call, LooksUpTheFirstOfTwoDialogsUnderOneKeyAndErasesBoth)
{
    CCall call("c1", nullptr, &mng);
    CContextID const context = contextWith("a1", "b1");
    // The dialogs belong to the test because erasing them from the map does not delete them.
    // Declared after the call, they are destroyed before it, while the call they point to still
    // exists.
    std::unique_ptr<CDialog> first(dialogIn(call, stack::DialogConfirmed));
    std::unique_ptr<CDialog> second(dialogIn(call, stack::DialogConfirmed));
    call.attachDialog(first.get(), &context, 0);
    call.attachDialog(second.get(), &context, 0);
    // A second dialog under a used key is accepted, but the lookup keeps giving the one attached
    // first. A null key finds nothing.
    EXPECT_EQ(call.getInDialogMap("a1;b1"), first.get());
    EXPECT_EQ(call.getInDialogMap(nullptr), nullptr);

    // Erasing hands the dialogs back (the test owns them here) and closes the emptied call.
    call.eraseInDialogMap("a1;b1");
    EXPECT_EQ(call.getDialogCount(), 0u);
    EXPECT_TRUE(call.isClosed());
}

TEST_F(Call, ClosesWhenItsLastInitialDialogCloses)
{
    CCall call("c1", nullptr, &mng);
    CContextID const context = contextWith("a1", "b1");
    CDialog* client = dialogIn(call, stack::DialogInitial);
    CDialog* server = dialogIn(call, stack::DialogInitial);
    call.attachDialog(client, &context, 1);
    call.attachDialog(server, &context, 0);

    // onDialogClosed takes no argument and finds the closed dialogs by their state, so the state
    // must be set before it is called.
    client->setDialogState(stack::DialogTerminated);
    call.onDialogClosed();
    EXPECT_FALSE(call.isClosed());
    // The terminated dialog left its slot for the closed ones. The server dialog is still initial
    // and keeps the call open.
    EXPECT_EQ(call.getInitialDialogClient(), nullptr);

    server->setDialogState(stack::DialogTerminated);
    call.onDialogClosed();
    EXPECT_TRUE(call.isClosed());
    // Closing the call does not delete its dialogs. Both wait among the closed ones until the call
    // is destroyed.
    EXPECT_EQ(call.getClosedDialogCount(), 2u);
}

TEST_F(Call, OnceADialogIsConfirmedOnlyTheConfirmedDialogsKeepTheCallOpen)
{
    CCall call("c1", nullptr, &mng);
    CDialog* initial = dialogIn(call, stack::DialogInitial);
    CDialog* first = dialogIn(call, stack::DialogConfirmed);
    CDialog* second = dialogIn(call, stack::DialogConfirmed);
    CContextID const one = contextWith("a1", "b1");
    CContextID const two = contextWith("a1", "b2");
    call.attachDialog(initial, &one, 1);
    call.attachDialog(first, &one, 1);
    call.attachDialog(second, &two, 1);

    // Two dialogs end before a single notification. The confirmed one leaves the map, and "a1;b2"
    // still keeps the call open.
    initial->setDialogState(stack::DialogTerminated);
    first->setDialogState(stack::DialogTerminated);
    call.onDialogClosed();
    EXPECT_FALSE(call.isClosed());
    EXPECT_EQ(call.getInDialogMap("a1;b1"), nullptr);
    // Once a confirmed dialog exists, a notification looks through the map alone, so the initial
    // dialog stays in its slot even though it is terminated. It no longer counts for closing the
    // call.
    EXPECT_EQ(call.getInitialDialogClient(), initial);

    second->setDialogState(stack::DialogTerminated);
    call.onDialogClosed();
    EXPECT_TRUE(call.isClosed());
}

TEST_F(Call, DumpsItsStateAndItsDialogs)
{
    CCall call("c1", nullptr, &mng);
    CContextID const context = contextWith("a1", "b1");
    call.attachDialog(dialogIn(call, stack::DialogInitial), &context, 0);
    CBrvStr text;
    call.dump(&text, 0);
    EXPECT_THAT(std::string(text.chars()), testing::EndsWith("\nCall-ID              : c1\n"
                                                             "isClosed             : no\n"
                                                             "onlyInitialDialog    : yes\n"));
    call.dump(&text, 1);
    EXPECT_THAT(std::string(text.chars()),
                testing::HasSubstr("  InitialDialog server : \n  --------------------\n"));

    // Without string and detail traces it writes nothing.
    std::vector<std::string> traces;
    // The callback refers to the local vector and the verbosity is global, so both are put back
    // before the checks. Nothing between the change and the restoring may leave the test early.
    TraceHost const previous = setTraceHost({[&](std::string_view t) { traces.emplace_back(t); }, {}, {}});
    unsigned int const mask = verbosity;
    // Clears the detail bit alone. With no string to write to and no detail traces wanted, the
    // dump has nowhere to go.
    verbosity = TRACE_DEBUG & ~TRACE_DETAIL;
    call.dump(nullptr, 1);
    verbosity = mask;
    setTraceHost(previous);
    EXPECT_TRUE(traces.empty());
}

TEST_F(Call, HookDefaults)
{
    CCall call("c1", nullptr, &mng);
    EXPECT_EQ(call.onTimerCFires(nullptr), 1);
    EXPECT_EQ(call.onDialogTTLFires(nullptr), 1);
    EXPECT_EQ(call.onSubscriptionExpires(nullptr), -1);
    EXPECT_EQ(call.acceptDowngradedCall(), 1);
    EXPECT_EQ(call.onReceiveOutOfContextResponse(nullptr), -9);
    // Starts with 488 to show that the default hook leaves the value alone: together with the
    // result 0, the code chosen by the caller stands.
    stack::SipResponseValue code = 488;
    EXPECT_EQ(call.onReceiveRequest(nullptr, code), 0);
    EXPECT_EQ(code, 488);
}

namespace {

/// A call whose three-way hook answers as told, handing both challenges every time.
class ChallengingCall : public CCall
{
public:
    ChallengingCall(CMngData* mng, stack::NeedsAuthent answer) : CCall("c1", nullptr, mng), m_answer(answer)
    {}
    void controlAuthentication(CRequest*, stack::NeedsAuthent& needed, stack::SipResponseValue& code,
                               CSipWwwAuthenticate** www, CSipProxyAuthenticate** proxy) override
    {
        // Keeps the status code proposed by the caller, which the hook could replace.
        offered = code;
        needed = m_answer;
        *www = new CSipWwwAuthenticate();
        *proxy = new CSipProxyAuthenticate();
    }
    // Starts at 0, so a 401 found here also proves that the hook was reached.
    stack::SipResponseValue offered = 0;

private:
    stack::NeedsAuthent m_answer;
};

} // namespace

TEST_F(Call, AsksTheApplicationAboutAuthenticationAndAlwaysDeletesTheChallenges)
{
    auto request = dispatch_test::received("INVITE", "c1", "", &mng);
    CContextID context = *request->getContext();
    {
        // This call overrides no hook, and the request passes without a challenge. The block ends
        // the call before the cases begin.
        CCall plain("c1", nullptr, &mng);
        EXPECT_EQ(plain.checkAuthentication(context, request.get()), 0);
    }
    struct Case
    {
        int answer;
        int result;
    };
    // 1 challenges (absorbed), 2 waits for the application, anything else lets the request through.
    for (Case const c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}}) {
        // Counted anew for each case, because the hook creates one header of each kind whatever
        // its answer. If a header were kept for the answers 0, 2 or 3, which send no challenge,
        // its count would be one higher afterwards.
        unsigned long const www = CSipWwwAuthenticate::getCurrentNb();
        unsigned long const proxy = CSipProxyAuthenticate::getCurrentNb();
        ChallengingCall call(&mng, static_cast<stack::NeedsAuthent>(c.answer));
        EXPECT_EQ(call.checkAuthentication(context, request.get()), c.result) << c.answer;
        EXPECT_EQ(call.offered, 401) << c.answer;
        EXPECT_EQ(CSipWwwAuthenticate::getCurrentNb(), www) << c.answer;
        EXPECT_EQ(CSipProxyAuthenticate::getCurrentNb(), proxy) << c.answer;
    }
}

TEST_F(Call, StrayRequestsLeaveNoCallBehind)
{
    // Without an end of their own, these calls would hold the stack in degraded mode for ever.
    mng.setStackCallsNbThreshold(10);
    CCallManager manager(&mng);
    // Twenty calls are twice the threshold: if each PRACK left its call alive, the eleventh would
    // raise the flag. The Call-IDs differ, so no request finds the call of an earlier one.
    for (int i = 0; i < 20; ++i) {
        auto prack = dispatch_test::received("PRACK", "stray-" + std::to_string(i), "b1", &mng);
        stack::SipResponseValue code = 488;
        manager.onIncomingRequest(prack.get(), code);
    }
    // The calls have left the manager's map at once. The closed ones are collected only as time
    // passes, so the clock must move before the next count.
    EXPECT_EQ(manager.getCallCount(), 0u);
    clock.advance(std::chrono::seconds(3));
    EXPECT_EQ(manager.getClosedCallCount(), 0u);
    EXPECT_EQ(mng.getStackDegradedModeEnabled(), 0);
}

TEST_F(Call, RecreatesConfirmedDialogsAboveTheExportedCSeq)
{
    CCall call("c1", nullptr, &mng);
    // Passed in empty and filled by duplicateStableCall, as the checks of its Call-ID and dialog
    // key show.
    CContextID context;
    call.duplicateStableCall(context, "sip:ana@127.0.0.1", "a1", "sip:bob@127.0.0.1", "b1", 20, 7, nullptr,
                             stack::INVITE, -1, 0);
    CDialog const* stable = call.getInDialogMap("a1;b1");
    ASSERT_NE(stable, nullptr);
    EXPECT_EQ(stable->getDialogState(), stack::DialogConfirmed);
    // The exported 20 comes back as 1020. CSeq numbers must rise within a dialog, and the leap of
    // 1000 keeps new requests above those sent between export and import.
    EXPECT_EQ(stable->getHighestLocalCSeqNumber(), 1020u);
    EXPECT_EQ(stable->getInitialMethod(), stack::INVITE);
    EXPECT_STREQ(context.getCallID()->getValue(), "c1");
    EXPECT_STREQ(context.getDialogKey(), "a1;b1");
    EXPECT_EQ(call.isOnlyInitialDialog(), 0);

    // A subscription's dialog opened with SUBSCRIBE, so that it ends with its subscription.
    call.duplicateSubscription(context, "sip:ana@127.0.0.1", "a2", "sip:bob@127.0.0.1", "b2", 5, 3, nullptr,
                               600, "presence", "", 1);
    // The subscription's dialog is filed under its own tags beside the first one, in the same
    // call.
    ASSERT_NE(call.getInDialogMap("a2;b2"), nullptr);
    EXPECT_EQ(call.getInDialogMap("a2;b2")->getInitialMethod(), stack::SUBSCRIBE);
}

TEST_F(Call, TracesATimedDialogItRecreatesUnderTheOperationThatMadeIt)
{
    // Made before the call, so it also hears what the call traces while it is built and destroyed.
    TraceRecorder traces;
    CCall call("c1", nullptr, &mng);
    CContextID context;
    call.duplicateStableCall(context, "sip:ana@127.0.0.1", "a1", "sip:bob@127.0.0.1", "b1", 20, 7, nullptr,
                             stack::INVITE, 1800, 1);
    ASSERT_NE(call.getInDialogMap("a1;b1"), nullptr);
    // The TTL of 1800 gives the recreated dialog a session timer. The trace of updateStableCall
    // must be absent, since no update was asked for.
    EXPECT_NE(call.getInDialogMap("a1;b1")->getSessionTimerContext(), nullptr);
    EXPECT_FALSE(traces.traced("[CCall::updateStableCall]"));

    // Only an initial dialog belongs to this context, so the update has to make the confirmed one
    // and its timer itself. That is the case in which its own name must appear in the trace, with
    // the TTL 90 and the refresher 0 it was given.
    CContextID other = contextWith("a1", "b9");
    call.attachDialog(dialogIn(call, stack::DialogInitial), &other, 1);
    EXPECT_EQ(call.updateStableCall(other, "a1", "b9", 40, 41, nullptr, 90, 0), 0);
    EXPECT_TRUE(
        traces.traced("[CCall::updateStableCall] Create session timer context. TTL = 90, refresher = 0"));
}

TEST_F(Call, UpdatesAStableCallFromItsInitialDialogWhenNoDialogHasTheKey)
{
    CCall call("c1", nullptr, &mng);
    CContextID context = contextWith("a1", "b1");
    CDialog* initial = dialogIn(call, stack::DialogInitial);
    // 5 and 6 differ from the 40 and 41 passed below, so the numbers in the new dialog tell where
    // they came from.
    initial->setHighestLocalCSeqNumber(5);
    initial->setHighestRemoteCSeqNumber(6);
    call.attachDialog(initial, &context, 1);

    // No dialog has the key "a1;b9", so a confirmed one is made. It takes its CSeqs from the
    // initial dialog, and the given 40 and 41 are not used yet.
    EXPECT_EQ(call.updateStableCall(context, "a1", "b9", 40, 41, nullptr, -1, 0), 0);
    CDialog const* made = call.getInDialogMap("a1;b9");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getHighestLocalCSeqNumber(), 5u);
    EXPECT_EQ(made->getHighestRemoteCSeqNumber(), 6u);
    // Now the dialog exists: its CSeqs are the given ones.
    EXPECT_EQ(call.updateStableCall(context, "a1", "b9", 40, 41, nullptr, -1, 0), 0);
    EXPECT_EQ(made->getHighestLocalCSeqNumber(), 40u);
    // Without a local tag no key can be made, and the update reports -1.
    EXPECT_EQ(call.updateStableCall(context, nullptr, "b8", 1, 1, nullptr, -1, 0), -1);
}
