// Requests received in the dialog: the server transaction of each, and the dialog's rules of
// RFC 3261 and RFC 3262 (CSeq order, one INVITE at a time, CANCEL and ACK matching, PRACK).

#include <sip/transaction/CDialog.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/session/CSipRAck.h>
#include <sip/headers/session/CSipRSeq.h>
#include <sip/io/CCall.h>
#include <sip/io/CIOCom.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Random.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CSessionTimerContext.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/DialogServices.h>
#include <sip/transaction/StateSteps.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr int Accepted = 0;
constexpr int Absorbed = 1;
constexpr int Refused = -1;
constexpr int NotForThisCall = -9;

bool isInvite(CTransaction const* transaction)
{
    return transaction && transaction->getMethod() == stack::INVITE;
}

/// Initial, Calling, Trying or Proceeding: an INVITE that is still being set up.
bool isPending(CTransaction const* transaction)
{
    stack::SipTransactionState const state = transaction->getState();
    return state >= stack::Initial && state < stack::RelProceeding;
}

int finalClassOf(CTransaction const* transaction)
{
    CResponse const* final = transaction->getFinalResponse();
    return final ? static_cast<int>(sip::transaction::statusOf(final)) / 100 : 0;
}

} // namespace

// --- Lookups ----------------------------------------------------------------------------------------

CTransaction* CDialog::getServerTransactionByCSeq(unsigned int cseq, stack::SipRequestMethod method) const
{
    for (Filed const& filed : m_transactions) {
        CTransaction const* transaction = filed.transaction.get();
        if (filed.hasCSeq && filed.cseq == cseq && !transaction->isClient() &&
            (method == stack::NO_METHOD || transaction->getMethod() == method))
            return filed.transaction.get();
    }
    return nullptr;
}

bool CDialog::isOnWrongSide(CTransaction const* transaction, bool forRequest) const
{
    // A user agent's server transaction never takes a response, nor its client one a request: such
    // a message comes back from the network with our own branch.
    if (m_bProxy || !transaction)
        return false;
    return forRequest ? transaction->isClient() != 0 : transaction->isClient() == 0;
}

void CDialog::answer(CTransaction* transaction, CRequest* request, stack::SipResponseValue code,
                     CBrvList const* services)
{
    CContextID context;
    if (CContextID const* received = request ? request->getContext() : nullptr)
        context.setEthernetInterface(received->getEthernetInterface());
    CBrvList internal;
    transaction->createResponse(code, context, services, &internal, nullptr);
}

void CDialog::closeWhenLeftEmpty()
{
    // A request that got no transaction of its own (a stray one) leaves a new dialog with nothing
    // that would ever end it.
    if (isInitialDialog() && m_transactions.empty() && m_cancels.empty() && !hasOpenedSubscription()) {
        m_state = stack::DialogTerminated;
        checkDialogClosed();
    }
}

// --- Entry --------------------------------------------------------------------------------------------

int CDialog::receiveRequest(CRequest* request, stack::SipResponseValue& code)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [ CDialog::receiveRequest ]", getInstNumber());
    int result = Refused;
    CSipCSeq const* cseq = request ? request->getCSeq() : nullptr;
    if (cseq) {
        switch (request->getMethod()) {
        case stack::ACK:
            result = receiveAckRequest(cseq, request, code);
            break;
        case stack::BYE:
            // The session timer ends with the BYE's answer: a challenged BYE leaves the session on.
            result = receiveBasicRequest(cseq, request, code);
            break;
        case stack::CANCEL:
            result = receiveCancelRequest(cseq, request, code);
            break;
        case stack::INVITE:
            result = receiveInviteRequest(cseq, request, code);
            break;
        case stack::PRACK:
            result = receivePrackRequest(cseq, request, code);
            break;
        case stack::UPDATE:
            result = receiveUpdateRequest(cseq, request, code);
            break;
        default:
            result = receiveBasicRequest(cseq, request, code);
            break;
        }
    }
    if (m_initialMethod == stack::NO_METHOD && request)
        m_initialMethod = request->getMethod();
    if (result != NotForThisCall)
        closeWhenLeftEmpty();
    return result;
}

int CDialog::build100RelKey(CMessage* message, CBrvStr& key)
{
    if (!message)
        return -1;
    char const* method = nullptr;
    unsigned int cseq = 0;
    unsigned int rseq = 0;
    if (message->getMessageType() == 0) {
        if (message->getMethod() != stack::PRACK)
            return -1;
        CSipRAck const rack(static_cast<CMessage const*>(message));
        if (!rack.isValid() || rack.getCSeqNumber(cseq) != 0 || rack.getRespNumber(rseq) != 0)
            return -1;
        stack::SipRequestMethod const acked = rack.getMethod();
        method = acked < stack::SipRequestMethodCount ? stack::SipRequestMethodChars[acked] : "";
    } else if (message->getMessageType() == 1) {
        auto const* response = static_cast<CResponse const*>(message);
        int const status = static_cast<int>(sip::transaction::statusOf(response));
        CSipCSeq const* header = message->getCSeq();
        CSipRSeq const rseqHeader(static_cast<CMessage const*>(message));
        if (status < 101 || status > 199 || !header || !rseqHeader.isValid() ||
            header->getCSeqNumber(cseq) != 0 || rseqHeader.getRespNumber(rseq) != 0)
            return -1;
        method = header->getCSeqMethodAsString();
    } else {
        return -1;
    }
    key =
        CBrvStr(std::string(method ? method : "") + ";" + std::to_string(cseq) + ";" + std::to_string(rseq));
    return 0;
}

// --- PRACK ---------------------------------------------------------------------------------------------

int CDialog::receivePrackRequest(CSipCSeq const* cseq, CRequest* request, stack::SipResponseValue& code)
{
    CBrvStr key;
    if (build100RelKey(request, key) != 0)
        return Refused;
    SIP_TRACE(TRACE_DETAIL,
              "%4x [CDialog::receiveRequest] PRACK : Looking for a 100rel transaction with %s key",
              getInstNumber(), key.chars());
    CTransaction* invite = nullptr;
    for (auto const& [filedKey, transaction] : m_100rel)
        if (filedKey == key.str()) {
            invite = transaction;
            break;
        }
    if (!invite) {
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CDialog::receiveRequest] A PRACK request has been received, but no 100rel transaction has "
            "been found",
            getInstNumber());
        CMessage::release(request->respond(stack::NO_SUCH_CALL, nullptr, nullptr));
        return Absorbed;
    }
    // RFC 3262, 3: only the PRACK of the provisional response now waiting ends the wait; a late
    // PRACK of an earlier one does not.
    unsigned int acked = 0;
    CSipRAck(static_cast<CMessage const*>(request)).getRespNumber(acked);
    unsigned int const* waiting = invite->getRSeqNumber();
    if (invite->getState() == stack::RelProceeding && waiting && *waiting == acked)
        invite->changeState(stack::Proceeding, stack::RequestReception);
    else
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CDialog::receiveRequest] Transaction has been found but its state is not RelProceeding",
            getInstNumber());
    return receiveBasicRequest(cseq, request, code);
}

// --- Basic requests and UPDATE ------------------------------------------------------------------------

int CDialog::receiveBasicRequest(CSipCSeq const* cseq, CRequest* request, stack::SipResponseValue& code)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::receiveBasicRequest]", getInstNumber());
    return receiveInServerTransaction(cseq, request, false);
}

int CDialog::receiveUpdateRequest(CSipCSeq const* cseq, CRequest* request, stack::SipResponseValue&)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::receiveUpdateRequest]", getInstNumber());
    return receiveInServerTransaction(cseq, request, true);
}

int CDialog::receiveInServerTransaction(CSipCSeq const* cseq, CRequest* request, bool refreshesSession)
{
    char const* key = request->getTransactionKey();
    if (CTransaction* existing = getTransactionByBranch(key)) {
        if (refreshesSession)
            SIP_TRACE(TRACE_DETAIL,
                      "%4x [CDialog::receiveUpdateRequest] A basic server transaction is found with the same "
                      "branch",
                      getInstNumber());
        else
            SIP_TRACE(
                TRACE_DETAIL,
                "%4x [CDialog::receiveBasicRequest] A basic server transaction is found with the same branch",
                getInstNumber());
        if (isOnWrongSide(existing, true))
            return Refused;
        // A repeated SUBSCRIBE or REFER that this dialog answered through a confirmed one.
        if (CDialog* answering = isInitialDialog() ? answeringDialogOf(key) : nullptr) {
            stack::SipResponseValue unused = 0;
            return answering->receiveRequest(request, unused);
        }
        return existing->receiveRequest(request);
    }
    auto* transaction = new CTransaction(this, m_pMngData);
    int result = transaction->receiveRequest(request);
    addTransaction(key, transaction);
    unsigned int const number = cseqNumber(cseq).value_or(0);
    if (!m_bProxy && number < m_uiHighestRemoteCSeq) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::receiveBasicRequest] Invalid CSeq Number (lower)",
                  getInstNumber());
        refuseLowCSeq(transaction, request);
        return Absorbed;
    }
    if (request->getMethod() != stack::PRACK)
        m_uiHighestRemoteCSeq = number;
    if (refreshesSession)
        updateSessionTimerOnRequest(request, 0);
    return result;
}

void CDialog::refuseLowCSeq(CTransaction* transaction, CRequest* request)
{
    // RFC 3261, 12.2.2: a request out of order gets a 500 and changes nothing of the dialog.
    if (Filed* filed = filedOf(transaction))
        filed->refusedLowCSeq = true;
    answer(transaction, request, 500);
}

void CDialog::updateSessionTimerOnRequest(CRequest* request, char isClient)
{
    if (!m_pSessionTimer) {
        m_pSessionTimer = std::make_unique<CSessionTimerContext>(
            this, isClient, static_cast<CRequest const*>(request), m_bProxy);
        return;
    }
    if (isClient)
        m_pSessionTimer->updateAfterRefreshCreation(request);
    else
        m_pSessionTimer->updateAfterRefreshReception(request);
}

// --- ACK -------------------------------------------------------------------------------------------------

int CDialog::receiveAckRequest(CSipCSeq const* cseq, CRequest* request, stack::SipResponseValue& code)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::receiveAckRequest]", getInstNumber());
    stopAckTimer();
    if (CTransaction* invite = getTransactionByBranch(request->getTransactionKey())) {
        if (!isInvite(invite) || isOnWrongSide(invite, true)) {
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CDialog::receiveAckRequest] can't receive an ACK which branch ID does not match "
                      "an INVITE",
                      getInstNumber());
            return Refused;
        }
        invite->receiveRequest(request);
        if (finalClassOf(invite) >= 3) {
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CDialog::receiveAckRequest] receiving an ACK on a previously rejected INVITE",
                      getInstNumber());
            return m_bProxy ? Absorbed : Accepted;
        }
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CDialog::receiveAckRequest] receiving an ACK  with the same branch as the accepted INVITE",
            getInstNumber());
        return Accepted;
    }
    if (m_initialMethod == stack::INVITE) {
        // The ACK of a 2xx has a branch of its own, so it is matched by CSeq (RFC 3261, 17.1.1.3), and
        // only to a server INVITE: a request of ours may carry the same number.
        if (!m_bProxy) {
            CSipCSeq const* header = cseq ? cseq : request->getCSeq();
            CTransaction* invite = getServerTransactionByCSeq(cseqNumber(header).value_or(0), stack::INVITE);
            if (invite && invite->getState() >= stack::Initial && invite->getState() <= stack::Completed) {
                invite->changeState(stack::Terminated, stack::RequestReception);
                SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::receiveAckRequest] the INVITE request is terminated",
                          getInstNumber());
            }
        }
        return Accepted;
    }
    SIP_TRACE(
        TRACE_DEBUG,
        "%4x [CDialog::receiveAckRequest] receiving a ACK while this dialog was not created by an INVITE",
        getInstNumber());
    if (m_bProxy) {
        if (m_pCall)
            m_pCall->onReceiveRequest(request, code);
        m_state = stack::DialogTerminated;
        if (m_pCall)
            m_pCall->onDialogClosed();
        return Absorbed;
    }
    if (!m_transactions.empty() || !m_cancels.empty())
        return hasOtherOpenDialog() ? Refused : NotForThisCall;
    m_state = stack::DialogTerminated;
    SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::receiveAckRequest] onDialogClosed", getInstNumber());
    if (m_pCall)
        m_pCall->onDialogClosed();
    // A stray ACK (wrong tags) ends only a call that has nothing else open.
    return hasOtherOpenDialog() ? Refused : NotForThisCall;
}

bool CDialog::hasOtherOpenDialog() const
{
    if (!m_pCall)
        return false;
    unsigned int open = m_pCall->getDialogCount();
    if (!isInitialDialog() && open > 0 && m_pCall->getInDialogMap(getDialogKey()) == this)
        --open;
    return open > 0;
}

// --- CANCEL -----------------------------------------------------------------------------------------------

int CDialog::receiveCancelRequest(CSipCSeq const* cseq, CRequest* request, stack::SipResponseValue&)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::receiveCancelRequest]", getInstNumber());
    char const* key = request->getTransactionKey();
    if (CTransaction* existing = getCancelTransaction(key))
        return isOnWrongSide(existing, true) ? Refused : existing->receiveRequest(request);

    auto* transaction = new CTransaction(this, m_pMngData);
    int const result = transaction->receiveRequest(request);
    if (addCancelTransaction(key, transaction) != 0) {
        delete transaction;
        return Refused;
    }
    if (result != Accepted)
        return result;
    CTransaction* target = getTransactionByBranch(key);
    if (!target || target->isClient()) {
        CSipCSeq const* header = cseq ? cseq : request->getCSeq();
        target = getServerTransactionByCSeq(cseqNumber(header).value_or(0), stack::NO_METHOD);
    }
    if (!target || !target->getTransactionState()) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::receiveCancelRequest] No tansaction to cancel",
                  getInstNumber());
        if (m_bProxy)
            return Accepted;
        answer(transaction, request, stack::NO_SUCH_CALL);
        return Absorbed;
    }
    if (!target->isCancelable()) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CDialog::receiveBasicRequest] automatic 200 OK answer to a useless Cancel request.",
                  getInstNumber());
        answer(transaction, request, 200);
        return Absorbed;
    }
    request->setCancelledRequest(target->getInitRequest());
    return Accepted;
}

// --- INVITE ----------------------------------------------------------------------------------------------

int CDialog::receiveInviteRequest(CSipCSeq const* cseq, CRequest* request, stack::SipResponseValue&)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::receiveInviteRequest]", getInstNumber());
    char const* key = request->getTransactionKey();
    if (CTransaction* existing = getTransactionByBranch(key)) {
        if (isInvite(existing))
            return isOnWrongSide(existing, true) ? Refused : existing->receiveRequest(request);
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CDialog::receiveInviteRequest] received an INVITE with a branch that matches another "
                  "kind of "
                  "request",
                  getInstNumber());
        CTransaction refusing(this, m_pMngData);
        refusing.receiveRequest(request);
        answer(&refusing, request, 500);
        return Refused;
    }
    if (key && !m_strAnsweredInviteKey.empty() && m_strAnsweredInviteKey == key) {
        // The INVITE was answered with a 2xx and acknowledged: a repeat that the network held
        // opens no call again (RFC 6026, 7.1).
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::receiveInviteRequest] repeat of an INVITE already answered",
                  getInstNumber());
        return answerRepeat();
    }
    unsigned int const number = cseqNumber(cseq).value_or(0);
    // An RFC 2543 peer has no branch to tell a retransmission by: its CSeq number does.
    if (!request->containsMagicCookieInFirstVia()) {
        if (CTransaction* existing = getServerTransactionByCSeq(number, stack::NO_METHOD))
            return isInvite(existing) ? existing->receiveRequest(request) : Refused;
    }

    auto* transaction = new CTransaction(this, m_pMngData);
    int result = transaction->receiveRequest(request);
    if (result == Accepted && !m_bProxy)
        result = refuseConcurrentInvite(transaction, request, number);
    if (result == Accepted) {
        if (!m_bProxy && number < m_uiHighestRemoteCSeq) {
            SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::receiveInviteRequest] Invalid CSeq Number (lower)",
                      getInstNumber());
            addTransaction(key, transaction);
            refuseLowCSeq(transaction, request);
            return Absorbed;
        }
        m_uiHighestRemoteCSeq = number;
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CDialog::receiveInviteRequest]  a new Server INVITE transaction is in progress",
                  getInstNumber());
        updateSessionTimerOnRequest(request, 0);
    }
    addTransaction(key, transaction);
    return result;
}

int CDialog::answerRepeat()
{
    CIOCom* io = m_pMngData ? m_pMngData->getIOCom() : nullptr;
    int const sent = io && m_answerToRepeat ? io->resendKeptResponse(m_answerToRepeat) : 0;
    if (sent == 1)
        return Absorbed;
    m_answerToRepeat = {};
    if (sent == 0)
        return Absorbed;
    // As the transaction whose response this was, which a failed send would have ended.
    send_alarm(ALARM_OP_FAILED, "%4x [CDialog::receiveInviteRequest] CResponse::send FAILED",
               getInstNumber());
    return Refused;
}

int CDialog::refuseConcurrentInvite(CTransaction* transaction, CRequest* request, unsigned int number)
{
    // RFC 3261, 14.2: one INVITE at a time in each direction.
    for (CTransaction* other : snapshot(false)) {
        if (!owns(other) || !isInvite(other) || !isPending(other))
            continue;
        if (other->isClient()) {
            answer(transaction, request, 491);
            return Absorbed;
        }
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CDialog::receiveInviteRequest] can't process a received INVITE while another one is "
                  "still in "
                  "progress",
                  getInstNumber());
        bool known = false;
        unsigned int const pending = cseqNumberOf(other, known);
        if (pending < number) {
            auto const r = static_cast<std::int32_t>(BrvRandom());
            auto const seconds = static_cast<unsigned int>(10.0f * static_cast<float>(r) / 2147483648.0f);
            sip::transaction::ServiceList services;
            services.add(sip::transaction::newRetryAfterService(seconds));
            answer(transaction, request, 500, services.list());
            return Absorbed;
        }
        if (pending == number && !isInitialDialog()) {
            answer(transaction, request, 500);
            return Absorbed;
        }
    }
    return Accepted;
}

// --- Lookups for the call and the application -----------------------------------------------------

int CDialog::isMergedRequest(CRequest* request)
{
    CSipTo const* to = request ? request->getTo() : nullptr;
    if (!to || to->getTag())
        return 0;
    char const* key = request->getTransactionKey();
    if (!key)
        return 0;
    CSipFrom const* from = request->getFrom();
    CSipCSeq const* cseq = request->getCSeq();
    for (Filed const& filed : request->getMethod() == stack::CANCEL ? m_cancels : m_transactions) {
        CRequest const* initial = filed.transaction->getInitRequest();
        if (!initial || initial->getMethod() != request->getMethod())
            continue;
        char const* otherKey = initial->getTransactionKey();
        if (!otherKey || std::strcmp(otherKey, key) == 0)
            continue;
        CSipFrom const* otherFrom = initial->getFrom();
        char const* tag = from ? from->getTag() : nullptr;
        char const* otherTag = otherFrom ? otherFrom->getTag() : nullptr;
        if (!tag || !otherTag || std::strcmp(tag, otherTag) != 0)
            continue;
        CSipCSeq const* otherCSeq = initial->getCSeq();
        if (cseq && otherCSeq && *cseq == *otherCSeq)
            return 1;
    }
    return 0;
}

int CDialog::findFirstServerTrans(stack::SipRequestMethod method, CContextID& context,
                                  stack::SipTransactionState state) const
{
    SIP_TRACE(TRACE_DETAIL, "%4x [CCall::findFirstServerTrans]", getInstNumber());
    auto qualifies = [&](CTransaction const* transaction) {
        CRequest const* initial = transaction->getInitRequest();
        if (transaction->isClient() || !initial || initial->getMethod() != method)
            return false;
        stack::SipTransactionState const now = transaction->getState();
        return state == stack::NullState ? now >= stack::Initial && now <= stack::RelProceeding
                                         : now == state;
    };
    auto search = [&](FiledList const& list) -> CTransaction const* {
        for (Filed const& filed : list)
            if (qualifies(filed.transaction.get()))
                return filed.transaction.get();
        return nullptr;
    };
    CTransaction const* found = nullptr;
    if (method == stack::CANCEL) {
        found = search(m_cancels);
        if (found)
            SIP_TRACE(TRACE_DETAIL,
                      "%4x [CDialog::findFirstServerTrans] Current Request in cancelTransactionMap",
                      getInstNumber());
    } else {
        // Every transaction is filed both by key and by CSeq number: one search covers both maps.
        found = search(m_transactions);
        if (found)
            SIP_TRACE(TRACE_DETAIL,
                      "%4x [CCallLeg::findFirstOpenServerTrans] Current Request in transactionMapByBranch",
                      getInstNumber());
    }
    if (!found)
        return 0;
    found->getInitRequest()->getContext(context);
    return 1;
}
