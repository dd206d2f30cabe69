/*
 * Builds the services that a dialog hands to message creation and deletes them afterwards. The
 * factories return bare pointers that belong to the caller; putting one into a service list passes
 * that duty on, and the list deletes its content when it is destroyed. Only the final NOTIFY takes
 * several steps and can give null.
 */
#include <sip/transaction/DialogServices.h>

#include <sip/headers/session/CSipEvent.h>
#include <sip/headers/session/CSipSubscriptionState.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/services/CAuthorizationService.h>
#include <sip/services/CCancelService.h>
#include <sip/services/CNotifyService.h>
#include <sip/services/CRetryAfterService.h>
#include <sip/services/CRouteService.h>
#include <sip/services/CService.h>

#include <cstring>

namespace sip::transaction {

void deleteServices(CBrvList& services)
{
    // The list stores untyped pointers, so each entry must have been added as a CService pointer
    // for this cast to hold.
    for (void* service : services)
        delete static_cast<CService*>(service);
    // Emptied so that the list keeps no deleted pointers and can be filled again.
    services.clear();
}

ServiceList::ServiceList() : m_list(new CBrvList) {}

ServiceList::~ServiceList()
{
    deleteServices(*m_list);
    delete m_list;
}

void ServiceList::add(CService* service)
{
    if (service)
        m_list->push_back(service);
}

CService* newRouteService(CRouteSet* routeSet)
{
    return new CRouteService(routeSet);
}

CService* newCancelService(CRequest const* cancelled)
{
    return new CCancelService(cancelled);
}

CService* newFinalNotifyService(char const* eventType, char const* eventId)
{
    if (!eventType)
        return nullptr;
    CSipEvent event(eventType);
    // An id "7" becomes a parameter of the Event; a null or empty id, or "defaultId" in exactly
    // this case, adds none.
    if (eventId && *eventId && std::strcmp(eventId, "defaultId") != 0)
        event.setParam("id", eventId);
    CSipSubscriptionState state("terminated");
    state.setReason(stack::SubReasonTimeout, nullptr);
    // Copies: the headers here go when this returns, the service lives on.
    auto* notify = new CNotifyService();
    // The second header is tried only when the first was taken; a refusal of either deletes the
    // half-made service.
    if (notify->setEvent(event, 0) != 0 || notify->setSubscriptionState(state, 0) != 0) {
        delete notify;
        return nullptr;
    }
    return notify;
}

CService* newAuthorizationService(CSipAuthorization const& credentials)
{
    return new CAuthorizationService(credentials);
}

CService* newProxyAuthorizationService(CSipProxyAuthorization const& credentials)
{
    return new CAuthorizationService(credentials);
}

CService* newRetryAfterService(unsigned int seconds)
{
    return new CRetryAfterService(seconds);
}

} // namespace sip::transaction
