#pragma once

// Which header is mandatory, optional or out of place in which request and response: the codes
// of the two tables (CRequest::REQUEST_FIELDS, CResponse::RESPONSE_FIELDS) and what their checks
// share.

#include <sip/platform/parser/SipHeaderType.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/stack/EthIndex.h>

#include <bitset>
#include <memory>

struct SipMessage;
class CMngData;
class CSipContact;

namespace sip::message {

/// One code per header, method (and, for responses, status class).
enum FieldCode : char
{
    Mandatory = 'm',     ///< missing: built (Contact, Max-Forwards) or an error
    Optional = 'o',      ///< nothing to check
    Should = 's',        ///< missing: traced only
    WithBody = '*',      ///< missing in a message with a body: an error
    NotApplicable = '-', ///< present: an error
    InvalidColumn = 'e', ///< the method NOT_VALID: the check fails at once
    Tcp = 't',           ///< the Content-Length row: never looked at
    Conditional = 'c',   ///< responses: decided from the status code and method
};

/// The kinds a core message holds, one bit per header type (variants by their own type).
using PresentKinds = std::bitset<SipHeaderKindCount>;
PresentKinds presentKinds(SipMessage const* message);

/// The rows each check reads: neither an "Any" kind nor a header of the other direction.
bool isConsultedInRequests(en_HeaderType kind);
bool isConsultedInResponses(en_HeaderType kind);

/// The Contact the checks build for this entity: a URI of the configured address of the
/// interface (IPv6 bracketed) and the stack's port of the transport (5060 left out), with the
/// transport parameter over TCP and TLS; over TLS a sips URI instead when `sips` (the request
/// names a sips URI). Null when no such address is configured.
std::unique_ptr<CSipContact> makeOwnContact(CMngData const& mngData, bool ipv6, ETH_INDEX eth,
                                            CTransport::_TransportProtocol protocol, bool sips);

} // namespace sip::message
