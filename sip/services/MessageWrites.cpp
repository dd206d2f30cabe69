#include <sip/services/MessageWrites.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipReferTo.h>
#include <sip/headers/core/CSipReferredBy.h>
#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/headers/extension/CSipReplaces.h>
#include <sip/headers/routing/CSipRoute.h>
#include <sip/headers/session/CSipEvent.h>
#include <sip/headers/session/CSipRAck.h>
#include <sip/headers/session/CSipSubscriptionState.h>
#include <sip/message/CRequest.h>

namespace sip::services {

using sip::message::Wrapped;

namespace {

constexpr unsigned int ReqLineBit = 0x1;

/// Hands a copy of the header to the message's setter, `set(copy)`, and marks the kind.
template <class H, class Set> int putCopy(CMessage& message, H const& header, Wrapped kind, Set&& set)
{
    H copy(header);
    if (set(copy) != 0)
        return -1;
    message.markHeaderSet(kind);
    return 0;
}

} // namespace

int putCallId(CMessage& message, CSipCallID const& callId)
{
    return putCopy(message, callId, Wrapped::CallId,
                   [&](CSipCallID& copy) { return message.setCallIdHeaderInSipMessage(&copy, 0); });
}

int putCSeq(CMessage& message, CSipCSeq const& cseq)
{
    return putCopy(message, cseq, Wrapped::CSeq,
                   [&](CSipCSeq& copy) { return message.setCSeqHeaderInSipMessage(&copy, 0); });
}

int putEvent(CMessage& message, CSipEvent const& event)
{
    return putCopy(message, event, Wrapped::Event,
                   [&](CSipEvent& copy) { return message.setEventHeaderInSipMessage(&copy, 0); });
}

int putExpires(CMessage& message, CSipExpires const& expires)
{
    return putCopy(message, expires, Wrapped::Expires,
                   [&](CSipExpires& copy) { return message.setExpiresHeaderInSipMessage(&copy, 0); });
}

int putFrom(CMessage& message, CSipFrom const& from)
{
    return putCopy(message, from, Wrapped::From,
                   [&](CSipFrom& copy) { return message.setFromHeaderInSipMessage(&copy, 0); });
}

int putTo(CMessage& message, CSipTo const& to)
{
    return putCopy(message, to, Wrapped::To,
                   [&](CSipTo& copy) { return message.setToHeaderInSipMessage(&copy, 0); });
}

int putFirstContact(CMessage& message, CSipContact const& contact)
{
    return putCopy(message, contact, Wrapped::Contact,
                   [&](CSipContact& copy) { return message.setContactHeaderInSipMessage(&copy, 0, 0); });
}

int putOnlyVia(CMessage& message, CSipVia const& via)
{
    message.deleteHeadersInSipMessage(SipHdrTypeVia);
    message.markWrappersStale(Wrapped::Via);
    return putCopy(message, via, Wrapped::Via,
                   [&](CSipVia& copy) { return message.setViaHeaderInSipMessage(&copy, 0, 0); });
}

int putRequestLine(CRequest& request, stack::SipRequestMethod method, CSipAddrSpec const& uri)
{
    CSipReqLine const line(method, uri, nullptr);
    if (request.setReqLineInSipMessage(&line, 0) != 0)
        return -1;
    request.m_ulRequestHeadersSet |= ReqLineBit;
    return 0;
}

int insertRoute(CRequest& request, CSipRoute const& route, unsigned int index)
{
    CSipRoute copy(route);
    return request.setRouteHeaderInSipMessage(&copy, index, 0);
}

void deleteRoutes(CRequest& request)
{
    request.deleteHeadersInSipMessage(SipHdrTypeRoute);
    request.markWrappersStale(Wrapped::Route);
}

int putRAck(CRequest& request, CSipRAck const& rack)
{
    return putCopy(request, rack, Wrapped::RAck,
                   [&](CSipRAck& copy) { return request.setRAckHeaderInSipMessage(&copy, 0); });
}

int putReferTo(CRequest& request, CSipReferTo const& referTo)
{
    return putCopy(request, referTo, Wrapped::ReferTo,
                   [&](CSipReferTo& copy) { return request.setReferToHeaderInSipMessage(&copy, 0); });
}

int putReferredBy(CRequest& request, CSipReferredBy const& referredBy)
{
    return putCopy(request, referredBy, Wrapped::ReferredBy,
                   [&](CSipReferredBy& copy) { return request.setReferredByHeaderInSipMessage(&copy, 0); });
}

int putReplaces(CRequest& request, CSipReplaces const& replaces)
{
    return putCopy(request, replaces, Wrapped::Replaces,
                   [&](CSipReplaces& copy) { return request.setReplacesHeaderInSipMessage(&copy, 0); });
}

int putSubscriptionState(CRequest& request, CSipSubscriptionState const& state)
{
    return putCopy(request, state, Wrapped::SubscriptionState, [&](CSipSubscriptionState& copy) {
        return request.setSubscriptionStateHeaderInSipMessage(&copy, 0);
    });
}

} // namespace sip::services
