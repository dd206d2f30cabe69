#include <sip/io/CIOCom.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/headers/routing/CSipMaxForwards.h>
#include <sip/io/CDispatcher.h>
#include <sip/io/CReceptionContext.h>
#include <sip/io/ReceivedMessage.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/CHeadersService.h>
#include <sip/stack/CMngData.h>

#include <strings.h>

#include <cstring>

using sip::io::Held;

namespace {

constexpr stack::SipResponseValue USE_PROXY = 305;
constexpr stack::SipResponseValue TOO_MANY_HOPS = 483;

bool sameNoCase(char const* a, char const* b)
{
    return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

/// Whether the CSeq names the request's own method (RFC 3261, 8.1.1.5). Managers are chosen by the
/// CSeq method: a request under another method's name would reach the wrong manager.
bool cseqMatchesMethod(CRequest const& request)
{
    char const* method = request.getSipMessage()->pRequestLine->pMethod;
    char const* cseq = request.getCSeq()->getCSeqMethodAsString();
    return method != nullptr && cseq != nullptr && std::strcmp(method, cseq) == 0;
}

} // namespace

int CIOCom::getUriType(SipMessage* message) const
{
    if (message == nullptr || message->pRequestLine == nullptr ||
        message->pRequestLine->pRequestUri == nullptr)
        return stack::SipAddrSpecNone;
    switch (message->pRequestLine->pRequestUri->dType) {
    case SipAddrSipSUri:
        return stack::SipAddrSpecSips;
    case SipAddrSipUri:
        return stack::SipAddrSpecSip;
    case SipAddrReqUri:
        return stack::SipAddrSpecOther;
    default:
        return stack::SipAddrSpecNone;
    }
}

void CIOCom::receiveRequest(SipMessage* message, SipEventContext* context)
{
    if (m_pReceiver == nullptr) {
        send_alarm(ALARM_INIT_FAILED, "[CIOCom::receiveRequest] No receiver");
        sip_freeSipMessage(message);
        return;
    }
    Held<CRequest> const request(new CRequest(message, getMngData()));
    SIP_TRACE(TRACE_DETAIL, "[CIOCom::receiveRequest] Received CRequest %lX ref=1...",
              request->getInstNumber());
    stack::SipRequestMethod const method = request->getMethod();
    incrTotalReceivedRequestsNb(method);
    bool const ack = method == stack::ACK;
    auto* reception = context ? static_cast<CReceptionContext*>(context->pData) : nullptr;
    CMngData const* mng = getMngData();
    bool const twoInterfaces = mng != nullptr && mng->isMultiETH_enabled();

    if (ack) {
        if (CResponse* kept = findAutomaticResponse(request.get())) {
            if (removeAutomaticResponse(kept) == 0)
                CMessage::release(kept);
            return;
        }
    }
    if (!request->isConform() || !cseqMatchesMethod(*request)) {
        refuse(*request, stack::BAD_REQUEST, reception);
        return;
    }
    // A header's validity asks for hops left: the count itself tells an exhausted one (-1 when the
    // request has none).
    CSipMaxForwards const maxForwards(request.get());
    if (maxForwards.getHops() == 0 && method != stack::OPTIONS) {
        if (reception != nullptr) {
            reception->setMessage(request.get());
            if (twoInterfaces)
                request->getContext()->setEthernetInterface(reception->m_ethIndex);
        }
        refuse(*request, TOO_MANY_HOPS, reception);
        return;
    }
    if (reception != nullptr && noteSource(*request, *reception) != 0)
        return;
    if (!ack && checkInboundProxy(*request) != 0)
        return;
    if (mng != nullptr && mng->isTransportBindSecureListener() && request->getProtocol() == CTransport::TLS) {
        SIP_TRACE(TRACE_DETAIL, "[CIOCom::receiveRequest] tls reuse connection11");
        bindPorts(request.get());
    }
    m_pReceiver->onIncomingRequest(request.get());
}

void CIOCom::refuse(CRequest& request, stack::SipResponseValue code, CReceptionContext const* reception)
{
    // An ACK is never answered (RFC 3261, 17.2.1): it is dropped.
    if (request.getMethod() == stack::ACK)
        return;
    if (reception != nullptr) {
        request.setProtocol(reception->m_eProtocol);
        request.setRemoteHost(reception->m_pszAddress);
        request.setRemoteEmitPort(reception->m_iPort);
        request.setLocalPort(reception->m_iLocalPort);
        markReturnAddress(request.getFirstViaHeader(), reception->m_pszAddress, reception->m_iPort,
                          reception->m_eProtocol);
    }
    sendResponse(code, &request, nullptr, nullptr);
}

int CIOCom::noteSource(CRequest& request, CReceptionContext& reception)
{
    CMngData const* mng = getMngData();
    reception.setMessage(&request);
    if (mng != nullptr && mng->isMultiETH_enabled())
        request.getContext()->setEthernetInterface(reception.m_ethIndex);
    CTransport::_TransportProtocol const protocol = reception.m_eProtocol;
    char const* source = reception.m_pszAddress;
    request.setProtocol(protocol);
    request.setRemoteHost(source);
    checkHostInBlackList(source);
    request.setRemoteEmitPort(reception.m_iPort);
    request.setLocalPort(reception.m_iLocalPort);

    CSipVia* via = request.getFirstViaHeader();
    if (via != nullptr)
        checkHostInBlackList(via->getSentByHost());
    markReturnAddress(via, source, reception.m_iPort, protocol);
    // A sips Request-URI asks for TLS on every hop (RFC 3261, 26.2.2).
    if (getUriType(request.getSipMessage()) == stack::SipAddrSpecSips && protocol != CTransport::TLS) {
        refuse(request, stack::BAD_REQUEST);
        return -1;
    }
    return 0;
}

void CIOCom::markReturnAddress(CSipVia* via, char const* source, int port,
                               CTransport::_TransportProtocol protocol)
{
    if (via == nullptr)
        return;
    char const* sentBy = via->getSentByHost();
    // The answer goes back where the request came from (RFC 3261, 18.2.1; RFC 3581, 4).
    bool rportSet = false;
    if (protocol == CTransport::UDP || protocol == CTransport::TCP) {
        if (via->hasRportParamEmpty()) {
            SIP_TRACE(TRACE_DETAIL, "[CIOCom::receiveRequest] rport1 empty ");
            via->setRportParam(static_cast<unsigned short>(port));
            rportSet = true;
        } else {
            SIP_TRACE(TRACE_DETAIL, "[CIOCom::receiveRequest] rport1 not empty ");
        }
    }
    // The sent-by may bracket an IPv6 address or write it otherwise: the addresses are compared.
    if (source != nullptr && (rportSet || (sentBy != nullptr && !same_host(sentBy, source)))) {
        via->setReceivedParam(source);
        SIP_TRACE(TRACE_DETAIL, "[CIOCom::receiveRequest] Set received param on first Via header : %s",
                  source);
    }
}

int CIOCom::checkInboundProxy(CRequest& request)
{
    CMngData const* mng = getMngData();
    if (mng == nullptr || mng->getStackOutboundProxyUrl() == nullptr ||
        !mng->getStackOutboundProxyIsInbound())
        return 0;
    CSipVia const* via = request.getFirstViaHeader();
    char const* sentBy = via ? via->getSentByHost() : nullptr;
    if (sentBy == nullptr)
        return 0;
    char const* proxy = mng->getStackOutboundProxyUrl();
    int const proxyPort = mng->getStackOutboundProxyPort();
    // The sender writes its Via as it likes: only the address that the request really came from
    // proves it came through the proxy, when the proxy is known by its address.
    bool const proxyIsAddress = isipv4(proxy) || isipv6(proxy);
    bool const fromProxy =
        proxyIsAddress ? same_host(request.getRemoteHost(), proxy) != 0 : sameNoCase(sentBy, proxy);
    if (via->getSentByPort() == proxyPort && fromProxy)
        return 0;

    // The 305 names the proxy to go through, for the user the request was for (RFC 3261, 21.3.6).
    CSipReqLine const* line = request.getReqLine();
    CSipAddrSpec const* requestUri = line ? line->getRequestUri() : nullptr;
    CSipAddrSpec const proxyUri(stack::SipAddrSpecSip, requestUri ? requestUri->getUser(1) : nullptr, nullptr,
                                proxy, proxyPort);
    CHeadersService headers;
    headers.addContactHeader(CSipContact(nullptr, &proxyUri), 0);
    sendResponse(USE_PROXY, &request, &headers, nullptr);
    return -1;
}

int CIOCom::receiveResponse(SipMessage* message, SipEventContext* context)
{
    if (m_pReceiver == nullptr) {
        send_alarm(ALARM_INIT_FAILED, "[CIOCom::receiveRequest] No receiver");
        sip_freeSipMessage(message);
        return -1;
    }
    Held<CResponse> const response(new CResponse(message, m_pReceiver->getMngData()));
    SIP_TRACE(TRACE_DETAIL, "[CIOCom::receiveResponse] CResponse %lX ref=1", response->getInstNumber());
    incrTotalReceivedResponsesNb(static_cast<stack::SipResponseClass>(response->getClass()));
    if (!response->isConform())
        return -1;
    if (auto* reception = context ? static_cast<CReceptionContext*>(context->pData) : nullptr) {
        reception->setMessage(response.get());
        response->setProtocol(reception->m_eProtocol);
        response->setRemoteHost(reception->m_pszAddress);
    }
    return m_pReceiver->onIncomingResponse(response.get());
}

void CIOCom::receiveResponse(CResponse* response)
{
    if (m_pReceiver != nullptr && response != nullptr)
        m_pReceiver->onIncomingResponse(response);
}
