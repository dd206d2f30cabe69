// The proxy context of a message: the context of the exchange on the other side of a proxy, for
// the request received and the request forwarded, and for the response received and the one sent
// back.

#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>

namespace {

/// The context seen from the other party: the local and remote tags and URIs exchanged.
void seenFromTheOtherSide(CContextID const& own, CContextID& out)
{
    CContextID const mine(own); // `out` may be `own` itself
    out = mine;
    out.setLocalTag(mine.getRemoteTag());
    out.setRemoteTag(mine.getLocalTag());
    if (CSipAddrSpec const* remote = mine.getRemoteAddress())
        out.setLocalAddress(*remote);
    if (CSipAddrSpec const* local = mine.getLocalAddress())
        out.setRemoteAddress(*local);
}

} // namespace

int CRequest::getProxyContext(CContextID& out) const
{
    if (CRequest const* forwarded = getProxiedRequest(0)) {
        SIP_TRACE(TRACE_DETAIL, "%lX [CRequest::getProxyContext] Get proxy context from proxied request",
                  getInstNumber());
        return forwarded->getContext(out);
    }
    if (m_pReceivedContext) {
        SIP_TRACE(TRACE_DETAIL, "%lX [CRequest::getProxyContext] Get proxy context from received context",
                  getInstNumber());
        out = *m_pReceivedContext;
        return 0;
    }
    if (getMethod() == stack::CANCEL && m_pCancelledRequest) {
        SIP_TRACE(TRACE_DETAIL, "%lX [CRequest::getProxyContext] Get proxy context of the cancelled request",
                  getInstNumber());
        return m_pCancelledRequest->getProxyContext(out);
    }
    SIP_TRACE(TRACE_DETAIL, "%lX [CRequest::getProxyContext] Compute proxy context", getInstNumber());
    seenFromTheOtherSide(m_Context, out);
    return 0;
}

int CRequest::setReceivedContext(CRequest* received)
{
    if (!received)
        return -1;
    if (!m_pReceivedContext)
        m_pReceivedContext = std::make_unique<CContextID>();
    // A received request without valid context leaves the received context as it was.
    return received->getContext(*m_pReceivedContext);
}

int CResponse::getProxyContext(CContextID& out) const
{
    if (m_pProxiedContext) {
        SIP_TRACE(TRACE_DETAIL, "%lX [CResponse::getProxyContext] Get proxy context", getInstNumber());
        out = *m_pProxiedContext;
        return 0;
    }
    SIP_TRACE(TRACE_DETAIL, "%lX [CResponse::getProxyContext] Compute proxy context", getInstNumber());
    seenFromTheOtherSide(m_Context, out);
    // The transaction on the other side is the request's: the received request of a forwarded one,
    // the forwarded request of a received one.
    CContextID upstream;
    if (m_pRequest && m_pRequest->getProxyContext(upstream) == 0)
        out.setTransactionKey(upstream.getTransactionKey());
    return 0;
}

void CResponse::setProxiedContext(CResponse* received)
{
    if (!received)
        return;
    if (!m_pProxiedContext)
        m_pProxiedContext = std::make_unique<CContextID>();
    if (received->getContext(*m_pProxiedContext) != 0)
        m_pProxiedContext.reset();
}
