#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CTransactionState.h>
#include <sip/transaction/StateSteps.h>
#include <sip/transaction/TransactionRoad.h>

using namespace sip::transaction;

CTransRelProceedingState::CTransRelProceedingState()
    : StateSingleton("CTransRelProceedingState",
                     {
                         .createRequest = "Request creation in Rel-Proceeding state",
                         .receiveRequest = "Request reception in Rel-Proceeding state",
                         .receiveResponse = "Response reception in Rel-Proceeding state",
                     })
{}

int CTransRelProceedingState::enterInState(CTransaction* transaction)
{
    // R1 goes on from its last delay: a later reliable response starts at double (RFC 3262, 3).
    transaction->startTimer(stack::TimerR1);
    transaction->startTimer(stack::TimerR2);
    return 0;
}

int CTransRelProceedingState::onTimer(CTransaction* transaction, stack::SipTransactionTimer timer)
{
    unsigned int const inst = transaction->getInstNumber();
    if (timer == stack::TimerR1) {
        if (resend(transaction->getLastResponse()) == 0) {
            transaction->startTimer(stack::TimerR1);
            return 0;
        }
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransRelProceedingState::timerFires] CResponse::send FAILED => Terminated State",
                  inst);
        transaction->changeState(stack::Terminated, stack::ProvisionalReEmissionFailed);
        return -1;
    }
    if (timer == stack::TimerR2) {
        SIP_TRACE(
            TRACE_DISPATCH,
            "%4x [CTransRelProceedingState::timerFires] TimerR2 : Transaction changes to Proceeding state",
            inst);
        transaction->changeState(stack::Proceeding, stack::TimerR2Fires);
    }
    return 0;
}

int CTransRelProceedingState::receiveRequest(CTransaction* transaction, CRequest* request)
{
    if (transaction->isARequestRetransmission(request))
        return 1;
    return CTransactionState::receiveRequest(transaction, request);
}

int CTransRelProceedingState::createResponse(CTransaction* transaction, stack::SipResponseValue code,
                                             CContextID& context, CBrvList const* services,
                                             CBrvList* internalServices, char const* reason)
{
    unsigned int const inst = transaction->getInstNumber();
    if (code <= 299) {
        // A 2xx or another provisional response waits for the PRACK (RFC 3262, 3).
        CRequest const* request = transaction->getInitRequest();
        transaction->setRouted(request ? request->isRouted() : 0);
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CTransRelProceedingState::createResponse] Creation of a 1xx-2xx response in Rel-Proceeding "
            "state",
            inst);
        return -1;
    }
    int const made = makeAndSendResponse(transaction, code, context, services, internalServices, reason,
                                         {.className = "CTransRelProceedingState"});
    if (made > 0)
        return -1;
    if (made < 0) {
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CTransRelProceedingState::createResponse] CResponse::create FAILED => Terminated State",
            inst);
        transaction->changeState(stack::Terminated, stack::FinalEmissionFailed);
        return -1;
    }
    SIP_TRACE(TRACE_DISPATCH,
              "%4x [CTransRelProceedingState::createResponse] Final : Transaction changes to Completed state",
              inst);
    transaction->changeState(stack::Completed, stack::FinalCreation);
    return 0;
}
