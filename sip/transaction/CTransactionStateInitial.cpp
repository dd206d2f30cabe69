#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/message/CRequest.h>
#include <sip/platform/support/Trace.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CTransactionState.h>
#include <sip/transaction/StateSteps.h>
#include <sip/transaction/TransactionRoad.h>

CTransInitialState::CTransInitialState()
    : StateSingleton("CTransInitialState", {
                                               .receiveResponse = "Response reception in initial state",
                                               .createResponse = "Response creation in initial state",
                                           })
{}

namespace {

// The caller's context names the request as it left: the dialog files the transaction under its
// key (the top branch, or the CSeq key without one).
void fillContext(CContextID& context, CRequest* request)
{
    CSipFrom const* from = request->getFrom();
    CSipTo const* to = request->getTo();
    CSipVia const* via = request->getFirstViaHeader();
    context.init(request->getCallId(), from ? from->getAddrSpec() : nullptr, from ? from->getTag() : nullptr,
                 to ? to->getAddrSpec() : nullptr, to ? to->getTag() : nullptr, request->getCSeq(),
                 via ? via->getBranchParam() : nullptr, nullptr, 0, CTransport::UDP,
                 static_cast<ETH_INDEX>(0));
}

} // namespace

int CTransInitialState::createRequest(CTransaction* transaction, stack::SipRequestMethod method,
                                      unsigned int cseq, CContextID& context, CBrvList const* services,
                                      CBrvList* internalServices)
{
    unsigned int const inst = transaction->getInstNumber();
    if (method == stack::ACK) {
        send_alarm(ALARM_OP_FAILED, "%4x [CTransInitialState::createRequest] ACK request => Terminated State",
                   inst);
        transaction->changeState(stack::Terminated, stack::InvalidState);
        return -1;
    }
    transaction->setClient(1);
    int result = 0;
    CRequest* request = sip::transaction::road().makeRequest(transaction, method, cseq, context, services,
                                                             internalServices, result);
    if (!request) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CTransInitialState::createRequest] CRequest::create FAILED => Terminated State",
                  inst);
        transaction->changeState(stack::Terminated, stack::RequestCreationFailed);
        return result != 0 ? result : -1;
    }
    transaction->setRouted(request->isRouted());
    int const sent = sip::transaction::road().send(request);
    fillContext(context, request);
    if (sent != 0) {
        sip::transaction::dropMade(request);
        send_alarm(ALARM_OP_FAILED,
                   "%4x [CTransInitialState::createRequest] CRequest::send FAILED => Terminated State", inst);
        transaction->changeState(stack::Terminated, stack::RequestEmissionFailed);
        return -1;
    }
    transaction->setInitRequest(request);
    CMessage::release(request);
    bool const invite = method == stack::INVITE;
    SIP_TRACE(TRACE_DEBUG, "%4x [CTransInitialState::createRequest] Transaction changes to %s state", inst,
              invite ? "Calling" : "Trying");
    transaction->changeState(invite ? stack::Calling : stack::Trying, stack::RequestCreation);
    return 0;
}

int CTransInitialState::receiveRequest(CTransaction* transaction, CRequest* request)
{
    unsigned int const inst = transaction->getInstNumber();
    stack::SipRequestMethod const method = request ? request->getMethod() : stack::NO_METHOD;
    if (!request || method == stack::ACK) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CTransInitialState::receiveRequest] Invalid request => Terminated State",
                  inst);
        transaction->changeState(stack::Terminated, stack::InvalidState);
        return -1;
    }
    transaction->setClient(0);
    transaction->setInitRequest(request);
    bool const invite = method == stack::INVITE;
    SIP_TRACE(TRACE_DEBUG, "%4x [CTransInitialState::receiveRequest] Transaction changes to %s state", inst,
              invite ? "Proceeding" : "Trying");
    transaction->changeState(invite ? stack::Proceeding : stack::Trying, stack::RequestReception);
    return 0;
}

int CTransInitialState::onTimer(CTransaction* transaction, stack::SipTransactionTimer)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CTransInitialState::timerFires] Timer expiration in initial state",
              transaction->getInstNumber());
    return -1;
}
