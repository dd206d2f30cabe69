#pragma once

// The services that a dialog puts in front of the stack's own building of a message: the route
// set, the CANCEL of a transaction, the credentials of an ACK, the Retry-After of a refusal and
// the final NOTIFY of a subscription. The dialog owns them in a list of its own and deletes them
// once the message is made.

class CBrvList;
class CRequest;
class CRouteSet;
class CService;
class CSipAuthorization;
class CSipProxyAuthorization;

namespace sip::transaction {

/// Deletes every service of the list and empties it.
void deleteServices(CBrvList& services);

/// A list of services that deletes them when it goes.
class ServiceList
{
public:
    ServiceList();
    ~ServiceList();
    ServiceList(ServiceList const&) = delete;
    ServiceList& operator=(ServiceList const&) = delete;

    /// Takes the service (null is ignored).
    void add(CService* service);
    CBrvList* list() { return m_list; }

private:
    CBrvList* m_list;
};

/// Each gives a new service for the dialog to own, or null when it cannot be made.
CService* newRouteService(CRouteSet* routeSet);
CService* newCancelService(CRequest const* cancelled);
CService* newAuthorizationService(CSipAuthorization const& credentials);
CService* newProxyAuthorizationService(CSipProxyAuthorization const& credentials);
CService* newRetryAfterService(unsigned int seconds);
/// The final NOTIFY of a subscription: Event of the type (with the id unless it is `defaultId`)
/// and Subscription-State terminated;reason=timeout.
CService* newFinalNotifyService(char const* eventType, char const* eventId);

} // namespace sip::transaction
