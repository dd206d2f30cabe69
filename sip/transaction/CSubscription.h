#pragma once

#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/CBrvString.h>
#include <sip/platform/support/Timer.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/ProtocolStates.h>

#include <memory>

class CDialog;
class CRequest;
class CResponse;

/// One event subscription inside a dialog (SUBSCRIBE/NOTIFY, or the implicit subscription of a
/// REFER), seen from the subscriber, which receives NOTIFYs, or from the notifier, which sends them.
///
/// The dialog creates it, files it under event type and id, feeds it the final responses and
/// NOTIFYs that concern it, and deletes it when it ends. The subscription keeps its duration, its
/// state and the context of the last message that refreshed it, and runs two timers: a warning
/// before the end (subscriber only) and the end itself.
///
/// Reaching the state terminated reports to the dialog, which deletes the subscription: whoever
/// causes it touches the subscription no more.
class CSubscription
{
public:
    /// `eventType` must not be null; a null `eventId` leaves the id empty. The duration starts at
    /// the minimum: 180 s for "refer" (any case), else the configuration's; no timer runs.
    CSubscription(CDialog* dialog, char subscriber, char const* eventType, char const* eventId);
    CSubscription(CSubscription const&) = delete;
    CSubscription& operator=(CSubscription const&) = delete;
    virtual ~CSubscription();

    char const* getEventType() const { return m_eventType.chars(); }
    char const* getEventID() const { return m_eventId.chars(); }
    char isSubscriber() const { return m_bSubscriber; }
    /// The current duration, in seconds.
    unsigned int getDuration() const { return m_uiDuration; }
    unsigned int getMinDuration() const { return m_uiMinDuration; }
    stack::SipSubscriptionState getSubscriptionState() const { return m_state; }
    /// The context of the last message that updated the subscription, owned by it.
    CContextID* getContextID() { return &m_context; }
    unsigned int getInstNumber() const { return m_uiInstNumber; }
    /// Draws the next instance number: 1 to 255, then 0 again.
    static unsigned int updateInstCount();
    static inline unsigned int m_iCSubscriptionCpt = 0;

    /// Restarts the timers from the duration. A duration of 0 ends a notifier's subscription at
    /// once (it is deleted) and gives a subscriber's an end in 10 ms.
    void startSubscriptionTimer();
    void stopSubscriptionTimer();
    /// Stores the state; terminated ends the subscription (it is deleted).
    void setSubscriptionState(stack::SipSubscriptionState state);

    /// Follows a final response of the dialog; may end the subscription.
    void update(CResponse* response);
    /// Follows a NOTIFY; may end the subscription.
    void update(CRequest* request);

    void onSubscriptionWillExpire();
    void onSubscriptionExpires();
    static void fnWarningSubscriptionTimerFires(void* subscription);
    static void fnSubscriptionTimerFires(void* subscription);

    /// Re-arms a subscription re-created by call duplication; a duration of 0 starts no timer and
    /// leaves the state alone.
    void startDuplicatedSubscription(unsigned int duration, CContextID& context);

    /// Replaces the string's content with the subscription's state; nothing for null.
    void dump(CBrvStr* out);

private:
    /// startSubscriptionTimer: false when it ended (and deleted) the subscription.
    bool restartTimers();
    void armTimers();
    /// Holds while the subscription lives; a caller that calls out keeps a weak view of it.
    std::weak_ptr<char> life() const { return m_life; }

    CDialog* m_pDialog;
    CContextID m_context;
    CBrvString m_eventType;
    CBrvString m_eventId;
    CTimer m_warningTimer;
    CTimer m_expiryTimer;
    unsigned int m_uiDuration = 0;
    unsigned int m_uiMinDuration = 0;
    char m_bSubscriber;
    stack::SipSubscriptionState m_state = stack::SubscriptionUnknown;
    unsigned int m_uiInstNumber;
    std::shared_ptr<char> m_life = std::make_shared<char>();
};
