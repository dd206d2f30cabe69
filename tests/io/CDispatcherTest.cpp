/*
 * Checks how the dispatcher offers incoming messages to the call managers registered for their
 * method, and what becomes of those that no manager takes. A request walks the method's list in
 * order: E_MGR_NOT_AFFECTED passes it on together with the status code set so far, while 0 or 1
 * ends the walk. At the end of the list a request falls to the default manager, but a response is
 * given back as not taken. Scripted managers stand for the application and record what they are
 * offered, and an observer hears what reaches the default manager. The ownership tests follow who
 * deletes the configuration, the communicator and the managers.
 */
#include "CallManagerTesting.h"
#include "IoTesting.h"

#include <sip/io/CDispatcher.h>
#include <sip/io/CIOCom.h>

#include <gmock/gmock.h>

using namespace dispatch_test;
using testing::ElementsAre;

namespace {

/// A loopback configuration that says when it is deleted.
class WatchedConfiguration : public io_test::LoopbackConfiguration
{
public:
    explicit WatchedConfiguration(bool& deleted) : m_deleted(deleted) {}
    ~WatchedConfiguration() override { m_deleted = true; }

private:
    // A reference to the test's own flag, which can still be read once the configuration is gone.
    // The flag must outlive the configuration.
    bool& m_deleted;
};

// The managers in the order in which a request would be offered to them. The list is used without
// a null check, so the method needs one. NOT_VALID has one as well, and it is empty.
std::vector<CCallManager*> listed(CDispatcher const& dispatcher, int method)
{
    std::vector<CCallManager*> managers;
    CManagerList const* list = dispatcher.getManagerList(method);
    for (int i = 0; i < list->count(); ++i)
        managers.push_back(list->getCallManagerAtIndex(i));
    return managers;
}

std::vector<std::string> callIdsOf(std::vector<Offered> const& offered)
{
    std::vector<std::string> ids;
    for (Offered const& one : offered)
        ids.push_back(one.callId);
    return ids;
}

class Dispatch : public testing::Test
{
protected:
    // The body runs once all members exist, so the default manager is there to be observed before
    // the first request.
    Dispatch() { dispatcher.getDefaultManager()->registration(&heardByDefault); }

    CTestClock clock;
    // The observer outlives the dispatcher, whose default manager tells it of its last calls.
    RecordingObserver heardByDefault;
    // Declared before the dispatcher, which gets a plain pointer to it and does not delete it at
    // its end. The dispatcher therefore goes first, while its configuration still exists.
    std::unique_ptr<io_test::LoopbackConfiguration> mng = io_test::loopbackConfiguration();
    CDispatcher dispatcher{mng.get()};
};

} // namespace

TEST_F(Dispatch, OrdersManagersByRegistration)
{
    ScriptedManager m, k, first, second, appended;
    // The INVITE list grows as follows: first; m, first; m, first, second; k, m, first, second;
    // and at last appended at the end. Among managers put in front, the latest one leads.
    dispatcher.registerManager(&first, stack::SRMB_INVITE, 0);
    dispatcher.registerManager(&m, stack::SRMB_ALL, 1);
    dispatcher.registerManager(&second, stack::SRMB_INVITE, 0);
    dispatcher.registerManager(&k, stack::SRMB_ALL, 1);
    // Only 1 means "in front": 2 appends like 0.
    dispatcher.registerManager(&appended, stack::SRMB_INVITE, 2);

    EXPECT_THAT(listed(dispatcher, stack::INVITE), ElementsAre(&k, &m, &first, &second, &appended));
    // SRMB_ALL puts a manager into the list of every method below NOT_VALID, the unknown one
    // included. The managers registered for INVITE alone must appear in no other list.
    for (int method = stack::UNKNOWN_METHOD; method < stack::NOT_VALID; ++method) {
        if (method == stack::INVITE)
            continue;
        EXPECT_THAT(listed(dispatcher, method), ElementsAre(&k, &m)) << method;
    }
    EXPECT_TRUE(listed(dispatcher, stack::NOT_VALID).empty());
}

TEST_F(Dispatch, OffersTheRequestToTheManagersOfItsMethodOnly)
{
    ScriptedManager invites, options;
    dispatcher.registerManager(&invites, stack::SRMB_INVITE, 0);
    dispatcher.registerManager(&options, stack::SRMB_OPTIONS, 0);

    auto request = received("OPTIONS", "only-options");
    EXPECT_EQ(dispatcher.onIncomingRequest(request.get()), 0);

    EXPECT_TRUE(invites.offered.empty());
    EXPECT_THAT(callIdsOf(options.offered), ElementsAre("only-options"));
    // The manager that took the request keeps its call in its map under the Call-ID.
    EXPECT_NE(options.getInCallMap("only-options"), nullptr);
    EXPECT_TRUE(heardByDefault.requests.empty());
}

TEST_F(Dispatch, ARefusalPassesTheRequestToTheNextManager)
{
    ScriptedManager refusing(E_MGR_NOT_AFFECTED), taking;
    dispatcher.registerManager(&refusing, stack::SRMB_INVITE, 0);
    dispatcher.registerManager(&taking, stack::SRMB_INVITE, 0);

    auto request = received("INVITE", "refused-once");
    EXPECT_EQ(dispatcher.onIncomingRequest(request.get()), 0);

    ASSERT_EQ(taking.offered.size(), 1u);
    // The index is the manager's position in the method's list. The 488 below is the value the
    // dispatch starts with, which the refusing manager did not change.
    EXPECT_EQ(taking.offered[0].managerIndex, 1);
    EXPECT_EQ(taking.offered[0].code, 488);
    // The refusing manager's call was killed: out of its map, waiting to be deleted.
    EXPECT_EQ(refusing.getInCallMap("refused-once"), nullptr);
    EXPECT_EQ(refusing.getClosedCallCount(), 1u);
    EXPECT_NE(taking.getInCallMap("refused-once"), nullptr);
    EXPECT_TRUE(heardByDefault.requests.empty());
}

TEST_F(Dispatch, WhatEveryManagerRefusesGoesToTheDefaultManagerWithTheValueSet)
{
    ScriptedManager busy(E_MGR_NOT_AFFECTED), after(E_MGR_NOT_AFFECTED);
    // This manager sets 486 and still refuses. The value travels with the request, so the next
    // manager is offered 486 instead of 488.
    busy.code = 486;
    dispatcher.registerManager(&busy, stack::SRMB_INVITE, 0);
    dispatcher.registerManager(&after, stack::SRMB_INVITE, 0);

    auto request = received("INVITE", "all-refuse");
    // The result is 0 although both managers refused, because the default manager took the
    // request.
    EXPECT_EQ(dispatcher.onIncomingRequest(request.get()), 0);

    ASSERT_EQ(after.offered.size(), 1u);
    EXPECT_EQ(after.offered[0].code, 486);
    EXPECT_THAT(heardByDefault.requests, ElementsAre("all-refuse"));
}

TEST_F(Dispatch, TheDefaultManagerTakesWhatNoManagerIsRegisteredFor)
{
    ScriptedManager invites;
    dispatcher.registerManager(&invites, stack::SRMB_INVITE, 0);
    CCallManager* defaultManager = dispatcher.getDefaultManager();

    auto request = received("OPTIONS", "nobody-wants");
    EXPECT_EQ(dispatcher.onIncomingRequest(request.get()), 0);

    EXPECT_THAT(heardByDefault.requests, ElementsAre("nobody-wants"));
    // Its call answered and ended before the dispatch returned.
    EXPECT_EQ(defaultManager->getInCallMap("nobody-wants"), nullptr);
    EXPECT_EQ(defaultManager->getClosedCallCount(), 1u);

    // A start past the end of the list also goes straight to the default manager.
    auto invite = received("INVITE", "past-the-end");
    EXPECT_EQ(dispatcher.processRequestFromManagerIndex(invite.get(), 1), 0);
    EXPECT_TRUE(invites.offered.empty());
    EXPECT_THAT(heardByDefault.requests, ElementsAre("nobody-wants", "past-the-end"));
}

TEST_F(Dispatch, AResponseNobodyTakesIsLeftAlone)
{
    ScriptedManager invites(E_MGR_NOT_AFFECTED);
    dispatcher.registerManager(&invites, stack::SRMB_INVITE, 0);

    // The OPTIONS list is empty. The refused INVITE response below starts at index 1, just past
    // the only manager. Both ways end without the default manager, which makes no call for a
    // response.
    auto unlisted = receivedResponse("OPTIONS", "no-manager");
    EXPECT_EQ(dispatcher.onIncomingResponse(unlisted.get()), E_MGR_NOT_AFFECTED);
    auto refused = receivedResponse("INVITE", "refused");
    EXPECT_EQ(dispatcher.processResponseFromManagerIndex(refused.get(), 1), E_MGR_NOT_AFFECTED);
    EXPECT_TRUE(heardByDefault.responses.empty());
    EXPECT_EQ(dispatcher.getDefaultManager()->getCallCount(), 0u);
}

TEST_F(Dispatch, UnregisteringRemovesAManagerAlsoDuringADispatch)
{
    ScriptedManager first(E_MGR_NOT_AFFECTED), second, third;
    dispatcher.registerManager(&first, stack::SRMB_INVITE | stack::SRMB_BYE, 0);
    dispatcher.registerManager(&second, stack::SRMB_INVITE | stack::SRMB_BYE, 0);
    dispatcher.registerManager(&third, stack::SRMB_INVITE, 0);
    // Runs inside the dispatch, while the request is with the manager at index 0. Removing the
    // second manager leaves a gap at index 1, so the third keeps index 2. If the list closed up at
    // once, the third would move to index 1 under the running walk.
    first.during = [&](CRequest*) {
        dispatcher.unRegisterManager(&second, stack::SRMB_INVITE);
    };

    auto request = received("INVITE", "during");
    EXPECT_EQ(dispatcher.onIncomingRequest(request.get()), 0);

    EXPECT_TRUE(second.offered.empty());
    ASSERT_EQ(third.offered.size(), 1u);
    EXPECT_EQ(third.offered[0].managerIndex, 2);
    // The gap closes once the dispatch is over; the other method keeps the manager.
    EXPECT_THAT(listed(dispatcher, stack::INVITE), ElementsAre(&first, &third));
    EXPECT_THAT(listed(dispatcher, stack::BYE), ElementsAre(&first, &second));
}

TEST_F(Dispatch, AManagerHandsAKeptRequestOnToTheNextOne)
{
    // This manager answers 1, which keeps the request and stops the walk. It needs the
    // configuration because that is its way to the dispatcher when it gives the request up later.
    ScriptedManager keeping(1, mng.get()), next;
    dispatcher.registerManager(&keeping, stack::SRMB_INVITE, 0);
    dispatcher.registerManager(&next, stack::SRMB_INVITE, 0);

    auto request = received("INVITE", "kept");
    EXPECT_EQ(dispatcher.onIncomingRequest(request.get()), 1);
    EXPECT_TRUE(next.offered.empty());

    // The late refusal resumes the walk behind the manager that kept the request, so the next one
    // is offered it only now.
    EXPECT_EQ(keeping.notifyAsyncRejectedRequest(request.get()), 0);
    EXPECT_THAT(callIdsOf(next.offered), ElementsAre("kept"));
    // Without a configuration that leads to the dispatcher, nothing is handed on.
    ScriptedManager unconfigured(1);
    EXPECT_EQ(unconfigured.notifyAsyncRejectedRequest(request.get()), -1);
}

TEST(DispatcherOwnership, DeletesWhatItOwnsAndLeavesTheRest)
{
    CTestClock clock;
    bool configurationDeleted = false;
    auto* mng = new WatchedConfiguration(configurationDeleted);
    // Declared outside the block, so it is still alive when the dispatcher it was registered with
    // has gone.
    ScriptedManager application;
    {
        CDispatcher dispatcher(mng);
        ASSERT_NE(dispatcher.getIOCom(), nullptr);
        EXPECT_EQ(mng->getIOCom(), dispatcher.getIOCom());
        EXPECT_EQ(dispatcher.getIOCom()->getReceiver(), &dispatcher);
        EXPECT_EQ(dispatcher.getDefaultManager()->getMngData(), mng);
        dispatcher.registerManager(&application, stack::SRMB_ALL, 1);
    }
    // The end of the dispatcher leaves the configuration alone but takes the communicator away
    // with it. The configuration's pointer is cleared, so it does not lead to a deleted object.
    EXPECT_FALSE(configurationDeleted);
    EXPECT_EQ(mng->getIOCom(), nullptr);
    // The application's manager outlives the dispatcher and works on.
    auto request = received("OPTIONS", "after");
    stack::SipResponseValue code = 488;
    EXPECT_EQ(application.onIncomingRequest(request.get(), code), 0);
    delete mng;
}

TEST(DispatcherOwnership, ANewConfigurationReplacesTheOldEverywhere)
{
    CTestClock clock;
    bool firstDeleted = false, secondDeleted = false;
    auto* first = new WatchedConfiguration(firstDeleted);
    auto* second = new WatchedConfiguration(secondDeleted);
    {
        CDispatcher dispatcher(first);
        auto request = received("OPTIONS", "before-the-change");
        dispatcher.onIncomingRequest(request.get());
        // One closed call made under the first configuration is waiting, so the change below has
        // something to clear away.
        ASSERT_EQ(dispatcher.getDefaultManager()->getClosedCallCount(), 1u);

        // Replacing a configuration deletes the old one, unlike the end of the dispatcher. The
        // test must not delete `first` itself after this line.
        dispatcher.setMngData(second);
        EXPECT_TRUE(firstDeleted);
        // The default call made with the old configuration went before it.
        EXPECT_EQ(dispatcher.getDefaultManager()->getClosedCallCount(), 0u);
        EXPECT_EQ(dispatcher.getMngData(), second);
        EXPECT_EQ(dispatcher.getDefaultManager()->getMngData(), second);
        ASSERT_NE(dispatcher.getIOCom(), nullptr);
        EXPECT_EQ(dispatcher.getIOCom()->getMngData(), second);
        EXPECT_EQ(second->getIOCom(), dispatcher.getIOCom());
        // The new communicator listens on the new configuration's port.
        EXPECT_NE(dispatcher.getIOCom()->getTransportUdp(0, ETH_0), nullptr);

        // Setting the configuration already in use must not delete it: the dispatcher would be
        // left with a dangling pointer.
        dispatcher.setMngData(second);
        EXPECT_FALSE(secondDeleted);
    }
    EXPECT_FALSE(secondDeleted);
    // The last configuration outlives the dispatcher and remains for the test to delete.
    delete second;
}

TEST_F(Dispatch, TheDefaultManagerMakesNoCallForWhatCanBelongToNone)
{
    CCallManager* defaultManager = dispatcher.getDefaultManager();
    // Both requests carry a To tag, so they claim a dialog that no manager has. SIP gives an ACK
    // no response, and a BYE cannot open a call. The results differ, 0 and 1, but neither request
    // leaves a call or reaches the observer.
    auto ack = received("ACK", "stray-ack", "b1");
    auto bye = received("BYE", "stray-bye", "b1");

    EXPECT_EQ(dispatcher.onIncomingRequest(ack.get()), 0);
    EXPECT_EQ(dispatcher.onIncomingRequest(bye.get()), 1);

    EXPECT_EQ(defaultManager->getCallCount(), 0u);
    EXPECT_EQ(defaultManager->getClosedCallCount(), 0u);
    EXPECT_TRUE(heardByDefault.requests.empty());
}
