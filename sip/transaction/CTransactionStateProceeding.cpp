#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/session/CSipRSeq.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/ParamLabels.h>
#include <sip/transaction/CDialog.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CTransactionState.h>
#include <sip/transaction/StateSteps.h>
#include <sip/transaction/TransactionRoad.h>

using namespace sip::transaction;

CTransProceedingState::CTransProceedingState()
    : StateSingleton("CTransProceedingState", {.createRequest = "Request creation in proceeding state"})
{}

int CTransProceedingState::enterInState(CTransaction* transaction)
{
    bool const invite = transaction->getMethod() == stack::INVITE;
    if (!transaction->isClient()) {
        if (!invite)
            return 0;
        transaction->freeTimerToken(stack::TimerR1);
        transaction->freeTimerToken(stack::TimerR2);
        if (transaction->getLastResponse())
            return 0;
        // Every new INVITE is answered at once (RFC 3261, 17.2.1), on the interface it came by.
        CContextID context;
        CRequest* request = transaction->getInitRequest();
        if (request)
            context.setEthernetInterface(request->getContext()->getEthernetInterface());
        SIP_TRACE(TRACE_DEBUG, "%4x [CTransProceedingState::enterInState] Ethernet interface is:%d",
                  transaction->getInstNumber(), static_cast<int>(context.getEthernetInterface()));
        // The context goes with this call: the 100 need not copy its own into it.
        answer(transaction, 100, context, nullptr, nullptr, nullptr, false);
        return 0;
    }
    if (invite) {
        transaction->freeTimerToken(stack::TimerA);
        transaction->freeTimerToken(stack::TimerB);
        if (transaction->isAProxy()) {
            SIP_TRACE(TRACE_DEBUG, "%4x [CTransProceedingState::enterInState] Start Timer C",
                      transaction->getInstNumber());
            transaction->startTimer(stack::TimerC);
        }
        return 0;
    }
    // RFC 3261, 17.1.2.2: after a provisional response the request is repeated every T2.
    CMngData const* mngData = transaction->getMngData();
    transaction->setTimerDelay(stack::TimerE, mngData ? mngData->getStackTimerT2() : 0);
    return 0;
}

int CTransProceedingState::onTimer(CTransaction* transaction, stack::SipTransactionTimer timer)
{
    unsigned int const inst = transaction->getInstNumber();
    switch (timer) {
    case stack::TimerE:
        if (resend(transaction->getInitRequest()) == 0) {
            transaction->startTimer(stack::TimerE);
            return 0;
        }
        send_alarm(ALARM_OP_FAILED,
                   "%4x [CTransProceedingState::timerFires] CRequest::send FAILED => Terminated State", inst);
        transaction->changeState(stack::Terminated, stack::RequestReEmissionFailed);
        return -1;
    case stack::TimerC:
        if (CDialog* dialog = transaction->getParent())
            dialog->onTimerCFires(transaction);
        return 0;
    case stack::TimerF:
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransProceedingState::timerFires] TimerF : Transaction changes to Terminated state",
                  inst);
        transaction->changeState(stack::Terminated, stack::TimerFFires);
        return 0;
    case stack::TimerCancel:
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CTransProceedingState::timerFires] Timer CANCEL : Transaction changes to Terminated state",
            inst);
        transaction->changeState(stack::Terminated, stack::TimerCancelFires);
        return 0;
    default:
        return 0;
    }
}

int CTransProceedingState::receiveRequest(CTransaction* transaction, CRequest* request)
{
    unsigned int const inst = transaction->getInstNumber();
    if (!request) {
        send_alarm(ALARM_OP_FAILED, "%4x [CTransProceedingState::receiveRequest] Invalid request", inst);
        return -1;
    }
    if (!transaction->getInitRequest()) {
        send_alarm(ALARM_OP_FAILED, "%4x [CTransProceedingState::receiveRequest] Invalid initial request",
                   inst);
        return -1;
    }
    if (!transaction->isARequestRetransmission(request)) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransProceedingState::receiveRequest] received request is not a reixmit", inst);
        return -1;
    }
    CResponse* last = transaction->getLastResponse();
    // The automatic 100 is not repeated: it only stops the INVITE's retransmissions.
    if (!last || (transaction->getMethod() == stack::INVITE && statusOf(last) == 100))
        return 1;
    if (resend(last) == 0)
        return 1;
    send_alarm(ALARM_OP_FAILED,
               "%4x [CTransProceedingState::receiveRequest] CResponse::send FAILED => Terminated State",
               inst);
    transaction->changeState(stack::Terminated, stack::ProvisionalReEmissionFailed);
    return -1;
}

int CTransProceedingState::receiveResponse(CTransaction* transaction, CResponse* response)
{
    unsigned int const inst = transaction->getInstNumber();
    if (!response) {
        send_alarm(ALARM_OP_FAILED, "%4x [CTransProceedingState::receiveResponse] Invalid Response", inst);
        return -1;
    }
    if (statusOf(response) < 200)
        return resultFor(transaction, receiveProvisional(transaction, response));
    keepReceivedResponse(transaction, response);
    SIP_TRACE(TRACE_DEBUG,
              "%4x [CTransProceedingState::receiveResponse] Final : Transaction changes to Completed state",
              inst);
    transaction->changeState(stack::Completed, stack::FinalReception);
    return resultFor(transaction, 0);
}

namespace {

template <class H> bool sameHeader(H const* a, H const* b)
{
    return a && b && *a == *b;
}

// RFC 3262, 4: a reliable provisional response with the RSeq of the last one is a repetition.
bool repeatsLast(CTransaction const* transaction, CResponse* response, CSipRSeq const& rseq)
{
    CResponse* last = transaction->getLastResponse();
    if (!last || statusOf(last) != statusOf(response))
        return false;
    if (!sameHeader(response->getTo(), last->getTo()) || !sameHeader(response->getFrom(), last->getFrom()) ||
        !sameHeader(response->getCSeq(), last->getCSeq()))
        return false;
    CSipRSeq const lastRSeq(static_cast<CMessage const*>(last));
    return lastRSeq.isValid() && lastRSeq == rseq;
}

} // namespace

int CTransProceedingState::receiveProvisional(CTransaction* transaction, CResponse* response)
{
    bool absorbed = false;
    CSipRSeq const rseq(static_cast<CMessage const*>(response));
    if (!transaction->isAProxy() && rseq.isValid()) {
        unsigned int number = 0;
        bool const readable = rseq.getRespNumber(number) == 0;
        if (readable && repeatsLast(transaction, response, rseq))
            absorbed = true;
        else
            transaction->setRSeqNumber(readable ? number : 0);
    }
    CResponse* last = transaction->getLastResponse();
    if (!absorbed && last && CSipRSeq(static_cast<CMessage const*>(last)).isValid() && !rseq.isValid()) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransProceedingState::receiveResponse] reject the unprovisional response...",
                  transaction->getInstNumber());
        absorbed = true;
    }
    if (!absorbed) {
        linkToRequest(response, transaction->getInitRequest());
        transaction->setLastResponse(response);
    }
    if (transaction->isAProxy() && statusOf(response) > 100)
        transaction->startTimer(stack::TimerC);
    return absorbed ? 1 : 0;
}

namespace {

// RFC 3262, 3: a reliable provisional response needs the UAC's "100rel", and one that the UAC
// requires must be reliable.
int checkReliability(CTransaction* transaction, CResponse* response)
{
    unsigned int const inst = transaction->getInstNumber();
    stack::SipResponseValue const code = statusOf(response);
    if (transaction->isAProxy() || code <= 100 || code >= 200 || transaction->getMethod() != stack::INVITE)
        return 0;
    CRequest const* invite = transaction->getInitRequest();
    bool const reliable = response->isRequire(stack::SIP_100REL_OPTION_TAG);
    bool const required = invite->isRequire(stack::SIP_100REL_OPTION_TAG);
    if (!reliable) {
        if (!required)
            return 0;
        send_alarm(
            ALARM_OP_FAILED,
            "%4x [CTransProceedingState::createResponse] This response MUST be sent reliably because UAC "
            "requires 100rel",
            inst);
        return -1;
    }
    if (!required && !invite->isSupported(stack::SIP_100REL_OPTION_TAG)) {
        send_alarm(
            ALARM_OP_FAILED,
            "%4x [CTransProceedingState::createResponse] This response cannot be sent reliably because UAC "
            "doesn't support 100rel",
            inst);
        return -1;
    }
    CSipRSeq const rseq(transaction->getUpdatedRSeqNumber());
    SipError err = E_NO_ERROR;
    if (!rseq.getCoreHeader() || !sip_setHeader(response->getSipMessage(), rseq.getCoreHeader(), &err))
        return -1;
    return 0;
}

} // namespace

int CTransProceedingState::createResponse(CTransaction* transaction, stack::SipResponseValue code,
                                          CContextID& context, CBrvList const* services,
                                          CBrvList* internalServices, char const* reason)
{
    return answer(transaction, code, context, services, internalServices, reason, true);
}

int CTransProceedingState::answer(CTransaction* transaction, stack::SipResponseValue code,
                                  CContextID& context, CBrvList const* services, CBrvList* internalServices,
                                  char const* reason, bool contextBack)
{
    unsigned int const inst = transaction->getInstNumber();
    CResponse* sent = nullptr;
    int const made = makeAndSendResponse(
        transaction, code, context, services, internalServices, reason,
        {.className = "CTransProceedingState", .ready = checkReliability, .contextBack = contextBack}, &sent);
    if (made > 0)
        return -1;
    if (made < 0) {
        send_alarm(ALARM_OP_FAILED,
                   "%4x [CTransProceedingState::createResponse] CResponse::send FAILED => Terminated State",
                   inst);
        transaction->changeState(stack::Terminated,
                                 code > 199 ? stack::FinalEmissionFailed : stack::ProvisionalEmissionFailed);
        return -1;
    }
    if (code > 199) {
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CTransProceedingState::createResponse] Final : Transaction changes to Completed state",
            inst);
        transaction->changeState(stack::Completed, stack::FinalCreation);
    } else if (code > 100 && !transaction->isAProxy() && transaction->getMethod() == stack::INVITE &&
               sent->isRequire(stack::SIP_100REL_OPTION_TAG)) {
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CTransProceedingState::createResponse] Reliable provisional response : Transaction changes "
            "to Rel-Proceeding state",
            inst);
        transaction->changeState(stack::RelProceeding, stack::ProvisionalCreation);
    }
    return 0;
}
