#include <sip/io/CCallManager.h>

#include <sip/io/CCall.h>
#include <sip/platform/support/Trace.h>

#include <memory>

namespace {

/// A call of the manager's factory for the Call-ID, re-created by `recreate` and filed; a call
/// filed under the Call-ID already is left alone, with the trace naming the operation.
template <typename Recreate>
int recreateCall(CCallManager& manager, char const* operation, char const* callId, Recreate const& recreate)
{
    if (manager.getInCallMap(callId) != nullptr) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCallManager::%s()] One call already exists with this call ID : %s",
                  manager.getInstNumber(), operation, callId ? callId : "");
        return 0;
    }
    std::unique_ptr<CCall> call(manager.callFactory(callId));
    if (!call)
        return 0;
    recreate(*call);
    manager.insertInCallMap(callId, call.release());
    return 0;
}

} // namespace

int CCallManager::duplicateEstablishingCall(CContextID& context, char const* requestUri, char const* callId,
                                            char const* localUri, char const* localTag, char const* remoteUri,
                                            char const* remoteTag, unsigned int localCSeq,
                                            unsigned int remoteCSeq, CRouteSet* routeSet,
                                            CViaSetSerializer* viaSet, char client)
{
    return recreateCall(*this, "duplicateEstablishingCall", callId, [&](CCall& call) {
        call.duplicateEstablishingCall(context, requestUri, localUri, localTag, remoteUri, remoteTag,
                                       localCSeq, remoteCSeq, routeSet, viaSet, client);
    });
}

int CCallManager::duplicateStableCall(CContextID& context, char const* callId, char const* localUri,
                                      char const* localTag, char const* remoteUri, char const* remoteTag,
                                      unsigned int localCSeq, unsigned int remoteCSeq, CRouteSet* routeSet,
                                      int sessionExpires, char refresher)
{
    return recreateCall(*this, "duplicateStableCall", callId, [&](CCall& call) {
        call.duplicateStableCall(context, localUri, localTag, remoteUri, remoteTag, localCSeq, remoteCSeq,
                                 routeSet, stack::INVITE, sessionExpires, refresher);
    });
}

int CCallManager::duplicateSubscription(CContextID& context, char const* callId, char const* localUri,
                                        char const* localTag, char const* remoteUri, char const* remoteTag,
                                        unsigned int localCSeq, unsigned int remoteCSeq, CRouteSet* routeSet,
                                        unsigned int duration, char const* eventType, char const* eventId,
                                        char subscriber)
{
    return recreateCall(*this, "duplicateSubscription", callId, [&](CCall& call) {
        call.duplicateSubscription(context, localUri, localTag, remoteUri, remoteTag, localCSeq, remoteCSeq,
                                   routeSet, duration, eventType, eventId, subscriber);
    });
}

int CCallManager::updateEstablishingCall(CContextID& context, char const* localTag, char const* remoteTag,
                                         CRouteSet* routeSet, stack::SipRequestMethod method,
                                         stack::SipResponseValue code)
{
    CCall* call = getCall(&context);
    if (!call)
        return -1;
    call->updateEstablishingCall(context, localTag, remoteTag, routeSet, method, code);
    return 0;
}

int CCallManager::updateStableCall(CContextID& context, char const* localTag, char const* remoteTag,
                                   unsigned int localCSeq, unsigned int remoteCSeq, CRouteSet* routeSet,
                                   int sessionExpires, char refresher)
{
    CCall* call = getCall(&context);
    if (!call) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CCallManager::updateStableCall()] No existing call found with this context",
                  getInstNumber());
        return -1;
    }
    call->updateStableCall(context, localTag, remoteTag, localCSeq, remoteCSeq, routeSet, sessionExpires,
                           refresher);
    return 0;
}

int CCallManager::updateSubscription(CContextID& context, unsigned int unused, CRouteSet* unusedRoutes,
                                     unsigned int duration, char const* eventType, char const* eventId)
{
    CCall* call = getCall(&context);
    if (!call) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CCallManager::updateSubscription()] No existing call found with this context",
                  getInstNumber());
        return -1;
    }
    call->updateSubscription(context, unused, unusedRoutes, duration, eventType, eventId);
    return 0;
}
