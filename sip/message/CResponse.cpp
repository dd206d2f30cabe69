#include <sip/message/CResponse.h>

#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

CResponse::CResponse(SipMessage* message, CMngData const* mngData) : CMessage(message, mngData)
{
    ++m_ulCurrentResponsesNb;
    ++m_ulTotalResponsesNb;
    m_ulInstNumber = updateInstCount();
}

CResponse::~CResponse()
{
    --m_ulCurrentResponsesNb;
}

unsigned long CResponse::updateInstCount()
{
    m_ulCResponseCpt = m_ulCResponseCpt > 999999 ? 0 : m_ulCResponseCpt + 1;
    return m_ulCResponseCpt;
}

SipStatusLine* CResponse::getStatusLineFromSipMessage() const
{
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED,
                   "%lX [CResponse::getStatusLineFromSipMessage] SipMessage is not initialized",
                   getInstNumber());
        return nullptr;
    }
    SipStatusLine* line = nullptr;
    SipError err = E_NO_ERROR;
    if (!sip_getStatusLine(m_pSipMessage, &line, &err)) {
        SIP_TRACE(TRACE_STACK, "%lX [CResponse::getStatusLineFromSipMessage] sip_getStatusLine FAILED => %s",
                  getInstNumber(), stack::getVoziruErrorAsString(err));
        return nullptr;
    }
    return line;
}
