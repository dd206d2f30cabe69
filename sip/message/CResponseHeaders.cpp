// The response-only headers: each member is its kind's line over the wrapper cache.

#include <sip/message/CResponse.h>
#include <sip/message/WrapperCache.h>

#include <sip/headers/extension/CSipAcceptResourcePriority.h>
#include <sip/headers/extension/CSipMinExpires.h>
#include <sip/headers/extension/CSipRetryAfter.h>
#include <sip/headers/extension/CSipWarning.h>
#include <sip/headers/routing/CSipAuthenticationInfo.h>
#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipProxyAuthenticationInfo.h>
#include <sip/headers/routing/CSipServiceRoute.h>
#include <sip/headers/routing/CSipUnsupported.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/headers/session/CSipRSeq.h>

using sip::message::Wrapped;
using sip::message::WrapperCache;

// RSeq, Min-Expires and Retry-After go through the cache's single-header calls, which take the
// header class as a template argument. That class and the Wrapped value must name the same kind:
// the Wrapped value is an ordinary argument, so the compiler cannot catch a mismatched pair.
int CResponse::createRSeqWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipRSeq>(*this, Wrapped::RSeq);
}

// A const getter that still hands out a modifiable wrapper. RSeq numbers a reliable provisional
// answer (RFC 3262), and RESPONSE_FIELDS agrees: its INVITE string for RSeq is o-----o, optional
// in a 1xx and not applicable in a 2xx.
CSipRSeq* CResponse::getRSeq() const
{
    return WrapperCache::single<CSipRSeq>(*this, Wrapped::RSeq);
}

// The pointer and bRefresh are passed on untouched, so what a null header or a zero bRefresh means
// is decided in setSingle, for this kind as for the two other single ones.
int CResponse::setRSeqInSipMessage(CSipRSeq const* pRSeq, char bRefresh)
{
    return WrapperCache::setSingle<CSipRSeq>(*this, Wrapped::RSeq, pRSeq, bRefresh);
}

int CResponse::createMinExpiresWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipMinExpires>(*this, Wrapped::MinExpires);
}

// Min-Expires belongs to the 423 answer to a too short expiry. For REGISTER and SUBSCRIBE the
// response table reads ---c--o, so of the six classes only the 4xx may carry it.
CSipMinExpires* CResponse::getMinExpires() const
{
    return WrapperCache::single<CSipMinExpires>(*this, Wrapped::MinExpires);
}

int CResponse::setMinExpiresInSipMessage(CSipMinExpires const* pMinExpires, char bRefresh)
{
    return WrapperCache::setSingle<CSipMinExpires>(*this, Wrapped::MinExpires, pMinExpires, bRefresh);
}

int CResponse::createRetryAfterWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipRetryAfter>(*this, Wrapped::RetryAfter);
}

CSipRetryAfter* CResponse::getRetryAfter() const
{
    return WrapperCache::single<CSipRetryAfter>(*this, Wrapped::RetryAfter);
}

// Takes a ready header object and goes through the cache. setRetryAfterHeaderInSipMessage, whose
// name differs by one word, takes a number of seconds and builds the header with the core
// functions instead.
int CResponse::setRetryAfterInSipMessage(CSipRetryAfter const* pRetryAfter, char bRefresh)
{
    return WrapperCache::setSingle<CSipRetryAfter>(*this, Wrapped::RetryAfter, pRetryAfter, bRefresh);
}

// Unlike buildSingle, buildList is given no header class: the Wrapped value alone tells it what to
// build. The class appears again in listAt, so a kind added here needs the same enumerator in its
// create, get, count, set and free methods.
int CResponse::createWwwAuthenticateWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::WwwAuthenticate);
}

// Valid indexes run from 0 to the count less one. A 401 can hold several challenges, because a
// forking proxy gathers those of its branches into one answer (RFC 3261, 16.7), so a caller
// looking for a realm must walk the whole list.
CSipWwwAuthenticate* CResponse::getWwwAuthenticateAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipWwwAuthenticate>(*this, Wrapped::WwwAuthenticate, index);
}

// The count is handed out as an int while indexes are unsigned, so code that compares the two
// converts one of them, as challengeText does.
int CResponse::getWwwAuthenticateHeadersCount() const
{
    return static_cast<int>(WrapperCache::listCount(*this, Wrapped::WwwAuthenticate));
}

// insertInList is given no explicit class; the pointer's type is all it learns about the header
// besides the Wrapped value, so both must name the same kind.
int CResponse::setWwwAuthenticateHeaderInSipMessage(CSipWwwAuthenticate const* pWwwAuthenticate,
                                                    unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::WwwAuthenticate, pWwwAuthenticate, index, bRefresh);
}

void CResponse::freeWwwAuthenticateWrappers()
{
    WrapperCache::freeList(*this, Wrapped::WwwAuthenticate);
}

int CResponse::createProxyAuthenticateWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::ProxyAuthenticate);
}

// Proxy challenges form a list of their own: an index here has no relation to the same index in
// getWwwAuthenticateAtIndex. isConform refuses a 407 that has no such header.
CSipProxyAuthenticate* CResponse::getProxyAuthenticateAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipProxyAuthenticate>(*this, Wrapped::ProxyAuthenticate, index);
}

int CResponse::getProxyAuthenticateHeadersCount() const
{
    return static_cast<int>(WrapperCache::listCount(*this, Wrapped::ProxyAuthenticate));
}

int CResponse::setProxyAuthenticateHeaderInSipMessage(CSipProxyAuthenticate const* pProxyAuthenticate,
                                                      unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::ProxyAuthenticate, pProxyAuthenticate, index, bRefresh);
}

void CResponse::freeProxyAuthenticateWrappers()
{
    WrapperCache::freeList(*this, Wrapped::ProxyAuthenticate);
}

int CResponse::createUnsupportedWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::Unsupported);
}

// isUnsupported reads a single option tag from each wrapper, so a response that refuses two
// extensions is expected to show up here as two entries. That caller also copes with a null
// result.
CSipUnsupported* CResponse::getUnsupportedAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipUnsupported>(*this, Wrapped::Unsupported, index);
}

int CResponse::getUnsupportedHeadersCount() const
{
    return static_cast<int>(WrapperCache::listCount(*this, Wrapped::Unsupported));
}

int CResponse::setUnsupportedHeaderInSipMessage(CSipUnsupported const* pUnsupported, unsigned int index,
                                                char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::Unsupported, pUnsupported, index, bRefresh);
}

void CResponse::freeUnsupportedWrappers()
{
    WrapperCache::freeList(*this, Wrapped::Unsupported);
}

int CResponse::createWarningWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::Warning);
}

CSipWarning* CResponse::getWarningAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipWarning>(*this, Wrapped::Warning, index);
}

int CResponse::getWarningHeadersCount() const
{
    return static_cast<int>(WrapperCache::listCount(*this, Wrapped::Warning));
}

int CResponse::setWarningHeaderInSipMessage(CSipWarning const* pWarning, unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::Warning, pWarning, index, bRefresh);
}

void CResponse::freeWarningWrappers()
{
    WrapperCache::freeList(*this, Wrapped::Warning);
}

int CResponse::createAcceptResourcePriorityWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::AcceptResourcePriority);
}

CSipAcceptResourcePriority* CResponse::getAcceptResourcePriorityAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipAcceptResourcePriority>(*this, Wrapped::AcceptResourcePriority, index);
}

int CResponse::getAcceptResourcePriorityHeadersCount() const
{
    return static_cast<int>(WrapperCache::listCount(*this, Wrapped::AcceptResourcePriority));
}

int CResponse::setAcceptResourcePriorityHeaderInSipMessage(
    CSipAcceptResourcePriority const* pAcceptResourcePriority, unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::AcceptResourcePriority, pAcceptResourcePriority, index,
                                      bRefresh);
}

void CResponse::freeAcceptResourcePriorityWrappers()
{
    WrapperCache::freeList(*this, Wrapped::AcceptResourcePriority);
}

int CResponse::createServiceRouteWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::ServiceRoute);
}

// Order matters for this kind: a client reuses the Service-Route values as a preloaded route in
// the order received (RFC 3608). The index therefore carries meaning, both here and when a header
// is inserted.
CSipServiceRoute* CResponse::getServiceRouteAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipServiceRoute>(*this, Wrapped::ServiceRoute, index);
}

int CResponse::getServiceRouteHeadersCount() const
{
    return static_cast<int>(WrapperCache::listCount(*this, Wrapped::ServiceRoute));
}

int CResponse::setServiceRouteHeaderInSipMessage(CSipServiceRoute const* pServiceRoute, unsigned int index,
                                                 char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::ServiceRoute, pServiceRoute, index, bRefresh);
}

void CResponse::freeServiceRouteWrappers()
{
    WrapperCache::freeList(*this, Wrapped::ServiceRoute);
}

int CResponse::createAuthenticationInfoWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::AuthenticationInfo);
}

// This header follows a successful authentication, while the challenges precede one: for a
// REGISTER the response table allows it in a 2xx (-o----o) and WWW-Authenticate in a 4xx
// (---c--o).
CSipAuthenticationInfo* CResponse::getAuthenticationInfoAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipAuthenticationInfo>(*this, Wrapped::AuthenticationInfo, index);
}

int CResponse::getAuthenticationInfoHeadersCount() const
{
    return static_cast<int>(WrapperCache::listCount(*this, Wrapped::AuthenticationInfo));
}

int CResponse::setAuthenticationInfoHeaderInSipMessage(CSipAuthenticationInfo const* pAuthenticationInfo,
                                                       unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::AuthenticationInfo, pAuthenticationInfo, index,
                                      bRefresh);
}

void CResponse::freeAuthenticationInfoWrappers()
{
    WrapperCache::freeList(*this, Wrapped::AuthenticationInfo);
}

int CResponse::createProxyAuthenticationInfoWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::ProxyAuthenticationInfo);
}

CSipProxyAuthenticationInfo* CResponse::getProxyAuthenticationInfoAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipProxyAuthenticationInfo>(*this, Wrapped::ProxyAuthenticationInfo, index);
}

int CResponse::getProxyAuthenticationInfoHeadersCount() const
{
    return static_cast<int>(WrapperCache::listCount(*this, Wrapped::ProxyAuthenticationInfo));
}

int CResponse::setProxyAuthenticationInfoHeaderInSipMessage(
    CSipProxyAuthenticationInfo const* pProxyAuthenticationInfo, unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::ProxyAuthenticationInfo, pProxyAuthenticationInfo,
                                      index, bRefresh);
}

void CResponse::freeProxyAuthenticationInfoWrappers()
{
    WrapperCache::freeList(*this, Wrapped::ProxyAuthenticationInfo);
}
