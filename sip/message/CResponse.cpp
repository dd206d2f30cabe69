#include <sip/message/CResponse.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/message/CRequest.h>
#include <sip/message/LiveMessages.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>
#include <sip/stack/MessageRegistries.h>

#include <utility>

CResponse::CResponse(SipMessage* message, CMngData const* mngData) : CMessage(message, mngData)
{
    initResponseAttributes();
    m_bClient = 1;
    SIP_TRACE(TRACE_STACK, "%lX [CResponse::CResponse] Creation of a response (RECEIVED FROM NETWORK)",
              getInstNumber());
    if (isValid())
        initReceivedContext();
    sip::message::fileLive(*stack::m_pResponses, m_ulInstNumber, this);
}

CResponse::CResponse(CRequest* request, CTransaction* transaction, CMngData const* mngData)
    : CMessage(transaction, mngData), m_pRequest(request)
{
    initAnswer();
}

CResponse::CResponse(CRequest* request, CDialog* dialog, CMngData const* mngData)
    : CMessage(dialog, mngData), m_pRequest(request)
{
    initAnswer();
}

void CResponse::initAnswer()
{
    initResponseAttributes();
    m_bClient = 0;
    SIP_TRACE(TRACE_STACK, "%lX [CResponse::CResponse] Creation of a response", getInstNumber());
    if (m_pRequest) {
        m_pRequest->incrRef();
        m_iRemoteEmitPort = m_pRequest->getRemoteEmitPort();
    }
    sip::message::fileLive(*stack::m_pResponses, m_ulInstNumber, this);
}

void CResponse::initResponseAttributes()
{
    ownWords(sip::message::Word::Response, &m_ulResponseWrappersBuilt, &m_ulResponseHeadersSet);
    ++m_ulCurrentResponsesNb;
    ++m_ulTotalResponsesNb;
    m_ulInstNumber = updateInstCount();
}

CResponse::~CResponse()
{
    SIP_TRACE(TRACE_DEBUG, "%1X [CResponse::~CResponse]", static_cast<unsigned int>(getInstNumber()));
    --m_ulCurrentResponsesNb;
    sip::message::unfileLive(*stack::m_pResponses, m_ulInstNumber, this);
    if (getRef() != 0)
        send_alarm(ALARM_INIT_FAILED, "%lX [CResponse::~CResponse] refCount != 0", getInstNumber());
    SIP_TRACE(TRACE_LIFECYCLE, "%lX [~CResponse] resp(%d) %s %s", getInstNumber(),
              isValid() ? static_cast<int>(getResponse()) : 2000, sip::message::callIdText(*this),
              sip::message::cseqKeyText(*this));
    if (m_pRequest) {
        SIP_TRACE(TRACE_DEBUG, "[CResponse::~CResponse] Previous Request has been deleted");
        CMessage::release(std::exchange(m_pRequest, nullptr));
    }
    SIP_TRACE(TRACE_DEBUG, "%1X [CResponse::~CResponse Ends]", static_cast<unsigned int>(getInstNumber()));
}

unsigned long CResponse::updateInstCount()
{
    // Responses run one further than requests before they start again from 0.
    m_ulCResponseCpt = m_ulCResponseCpt > 1000000 ? 0 : m_ulCResponseCpt + 1;
    return m_ulCResponseCpt;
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
