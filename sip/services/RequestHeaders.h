#pragma once

// How the services put the request-only headers (Route, RAck, Refer-To, Referred-By, Replaces,
// Subscription-State) into a request that is being created: straight into the core message, the
// request's cached wrapper of the kind being marked stale so that its next reader rebuilds it.

class CRequest;
class CSipHeader;

namespace sip::services {

/// The bits of the request-only headers in CRequest::m_ulRequestHeadersSet and
/// CRequest::m_ulRequestWrappersBuilt.
namespace requestBit {
inline constexpr unsigned int ReqLine = 0x1;
inline constexpr unsigned int ReferredBy = 0x2;
inline constexpr unsigned int ReferTo = 0x4;
inline constexpr unsigned int Replaces = 0x40;
inline constexpr unsigned int Route = 0x100;
inline constexpr unsigned int RAck = 0x200;
inline constexpr unsigned int SubscriptionState = 0x400;
} // namespace requestBit

/// The request's headers of the header's kind become a deep copy of it, so that later edits of
/// the request (creation writes tags) never reach the caller's header. 0, or -1 when the request is
/// not valid, the header holds nothing or the core refuses (the request then keeps what it had).
int putRequestHeader(CRequest& request, CSipHeader const& header, unsigned int wrapperBit);

/// A deep copy of the header goes before the index-th header of its kind (the count appends): 0, or
/// -1 as above, also for an index beyond the count.
int insertRequestHeader(CRequest& request, CSipHeader const& header, unsigned int index,
                        unsigned int wrapperBit);

} // namespace sip::services
