/*
 * Turns a private copy of a dialog's route set into the Request-URI, Route headers and next hop of
 * a request. applyToMessage first leaves early when there is nothing to apply or the request has
 * its own Routes, then classifies the first route as loose or strict and builds the list that
 * putRoutes inserts. The list borrows its URI pointers, so the route set must stay unchanged
 * during the call.
 */
#include <sip/services/CRouteService.h>

#include <sip/headers/routing/CSipRoute.h>
#include <sip/message/CRequest.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/MessageWrites.h>
#include <sip/services/ServiceReports.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/transaction/CRouteSet.h>

#include <vector>

using namespace sip::services;

namespace {

/// The URIs as Route headers, the first topmost: 0, or -1 when the request refused one.
int putRoutes(CRequest& request, std::vector<CSipAddrSpec const*> const& uris)
{
    for (unsigned int i = 0; i < uris.size(); ++i) {
        CSipRoute const route(nullptr, uris[i]);
        if (insertRoute(request, route, i) != 0)
            return -1;
    }
    // Marked only once every Route is in; after a refusal the earlier ones stay in the request
    // without the mark.
    request.markHeaderSet(sip::message::Wrapped::Route);
    return 0;
}

// False for a null wrapper and also for a wrapper that has no core address behind it.
bool holdsAddress(CSipAddrSpec const* uri)
{
    return uri && uri->getCoreAddrSpec();
}

} // namespace

CRouteService::CRouteService(CRouteSet* routeSet)
    : m_pRouteSet(routeSet ? std::make_unique<CRouteSet>(*routeSet) : nullptr)
{}

CRouteService::~CRouteService() = default;

int CRouteService::applyToMessage(CMessage* message)
{
    if (!message || !message->isValid() || message->getMessageType() != 0)
        return refused(ALARM_OP_FAILED, "%4x [CRouteService::applyToMessage] pMessage is not valid",
                       getInstNumber());
    auto& request = static_cast<CRequest&>(*message);
    if (!m_pRouteSet) {
        refused(ALARM_OP_FAILED,
                "%4x [CRouteService::applyToMessage] Route Service is apply without a Route set",
                getInstNumber());
        return 0;
    }
    CSipContact const* contact = m_pRouteSet->getContact();
    CSipAddrSpec const* target = contact ? contact->getAddrSpec() : nullptr;
    // The remote target is needed on each path below: as Request-URI, or as the last Route behind
    // a strict router.
    if (!holdsAddress(target)) {
        SIP_TRACE(TRACE_STACK, "%4x [CRouteService::applyToMessage] No Contact in route set",
                  getInstNumber());
        return 0;
    }
    if (request.getRouteHeadersCount() != 0) {
        SIP_TRACE(TRACE_STACK, "%4x [CRouteService::applyToMessage] Route set is already set in the request",
                  getInstNumber());
        return 0;
    }
    unsigned int const count = m_pRouteSet->cardAddrSpec();
    if (count == 0)
        return putRequestLine(request, stack::NO_METHOD, *target);

    CSipAddrSpec const* first = m_pRouteSet->getAddrSpecAtIndex(0);
    // An empty first route is an error, unlike a later one, because it alone decides between loose
    // and strict routing.
    if (!holdsAddress(first))
        return -1;
    bool const loose = first->haslrParam() != 0;
    // A loose router keeps the remote target as Request-URI; a strict one takes the request as its
    // Request-URI, the remote target going last (RFC 3261, 12.2.1.1).
    std::vector<CSipAddrSpec const*> routes;
    // With routes A, B, C and remote target T, a loose A gives Request-URI T and Routes A, B, C; a
    // strict A gives Request-URI A and Routes B, C, T. Empty later entries are skipped.
    for (unsigned int i = loose ? 0 : 1; i < count; ++i) {
        CSipAddrSpec const* uri = m_pRouteSet->getAddrSpecAtIndex(i);
        if (holdsAddress(uri))
            routes.push_back(uri);
    }
    if (!loose)
        routes.push_back(target);
    if (putRequestLine(request, stack::NO_METHOD, loose ? *target : *first) != 0 ||
        putRoutes(request, routes) != 0)
        return -1;
    // Set last, so a request that refused its Request-URI or a Route gets no new next hop. A
    // strict first route needs none, being the Request-URI already.
    if (loose)
        request.setTargetURI(std::make_unique<CSipAddrSpec>(*first));
    return 0;
}
