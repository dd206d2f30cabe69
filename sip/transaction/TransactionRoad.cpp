/*
 * Makes and sends the messages of transactions through one table of functions, filled on first use
 * with the makers here, the ACK maker and the message's own send. Answering a request and failing
 * over to another destination both go through that table, so a replaced entry takes effect for
 * them as well. A made message carries one reference, which passes to the caller on success and is
 * released here on failure.
 */
#include <sip/io/CIOCom.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/StateSteps.h>
#include <sip/transaction/TransactionRoad.h>

namespace sip::transaction {

namespace {

CRequest* makeRequestOfTransaction(CTransaction* transaction, stack::SipRequestMethod method,
                                   unsigned int cseq, CContextID& context, CBrvList const* services,
                                   CBrvList* internalServices, int& result)
{
    // The cast picks the constructor that takes a response; null means that this request follows
    // none.
    auto* request = new CRequest(static_cast<CResponse*>(nullptr), transaction, transaction->getMngData());
    result = request->create(method, cseq, context, services, internalServices, nullptr);
    if (result != 0) {
        CMessage::release(request);
        return nullptr;
    }
    return request;
}

CResponse* makeResponseOfRequest(CTransaction* transaction, stack::SipResponseValue code, CContextID& context,
                                 CBrvList const* services, CBrvList* internalServices, char const* reason,
                                 bool contextBack)
{
    auto* response = new CResponse(transaction->getInitRequest(), transaction, transaction->getMngData());
    // Must come before creation, which is the step that this setting affects.
    if (!contextBack)
        response->leaveCallerContextOnCreation();
    if (response->create(code, context, services, internalServices, reason, 1) != 0) {
        CMessage::release(response);
        return nullptr;
    }
    return response;
}

} // namespace

MessageRoad& road()
{
    // Built once and returned by reference, so a changed entry stays changed for later callers.
    static MessageRoad installed{
        makeRequestOfTransaction,
        makeResponseOfRequest,
        makeAckOfFailure,
        [](CMessage* message) { return message->send(); },
    };
    return installed;
}

Failover failover(CTransaction* transaction, CRequest* request)
{
    CMngData const* mngData = transaction->getMngData();
    CIOCom* ioCom = mngData ? mngData->getIOCom() : nullptr;
    // These checks come before the failure is reported, so without asynchronous DNS nothing is
    // told to the I/O side.
    if (!request || !mngData || !mngData->isAdnsUsed() || !ioCom)
        return Failover::NoOther;
    // The failed destination is reported before another one is asked for.
    ioCom->sendRequestFails(request);
    if (ioCom->checkAnotherProxy(request) != 1)
        return Failover::NoOther;
    return road().send(request) == 0 ? Failover::Resent : Failover::ResendFailed;
}

int makeAndSendResponse(CTransaction* transaction, stack::SipResponseValue code, CContextID& context,
                        CBrvList const* services, CBrvList* internalServices, char const* reason,
                        ResponseSteps const& steps, CResponse** sent)
{
    CRequest* request = transaction->getInitRequest();
    transaction->setRouted(request ? request->isRouted() : 0);
    CResponse* response = road().makeResponse(transaction, code, context, services, internalServices, reason,
                                              steps.contextBack);
    if (!response) {
        SIP_TRACE(TRACE_DEBUG, "%4x [%s::createResponse] CResponse::create FAILED",
                  transaction->getInstNumber(), steps.className);
        return 1;
    }
    SIP_TRACE(TRACE_DETAIL, "%4x [%s::createResponse] CResponse %lX ref=1", transaction->getInstNumber(),
              steps.className, response->getInstNumber());
    // The transaction does not hold the response yet, so a refusal can drop it without undoing
    // anything there.
    if (steps.ready && steps.ready(transaction, response) != 0) {
        dropMade(response);
        return 1;
    }
    // The response is recorded only after a successful send; on failure the transaction keeps its
    // earlier last and final responses.
    if (road().send(response) != 0) {
        dropMade(response);
        return -1;
    }
    transaction->setLastResponse(response);
    // A 180 becomes the last response only, a 200 the final one too.
    if (code > 199)
        transaction->setFinalResponse(response);
    // The caller gets a plain pointer without a reference of its own: it relies on the transaction
    // holding the response.
    if (sent)
        *sent = response;
    // Gives back the reference from making, once the transaction has the response. Unlike a
    // dropped one, it keeps its parent links.
    CMessage::release(response);
    return 0;
}

bool overUdp(CMessage const* message)
{
    // A null message counts as not UDP, so no retransmission timer is started for it.
    return message && message->getProtocol() == CTransport::UDP;
}

} // namespace sip::transaction
