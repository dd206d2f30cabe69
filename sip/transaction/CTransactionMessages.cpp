#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/SameText.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CDialog.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CTransactionState.h>
#include <sip/transaction/StateSteps.h>
#include <sip/transaction/TransactionRoad.h>

#include <strings.h>

#include <cstdio>

namespace {

// Both tags absent, or both present and equal ignoring case.
template <class H> bool sameTags(H const* a, H const* b)
{
    if (!a || !b)
        return false;
    return sameTextIgnoringCase(a->getTag(), b->getTag());
}

} // namespace

int CTransaction::isARequestRetransmission(CRequest* request)
{
    if (!request || !m_pInitRequest)
        return 0;
    bool const ack = request->getMethod() == stack::ACK;
    if (ack && !m_pAckRequest)
        return 0;
    CRequest* reference = ack ? m_pAckRequest : m_pInitRequest;
    CSipVia const* via = request->getFirstViaHeader();
    CSipVia const* own = reference->getFirstViaHeader();
    if (!via || !own)
        return 0;
    // RFC 3261, 17.2.3: with the magic cookie the branch alone matches (and is present).
    if (via->hasMagicCookie() && own->hasMagicCookie() &&
        sameTextIgnoringCase(via->getBranchParam(), own->getBranchParam()))
        return 1;
    // RFC 2543 matching.
    CSipReqLine const line(request);
    CSipReqLine const ownLine(reference);
    if (!line.isValid() || !ownLine.isValid() || line != ownLine)
        return 0;
    if (!sameTags(request->getTo(), reference->getTo()) ||
        !sameTags(request->getFrom(), reference->getFrom()))
        return 0;
    CSipCSeq const* cseq = request->getCSeq();
    CSipCSeq const* ownCSeq = reference->getCSeq();
    if (!cseq || !ownCSeq || *cseq != *ownCSeq)
        return 0;
    return *via != *own ? 0 : 1;
}

int CTransaction::isAResponseRetransmission(CResponse* response)
{
    if (!m_pLastResponse) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::isAResponseRetransmission] No last response",
                  getInstNumber());
        return 0;
    }
    if (!response) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::isAResponseRetransmission] No response", getInstNumber());
        return 0;
    }
    CSipVia const* own = m_pLastResponse->getFirstViaHeader();
    if (!own) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::isAResponseRetransmission] No Via in last response",
                  getInstNumber());
        return 0;
    }
    CSipVia const* via = response->getFirstViaHeader();
    if (!via) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::isAResponseRetransmission] No Via in response",
                  getInstNumber());
        return 0;
    }
    char const* branch = via->getBranchParam();
    char const* ownBranch = own->getBranchParam();
    if (branch && ownBranch && strcasecmp(branch, ownBranch) != 0) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::isAResponseRetransmission] Branches do not match",
                  getInstNumber());
        return 0;
    }
    CSipCSeq const* cseq = response->getCSeq();
    CSipCSeq const* ownCSeq = m_pLastResponse->getCSeq();
    if (cseq && ownCSeq && cseq->getCSeqMethod() != ownCSeq->getCSeqMethod()) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::isAResponseRetransmission] Methods do not match",
                  getInstNumber());
        return 0;
    }
    return 1;
}

// --- Send results -----------------------------------------------------------------------------

void CTransaction::onSendSuccess(CMessage* message)
{
    SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::onSendSuccess] CMessage %lX send Success", getInstNumber(),
              message ? message->getInstNumber() : 0UL);
    if (m_pParent)
        m_pParent->onSendSuccess(message);
}

void CTransaction::onSendFailed(CMessage* message, stack::SipResponseValue code)
{
    auto* request = message && message->getMessageType() == 0 ? static_cast<CRequest*>(message) : nullptr;
    if (request && m_pMngData && m_pMngData->isAdnsUsed()) {
        sip::transaction::Failover const outcome = sip::transaction::failover(this, request);
        if (outcome == sip::transaction::Failover::Resent) {
            SIP_TRACE(TRACE_DEBUG,
                      "[CTransaction::onSendFailed] another proxy available, send again the request");
            // Only the transaction's own request takes its place; the transaction goes on with
            // the retransmission timers of its state.
            if (!m_pInitRequest)
                setInitRequest(request);
            if (request == m_pInitRequest) {
                stack::SipTransactionState const state = getState();
                if (state == stack::Calling) {
                    startTimer(stack::TimerA);
                    startTimer(stack::TimerB);
                } else if (state == stack::Trying && m_bClient) {
                    startTimer(stack::TimerE);
                    startTimer(stack::TimerF);
                }
            }
            return;
        }
        if (outcome == sip::transaction::Failover::ResendFailed)
            SIP_TRACE(TRACE_DETAIL, "[CTransaction::onSendFailed] cannot send again the request");
    }
    if (message) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::onSendFailed] CMessage %lX send FAILED", getInstNumber(),
                  message->getInstNumber());
        if (request) {
            changeState(stack::Terminated, stack::RequestEmissionFailed);
        } else {
            auto* response = static_cast<CResponse*>(message);
            if (sip::transaction::statusOf(response) >= 200) {
                changeState(stack::Terminated, stack::FinalReEmissionFailed);
            } else if (response == m_pLastResponse) {
                changeState(stack::Terminated, stack::ProvisionalEmissionFailed);
                SIP_TRACE(
                    TRACE_DETAIL,
                    "%4x [CTransaction::onSendFailed]failure => transaction terminated, last response = %4x, "
                    "unsent = %4x",
                    getInstNumber(), static_cast<unsigned int>(m_pLastResponse->getInstNumber()),
                    static_cast<unsigned int>(message->getInstNumber()));
            } else {
                SIP_TRACE(
                    TRACE_DETAIL,
                    "%4x [CTransaction::onSendFailed] discard failure last response = %4x, unsent = %4x",
                    getInstNumber(),
                    static_cast<unsigned int>(m_pLastResponse ? m_pLastResponse->getInstNumber() : 0),
                    static_cast<unsigned int>(message->getInstNumber()));
            }
        }
    }
    if (m_pParent)
        m_pParent->onSendFailed(message, code);
}

// --- Keys -------------------------------------------------------------------------------------

int CTransaction::getTransactionList(CBrvList& keys) const
{
    return forEachTransactionKey([&keys](char const* key) { keys.push_back(new CBrvStr(key)); });
}

int CTransaction::forEachTransactionKey(std::function<void(char const* key)> const& take) const
{
    CSipVia const* top = m_pInitRequest ? m_pInitRequest->getFirstViaHeader() : nullptr;
    if (!top)
        return -1;
    CSipCSeq const* cseq = getCSeq();
    // A server transaction without a branch (RFC 2543) is known by its CSeq key.
    auto add = [&](CSipVia const* via) {
        char const* branch = via ? via->getBranchParam() : nullptr;
        if (branch) {
            take(branch);
            return true;
        }
        if (m_bClient || !cseq)
            return m_bClient != 0;
        take(cseq->getKey());
        return true;
    };
    if (!add(top) && !m_bClient)
        return -1;
    unsigned int from = 1;
    unsigned int index = 0;
    while (CSipVia* own = m_pInitRequest->getMyViaHeader(index, from)) {
        if (m_bClient) {
            add(own);
        } else {
            CSipVia const* below = m_pInitRequest->getViaAtIndex(index + 1);
            if (!below || !add(below))
                return -1;
        }
        from = index + 1;
    }
    return 0;
}

// --- Dump -------------------------------------------------------------------------------------

void CTransaction::dump(CBrvStr* out, char) const
{
    if (!out && !isTraceEnabled(TRACE_DETAIL))
        return;
    auto yes = [](bool b) {
        return b ? "yes" : "no";
    };
    char line[128];
    CBrvStr text;
    std::snprintf(line, sizeof line, "    CTransaction %4x\n", getInstNumber());
    text << line;
    text << "    State              : " << stack::SipTransactionStateChars[getState()] << "\n";
    text << "    isClient           : " << yes(m_bClient) << "\n";
    text << "    isCancelable       : " << yes(isCancelable()) << "\n";
    text << "    isRouted           : " << yes(m_bRouted) << "\n";
    text << "    isProxy            : " << yes(m_bProxy) << "\n";
    if (m_pInitRequest) {
        std::snprintf(line, sizeof line, "    Initial request    : %s (%lX)\n",
                      stack::SipRequestMethodChars[m_pInitRequest->getMethod() < stack::SipRequestMethodCount
                                                       ? m_pInitRequest->getMethod()
                                                       : 0],
                      m_pInitRequest->getInstNumber());
        text << line;
    } else {
        text << "    Initial request    : None\n";
    }
    auto response = [&](char const* label, CResponse const* r) {
        if (r)
            std::snprintf(line, sizeof line, "    %s: %d (%lX)\n", label,
                          static_cast<int>(sip::transaction::statusOf(r)), r->getInstNumber());
        else
            std::snprintf(line, sizeof line, "    %s: None\n", label);
        text << line;
    };
    response("Last response      ", m_pLastResponse);
    response("Final response     ", m_pFinalResponse);
    if (m_pAckRequest)
        std::snprintf(line, sizeof line, "    Ack request        : %lX\n", m_pAckRequest->getInstNumber());
    else
        std::snprintf(line, sizeof line, "    Ack request        : None\n");
    text << line;
    static char const* const names[] = {"A ", "B ", "C ", "D ", "E ",      "F ",  "G ",
                                        "H ", "I ", "J ", "K ", "CANCEL ", "R1 ", "R2 "};
    text << "    Timers in progress : ";
    bool any = false;
    for (int i = 0; i < TimerCount; ++i) {
        if (m_timers[i].isPending()) {
            text << names[i];
            any = true;
        }
    }
    text << (any ? "\n" : "None\n");
    if (out)
        *out = text;
    else
        SIP_TRACE(TRACE_DETAIL, "%s", text.chars());
}
