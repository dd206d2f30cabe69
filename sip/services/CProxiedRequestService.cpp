#include <sip/services/CProxiedRequestService.h>

#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/routing/CSipMaxForwards.h>
#include <sip/headers/routing/CSipRoute.h>
#include <sip/headers/session/CSipMinSE.h>
#include <sip/message/CRequest.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/ServiceReports.h>
#include <sip/stack/StackDefaults.h>

using sip::message::Wrapped;
using sip::services::refused;

namespace {

constexpr unsigned int ReqLineBit = 0x1;
constexpr unsigned int RouteBit = 0x100;

/// The session-timer traces of a proxy are written when the general trace bit alone is set.
bool sessionTraced()
{
    return (verbosity & TRACE_GENERAL) != 0;
}

} // namespace

CProxiedRequestService::CProxiedRequestService(CRequest* receivedRequest, CSipAddrSpec const* target,
                                               char recordRoute, char const* organization,
                                               unsigned int sessionInterval)
{
    if (!receivedRequest) {
        send_alarm(ALARM_OP_FAILED,
                   "%4x [CProxiedRequestService::CProxiedRequestService] pReceivedRequest parameter is NULL",
                   getInstNumber());
    } else {
        m_pReceivedRequest = receivedRequest;
        if (target)
            m_pTarget = std::make_unique<CSipAddrSpec>(*target);
        m_bRecordRoute = recordRoute;
    }
    if (organization)
        m_organization = organization;
    if (sessionInterval != 0)
        m_pSessionExpires = std::make_unique<CSipSessionExpires>(sessionInterval, nullptr);
}

CProxiedRequestService::~CProxiedRequestService() = default;

int CProxiedRequestService::lowerMaxForwards(CRequest& request) const
{
    if (request.createMaxForwardsWrapperFromMessage() != 0)
        return refused(
            ALARM_OP_FAILED,
            "%4x [CProxiedRequestService::applyToMessage] createMaxForwardsWrapperFromMessage FAILED",
            getInstNumber());
    if (CSipMaxForwards* hops = request.getMaxForwards()) {
        // A request without hops left is not forwarded (RFC 3261, 16.3 step 3): the proxy answers
        // it itself, or 483.
        if (hops->getHops() == 0)
            return refused(ALARM_OP_FAILED,
                           "%4x [CProxiedRequestService::applyToMessage] Max-Forwards is 0: not forwarded",
                           getInstNumber());
        hops->decrementHops();
        return 0;
    }
    CSipMaxForwards const hops(stack::DEFAULT_HOPS);
    if (request.setMaxForwardsHeaderInSipMessage(&hops, 0) != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CProxiedRequestService::applyToMessage] setMaxForwardsHeaderInSipMessage FAILED",
                       getInstNumber());
    return 0;
}

int CProxiedRequestService::recordRoute(CRequest& request) const
{
    unsigned int index = 0;
    if (request.hasMyRecordRouteHeader(index, 0))
        return 0;
    if (request.insertMyRecordRouteHeaderInSipMessage() != 0)
        return refused(
            ALARM_OP_FAILED,
            "%4x [CProxiedRequestService::applyToMessage] insertMyRecordRouteHeaderInSipMessage FAILED",
            getInstNumber());
    // The responses to the received request go through the proxy from now on.
    m_pReceivedRequest->setRouted(1);
    return 0;
}

int CProxiedRequestService::boundSessionInterval(CRequest& request)
{
    unsigned int const defaultMinimum = stack::DEFAULT_SESSION_TIMER_MIN_SE;
    unsigned int minimum = defaultMinimum;
    if (CSipMinSE* minSE = request.getMinSE()) {
        if (minSE->getDeltaSeconds(minimum) != 0)
            minimum = defaultMinimum;
        if (sessionTraced())
            trace_out("[CProxiedRequestService::applyToMessage] uMinSE=%d defMinSE=%d", minimum,
                      defaultMinimum);
        if (minimum < defaultMinimum) {
            minimum = defaultMinimum;
            minSE->setDeltaSeconds(minimum);
        }
    }
    if (CSipSessionExpires* sessionExpires = request.getSessionExpires()) {
        unsigned int previous = 0;
        if (sessionExpires->getDeltaSeconds(previous) != 0)
            previous = 0;
        unsigned int candidate = previous;
        unsigned int own = 0;
        if (m_pSessionExpires && m_pSessionExpires->getDeltaSeconds(own) == 0 && own != 0 &&
            own < candidate) {
            if (sessionTraced())
                trace_out("[CProxiedRequestService::applyToMessage] dec_header prev_SE=%d new_SE=%d",
                          candidate, own);
            candidate = own;
        }
        if (candidate < minimum) {
            if (sessionTraced())
                trace_out("[CProxiedRequestService::applyToMessage] inc_header prev_SE=%d new_SE=%d",
                          candidate, minimum);
            candidate = minimum;
        }
        if (candidate != previous) {
            if (sessionTraced())
                trace_out("[CProxiedRequestService::applyToMessage] update_header prev_SE=%d new_SE=%d",
                          previous, candidate);
            sessionExpires->setDeltaSeconds(candidate);
        }
        return 0;
    }
    if (!m_pSessionExpires)
        return 0;
    unsigned int own = 0;
    m_pSessionExpires->getDeltaSeconds(own);
    if (minimum > own)
        m_pSessionExpires->setDeltaSeconds(minimum);
    m_pSessionExpires->setRefresher(nullptr);
    if (sessionTraced())
        trace_out("[CProxiedRequestService::applyToMessage] add_header SE=%d No refresher", own);
    CSipSessionExpires const put(*m_pSessionExpires);
    if (request.setSessionExpiresHeaderInSipMessage(&put, 0) != 0)
        return refused(
            ALARM_OP_FAILED,
            "%4x [CProxiedRequestService::applyToMessage] CMessage::setSessionExpiresHeaderInSipMessage "
            "FAILED",
            getInstNumber());
    request.markHeaderSet(Wrapped::SessionExpires);
    return 0;
}

int CProxiedRequestService::followRoutes(CRequest& request) const
{
    unsigned int const count = request.getRouteHeadersCount();
    CSipRoute const* first = count > 0 ? request.getRouteAtIndex(0) : nullptr;
    CSipAddrSpec const* next = first ? first->getAddrSpec() : nullptr;
    if (!isSipUri(next))
        return 0;
    if (next->haslrParam()) {
        // A loose router: the request goes to it, Request-URI unchanged.
        request.setTargetURI(std::make_unique<CSipAddrSpec>(next));
        return 0;
    }
    // A strict router takes the request as its Request-URI; the target goes last.
    CSipReqLine* line = request.getReqLine();
    CSipRoute target(nullptr, line->getRequestUri());
    if (request.setRouteHeaderInSipMessage(&target, count, 0) != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CProxiedRequestService::applyToMessage] setRouteHeaderInSipMessage FAILED",
                       getInstNumber());
    CSipAddrSpec const strict(*next);
    if (line->setRequestUri(strict) != 0)
        return refused(ALARM_OP_FAILED, "%4x [CProxiedRequestService::applyToMessage] setRequestUri FAILED",
                       getInstNumber());
    request.deleteHeaderAtIndexInSipMessage(SipHdrTypeRoute, 0);
    request.m_ulRequestWrappersBuilt &= ~RouteBit;
    return 0;
}

int CProxiedRequestService::applyToMessage(CMessage* message)
{
    if (!message || !message->isValid())
        return refused(ALARM_OP_FAILED,
                       "%4x [CProxiedRequestService::applyToMessage] pMessage parameter is not valid",
                       getInstNumber());
    if (!m_pReceivedRequest || !m_pTarget)
        return refused(ALARM_OP_FAILED, "%4x [CProxiedRequestService::applyToMessage] Invalid attributes",
                       getInstNumber());
    if (message->getMessageType() != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CProxiedRequestService::applyToMessage] This message is not a request",
                       getInstNumber());
    auto& request = static_cast<CRequest&>(*message);
    SipError err = E_NO_ERROR;
    if (!sip::services::copyCoreMessage(request, *m_pReceivedRequest, err))
        return sip::services::coreRefused(getInstNumber(), "CProxiedRequestService", "applyToMessage",
                                          "sip_cloneSipMessage", err);
    // Creation makes no tags and keeps the received identity.
    request.setProxied(1);
    request.m_ulHeadersSet = 0;
    request.m_ulRequestHeadersSet = 0;
    sip::services::markHeldHeaders(request, {Wrapped::CallId, Wrapped::To, Wrapped::From, Wrapped::CSeq});

    if (request.createReqLineWrapperFromMessage() != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CProxiedRequestService::applyToMessage] createReqLineWrapperFromMessage FAILED",
                       getInstNumber());
    CSipReqLine* line = request.getReqLine();
    if (!line || !line->getCoreReqLine())
        return refused(
            ALARM_OP_FAILED,
            "%4x [CProxiedRequestService::applyToMessage] No Request-Line in copied request FAILED",
            getInstNumber());
    if (line->setRequestUri(*m_pTarget) != 0)
        return refused(ALARM_OP_FAILED, "%4x [CProxiedRequestService::applyToMessage] setRequestUri FAILED",
                       getInstNumber());
    request.m_ulRequestHeadersSet |= ReqLineBit;

    if (lowerMaxForwards(request) != 0)
        return -1;
    if (m_bRecordRoute && recordRoute(request) != 0)
        return -1;
    if (m_organization && request.setOrganizationHeaderInSipMessage(m_organization->c_str()) == -1)
        return refused(ALARM_OP_FAILED,
                       "%4x [CProxiedRequestService::applyToMessage] CMessage::insertOrganization FAILED",
                       getInstNumber());
    if (request.isRouted() && boundSessionInterval(request) != 0)
        return -1;
    if (followRoutes(request) != 0)
        return -1;

    // The Via goes on top once the destination is an address, with the loop-detection hash in
    // its branch (RFC 3261, 16.6 step 8); creation puts none of its own.
    unsigned int const vias = request.getViaHeadersCount();
    if (request.insertMyViaHeader(m_pReceivedRequest->getLoopDetectionHash(),
                                  m_pReceivedRequest->getContext()->getEthernetInterface(), nullptr, 0) != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CProxiedRequestService::applyToMessage] insertMyViaHeader FAILED",
                       getInstNumber());
    if (request.getViaHeadersCount() > vias)
        request.markHeaderSet(Wrapped::Via);

    request.setReceivedContext(m_pReceivedRequest);
    m_pReceivedRequest->addProxiedRequest(&request);
    return 0;
}
