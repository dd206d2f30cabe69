// The subscriptions of a dialog, filed under their key: the event type followed by the event id.

#include <sip/transaction/CDialog.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/session/CSipEvent.h>
#include <sip/message/CMessage.h>
#include <sip/platform/support/Trace.h>
#include <sip/transaction/CSubscription.h>

#include <algorithm>
#include <string>

namespace {

std::string keyOf(CSubscription const* subscription)
{
    return std::string(subscription->getEventType()) + subscription->getEventID();
}

} // namespace

std::pair<std::string, std::string> CDialog::splitSubscriptionKey(CMessage const* message, bool referDefault)
{
    std::string type = "defaultEvent";
    std::string id = "defaultId";
    if (!message)
        return {type, id};
    CSipCSeq const* cseq = message->getCSeq();
    bool const ofRefer =
        message->getMethod() == stack::REFER || (cseq && cseq->getCSeqMethod() == stack::REFER);
    if (referDefault && ofRefer)
        type = "refer";
    if (CSipEvent const* event = message->getEvent()) {
        if (char const* eventType = event->getEventType())
            type = eventType;
        if (char const* eventId = event->getParam("id"))
            id = eventId;
    }
    return {type, id};
}

std::string CDialog::subscriptionKeyOf(CMessage const* message, bool referDefault)
{
    auto const [type, id] = splitSubscriptionKey(message, referDefault);
    return type + id;
}

void CDialog::addSubscription(char const*, CSubscription* subscription)
{
    if (!subscription)
        return;
    if (!m_pInitialSubscription)
        m_pInitialSubscription.reset(subscription);
    else
        m_subsequentSubscriptions.emplace_back(subscription);
}

CSubscription* CDialog::getSubscription(char const* key) const
{
    if (!key)
        return nullptr;
    if (m_pInitialSubscription && keyOf(m_pInitialSubscription.get()) == key)
        return m_pInitialSubscription.get();
    for (auto it = m_subsequentSubscriptions.rbegin(); it != m_subsequentSubscriptions.rend(); ++it)
        if (keyOf(it->get()) == key)
            return it->get();
    return nullptr;
}

bool CDialog::holdsSubscription(CSubscription const* subscription) const
{
    if (!subscription)
        return false;
    if (m_pInitialSubscription.get() == subscription)
        return true;
    return std::any_of(m_subsequentSubscriptions.begin(), m_subsequentSubscriptions.end(),
                       [subscription](auto const& held) { return held.get() == subscription; });
}

void CDialog::deleteSubscription(CSubscription* subscription)
{
    if (!subscription)
        return;
    if (m_pInitialSubscription.get() == subscription) {
        m_pInitialSubscription.reset();
        return;
    }
    auto const it = std::find_if(m_subsequentSubscriptions.begin(), m_subsequentSubscriptions.end(),
                                 [subscription](auto const& held) { return held.get() == subscription; });
    if (it != m_subsequentSubscriptions.end())
        m_subsequentSubscriptions.erase(it);
}

CSubscription* CDialog::getSubscriptionAtIndex(int index) const
{
    if (index == 0)
        return m_pInitialSubscription.get();
    if (index < 0 || static_cast<std::size_t>(index) > m_subsequentSubscriptions.size())
        return nullptr;
    return m_subsequentSubscriptions[static_cast<std::size_t>(index) - 1].get();
}

int CDialog::getSubscriptionNumber() const
{
    return static_cast<int>(m_subsequentSubscriptions.size()) + (m_pInitialSubscription ? 1 : 0);
}

bool CDialog::hasOpenedSubscription() const
{
    return m_pInitialSubscription || !m_subsequentSubscriptions.empty();
}

void CDialog::removeSubscriptionTimer()
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::removeSubscriptionTimer]", getInstNumber());
    if (m_pInitialSubscription)
        m_pInitialSubscription->stopSubscriptionTimer();
    for (auto it = m_subsequentSubscriptions.rbegin(); it != m_subsequentSubscriptions.rend(); ++it)
        (*it)->stopSubscriptionTimer();
}
