#include <sip/transaction/DialogServices.h>

#include <sip/platform/support/CBrvList.h>
#include <sip/services/CCancelService.h>
#include <sip/services/CRouteService.h>
#include <sip/services/CService.h>

namespace sip::transaction {

void deleteServices(CBrvList& services)
{
    for (void* service : services)
        delete static_cast<CService*>(service);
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

// UNFINISHED: the services below come with the services room; until then none is made.

CService* newAuthorizationService(CSipAuthorization const&)
{
    return nullptr;
}

CService* newProxyAuthorizationService(CSipProxyAuthorization const&)
{
    return nullptr;
}

CService* newRetryAfterService(unsigned int)
{
    return nullptr;
}

CService* newFinalNotifyService(char const*, char const*)
{
    return nullptr;
}

} // namespace sip::transaction
