#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CTransactionState.h>
#include <sip/transaction/StateSteps.h>
#include <sip/transaction/TransactionRoad.h>

using namespace sip::transaction;

CTransCallingState::CTransCallingState()
    : StateSingleton("CTransCallingState", {
                                               .createRequest = "Request creation in calling state",
                                               .receiveRequest = "Request reception in calling state",
                                               .createResponse = "Response creation in calling state",
                                           })
{}

int CTransCallingState::enterInState(CTransaction* transaction)
{
    startRetransmissionTimer(transaction, stack::TimerA);
    transaction->startTimer(stack::TimerB);
    return 0;
}

int CTransCallingState::onTimer(CTransaction* transaction, stack::SipTransactionTimer timer)
{
    unsigned int const inst = transaction->getInstNumber();
    if (timer == stack::TimerA) {
        if (resend(transaction->getInitRequest()) == 0) {
            transaction->startTimer(stack::TimerA);
            return 0;
        }
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransCallingState::timerFires] CRequest::send FAILED => Terminated State", inst);
        transaction->changeState(stack::Terminated, stack::RequestReEmissionFailed);
        return -1;
    }
    if (timer != stack::TimerB)
        return 0;
    switch (failover(transaction, transaction->getInitRequest())) {
    case Failover::NoOther:
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransCallingState::timerFires] TimerB : Transaction changes to Terminated state",
                  inst);
        transaction->changeState(stack::Terminated, stack::TimerBFires);
        return 0;
    case Failover::Resent:
        SIP_TRACE(TRACE_DEBUG,
                  "[CTransCallingState::timerB] another proxy available, send again the request");
        // The new destination gets the whole schedule, whatever its transport.
        transaction->startTimer(stack::TimerA);
        transaction->startTimer(stack::TimerB);
        return 0;
    case Failover::ResendFailed:
        SIP_TRACE(TRACE_DEBUG,
                  "[CTransCallingState::timerB] another proxy available, send again the request");
        SIP_TRACE(TRACE_DEBUG, "%4x [CTransCallingState::timerB] CRequest::send FAILED => Terminated State",
                  inst);
        transaction->changeState(stack::Terminated, stack::RequestReEmissionFailed);
        return -1;
    }
    return 0;
}

int CTransCallingState::receiveResponse(CTransaction* transaction, CResponse* response)
{
    unsigned int const inst = transaction->getInstNumber();
    if (!response) {
        send_alarm(ALARM_OP_FAILED, "%4x [CTransCallingState::receiveResponse] Invalid Response", inst);
        return -1;
    }
    keepReceivedResponse(transaction, response);
    if (statusOf(response) >= 200) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransCallingState::receiveResponse] Final : Transaction changes to Completed state",
                  inst);
        transaction->changeState(stack::Completed, stack::FinalReception);
    } else {
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CTransCallingState::receiveResponse] Provisional : Transaction changes to Proceeding state",
            inst);
        transaction->changeState(stack::Proceeding, stack::ProvisionalReception);
    }
    return resultFor(transaction, 0);
}
