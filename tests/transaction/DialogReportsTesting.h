#pragma once

// A stand-in for the dialog that owns subscriptions and session-timer contexts: it hears their
// reports, notes them with the test clock's time, and deletes a subscription that ends, as the
// dialog does.

#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Timer.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CSubscription.h>
#include <sip/transaction/DialogReports.h>

#include <gmock/gmock.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_dialog {

using Event = std::pair<std::string, std::chrono::milliseconds>;

class DialogStandIn
{
public:
    DialogStandIn() : m_previous(sip::transaction::dialogReports())
    {
        auto& reports = sip::transaction::dialogReports();
        reports.mngData = [](CDialog const* dialog) -> CMngData const* {
            return &of(dialog)->mngData;
        };
        reports.subscriptionWillExpire = [](CDialog* dialog, CSubscription*) {
            of(dialog)->note("subscription will expire");
        };
        reports.subscriptionExpires = [](CDialog* dialog, CSubscription* subscription) {
            DialogStandIn* self = of(dialog);
            self->note("subscription expires");
            if (self->endsSubscriptionOnExpiry)
                subscription->setSubscriptionState(stack::SubscriptionTerminated);
            return self->finalNotifyResult;
        };
        reports.subscriptionTerminated = [](CDialog* dialog, CSubscription* subscription) {
            DialogStandIn* self = of(dialog);
            self->note("subscription terminated");
            if (self->subscription.get() == subscription)
                self->subscription.reset();
        };
        reports.sessionWillExpire = [](CDialog* dialog) {
            of(dialog)->note("session will expire");
        };
        reports.sessionExpires = [](CDialog* dialog) {
            of(dialog)->note("session expires");
        };
    }
    /// Every message, subscription and timer of the story is gone by the end.
    ~DialogStandIn()
    {
        subscription.reset();
        EXPECT_EQ(CTimer::pendingCount(), 0u);
        EXPECT_EQ(CRequest::getCurrentRequestsNb(), m_requests);
        EXPECT_EQ(CResponse::getCurrentResponsesNb(), m_responses);
        sip::transaction::dialogReports() = m_previous;
    }
    DialogStandIn(DialogStandIn const&) = delete;
    DialogStandIn& operator=(DialogStandIn const&) = delete;

    /// The pointer that the objects under test hold: only the reports ever look behind it.
    CDialog* dialog() { return reinterpret_cast<CDialog*>(this); }

    /// A subscription that this dialog owns.
    CSubscription* subscribe(char subscriber, char const* eventType, char const* eventId = "defaultId")
    {
        subscription = std::make_unique<CSubscription>(dialog(), subscriber, eventType, eventId);
        return subscription.get();
    }

    CMngData mngData{"/nonexistent/sipvorta.cfg"};
    std::unique_ptr<CSubscription> subscription;
    std::vector<Event> events;
    int finalNotifyResult = 0;             ///< what the expiry report answers
    bool endsSubscriptionOnExpiry = false; ///< the final NOTIFY failed at once and ended it

private:
    static DialogStandIn* of(CDialog const* dialog)
    {
        return reinterpret_cast<DialogStandIn*>(const_cast<CDialog*>(dialog));
    }
    void note(std::string what) { events.emplace_back(std::move(what), CTimer::now()); }

    sip::transaction::DialogReports m_previous;
    unsigned long m_requests = CRequest::getCurrentRequestsNb();
    unsigned long m_responses = CResponse::getCurrentResponsesNb();
};

} // namespace testing_dialog
