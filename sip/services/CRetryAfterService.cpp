/*
 * Writes the number of seconds fixed at construction into a response as its Retry-After header,
 * after checking that the message can take it.
 */
#include <sip/services/CRetryAfterService.h>

#include <sip/message/CResponse.h>
#include <sip/services/ServiceReports.h>

using namespace sip::services;

int CRetryAfterService::applyToMessage(CMessage* message)
{
    if (!message || !message->getSipMessage())
        return refused(ALARM_OP_FAILED,
                       "%4x [CRetryAfterService::applyToMessage] pMessage parameter is not valid",
                       getInstNumber());
    // Must stay ahead of the cast below, which is valid only for a response (type 1).
    if (message->getMessageType() != 1)
        return refused(
            ALARM_OP_FAILED,
            "%4x [CRetryAfterService::applyToMessage] Retry-After header only can be applied to a response",
            getInstNumber());
    // The seconds are passed on as held, with no range check, so 0 is written like any other
    // number.
    if (static_cast<CResponse*>(message)->setRetryAfterHeaderInSipMessage(m_uiSeconds) != 0)
        return refused(
            ALARM_OP_FAILED,
            "%4x [CRetryAfterService::applyToMessage] CResponse::setRetryAfterHeaderInSipMessage FAILED",
            getInstNumber());
    return 0;
}
