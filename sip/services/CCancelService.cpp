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
#include <sip/services/HeldHeaders.h>
#include <sip/services/MessageWrites.h>
#include <sip/services/ServiceReports.h>
#include <sip/stack/CSipAddrSpec.h>

using namespace sip::services;

CCancelService::CCancelService(CRequest const* cancelled) : m_pCancelledRequest(holdMessage(cancelled)) {}

CCancelService::~CCancelService()
{
    CMessage::release(m_pCancelledRequest);
}

int CCancelService::setCancelledRequest(CRequest const* cancelled)
{
    // The new reference is taken first, so the request already held survives its own release.
    CRequest* previous = m_pCancelledRequest;
    m_pCancelledRequest = holdMessage(cancelled);
    CMessage::release(previous);
    return 0;
}

int CCancelService::applyToMessage(CMessage* message)
{
    auto refuse = [this](char const* what) {
        return refused(ALARM_OP_FAILED, "%4x [CCancelService::applyToMessage] %s", getInstNumber(), what);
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
    if (putRequestLine(cancel, stack::CANCEL, *uri) != 0)
        return refuse("FAILED to insert Request-Line in CANCEL request");
    if (putCallId(cancel, *callId) != 0)
        return refuse("FAILED to insert Call-ID in CANCEL request");
    if (putTo(cancel, *to) != 0)
        return refuse("FAILED to insert To in CANCEL request");
    if (putCSeq(cancel, CSipCSeq(number, stack::CANCEL, nullptr)) != 0)
        return refuse("FAILED to insert CSeq in CANCEL request");
    if (putFrom(cancel, *from) != 0)
        return refuse("FAILED to insert From in CANCEL request");
    if (putOnlyVia(cancel, *via) != 0)
        return refuse("FAILED to insert Via in CANCEL request");
    // Exactly the cancelled request's Routes: whatever an earlier service (the dialog's route
    // service) put goes, as the Vias do.
    deleteRoutes(cancel);
    unsigned int const routes = cancelled.getRouteHeadersCount();
    for (unsigned int i = 0; i < routes; ++i) {
        CSipRoute const* route = cancelled.getRouteAtIndex(i);
        if (!route || insertRoute(cancel, *route, i) != 0)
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
