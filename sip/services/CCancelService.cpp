#include <sip/services/CCancelService.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/headers/routing/CSipRoute.h>
#include <sip/message/CRequest.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/RequestHeaders.h>
#include <sip/stack/CSipAddrSpec.h>

#include <memory>

using namespace sip::services;

namespace {

constexpr unsigned int CallIdBit = 0x1;
constexpr unsigned int ToBit = 0x2;
constexpr unsigned int FromBit = 0x4;
constexpr unsigned int CSeqBit = 0x8;
constexpr unsigned int ViaBit = 0x800;

CRequest* hold(CRequest const* request)
{
    auto* held = const_cast<CRequest*>(request);
    if (held)
        held->incrRef();
    return held;
}

} // namespace

CCancelService::CCancelService(CRequest const* cancelled) : m_pCancelledRequest(hold(cancelled)) {}

CCancelService::~CCancelService()
{
    CMessage::release(m_pCancelledRequest);
}

int CCancelService::setCancelledRequest(CRequest const* cancelled)
{
    // The new reference is taken first, so the request already held survives its own release.
    CRequest* previous = m_pCancelledRequest;
    m_pCancelledRequest = hold(cancelled);
    CMessage::release(previous);
    return 0;
}

int CCancelService::applyToMessage(CMessage* message)
{
    auto refuse = [this](char const* what) {
        send_alarm(ALARM_OP_FAILED, "%4x [CCancelService::applyToMessage] %s", getInstNumber(), what);
        return -1;
    };
    if (!message || !message->isValid())
        return refuse("CMessage parameter is not valid");
    if (message->getMessageType() != 0)
        return refuse("This service only can be applied to a CANCEL request");
    if (!m_pCancelledRequest)
        return refuse("No Cancelled Request");

    CRequest& cancelled = *m_pCancelledRequest;
    CSipReqLine const* line = cancelled.getReqLine();
    CSipAddrSpec const* uri = line ? line->getRequestUri() : nullptr;
    if (!uri)
        return refuse("No Request-Line in request being cancelled");
    CSipCallID* callId = cancelled.getCallId();
    if (!callId)
        return refuse("No Call-ID in request being cancelled");
    CSipTo* to = cancelled.getTo();
    if (!to)
        return refuse("No To in request being cancelled");
    CSipCSeq const* cseq = cancelled.getCSeq();
    unsigned int number = 0;
    if (!cseq || cseq->getCSeqNumber(number) != 0)
        return refuse("No valid CSeq in request being cancelled");
    CSipFrom* from = cancelled.getFrom();
    if (!from)
        return refuse("No From in request being cancelled");
    CSipVia const* via = cancelled.getFirstViaHeader();
    if (!via)
        return refuse("No Via in request being cancelled");

    auto& cancel = static_cast<CRequest&>(*message);
    // Each header goes in as a copy of its own: creation writes into the CANCEL's headers, and
    // must not reach the cancelled request's.
    CSipReqLine const cancelLine(stack::CANCEL, *uri, nullptr);
    if (cancel.setReqLineInSipMessage(&cancelLine, 0) != 0)
        return refuse("FAILED to insert Request-Line in CANCEL request");
    cancel.m_ulRequestHeadersSet |= requestBit::ReqLine;

    CSipCallID sameCallId(*callId);
    if (cancel.setCallIdHeaderInSipMessage(&sameCallId, 0) != 0)
        return refuse("FAILED to insert Call-ID in CANCEL request");
    cancel.m_ulHeadersSet |= CallIdBit;

    CSipTo sameTo(*to);
    if (cancel.setToHeaderInSipMessage(&sameTo, 0) != 0)
        return refuse("FAILED to insert To in CANCEL request");
    cancel.m_ulHeadersSet |= ToBit;

    CSipCSeq cancelCSeq(number, stack::CANCEL, nullptr);
    if (cancel.setCSeqHeaderInSipMessage(&cancelCSeq, 0) != 0)
        return refuse("FAILED to insert CSeq in CANCEL request");
    cancel.m_ulHeadersSet |= CSeqBit;

    CSipFrom sameFrom(*from);
    if (cancel.setFromHeaderInSipMessage(&sameFrom, 0) != 0)
        return refuse("FAILED to insert From in CANCEL request");
    cancel.m_ulHeadersSet |= FromBit;

    cancel.deleteHeadersInSipMessage(SipHdrTypeVia);
    cancel.markWrappersStale(sip::message::Wrapped::Via);
    CSipVia const topVia(*via);
    if (cancel.setViaHeaderInSipMessage(&topVia, 0, 0) != 0)
        return refuse("FAILED to insert Via in CANCEL request");
    cancel.m_ulHeadersSet |= ViaBit;

    // Exactly the cancelled request's Routes: whatever an earlier service (the dialog's route
    // service) put goes, as the Vias do.
    cancel.deleteHeadersInSipMessage(SipHdrTypeRoute);
    cancel.m_ulRequestWrappersBuilt &= ~requestBit::Route;
    unsigned int const routes = cancelled.getHeaderCountFromSipMessage(SipHdrTypeRoute);
    for (unsigned int i = 0; i < routes; ++i) {
        CSipRoute const route(&cancelled, i);
        if (insertRequestHeader(cancel, route, i, requestBit::Route) != 0)
            return refuse("FAILED to insert Route in CANCEL request");
    }

    // The very address the cancelled request went to: server location keeps a destination host.
    cancel.setRemoteHost(cancelled.getRemoteHost());
    cancel.setRemotePort(cancelled.getRemotePort());
    cancel.setProtocol(cancelled.getProtocol());
    cancel.setTargetURI(nullptr);
    cancel.setCancelledRequest(&cancelled);
    return 0;
}
