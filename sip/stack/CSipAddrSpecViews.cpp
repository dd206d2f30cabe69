// Live views: the URI inside a header's or a request line's core structure, shared with it.

#include <sip/stack/CSipAddrSpec.h>

#include <sip/platform/parser/SipCoreHeaders.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/parser/headers-ext/SipExtHeaders.h>

namespace {

/// Where the body of a header of an addressed kind keeps its address; null for the other kinds.
SipAddrSpec* const* addressSlotOf(SipHeader const& header)
{
    switch (header.dType) {
    case SipHdrTypeTo:
    case SipHdrTypeFrom:
    case SipHdrTypeReferTo:
    case SipHdrTypeReferredBy:
    case SipHdrTypeRoute:
    case SipHdrTypeRecordRoute:
    case SipHdrTypeServiceRoute:
    case SipHdrTypeAlso:
    case SipHdrTypeReplyTo:
    case SipHdrTypePAssertId:
    case SipHdrTypePPreferredId:
    case SipHdrTypeDiversion:
        return &static_cast<SipNameAddrHeader const*>(header.pHeader)->pAddrSpec;
    case SipHdrTypeContactNormal:
    case SipHdrTypeContactWildCard:
        return &static_cast<SipContactHeader const*>(header.pHeader)->pAddrSpec;
    case SipHdrTypeHistoryInfo:
        return &static_cast<SipHistoryInfoHeader const*>(header.pHeader)->pAddrSpec;
    default:
        return nullptr;
    }
}

} // namespace

CSipAddrSpec::CSipAddrSpec(SipHeader const* header) : CSipAddrSpec(Counted{})
{
    SipAddrSpec* const* const slot = header && header->pHeader ? addressSlotOf(*header) : nullptr;
    shareView(slot != nullptr, slot ? *slot : nullptr);
}

CSipAddrSpec::CSipAddrSpec(SipReqLine const* requestLine) : CSipAddrSpec(Counted{})
{
    // A request line without Request-URI is as good as none.
    bool const present = requestLine && requestLine->pRequestUri;
    shareView(present, present ? requestLine->pRequestUri : nullptr);
}
