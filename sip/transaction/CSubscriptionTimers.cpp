// The two timers of a subscription: the warning before its end (subscriber side) and its end.

#include <sip/transaction/CSubscription.h>

#include <sip/platform/support/Trace.h>
#include <sip/transaction/DialogReports.h>

#include <cstdint>

using sip::transaction::dialogReports;

namespace {

/// A subscriber told that its subscription lasts 0 s ends it on the next turn of the loop.
constexpr std::int64_t ImmediateEndMs = 10;

} // namespace

void CSubscription::startSubscriptionTimer()
{
    restartTimers();
}

bool CSubscription::restartTimers()
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CSubscription::startSubscriptionTimer]", m_uiInstNumber);
    stopSubscriptionTimer();
    if (m_uiDuration == 0) {
        if (m_bSubscriber) {
            m_expiryTimer.start(ImmediateEndMs, &fnSubscriptionTimerFires, this);
            return true;
        }
        setSubscriptionState(stack::SubscriptionTerminated);
        return false;
    }
    if (m_uiDuration < m_uiMinDuration)
        m_uiDuration = m_uiMinDuration;
    SIP_TRACE(TRACE_DEBUG, "%4x [CSubscription::startSubscriptionTimer]Start subscription timer %lld",
              m_uiInstNumber, static_cast<long long>(m_uiDuration) * 1000);
    armTimers();
    return true;
}

void CSubscription::armTimers()
{
    // In 64 bits: a peer's duration of any size gives its own delays, never early ones.
    std::int64_t const duration = static_cast<std::int64_t>(m_uiDuration) * 1000;
    if (m_bSubscriber) {
        // Warn at 80% and end at 120%: the notifier's end falls between the two.
        m_warningTimer.start(duration * 80 / 100, &fnWarningSubscriptionTimerFires, this);
        m_expiryTimer.start(duration + duration * 20 / 100, &fnSubscriptionTimerFires, this);
    } else {
        m_expiryTimer.start(duration, &fnSubscriptionTimerFires, this);
    }
}

void CSubscription::stopSubscriptionTimer()
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CSubscription::stopSubscriptionTimer]", m_uiInstNumber);
    m_expiryTimer.stop();
    m_warningTimer.stop();
}

void CSubscription::onSubscriptionWillExpire()
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CSubscription::onSubscriptionWillExpire]", m_uiInstNumber);
    if (auto report = dialogReports().subscriptionWillExpire; report && m_pDialog)
        report(m_pDialog, this);
}

void CSubscription::onSubscriptionExpires()
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CSubscription::onSubscriptionExpires]", m_uiInstNumber);
    int result = 0;
    auto const alive = life();
    if (auto report = dialogReports().subscriptionExpires; report && m_pDialog)
        result = report(m_pDialog, this);
    // The dialog may have ended the subscription while it sent the final NOTIFY.
    if (alive.expired())
        return;
    // A notifier waits for the answer to its final NOTIFY, unless that NOTIFY could not be made.
    if (m_bSubscriber || result == -1)
        setSubscriptionState(stack::SubscriptionTerminated);
}

void CSubscription::fnWarningSubscriptionTimerFires(void* subscription)
{
    if (subscription)
        static_cast<CSubscription*>(subscription)->onSubscriptionWillExpire();
}

void CSubscription::fnSubscriptionTimerFires(void* subscription)
{
    if (subscription)
        static_cast<CSubscription*>(subscription)->onSubscriptionExpires();
}

void CSubscription::startDuplicatedSubscription(unsigned int duration, CContextID& context)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CSubscription::startDuplicatedSubscription]", m_uiInstNumber);
    stopSubscriptionTimer();
    m_uiDuration = duration;
    m_context = context;
    if (duration == 0)
        return;
    if (m_uiDuration < m_uiMinDuration)
        m_uiDuration = m_uiMinDuration;
    armTimers();
}
