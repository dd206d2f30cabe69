#include <sip/services/CRouteService.h>

#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/routing/CSipRoute.h>
#include <sip/message/CRequest.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/RequestHeaders.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/transaction/CRouteSet.h>

#include <vector>

using namespace sip::services;

namespace {

/// A request line without method (creation gives it the request's) over a copy of the URI.
int putRequestUri(CRequest& request, CSipAddrSpec const* uri)
{
    CSipReqLine const line(stack::NO_METHOD, *uri, nullptr);
    if (request.setReqLineInSipMessage(&line, 1) != 0)
        return -1;
    request.m_ulRequestHeadersSet |= requestBit::ReqLine;
    return 0;
}

/// The URIs as Route headers, the first topmost.
int putRoutes(CRequest& request, std::vector<CSipAddrSpec const*> const& uris)
{
    for (auto uri = uris.rbegin(); uri != uris.rend(); ++uri) {
        CSipRoute const route(nullptr, *uri);
        if (insertRequestHeader(request, route, 0, requestBit::Route) != 0)
            return -1;
    }
    request.m_ulRequestHeadersSet |= requestBit::Route;
    return 0;
}

} // namespace

CRouteService::CRouteService(CRouteSet* routeSet)
    : m_pRouteSet(routeSet ? std::make_unique<CRouteSet>(*routeSet) : nullptr)
{}

CRouteService::~CRouteService() = default;

int CRouteService::applyToMessage(CMessage* message)
{
    if (!message || !message->isValid() || message->getMessageType() != 0) {
        send_alarm(ALARM_OP_FAILED, "%4x [CRouteService::applyToMessage] pMessage is not valid",
                   getInstNumber());
        return -1;
    }
    auto& request = static_cast<CRequest&>(*message);
    if (!m_pRouteSet) {
        send_alarm(ALARM_OP_FAILED,
                   "%4x [CRouteService::applyToMessage] Route Service is apply without a Route set",
                   getInstNumber());
        return 0;
    }
    CSipContact const* contact = m_pRouteSet->getContact();
    CSipAddrSpec const* target = contact ? contact->getAddrSpec() : nullptr;
    if (!target) {
        SIP_TRACE(TRACE_STACK, "%4x [CRouteService::applyToMessage] No Contact in route set",
                  getInstNumber());
        return 0;
    }
    if (request.getHeaderCountFromSipMessage(SipHdrTypeRoute) != 0) {
        SIP_TRACE(TRACE_STACK, "%4x [CRouteService::applyToMessage] Route set is already set in the request",
                  getInstNumber());
        return 0;
    }
    unsigned int const count = m_pRouteSet->cardAddrSpec();
    if (count == 0)
        return putRequestUri(request, target);

    CSipAddrSpec const* first = m_pRouteSet->getAddrSpecAtIndex(0);
    if (!first || !first->getCoreAddrSpec())
        return -1;
    std::vector<CSipAddrSpec const*> routes;
    if (first->haslrParam()) {
        for (unsigned int i = 0; i < count; ++i) {
            CSipAddrSpec const* uri = m_pRouteSet->getAddrSpecAtIndex(i);
            if (uri && uri->getCoreAddrSpec())
                routes.push_back(uri);
        }
        if (putRequestUri(request, target) != 0 || putRoutes(request, routes) != 0)
            return -1;
        request.setTargetURI(std::make_unique<CSipAddrSpec>(*first));
        return 0;
    }
    // A strict router takes the request as its Request-URI; the remote target goes last
    // (RFC 3261, 12.2.1.1).
    for (unsigned int i = 1; i < count; ++i) {
        CSipAddrSpec const* uri = m_pRouteSet->getAddrSpecAtIndex(i);
        if (uri && uri->getCoreAddrSpec())
            routes.push_back(uri);
    }
    routes.push_back(target);
    if (putRequestUri(request, first) != 0 || putRoutes(request, routes) != 0)
        return -1;
    return 0;
}
