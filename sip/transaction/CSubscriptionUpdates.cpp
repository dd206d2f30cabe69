// How a subscription follows the responses and NOTIFYs of its dialog (RFC 3265 and 3515).

#include <sip/transaction/CSubscription.h>

#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipStatusLine.h>
#include <sip/headers/session/CSipSubscriptionState.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>

void CSubscription::update(CResponse* response)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CSubscription::update] update on response", m_uiInstNumber);
    if (!response)
        return;
    CSipStatusLine const status(static_cast<CResponse const*>(response));
    int const statusClass = status.getClass();
    stack::SipRequestMethod const method = response->getMethod();
    if (statusClass == stack::ClassSuccess && (method == stack::SUBSCRIBE || method == stack::REFER)) {
        response->getContext(m_context);
        if (CSipExpires const* expires = response->getExpires()) {
            unsigned int seconds = 0;
            expires->getDeltaSeconds(seconds); // the date form gives 0
            m_uiDuration = seconds;
        }
        restartTimers();
        return;
    }
    // The subscription is gone (RFC 3265, 3.2.2), or its NOTIFY failed.
    if (statusClass >= stack::ClassRedirection &&
        (status.getStatusCode() == stack::NO_SUCH_CALL || method == stack::NOTIFY))
        setSubscriptionState(stack::SubscriptionTerminated);
}

void CSubscription::update(CRequest* request)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CSubscription::update] update on request", m_uiInstNumber);
    if (!request || request->getMethod() != stack::NOTIFY)
        return;
    request->getContext(m_context);
    CSipSubscriptionState const header(static_cast<CMessage const*>(request));
    if (!header.isValid()) {
        if (restartTimers())
            m_state = stack::SubscriptionUnknown;
        return;
    }
    if (header.isSubStateTerminated()) {
        stopSubscriptionTimer();
        setSubscriptionState(stack::SubscriptionTerminated);
        return;
    }
    bool const active = header.isSubStateActive();
    if (!active && !header.isSubStatePending()) {
        restartTimers(); // an unknown substate keeps the state
        return;
    }
    unsigned int seconds = 0;
    if (header.getExpires(seconds) == 0) {
        m_uiDuration = seconds;
        if (!restartTimers())
            return;
    }
    setSubscriptionState(active ? stack::SubscriptionActive : stack::SubscriptionPending);
}
