// The request-only headers: each member is its kind's line over the wrapper cache.

#include <sip/message/CRequest.h>
#include <sip/message/WrapperCache.h>

#include <sip/headers/core/CSipReferTo.h>
#include <sip/headers/core/CSipReferredBy.h>
#include <sip/headers/extension/CSipReplaces.h>
#include <sip/headers/routing/CSipMaxForwards.h>
#include <sip/headers/routing/CSipProxyRequire.h>
#include <sip/headers/routing/CSipRoute.h>
#include <sip/headers/session/CSipRAck.h>
#include <sip/headers/session/CSipSubscriptionState.h>

using sip::message::Wrapped;
using sip::message::WrapperCache;

// Ties request headers to `WrapperCache`: a member passes this request, a `Wrapped` kind and,
// where the call needs it, the wrapper class, then hands the result back unchanged. Single headers
// have a build, a read and a set member, while Route and ProxyRequire are lists with build,
// indexed read, count, insert and free. The kind tells the cache which header is meant, so the
// members of one header must all name the same kind. Arguments are not checked here; they reach
// the cache as the caller gave them.
int CRequest::createReferredByWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipReferredBy>(*this, Wrapped::ReferredBy);
}

CSipReferredBy* CRequest::getReferredBy() const
{
    // The class in angle brackets and the kind name the same header separately, so the pair must
    // match the one used to build and set it. The method is const, yet the pointer it returns lets
    // the caller change the wrapper.
    return WrapperCache::single<CSipReferredBy>(*this, Wrapped::ReferredBy);
}

// The wrapper comes in as a pointer to const and without an index, because this kind is held as a
// single header; the list setters further down differ in both.
int CRequest::setReferredByHeaderInSipMessage(CSipReferredBy const* pReferredBy, char bRefresh)
{
    return WrapperCache::setSingle<CSipReferredBy>(*this, Wrapped::ReferredBy, pReferredBy, bRefresh);
}

int CRequest::createReferToWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipReferTo>(*this, Wrapped::ReferTo);
}

CSipReferTo* CRequest::getReferTo() const
{
    return WrapperCache::single<CSipReferTo>(*this, Wrapped::ReferTo);
}

int CRequest::setReferToHeaderInSipMessage(CSipReferTo const* pReferTo, char bRefresh)
{
    return WrapperCache::setSingle<CSipReferTo>(*this, Wrapped::ReferTo, pReferTo, bRefresh);
}

int CRequest::createReplacesWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipReplaces>(*this, Wrapped::Replaces);
}

CSipReplaces* CRequest::getReplaces() const
{
    return WrapperCache::single<CSipReplaces>(*this, Wrapped::Replaces);
}

int CRequest::setReplacesHeaderInSipMessage(CSipReplaces const* pReplaces, char bRefresh)
{
    return WrapperCache::setSingle<CSipReplaces>(*this, Wrapped::Replaces, pReplaces, bRefresh);
}

int CRequest::createMaxForwardsWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipMaxForwards>(*this, Wrapped::MaxForwards);
}

CSipMaxForwards* CRequest::getMaxForwards() const
{
    return WrapperCache::single<CSipMaxForwards>(*this, Wrapped::MaxForwards);
}

int CRequest::setMaxForwardsHeaderInSipMessage(CSipMaxForwards const* pMaxForwards, char bRefresh)
{
    return WrapperCache::setSingle<CSipMaxForwards>(*this, Wrapped::MaxForwards, pMaxForwards, bRefresh);
}

int CRequest::createRAckWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipRAck>(*this, Wrapped::RAck);
}

CSipRAck* CRequest::getRAck() const
{
    return WrapperCache::single<CSipRAck>(*this, Wrapped::RAck);
}

int CRequest::setRAckHeaderInSipMessage(CSipRAck const* pRAck, char bRefresh)
{
    return WrapperCache::setSingle<CSipRAck>(*this, Wrapped::RAck, pRAck, bRefresh);
}

int CRequest::createSubscriptionStateWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipSubscriptionState>(*this, Wrapped::SubscriptionState);
}

CSipSubscriptionState* CRequest::getSubscriptionState() const
{
    return WrapperCache::single<CSipSubscriptionState>(*this, Wrapped::SubscriptionState);
}

int CRequest::setSubscriptionStateHeaderInSipMessage(CSipSubscriptionState const* pSubscriptionState,
                                                     char bRefresh)
{
    return WrapperCache::setSingle<CSipSubscriptionState>(*this, Wrapped::SubscriptionState,
                                                          pSubscriptionState, bRefresh);
}

int CRequest::createRouteWrappersFromMessage()
{
    // No wrapper class is named for a list build, so the kind alone ties it to the `CSipRoute`
    // that `getRouteAtIndex` asks for.
    return WrapperCache::buildList(*this, Wrapped::Route);
}

CSipRoute* CRequest::getRouteAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipRoute>(*this, Wrapped::Route, index);
}

unsigned int CRequest::getRouteHeadersCount() const
{
    // This count comes from the cache, whereas the routing code counts Route headers in the
    // message itself. Code that edits those headers directly has to mark this kind stale, as
    // `preprocessRoutingInformation` does.
    return WrapperCache::listCount(*this, Wrapped::Route);
}

int CRequest::setRouteHeaderInSipMessage(CSipRoute* pRoute, unsigned int index, char bRefresh)
{
    // The wrapper class is deduced from the type of `pRoute`, so changing the parameter's type
    // also changes which instantiation is called.
    return WrapperCache::insertInList(*this, Wrapped::Route, pRoute, index, bRefresh);
}

void CRequest::freeRouteWrappers()
{
    WrapperCache::freeList(*this, Wrapped::Route);
}

int CRequest::createProxyRequireWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::ProxyRequire);
}

CSipProxyRequire* CRequest::getProxyRequireAtIndex(unsigned int index) const
{
    // The index is not compared with `getProxyRequireHeadersCount()` first; an index past the end
    // is left to the cache.
    return WrapperCache::listAt<CSipProxyRequire>(*this, Wrapped::ProxyRequire, index);
}

unsigned int CRequest::getProxyRequireHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::ProxyRequire);
}

int CRequest::setProxyRequireHeaderInSipMessage(CSipProxyRequire* pProxyRequire, unsigned int index,
                                                char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::ProxyRequire, pProxyRequire, index, bRefresh);
}

void CRequest::freeProxyRequireWrappers()
{
    WrapperCache::freeList(*this, Wrapped::ProxyRequire);
}
