#pragma once

// How the services put the headers they hold into a message: a fresh deep copy each time
// (creation writes tags and parameters into the message's headers, which must not reach the
// service or the message a header came from), through the message's own setter, and the header's
// bit in the message's header-set words.

#include <sip/stack/SipMethods.h>

class CMessage;
class CRequest;
class CSipAddrSpec;
class CSipCSeq;
class CSipCallID;
class CSipContact;
class CSipEvent;
class CSipExpires;
class CSipFrom;
class CSipRAck;
class CSipReferTo;
class CSipReferredBy;
class CSipReplaces;
class CSipRoute;
class CSipSubscriptionState;
class CSipTo;
class CSipVia;

namespace sip::services {

// Each 0, or -1 when the message refused the header (nothing marked then).
int putCallId(CMessage& message, CSipCallID const& callId);
int putCSeq(CMessage& message, CSipCSeq const& cseq);
int putEvent(CMessage& message, CSipEvent const& event);
int putExpires(CMessage& message, CSipExpires const& expires);
int putFrom(CMessage& message, CSipFrom const& from);
int putTo(CMessage& message, CSipTo const& to);
/// Inserted ahead of the message's own Contacts.
int putFirstContact(CMessage& message, CSipContact const& contact);
/// The message's only Via.
int putOnlyVia(CMessage& message, CSipVia const& via);

/// A request line over a copy of the URI; NO_METHOD leaves the method to creation. Marks the
/// request-line bit, which makes creation keep the line.
int putRequestLine(CRequest& request, stack::SipRequestMethod method, CSipAddrSpec const& uri);
/// A copy of the Route before the index-th Route of the request (the count appends). Not marked.
int insertRoute(CRequest& request, CSipRoute const& route, unsigned int index);
/// Every Route of the request goes; the Route wrappers are built again on their next read.
void deleteRoutes(CRequest& request);
int putRAck(CRequest& request, CSipRAck const& rack);
int putReferTo(CRequest& request, CSipReferTo const& referTo);
int putReferredBy(CRequest& request, CSipReferredBy const& referredBy);
int putReplaces(CRequest& request, CSipReplaces const& replaces);
int putSubscriptionState(CRequest& request, CSipSubscriptionState const& state);

} // namespace sip::services
