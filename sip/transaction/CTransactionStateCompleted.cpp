#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CTransactionState.h>
#include <sip/transaction/StateSteps.h>
#include <sip/transaction/TransactionRoad.h>

using namespace sip::transaction;

CTransCompletedState::CTransCompletedState()
    : StateSingleton("CTransCompletedState", {
                                                 .createRequest = "Request creation in Completed State",
                                                 .createResponse = "Response creation in completed state",
                                             })
{}

namespace {

void endAtOnce(CTransaction* transaction, char const* kind, stack::SipTransactionStateChangingReason reason)
{
    SIP_TRACE(TRACE_DEBUG,
              "%4x [CTransCompletedState::enterInState] Final(!UDP) : %s Client Transaction changes to "
              "Terminated state",
              transaction->getInstNumber(), kind);
    transaction->changeState(stack::Terminated, reason);
}

} // namespace

int CTransCompletedState::enterInState(CTransaction* transaction)
{
    CResponse* final = transaction->getFinalResponse();
    bool const udp = overUdp(final);
    stack::SipResponseValue const code = statusOf(final);
    bool const invite = transaction->getMethod() == stack::INVITE;

    if (!invite) {
        // RFC 3261, 17.1.2.2 and 17.2.2: Timers K and J absorb what an unreliable transport repeats.
        bool const client = transaction->isClient();
        if (client) {
            transaction->freeTimerToken(stack::TimerE);
            transaction->freeTimerToken(stack::TimerF);
            transaction->freeTimerToken(stack::TimerCancel);
        }
        if (udp)
            transaction->startTimer(client ? stack::TimerK : stack::TimerJ);
        else
            endAtOnce(transaction, "BASIC", client ? stack::TimerKFires : stack::TimerJFires);
        return 0;
    }

    if (!transaction->isClient()) {
        if (code >= 300) {
            // 401 and 407 are not repeated: the peer answers them with a new request.
            if (udp && code != 401 && code != 407)
                transaction->startTimer(stack::TimerG);
            transaction->startTimer(stack::TimerH);
        } else if (transaction->isAProxy()) {
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CTransCompletedState::enterInState] 2xx && Proxy : INVITE Server Transaction "
                      "changes to "
                      "Terminated state",
                      transaction->getInstNumber());
            transaction->changeState(stack::Terminated, stack::ProxyInviteTransaction);
        } else {
            // A user agent repeats its 2xx on every transport until the ACK comes.
            transaction->startTimer(stack::TimerG);
            transaction->startTimer(stack::TimerH);
        }
        return 0;
    }

    transaction->freeTimerToken(stack::TimerA);
    transaction->freeTimerToken(stack::TimerB);
    transaction->freeTimerToken(stack::TimerC);
    transaction->freeTimerToken(stack::TimerCancel);
    if (code >= 300 && sendAck(transaction) != 0)
        return -1;
    if (udp && !transaction->isAProxy())
        transaction->startTimer(stack::TimerD);
    else
        endAtOnce(transaction, "INVITE", stack::TimerDFires);
    return 0;
}

int CTransCompletedState::sendAck(CTransaction* transaction)
{
    CResponse* final = transaction->getFinalResponse();
    CContextID context;
    if (final->getContext(context) != 0)
        return 0;
    CRequest* ack = road().makeAck(transaction, final);
    // Without an ACK Timer D still runs, so that the transaction ends (RFC 3261, 17.1.1.2).
    if (!ack)
        return 0;
    // It leaves by the interface of its INVITE; a received response names none.
    CRequest* invite = transaction->getInitRequest();
    ack->getContext()->setEthernetInterface(invite ? invite->getContext()->getEthernetInterface()
                                                   : context.getEthernetInterface());
    transaction->setAckRequest(ack);
    int const sent = road().send(ack);
    CMessage::release(ack);
    if (sent == 0)
        return 0;
    send_alarm(ALARM_OP_FAILED,
               "%4x [CTransCompletedState::enterInState] CRequest::send FAILED => Terminated State",
               transaction->getInstNumber());
    transaction->changeState(stack::Terminated, stack::RequestEmissionFailed);
    return -1;
}

int CTransCompletedState::onTimer(CTransaction* transaction, stack::SipTransactionTimer timer)
{
    unsigned int const inst = transaction->getInstNumber();
    stack::SipTransactionStateChangingReason reason = stack::NoReason;
    switch (timer) {
    case stack::TimerG:
        if (resend(transaction->getFinalResponse()) == 0) {
            transaction->startTimer(stack::TimerG);
            return 0;
        }
        send_alarm(ALARM_OP_FAILED,
                   "%4x [CTransCompletedState::timerFires] CResponse::send FAILED => Terminated State", inst);
        transaction->changeState(stack::Terminated, stack::FinalReEmissionFailed);
        return -1;
    case stack::TimerD:
        reason = stack::TimerDFires;
        break;
    case stack::TimerH:
        reason = stack::TimerHFires;
        break;
    case stack::TimerJ:
        reason = stack::TimerJFires;
        break;
    case stack::TimerK:
        reason = stack::TimerKFires;
        break;
    default:
        return 0;
    }
    SIP_TRACE(TRACE_DEBUG,
              "%4x [CTransCompletedState::timerFires] Timer %c : Transaction changes to Terminated state",
              inst, timerLetter(timer));
    transaction->changeState(stack::Terminated, reason);
    return 0;
}

int CTransCompletedState::receiveRequest(CTransaction* transaction, CRequest* request)
{
    unsigned int const inst = transaction->getInstNumber();
    if (!request) {
        send_alarm(ALARM_OP_FAILED, "%4x [CTransCompletedState::receiveRequest] Invalid Request", inst);
        return -1;
    }
    if (request->getMethod() == stack::ACK) {
        transaction->setAckRequest(request);
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransCompletedState::receiveRequest] ACK(UDP) : Transaction changes to Confirmed "
                  "state",
                  inst);
        transaction->changeState(stack::Confirmed, stack::RequestReception);
        return 0;
    }
    if (!transaction->isARequestRetransmission(request)) {
        send_alarm(ALARM_INIT_FAILED,
                   "%4x [CTransCompletedState::receiveRequest] Received request is not a reixmit", inst);
        return -1;
    }
    if (resend(transaction->getFinalResponse()) == 0)
        return 1;
    send_alarm(ALARM_OP_FAILED,
               "%4x [CTransCompletedState::receiveRequest] CResponse::send FAILED => Terminated State", inst);
    transaction->changeState(stack::Terminated, stack::FinalReEmissionFailed);
    return -1;
}

int CTransCompletedState::receiveResponse(CTransaction* transaction, CResponse* response)
{
    unsigned int const inst = transaction->getInstNumber();
    if (!response) {
        send_alarm(ALARM_OP_FAILED, "%4x [CTransCompletedState::receiveResponse] Invalid Response", inst);
        return -1;
    }
    if (!transaction->isAResponseRetransmission(response)) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransCompletedState::receiveResponse]Received response is not a reixmit", inst);
        return -1;
    }
    CRequest* ack = transaction->getAckRequest();
    if (transaction->getMethod() != stack::INVITE || !ack)
        return 1;
    // RFC 3261, 17.1.1.2: each repeated final response gets the ACK again.
    if (resend(ack) == 0)
        return 1;
    send_alarm(ALARM_OP_FAILED,
               "%4x [CTransCompletedState::receiveResponse] CRequest::send FAILED => Terminated State", inst);
    transaction->changeState(stack::Terminated, stack::RequestReEmissionFailed);
    return -1;
}
