#include <sip/services/CPrackService.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/routing/CSipRecordRoute.h>
#include <sip/headers/session/CSipRAck.h>
#include <sip/headers/session/CSipRSeq.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/CRouteService.h>
#include <sip/services/HeldHeaders.h>
#include <sip/services/MessageWrites.h>
#include <sip/services/ServiceReports.h>
#include <sip/stack/ParamLabels.h>
#include <sip/transaction/CRouteSet.h>

using namespace sip::services;

bool CPrackService::isReliableProvisional(CResponse const& response)
{
    stack::SipResponseValue const code = response.getResponse();
    return code > 100 && code < 200 && response.isRequire(stack::SIP_100REL_OPTION_TAG) &&
           response.getDialogKey() && response.getRSeq();
}

CPrackService::CPrackService(CResponse const* response)
{
    if (!response)
        return;
    if (!isReliableProvisional(*response)) {
        refused(ALARM_OP_FAILED,
                "%4x [CPrackService::CPrackService] Received response is not a valid reliable provisional "
                "response",
                getInstNumber());
        return;
    }
    m_pResponse = holdMessage(response);
}

CPrackService::~CPrackService()
{
    CMessage::release(m_pResponse);
}

int CPrackService::setReceivedResponse(CResponse const* response)
{
    CResponse* previous = m_pResponse;
    m_pResponse = nullptr;
    int result = 0;
    if (response && isReliableProvisional(*response)) {
        m_pResponse = holdMessage(response);
    } else if (response) {
        result = refused(ALARM_OP_FAILED,
                         "%4x [CPrackService::setReceivedResponse] Received response is not a valid reliable "
                         "provisional response",
                         getInstNumber());
    }
    // Released last: the response given may be the one held so far.
    CMessage::release(previous);
    return result;
}

int CPrackService::applyRouting(CMessage& prack) const
{
    // The UAC's route set is the Record-Route in reverse order (RFC 3261, 12.1.2).
    CRouteSet routes;
    for (unsigned int i = m_pResponse->getRecordRouteHeadersCount(); i-- > 0;) {
        if (CSipRecordRoute const* recordRoute = m_pResponse->getRecordRouteAtIndex(i))
            routes.addAddrSpec(recordRoute->getAddrSpec());
    }
    routes.setContact(m_pResponse->getFirstSipContact());
    CRouteService route(&routes);
    return route.applyToMessage(&prack);
}

int CPrackService::applyToMessage(CMessage* message)
{
    auto refuse = [this](char const* what) {
        return refused(ALARM_OP_FAILED, "%4x [CPrackService::applyToMessage] %s", getInstNumber(), what);
    };
    if (!message || !message->isValid())
        return refuse("CMessage parameter is not valid");
    if (message->getMessageType() != 0)
        return refuse("This service only can be applied to a PRACK request");
    if (!m_pResponse)
        return refuse("No received reliable provisional response");
    auto& prack = static_cast<CRequest&>(*message);

    unsigned int const routeCount = prack.getRouteHeadersCount();
    SIP_TRACE(TRACE_DEBUG, "%4x [CPrackService::applyToMessage] there are %d route headers in the request",
              getInstNumber(), static_cast<int>(routeCount));
    if (routeCount == 0 && applyRouting(prack) != 0)
        return refuse("CRouteService::applyToMessage FAILED");

    unsigned int respNumber = 0;
    CSipRSeq const* rseq = m_pResponse->getRSeq();
    if (!rseq || rseq->getRespNumber(respNumber) != 0)
        return refuse("CSipRSeq::getRespNumber FAILED");
    CSipCSeq const* cseq = m_pResponse->getCSeq();
    unsigned int cseqNumber = 0;
    if (!cseq || cseq->getCSeqNumber(cseqNumber) != 0)
        return refuse("CSipCSeq::getCSeqNumber FAILED");
    stack::SipRequestMethod const method = cseq->getCSeqMethod();
    char const* methodText = method == stack::UNKNOWN_METHOD ? cseq->getCSeqMethodAsString() : nullptr;
    CSipRAck const rack(respNumber, cseqNumber, method, methodText);
    if (!rack.isValid() || putRAck(prack, rack) != 0)
        return refuse("CRequest::setRAckHeaderInSipMessage FAILED");
    return 0;
}
