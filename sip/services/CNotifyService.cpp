#include <sip/services/CNotifyService.h>

#include <sip/headers/core/CSipContact.h>
#include <sip/headers/session/CSipEvent.h>
#include <sip/headers/session/CSipSubscriptionState.h>
#include <sip/message/CRequest.h>
#include <sip/services/HeldHeaders.h>
#include <sip/services/MessageWrites.h>
#include <sip/services/ServiceReports.h>

using namespace sip::services;

CNotifyService::CNotifyService() = default;

CNotifyService::CNotifyService(CSipContact const* contact, CSipEvent const* event,
                               CSipSubscriptionState const* state)
{
    if (contact)
        m_pContact = holdHeader(*contact, 0);
    if (event)
        m_pEvent = holdHeader(*event, 0);
    if (state)
        m_pSubscriptionState = holdHeader(*state, 0);
}

CNotifyService::~CNotifyService() = default;

int CNotifyService::setContact(CSipContact const& contact, char share)
{
    m_pContact = holdHeader(contact, share);
    return 0;
}

int CNotifyService::setEvent(CSipEvent const& event, char share)
{
    m_pEvent = holdHeader(event, share);
    return 0;
}

int CNotifyService::setSubscriptionState(CSipSubscriptionState const& state, char share)
{
    m_pSubscriptionState = holdHeader(state, share);
    return 0;
}

int CNotifyService::applyToMessage(CMessage* message)
{
    unsigned int const number = getInstNumber();
    if (!message || !message->getSipMessage())
        return refused(ALARM_OP_FAILED,
                       "%4x [CNotifyService::applyToMessage] CMessage parameter is not valid", number);
    if (message->getMessageType() == 1)
        return refused(ALARM_OP_FAILED,
                       "%4x [CNotifyService::applyToMessage] This service only can be applied to a request",
                       number);
    if (m_pContact && putFirstContact(*message, *m_pContact) != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CNotifyService::applyToMessage] setContactHeaderInSipMessage FAILED", number);
    if (m_pEvent && putEvent(*message, *m_pEvent) != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CNotifyService::applyToMessage] CMessage::setEventHeaderInSipMessage FAILED",
                       number);
    if (m_pSubscriptionState &&
        putSubscriptionState(static_cast<CRequest&>(*message), *m_pSubscriptionState) != 0)
        return refused(
            ALARM_OP_FAILED,
            "%4x [CHeadersService::applyToMessage] CRequest::setSubscriptionStateInSipMessage FAILED",
            number);
    return 0;
}
