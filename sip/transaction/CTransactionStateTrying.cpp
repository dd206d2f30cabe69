#include <sip/io/CIOCom.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CTransactionState.h>
#include <sip/transaction/StateSteps.h>
#include <sip/transaction/TransactionRoad.h>

using namespace sip::transaction;

CTransTryingState::CTransTryingState()
    : StateSingleton("CTransTryingState", {.createRequest = "Request creation in Trying State"})
{}

int CTransTryingState::enterInState(CTransaction* transaction)
{
    if (!transaction->isClient())
        return 0;
    SIP_TRACE(TRACE_DEBUG, "%4x [CTransTryingState::enterInState] Init timers E and F",
              transaction->getInstNumber());
    startRetransmissionTimer(transaction, stack::TimerE);
    transaction->startTimer(stack::TimerF);
    return 0;
}

int CTransTryingState::onTimer(CTransaction* transaction, stack::SipTransactionTimer timer)
{
    unsigned int const inst = transaction->getInstNumber();
    if (timer == stack::TimerE) {
        if (resend(transaction->getInitRequest()) == 0) {
            transaction->startTimer(stack::TimerE);
            return 0;
        }
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransTryingState::timerFires] CRequest::send FAILED => Terminated State", inst);
        transaction->changeState(stack::Terminated, stack::RequestReEmissionFailed);
        return -1;
    }
    if (timer != stack::TimerF)
        return 0;
    switch (failover(transaction, transaction->getInitRequest())) {
    case Failover::NoOther:
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransTryingState::timerFires] TimerF : Transaction changes to Terminated state",
                  inst);
        deleteConnection(transaction);
        transaction->changeState(stack::Terminated, stack::TimerFFires);
        return 0;
    case Failover::Resent:
        SIP_TRACE(TRACE_DEBUG, "[CTransTryingState::timerF] another proxy available, send again the request");
        transaction->startTimer(stack::TimerF);
        return 0;
    case Failover::ResendFailed:
        SIP_TRACE(TRACE_DEBUG, "[CTransTryingState::timerF] another proxy available, send again the request");
        SIP_TRACE(TRACE_DEBUG, "%4x [CTransTryingState::timerF] CRequest::send FAILED => Terminated State",
                  inst);
        deleteConnection(transaction);
        transaction->changeState(stack::Terminated, stack::RequestReEmissionFailed);
        return 0;
    }
    return 0;
}

void CTransTryingState::deleteConnection(CTransaction* transaction)
{
    CRequest const* request = transaction->getInitRequest();
    if (!request || request->getProtocol() != CTransport::TCP)
        return;
    char const* host = request->getRemoteHost();
    int const port = request->getRemotePort();
    SIP_TRACE(TRACE_DEBUG,
              "%4x [CTransTryingState::deleteConnection] Connection is deleted for Host : %s and Port: %d",
              transaction->getInstNumber(), host, port);
    CMngData const* mngData = transaction->getMngData();
    CIOCom* ioCom = mngData ? mngData->getIOCom() : nullptr;
    CTransport* tcp = ioCom ? ioCom->getTransportTcp(0, static_cast<ETH_INDEX>(0)) : nullptr;
    if (!host || !*host || port <= 0 || !tcp)
        return;
    if (CConnection* connection = tcp->findConnection(host, port))
        tcp->closeConnection(connection);
}

int CTransTryingState::receiveRequest(CTransaction* transaction, CRequest* request)
{
    return transaction->isARequestRetransmission(request) ? 1 : -1;
}

int CTransTryingState::receiveResponse(CTransaction* transaction, CResponse* response)
{
    unsigned int const inst = transaction->getInstNumber();
    if (!response) {
        send_alarm(ALARM_OP_FAILED, "%4x [CTransTryingState::receiveResponse] Invalid Response", inst);
        return -1;
    }
    keepReceivedResponse(transaction, response);
    if (statusOf(response) >= 200) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransTryingState::receiveResponse] Final : Transaction changes to Completed state",
                  inst);
        transaction->changeState(stack::Completed, stack::FinalReception);
    } else {
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CTransTryingState::receiveResponse] Provisional : Transaction changes to Proceeding state",
            inst);
        transaction->changeState(stack::Proceeding, stack::ProvisionalReception);
    }
    return resultFor(transaction, 0);
}

int CTransTryingState::createResponse(CTransaction* transaction, stack::SipResponseValue code,
                                      CContextID& context, CBrvList const* services,
                                      CBrvList* internalServices, char const* reason)
{
    unsigned int const inst = transaction->getInstNumber();
    int const made = makeAndSendResponse(transaction, code, context, services, internalServices, reason,
                                         {.className = "CTransTryingState"});
    if (made > 0)
        return -1;
    if (made < 0) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransTryingState::createResponse] CResponse::create FAILED => Terminated State",
                  inst);
        transaction->changeState(stack::Terminated,
                                 code > 199 ? stack::FinalEmissionFailed : stack::ProvisionalEmissionFailed);
        return -1;
    }
    if (code > 199) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransTryingState::createResponse] Final : Transaction changes to Completed state",
                  inst);
        transaction->changeState(stack::Completed, stack::FinalCreation);
    } else {
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CTransTryingState::createResponse] Provisional : Transaction changes to Proceeding state",
            inst);
        transaction->changeState(stack::Proceeding, stack::ProvisionalCreation);
    }
    return 0;
}
