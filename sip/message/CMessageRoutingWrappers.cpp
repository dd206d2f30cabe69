// The wrappers of the option-tag, routing, event and session-timer headers.

#include <sip/message/WrapperCache.h>

#include <sip/headers/routing/CSipAllow.h>
#include <sip/headers/routing/CSipAllowEvents.h>
#include <sip/headers/routing/CSipRecordRoute.h>
#include <sip/headers/routing/CSipRequire.h>
#include <sip/headers/routing/CSipSupported.h>
#include <sip/headers/routing/CSipUserAgent.h>
#include <sip/headers/session/CSipEvent.h>
#include <sip/headers/session/CSipMinSE.h>
#include <sip/headers/session/CSipSessionExpires.h>

using sip::message::Wrapped;
using sip::message::WrapperCache;

// A single header is built, read and set through one slot of the cache. The Wrapped value picks
// the slot and the template argument names the class found there, so both must agree across the
// three methods.
int CMessage::createEventWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipEvent>(*this, Wrapped::Event);
}

// Const for the message only: the wrapper handed out can be modified, even by a caller that holds
// a const message. The other getters here do the same.
CSipEvent* CMessage::getEvent() const
{
    return WrapperCache::single<CSipEvent>(*this, Wrapped::Event);
}

// Neither a null pointer nor bRefresh is examined here; both go on to the cache, whose result is
// returned unchanged.
int CMessage::setEventHeaderInSipMessage(CSipEvent* pEvent, char bRefresh)
{
    return WrapperCache::setSingle<CSipEvent>(*this, Wrapped::Event, pEvent, bRefresh);
}

int CMessage::createUserAgentWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipUserAgent>(*this, Wrapped::UserAgent);
}

CSipUserAgent* CMessage::getUserAgent() const
{
    return WrapperCache::single<CSipUserAgent>(*this, Wrapped::UserAgent);
}

// Takes a non-const wrapper, as the Event setter does, so a caller with read-only access to one
// cannot pass it.
int CMessage::setUserAgentHeaderInSipMessage(CSipUserAgent* pUserAgent, char bRefresh)
{
    return WrapperCache::setSingle<CSipUserAgent>(*this, Wrapped::UserAgent, pUserAgent, bRefresh);
}

// Session-Expires and Min-SE both serve the session timer, yet each has its own slot, so a caller
// that changes both must make two calls.
int CMessage::createSessionExpiresWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipSessionExpires>(*this, Wrapped::SessionExpires);
}

CSipSessionExpires* CMessage::getSessionExpires() const
{
    return WrapperCache::single<CSipSessionExpires>(*this, Wrapped::SessionExpires);
}

// The wrapper is const here and for Min-SE, so one obtained read-only can be passed directly.
int CMessage::setSessionExpiresHeaderInSipMessage(CSipSessionExpires const* pSessionExpires, char bRefresh)
{
    return WrapperCache::setSingle<CSipSessionExpires>(*this, Wrapped::SessionExpires, pSessionExpires,
                                                       bRefresh);
}

int CMessage::createMinSEWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipMinSE>(*this, Wrapped::MinSE);
}

CSipMinSE* CMessage::getMinSE() const
{
    return WrapperCache::single<CSipMinSE>(*this, Wrapped::MinSE);
}

int CMessage::setMinSEHeaderInSipMessage(CSipMinSE const* pMinSE, char bRefresh)
{
    return WrapperCache::setSingle<CSipMinSE>(*this, Wrapped::MinSE, pMinSE, bRefresh);
}

// Supported can occur several times in a message, so its wrappers form a list. No class is given
// to buildList: the Wrapped value alone tells it which kind to build.
int CMessage::createSupportedWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::Supported);
}

// Indexes start at 0. isSupported() walks them up to the count and skips a null entry, so its
// callers are spared that test.
CSipSupported* CMessage::getSupportedAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipSupported>(*this, Wrapped::Supported, index);
}

// Bounds the loop of isSupported(), so it must name the same list as getSupportedAtIndex().
unsigned int CMessage::getSupportedHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::Supported);
}

// The pointer's own type tells the cache what is inserted, while listAt has no such argument and
// needs the class spelled out.
int CMessage::setSupportedHeaderInSipMessage(CSipSupported* pSupported, unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::Supported, pSupported, index, bRefresh);
}

// Pointers obtained earlier from getSupportedAtIndex() should not be used after this call.
void CMessage::freeSupportedWrappers()
{
    WrapperCache::freeList(*this, Wrapped::Supported);
}

// Allow and Allow-Events are separate lists despite their similar names; confusing the two Wrapped
// values would mix methods with event packages.
int CMessage::createAllowWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::Allow);
}

CSipAllow* CMessage::getAllowAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipAllow>(*this, Wrapped::Allow, index);
}

unsigned int CMessage::getAllowHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::Allow);
}

int CMessage::setAllowHeaderInSipMessage(CSipAllow* pAllow, unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::Allow, pAllow, index, bRefresh);
}

void CMessage::freeAllowWrappers()
{
    WrapperCache::freeList(*this, Wrapped::Allow);
}

int CMessage::createRequireWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::Require);
}

// Read by isRequire(), which compares option tags without regard to case and stops at the first
// match.
CSipRequire* CMessage::getRequireAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipRequire>(*this, Wrapped::Require, index);
}

unsigned int CMessage::getRequireHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::Require);
}

int CMessage::setRequireHeaderInSipMessage(CSipRequire* pRequire, unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::Require, pRequire, index, bRefresh);
}

void CMessage::freeRequireWrappers()
{
    WrapperCache::freeList(*this, Wrapped::Require);
}

// These wrappers are a view beside the core's headers: hasRecordRouteHeader() and
// hasMyRecordRouteHeader() query the core message directly and do not consult this list.
int CMessage::createRecordRouteWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::RecordRoute);
}

CSipRecordRoute* CMessage::getRecordRouteAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipRecordRoute>(*this, Wrapped::RecordRoute, index);
}

unsigned int CMessage::getRecordRouteHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::RecordRoute);
}

// Position matters more here than for option tags, since the order of Record-Route headers
// determines a dialog's route set, while isSupported() finds a tag at any index.
int CMessage::setRecordRouteHeaderInSipMessage(CSipRecordRoute* pRecordRoute, unsigned int index,
                                               char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::RecordRoute, pRecordRoute, index, bRefresh);
}

void CMessage::freeRecordRouteWrappers()
{
    WrapperCache::freeList(*this, Wrapped::RecordRoute);
}

int CMessage::createAllowEventsWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::AllowEvents);
}

CSipAllowEvents* CMessage::getAllowEventsAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipAllowEvents>(*this, Wrapped::AllowEvents, index);
}

// Counts Allow-Events headers, not event packages: one header may name several in other stacks'
// messages, so use this only as the bound for getAllowEventsAtIndex().
unsigned int CMessage::getAllowEventsHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::AllowEvents);
}

int CMessage::setAllowEventsHeaderInSipMessage(CSipAllowEvents* pAllowEvents, unsigned int index,
                                               char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::AllowEvents, pAllowEvents, index, bRefresh);
}

// Drops this list only; the Allow wrappers have their own free method.
void CMessage::freeAllowEventsWrappers()
{
    WrapperCache::freeList(*this, Wrapped::AllowEvents);
}
