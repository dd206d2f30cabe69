// The ACK of a client INVITE's final response of 300 or more (RFC 3261, 17.1.1.3): made here,
// header by header from the INVITE and the response, without creation services or DNS.

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/headers/routing/CSipMaxForwards.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/parser/SipHeader.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>
#include <sip/stack/StackDefaults.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/TransactionRoad.h>

#include <cstdlib>

namespace sip::transaction {

namespace {

// Copies the header of the INVITE at that index, in front of the ACK's headers of its kind.
bool insertCopy(CRequest const* invite, CRequest* ack, en_HeaderType kind, unsigned int index)
{
    SipHeader* header = invite->getHeaderAtIndexFromSipMessage(kind, index);
    if (!header)
        return false;
    SipError err = E_NO_ERROR;
    bool const done = sip_insertHeaderAtIndex(ack->getSipMessage(), header, 0, &err);
    sip_freeSipHeader(header);
    std::free(header);
    return done;
}

bool copyHeaders(CRequest* invite, CResponse* finalResponse, CRequest* ack)
{
    CSipCallID callId(*invite->getCallId());
    CSipFrom from(*invite->getFrom());
    CSipTo to(*finalResponse->getTo());
    CSipReqLine line(*invite->getReqLine());
    CSipCSeq cseq(*invite->getCSeq());
    CSipMaxForwards const hops(stack::DEFAULT_HOPS);
    if (line.setMethod(stack::ACK, nullptr) != 0 || cseq.setCSeqMethod(stack::ACK, nullptr) != 0)
        return false;
    if (ack->setCallIdHeaderInSipMessage(&callId, 0) != 0 || ack->setFromHeaderInSipMessage(&from, 0) != 0 ||
        ack->setReqLineInSipMessage(&line, 0) != 0 || ack->setToHeaderInSipMessage(&to, 0) != 0 ||
        ack->setViaHeaderInSipMessage(invite->getFirstViaHeader(), 0, 0) != 0 ||
        ack->setCSeqHeaderInSipMessage(&cseq, 0) != 0)
        return false;
    SipError err = E_NO_ERROR;
    if (!hops.getCoreHeader() || !sip_setHeader(ack->getSipMessage(), hops.getCoreHeader(), &err))
        return false;
    // The INVITE's Routes in their order: inserted from the last to the first, each at the top.
    unsigned int const routes = invite->getHeaderCountFromSipMessage(SipHdrTypeRoute);
    for (unsigned int i = routes; i-- > 0;)
        if (!insertCopy(invite, ack, SipHdrTypeRoute, i))
            return false;
    return true;
}

} // namespace

CRequest* makeAckOfFailure(CTransaction* transaction, CResponse* finalResponse)
{
    CRequest* invite = transaction->getInitRequest();
    if (!invite || !invite->getCallId() || !invite->getFrom() || !invite->getReqLine() ||
        !invite->getCSeq() || !invite->getFirstViaHeader() || !finalResponse->getTo())
        return nullptr;
    SipMessage* core = nullptr;
    SipError err = E_NO_ERROR;
    if (!sip_initSipMessage(&core, SipMessageRequest, &err)) {
        send_alarm(ALARM_INIT_FAILED,
                   "%4x [CTransCompletedState::enterInState] CRequest %lX sip_initSipMessage FAILED => %s",
                   transaction->getInstNumber(), 0UL, stack::getVoziruErrorAsString(err));
        return nullptr;
    }
    // A request to send, following the failure: the constructor of a received request would read
    // a From that is not there yet.
    auto* ack = new CRequest(finalResponse, transaction, transaction->getMngData());
    ack->adoptEmptyMessage(core);
    // The ACK goes where the INVITE went.
    ack->setRemoteHost(invite->getRemoteHost());
    ack->setRemotePort(invite->getRemotePort());
    ack->setProtocol(invite->getProtocol());
    if (!copyHeaders(invite, finalResponse, ack)) {
        send_alarm(ALARM_INIT_FAILED,
                   "%4x [CTransCompletedState::enterInState] CRequest %lX ACK headers FAILED",
                   transaction->getInstNumber(), ack->getInstNumber());
        ack->setParentTransaction(nullptr);
        CMessage::release(ack);
        return nullptr;
    }
    return ack;
}

} // namespace sip::transaction
