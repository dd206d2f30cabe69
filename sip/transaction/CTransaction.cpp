#include <sip/headers/core/CSipCSeq.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/message/MessageOwners.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/Random.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CDialog.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CTransactionState.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// The message model reports to its transaction through these entries.
void installOwners()
{
    static bool const installed = [] {
        auto& owners = sip::message::owners();
        owners.transactionDialog = [](CTransaction* t) {
            return t->getParent();
        };
        owners.transactionIsAProxy = [](CTransaction* t) {
            return t->isAProxy();
        };
        owners.transactionIsRouted = [](CTransaction* t) {
            return t->isRouted();
        };
        owners.transactionReason = [](CTransaction* t) {
            return static_cast<int>(t->getTerminationReason());
        };
        owners.transactionSendSuccess = [](CTransaction* t, CMessage* m) {
            t->onSendSuccess(m);
        };
        owners.transactionSendFailed = [](CTransaction* t, CMessage* m, stack::SipResponseValue code) {
            t->onSendFailed(m, code);
        };
        return true;
    }();
    (void)installed;
}

char const* stateTraceName(stack::SipTransactionState state)
{
    switch (state) {
    case stack::Initial:
        return "INITIAL";
    case stack::Calling:
        return "CALLING";
    case stack::Trying:
        return "TRYING";
    case stack::Proceeding:
        return "PROCEEDING";
    case stack::RelProceeding:
        return "REL_PROCEEDING";
    case stack::Completed:
        return "COMPLETED";
    case stack::Confirmed:
        return "CONFIRMED";
    default:
        return "TERMINATED";
    }
}

CTransactionState* stateObject(stack::SipTransactionState state)
{
    switch (state) {
    case stack::Initial:
        return CTransInitialState::instance();
    case stack::Calling:
        return CTransCallingState::instance();
    case stack::Trying:
        return CTransTryingState::instance();
    case stack::Proceeding:
        return CTransProceedingState::instance();
    case stack::RelProceeding:
        return CTransRelProceedingState::instance();
    case stack::Completed:
        return CTransCompletedState::instance();
    case stack::Confirmed:
        return CTransConfirmedState::instance();
    default:
        return nullptr;
    }
}

constexpr int TERMINATED_NOTICE_MS = 100;
// An INVITE over a connection waits as long as the peer may still repeat a final response.
constexpr int TERMINATED_NOTICE_RELIABLE_INVITE_MS = 32000;

} // namespace

int CTransaction::updateInstCount()
{
    m_iInstCpt = m_iInstCpt < 256 ? m_iInstCpt + 1 : 0;
    return m_iInstCpt;
}

void CTransaction::count()
{
    installOwners();
    ++m_ulCurrentNb;
    m_ulMaxCurrentNb = std::max(m_ulMaxCurrentNb, m_ulCurrentNb);
    ++m_ulTotalNb;
    m_iInstCounter = updateInstCount();
}

CTransaction::CTransaction(CDialog* dialog, CMngData const* mngData) : m_pParent(dialog), m_pMngData(mngData)
{
    count();
    if (dialog) {
        m_bProxy = dialog->isAProxy();
        m_bRouted = dialog->isRouted();
    }
    m_delays[stack::TimerC] = 180000;
    int const t4 = mngData ? mngData->getStackTimerT4() : 0;
    m_delays[stack::TimerI] = t4;
    m_delays[stack::TimerK] = t4;
    changeState(stack::Initial, stack::NoReason);
}

CTransaction::CTransaction(CDialog* dialog, CTransaction* source)
    : m_pParent(dialog), m_bInternal(source->m_bInternal), m_pState(source->m_pState),
      m_bClient(source->m_bClient), m_delays(source->m_delays), m_bRouted(source->m_bRouted),
      m_bProxy(source->m_bProxy), m_bCancelable(source->m_bCancelable), m_pMngData(source->m_pMngData)
{
    count();
    if (source->m_pRSeqNumber)
        m_pRSeqNumber = std::make_unique<unsigned int>(*source->m_pRSeqNumber);
    setInitRequest(source->m_pInitRequest);
    setLastResponse(source->m_pLastResponse);
    setFinalResponse(source->m_pFinalResponse);
    setAckRequest(source->m_pAckRequest);
    source->m_bCancelable = 0;
    source->freeAllTimerTokens();
    SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::CTransaction] Transaction is cloned in %d state",
              getInstNumber(), static_cast<int>(getState()));
}

CTransaction::~CTransaction()
{
    --m_ulCurrentNb;
    CSipCSeq const* cseq = getCSeq();
    SIP_TRACE(TRACE_LIFECYCLE, "%lX [~CTransaction] transaction %s",
              static_cast<unsigned long>(getInstNumber()), cseq ? cseq->getKey() : "no CSeq");
    freeAllTimerTokens();
    setInitRequest(nullptr);
    setLastResponse(nullptr);
    setFinalResponse(nullptr);
    setAckRequest(nullptr);
    m_notice.stop();
    m_pParent = nullptr;
}

// --- Messages ---------------------------------------------------------------------------------

namespace {

// Holds `message` in `slot`. A message let go that the transaction no longer holds anywhere loses
// its link to it, so that no message that outlives the transaction reports to it.
template <class M> void holdIn(CTransaction* self, M*& slot, M* message)
{
    if (slot == message)
        return;
    M* old = slot;
    slot = message;
    if (message)
        message->incrRef();
    if (!old)
        return;
    CMessage const* held[] = {self->getInitRequest(), self->getLastResponse(), self->getFinalResponse(),
                              self->getAckRequest()};
    bool const stillHeld = std::find(std::begin(held), std::end(held), old) != std::end(held);
    if (!stillHeld && old->getParentTransaction() == self) {
        old->setParentTransaction(nullptr);
        old->setParentDialog(nullptr);
    }
    CMessage::release(old);
}

} // namespace

void CTransaction::setInitRequest(CRequest* request)
{
    holdIn(this, m_pInitRequest, request);
}

void CTransaction::setLastResponse(CResponse* response)
{
    holdIn(this, m_pLastResponse, response);
}

void CTransaction::setFinalResponse(CResponse* response)
{
    holdIn(this, m_pFinalResponse, response);
}

void CTransaction::setAckRequest(CRequest* request)
{
    holdIn(this, m_pAckRequest, request);
}

stack::SipRequestMethod CTransaction::getMethod() const
{
    if (!m_pInitRequest)
        return stack::NO_METHOD;
    // Every state asks for the method, and finding it walks the table of names. The names differ
    // whatever their case, so a request line that still names the method found last has that method.
    if (m_knownMethod >= stack::ACK && m_knownMethod < stack::NOT_VALID && m_pInitRequest->isValid()) {
        SipReqLine const* line = m_pInitRequest->getSipMessage()->pRequestLine;
        char const* known = stack::SipRequestMethodChars[m_knownMethod];
        // Most requests write their method as its name is written: that is told without folding case.
        if (line && line->pMethod &&
            (std::strcmp(line->pMethod, known) == 0 || strcasecmp(line->pMethod, known) == 0))
            return m_knownMethod;
    }
    m_knownMethod = m_pInitRequest->getMethod();
    return m_knownMethod;
}

CSipCSeq* CTransaction::getCSeq() const
{
    return m_pInitRequest ? m_pInitRequest->getCSeq() : nullptr;
}

char const* CTransaction::getCSeqChars() const
{
    CSipCSeq const* cseq = getCSeq();
    return cseq ? cseq->getKey() : "";
}

char const* CTransaction::getTransactionKey() const
{
    return m_pInitRequest ? m_pInitRequest->getTransactionKey() : nullptr;
}

bool CTransaction::hasSameCSeqNum(CSipCSeq const* cseq) const
{
    CSipCSeq const* own = getCSeq();
    unsigned int a = 0;
    unsigned int b = 0;
    return cseq && own && cseq->getCSeqNumber(a) == 0 && own->getCSeqNumber(b) == 0 && a == b;
}

bool CTransaction::hasSameCSeq(CSipCSeq const* cseq) const
{
    CSipCSeq const* own = getCSeq();
    return cseq && own && *cseq == *own;
}

void CTransaction::setRSeqNumber(unsigned int number)
{
    if (!m_pRSeqNumber)
        m_pRSeqNumber = std::make_unique<unsigned int>();
    *m_pRSeqNumber = number;
}

unsigned int CTransaction::getUpdatedRSeqNumber()
{
    if (!m_pRSeqNumber)
        setRSeqNumber(static_cast<unsigned int>(BrvRandom()));
    else
        ++*m_pRSeqNumber;
    return *m_pRSeqNumber;
}

// --- State ------------------------------------------------------------------------------------

stack::SipTransactionState CTransaction::getState() const
{
    return m_pState ? m_pState->getState() : stack::Terminated;
}

void CTransaction::giveBackCancelable(CTransaction& source)
{
    source.m_bCancelable = std::exchange(m_bCancelable, 0);
}

bool CTransaction::isCancelable() const
{
    stack::SipTransactionState const state = getState();
    return m_bCancelable &&
           (state == stack::Trying || state == stack::Proceeding || state == stack::RelProceeding);
}

void CTransaction::changeState(stack::SipTransactionState state,
                               stack::SipTransactionStateChangingReason reason)
{
    stack::SipTransactionState const old = getState();
    CTransactionState* const next = stateObject(state);
    if ((next ? state : stack::Terminated) == old)
        return;
    SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::changeState] STATE CHANGED TO %s", getInstNumber(),
              stateTraceName(next ? state : stack::Terminated));
    m_pState = next;
    if (!next)
        freeAllTimerTokens();
    if (m_pParent) {
        if (next) {
            SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::changeState] notifying the parent dialog",
                      getInstNumber());
            m_pParent->onTransactionState(this, old, state, reason);
        } else {
            m_iTerminationReason = reason;
            SIP_TRACE(TRACE_DETAIL,
                      "%4x [CTransaction::changeState] no transaction state, terminated reason : %s",
                      getInstNumber(), stack::SipTransactionStateChangingReasonChars[reason]);
            int delay = TERMINATED_NOTICE_MS;
            if (getMethod() == stack::INVITE && m_pInitRequest->getProtocol() != CTransport::UDP &&
                m_pInitRequest->getProtocol() <= CTransport::TLS) {
                SIP_TRACE(
                    TRACE_DETAIL,
                    "%4x [CTransaction::changeState]TLS terminated timer duration is increased to 32000ms",
                    getInstNumber());
                delay = TERMINATED_NOTICE_RELIABLE_INVITE_MS;
            }
            m_notice.start(delay, notifyDialog, this);
        }
    } else if (!next) {
        m_iTerminationReason = reason;
    }
    // The dialog may have ended the transaction while it was told: only a state still held enters.
    if (next && m_pState == next)
        next->enterInState(this);
}

void CTransaction::notifyDialog(void* data)
{
    SIP_TRACE(TRACE_DETAIL, "[CTransaction::notifyDialog]");
    auto* transaction = static_cast<CTransaction*>(data);
    if (!transaction || !transaction->m_pParent)
        return;
    SIP_TRACE(TRACE_DETAIL, "[CTransaction::notifyDialog] notify parent dialog");
    transaction->m_pParent->onTransactionState(transaction, stack::NullState, stack::Terminated,
                                               transaction->m_iTerminationReason);
}

// --- Events -----------------------------------------------------------------------------------

int CTransaction::createRequest(stack::SipRequestMethod method, unsigned int cseq, CContextID& context,
                                CBrvList const* services, CBrvList* internalServices)
{
    return m_pState ? m_pState->createRequest(this, method, cseq, context, services, internalServices) : -1;
}

int CTransaction::createResponse(stack::SipResponseValue code, CContextID& context, CBrvList const* services,
                                 CBrvList* internalServices, char const* reason)
{
    return m_pState ? m_pState->createResponse(this, code, context, services, internalServices, reason) : -1;
}

int CTransaction::receiveRequest(CRequest* request)
{
    if (!m_pState)
        return -1;
    // A user agent takes no request into a transaction that it opened itself.
    if (m_bClient && !m_bProxy) {
        send_alarm(ALARM_OP_FAILED, "%4x [CTransaction::receiveRequest] Request for a client transaction",
                   getInstNumber());
        return -1;
    }
    return m_pState->receiveRequest(this, request);
}

int CTransaction::receiveResponse(CResponse* response)
{
    if (!m_pState)
        return -1;
    // ... nor a response into one that a peer opened.
    if (!m_bClient && !m_bProxy && getState() != stack::Initial) {
        send_alarm(ALARM_OP_FAILED, "%4x [CTransaction::receiveResponse] Response for a server transaction",
                   getInstNumber());
        return -1;
    }
    return m_pState->receiveResponse(this, response);
}
