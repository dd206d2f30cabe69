#include <sip/headers/core/CSipCSeq.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CTransactionState.h>
#include <sip/transaction/TransactionRoad.h>

using namespace sip::transaction;

CTransConfirmedState::CTransConfirmedState()
    : StateSingleton("CTransConfirmedState", {
                                                 .createRequest = "Request creation in confirmed state",
                                                 .receiveResponse = "Response reception in confirmed state",
                                                 .createResponse = "Response creation in confirmed state",
                                             })
{}

int CTransConfirmedState::enterInState(CTransaction* transaction)
{
    transaction->freeTimerToken(stack::TimerG);
    transaction->freeTimerToken(stack::TimerH);
    // RFC 3261, 17.2.1: Timer I absorbs repeated ACKs; a reliable transport repeats none.
    if (overUdp(transaction->getFinalResponse()))
        transaction->startTimer(stack::TimerI);
    else
        transaction->changeState(stack::Terminated, stack::TimerIFires);
    return 0;
}

int CTransConfirmedState::onTimer(CTransaction* transaction, stack::SipTransactionTimer timer)
{
    if (timer != stack::TimerI)
        return 0;
    SIP_TRACE(TRACE_DEBUG,
              "%4x [CTransConfirmedState::timerFires] TimerI : Transaction changes to Terminated state",
              transaction->getInstNumber());
    transaction->changeState(stack::Terminated, stack::TimerIFires);
    return 0;
}

int CTransConfirmedState::receiveRequest(CTransaction* transaction, CRequest* request)
{
    CRequest const* ack = transaction->getAckRequest();
    if (request && ack && request->getMethod() == stack::ACK) {
        CSipCSeq const* cseq = request->getCSeq();
        CSipCSeq const* held = ack->getCSeq();
        if (cseq && held && *cseq == *held)
            return 1;
    }
    SIP_TRACE(TRACE_DEBUG, "%4x [CTransConfirmedState::receiveRequest]Received request is not a Ack reixmit",
              transaction->getInstNumber());
    return -1;
}
