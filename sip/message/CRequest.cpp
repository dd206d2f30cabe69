#include <sip/message/CRequest.h>

#include <sip/message/CResponse.h>
#include <sip/message/LiveMessages.h>
#include <sip/message/MessageOwners.h>
#include <sip/message/WrapperCache.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>
#include <sip/stack/MessageRegistries.h>

#include <strings.h>

#include <cstring>
#include <utility>

CRequest::CRequest(SipMessage* message, CMngData const* mngData) : CMessage(message, mngData)
{
    initRequestAttributes();
    m_bClient = 0;
    SIP_TRACE(TRACE_LIFECYCLE, "%lX [CRequest::CRequest] Creation of a request (RECEIVED FROM NETWORK)....",
              getInstNumber());
    if (isValid())
        initReceivedContext();
    sip::message::fileLive(*stack::m_pRequests, m_ulInstNumber, this);
}

CRequest::CRequest(CResponse* previous, CDialog* dialog, CMngData const* mngData) : CMessage(dialog, mngData)
{
    // A request of a record-routed dialog is routed too, so a proxy keeps its session timer.
    startClientRequest(previous, dialog ? sip::message::owners().dialogIsRouted(dialog) : 0);
}

CRequest::CRequest(CResponse* previous, CTransaction* transaction, CMngData const* mngData)
    : CMessage(transaction, mngData)
{
    startClientRequest(previous, transaction ? sip::message::owners().transactionIsRouted(transaction) : 0);
}

void CRequest::startClientRequest(CResponse* previous, char routed)
{
    initRequestAttributes();
    m_bClient = 1;
    SIP_TRACE(TRACE_LIFECYCLE, "%lX [CRequest::CRequest] Creation of a request", getInstNumber());
    m_bRouted = routed;
    m_pPreviousResponse = previous;
    if (previous)
        previous->incrRef();
    sip::message::fileLive(*stack::m_pRequests, m_ulInstNumber, this);
}

void CRequest::initRequestAttributes()
{
    ownWords(sip::message::Word::Request, &m_ulRequestWrappersBuilt, &m_ulRequestHeadersSet);
    ++m_ulCurrentRequestsNb;
    ++m_ulTotalRequestsNb;
    m_ulInstNumber = updateInstCount();
}

CRequest::~CRequest()
{
    SIP_TRACE(TRACE_DEBUG, "%1X [CRequest::~CRequest]", static_cast<unsigned int>(getInstNumber()));
    --m_ulCurrentRequestsNb;
    sip::message::unfileLive(*stack::m_pRequests, m_ulInstNumber, this);
    if (getRef() != 0)
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::~CRequest] refCount != 0", getInstNumber());
    SIP_TRACE(TRACE_LIFECYCLE, "%lX [~CRequest] req %s %s", getInstNumber(), sip::message::callIdText(*this),
              sip::message::cseqKeyText(*this));
    if (m_pPreviousResponse) {
        SIP_TRACE(TRACE_DEBUG, "[CRequest::~CRequest] Previous Response has been deleted");
        CMessage::release(std::exchange(m_pPreviousResponse, nullptr));
    }
    freeProxiedRequests();
    freeReceivedContext();
    setCancelledRequest(nullptr);
    SIP_TRACE(TRACE_DEBUG, "%1X [CRequest::~CRequest] Ends", static_cast<unsigned int>(getInstNumber()));
}

unsigned long CRequest::updateInstCount()
{
    m_ulCRequestCpt = m_ulCRequestCpt > 999999 ? 0 : m_ulCRequestCpt + 1;
    return m_ulCRequestCpt;
}

void CRequest::freeAttributes()
{
    SIP_TRACE(TRACE_DETAIL, "%1X [DBG: CRequest::freeAttributes]",
              static_cast<unsigned int>(getInstNumber()));
    freeResourcePriorityWrappers();
    m_ulRequestWrappersBuilt = 0;
    m_ulRequestHeadersSet = 0;
    setCancelledRequest(nullptr);
    freeProxiedRequests();
    freeReceivedContext();
    // What a creation awaited of its destination goes with its content.
    m_bViaPending = false;
    m_strPendingViaPrefix.clear();
    m_pendingViaEth = ETH_0;
    m_bRecordRoutePending = false;
    CMessage::freeAttributes();
    SIP_TRACE(TRACE_DETAIL, "%1X [DBG: CRequest::freeAttributes Ends]",
              static_cast<unsigned int>(getInstNumber()));
}

stack::SipRequestMethod CRequest::getMethod() const
{
    if (!isValid() || !m_pSipMessage->pRequestLine || !m_pSipMessage->pRequestLine->pMethod)
        return stack::NO_METHOD;
    char const* text = m_pSipMessage->pRequestLine->pMethod;
    // Every step of a request's road asks for its method. The names differ whatever their case, so
    // a line that still writes the method found last as its name is written has that method; the
    // line may have been changed since through the core, so the text is compared every time.
    if (m_knownMethod != stack::UNKNOWN_METHOD &&
        std::strcmp(text, stack::SipRequestMethodChars[m_knownMethod]) == 0)
        return m_knownMethod;
    // The CSeq header reads its method in any case: the two must agree for a transaction.
    stack::SipRequestMethod const method = stack::methodNamed(text);
    m_knownMethod = method == stack::NOT_VALID ? stack::UNKNOWN_METHOD : method;
    return m_knownMethod;
}

int CRequest::isReceivedMsgTypeAppliTraceByStack()
{
    switch (getMethod()) {
    case stack::INVITE:
    case stack::OPTIONS:
    case stack::SUBSCRIBE:
        return 0;
    default:
        return 1;
    }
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

void CRequest::setCancelledRequest(CRequest* r)
{
    // The new reference first: the request given may be the one held, by its last reference.
    if (r)
        r->incrRef();
    CMessage::release(std::exchange(m_pCancelledRequest, r));
}

void CRequest::addProxiedRequest(CRequest* r)
{
    if (!r)
        return;
    r->incrRef();
    m_pProxiedRequests.push_back(r);
}

unsigned int CRequest::getProxiedRequestsCount() const
{
    return static_cast<unsigned int>(m_pProxiedRequests.size());
}

CRequest* CRequest::getProxiedRequest(unsigned int i) const
{
    return i < m_pProxiedRequests.size() ? m_pProxiedRequests[i] : nullptr;
}

void CRequest::freeProxiedRequests()
{
    for (CRequest* r : std::exchange(m_pProxiedRequests, {}))
        CMessage::release(r);
}

void CRequest::setNATIPAddress(char const* address)
{
    m_pszNATIPAddress = address ? address : "";
}

void CRequest::freeResourcePriorityWrappers()
{
    sip::message::WrapperCache::freeList(*this, sip::message::Wrapped::ResourcePriority);
}
