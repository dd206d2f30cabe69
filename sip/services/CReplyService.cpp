/*
 * Holds a display name and puts it on the To header of a response. A service built without a name
 * stays usable: applying it to a response succeeds and changes nothing, so the missing name is an
 * alarm at construction but only a trace later.
 */
#include <sip/services/CReplyService.h>

#include <sip/message/CResponse.h>
#include <sip/services/ServiceReports.h>

using namespace sip::services;

CReplyService::CReplyService(char const* displayName)
{
    // The null test must come first, as a std::string cannot be assigned from a null pointer. On
    // failure the string stays empty, which applyToMessage reads as no name.
    if (displayName && *displayName)
        m_strDisplayName = displayName;
    else
        refused(ALARM_OP_FAILED, "%4x [CReplyService::CReplyService] Service is created with no DisplayName",
                getInstNumber());
}

int CReplyService::applyToMessage(CMessage* message)
{
    if (!message || !message->getSipMessage())
        return refused(ALARM_OP_FAILED, "%4x [CReplyService::applyToMessage] CMessage parameter is not valid",
                       getInstNumber());
    // Type 1 is a response, and the cast to CResponse below depends on it. This test precedes the
    // one for an empty name, so a request is refused even when there is nothing to put.
    if (message->getMessageType() != 1)
        return refused(ALARM_OP_FAILED,
                       "%4x [CReplyService::applyToMessage] This service only can be applied to a response",
                       getInstNumber());
    if (m_strDisplayName.empty()) {
        SIP_TRACE(TRACE_STACK, "%4x [CReplyService::applyToMessage] No display name to be applied to message",
                  getInstNumber());
        return 0;
    }
    static_cast<CResponse*>(message)->setDisplayNameOfToHeader(m_strDisplayName.c_str());
    SIP_TRACE(TRACE_STACK, "%4x [CReplyService::applyToMessage] Display Name is set in response (%s)",
              getInstNumber(), m_strDisplayName.c_str());
    return 0;
}
