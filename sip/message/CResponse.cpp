#include <sip/message/CResponse.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/message/CRequest.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

#include <utility>

CResponse::CResponse(SipMessage* message, CMngData const* mngData) : CMessage(message, mngData)
{
    initResponseAttributes();
    m_bClient = 1;
    if (isValid())
        initReceivedContext();
}

CResponse::CResponse(CRequest* request, CTransaction* transaction, CMngData const* mngData)
    : CMessage(transaction, mngData), m_pRequest(request)
{
    initResponseAttributes();
    m_bClient = 0;
    if (request) {
        request->incrRef();
        m_iRemoteEmitPort = request->getRemoteEmitPort();
    }
}

void CResponse::initResponseAttributes()
{
    ++m_ulCurrentResponsesNb;
    ++m_ulTotalResponsesNb;
    m_ulInstNumber = updateInstCount();
}

CResponse::~CResponse()
{
    CMessage::release(std::exchange(m_pRequest, nullptr));
    --m_ulCurrentResponsesNb;
}

unsigned long CResponse::updateInstCount()
{
    // Responses run one further than requests before they start again from 0.
    m_ulCResponseCpt = m_ulCResponseCpt > 1000000 ? 0 : m_ulCResponseCpt + 1;
    return m_ulCResponseCpt;
}

unsigned int* CResponse::wrapperWord(sip::message::Word word) const
{
    return word == sip::message::Word::Response ? &m_ulResponseWrappersBuilt : CMessage::wrapperWord(word);
}

unsigned int* CResponse::headerSetWord(sip::message::Word word) const
{
    return word == sip::message::Word::Response ? &m_ulResponseHeadersSet : CMessage::headerSetWord(word);
}

stack::SipRequestMethod CResponse::getMethod() const
{
    CSipCSeq const* cseq = getCSeq();
    return cseq ? cseq->getCSeqMethod() : stack::NO_METHOD;
}

char CResponse::isRouted() const
{
    return m_pRequest ? m_pRequest->isRouted() : 0;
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
