#include <sip/message/CMessage.h>

#include <sip/headers/CSipHeader.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

using stack::getVoziruErrorAsString;

CMessage::CMessage(SipMessage* message, CMngData const* mngData) : m_pMngData(mngData)
{
    if (!mngData)
        send_alarm(ALARM_INIT_FAILED, "[CMessage::CMessage] Invalid Management data");
    if (!message) {
        SIP_TRACE(TRACE_STACK, "[CMessage::CMessage] pSipMessage parameter is null ");
        return;
    }
    m_pSipMessage = message;
    m_bValid = 1;
}

CMessage::~CMessage()
{
    if (m_bValid)
        sip_freeSipMessage(m_pSipMessage);
}

int CMessage::isValid() const
{
    return m_bValid && m_pMngData ? 1 : 0;
}

SipMessage* CMessage::getSipMessage() const
{
    return m_bValid ? m_pSipMessage : nullptr;
}

SipHeader* CMessage::getHeaderAtIndexFromSipMessage(en_HeaderType kind, unsigned int index) const
{
    if (!isValid())
        return nullptr;
    HeaderShell shell;
    SipError err = E_NO_ERROR;
    if (!sip_initSipHeader(shell.out(), SipHdrTypeAny, &err)) {
        send_alarm(ALARM_INIT_FAILED, "%lX [CMessage::%s] %s FAILED => %s", getInstNumber(),
                   "getHeaderAtIndexFromSipMessage", "sip_initSipHeader", getVoziruErrorAsString(err));
        return nullptr;
    }
    if (!sip_getHeaderAtIndex(m_pSipMessage, kind, shell.get(), index, &err)) {
        SIP_TRACE(TRACE_STACK,
                  "%lX [CMessage::getHeaderAtIndexFromSipMessage(%s, %u)] sip_getHeaderAtIndex FAILED => %s",
                  getInstNumber(), CSipHeader::HEADERS_AS_STRING(kind), index, getVoziruErrorAsString(err));
        return nullptr;
    }
    return shell.release();
}
