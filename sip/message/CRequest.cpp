#include <sip/message/CRequest.h>

#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

CRequest::CRequest(SipMessage* message, CMngData const* mngData) : CMessage(message, mngData)
{
    ++m_ulCurrentRequestsNb;
    ++m_ulTotalRequestsNb;
    m_ulInstNumber = updateInstCount();
}

CRequest::~CRequest()
{
    --m_ulCurrentRequestsNb;
}

unsigned long CRequest::updateInstCount()
{
    m_ulCRequestCpt = m_ulCRequestCpt > 999999 ? 0 : m_ulCRequestCpt + 1;
    return m_ulCRequestCpt;
}

SipReqLine* CRequest::getReqLineFromSipMessage() const
{
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::getReqLineFromSipMessage] SipMessage is not initialized",
                   getInstNumber());
        return nullptr;
    }
    SipReqLine* line = nullptr;
    SipError err = E_NO_ERROR;
    if (!sip_getReqLine(m_pSipMessage, &line, &err)) {
        SIP_TRACE(TRACE_STACK, "%lX [CRequest::getReqLineFromSipMessage] sip_getReqLine FAILED => %s",
                  getInstNumber(), stack::getVoziruErrorAsString(err));
        return nullptr;
    }
    return line;
}
