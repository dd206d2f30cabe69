// A received request answered without a transaction: the response goes where the request's top
// Via says (RFC 3261, 18.2.2; rport of RFC 3581 over UDP).

#include <sip/message/CRequest.h>

#include <sip/headers/core/CSipVia.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/CService.h>

CResponse* CRequest::respond(stack::SipResponseValue code, CHeadersService* headers, char const* reason)
{
    CSipVia const* via = getFirstViaHeader();
    if (!via)
        return nullptr;
    auto* response = new CResponse(this, static_cast<CTransaction*>(nullptr), m_pMngData);
    if (isTraceEnabled(TRACE_DETAIL))
        trace_out("[CRequest::respond] CResponse %lX ref=1", response->getInstNumber());

    CBrvList services;
    CService* const service =
        headers && sip::services::asService ? sip::services::asService(headers) : nullptr;
    if (service)
        services.push_back(service);
    CContextID context(m_Context);
    int r = response->create(code, context, service ? &services : nullptr, nullptr, reason, 0);
    if (r == 0) {
        int port = via->getSentByPort();
        char const* host = via->getMAddrParam();
        if (!host) {
            if (char const* received = via->getReceivedParam()) {
                SIP_TRACE(TRACE_STACK, "%lX [CRequest::respond]", getInstNumber());
                host = received;
                if (via->getSentProtocol() == CTransport::UDP) {
                    SIP_TRACE(TRACE_STACK, "%lX [CRequest::respond ]", getInstNumber());
                    if (unsigned short const rport = via->getRportParam(); rport != 0) {
                        SIP_TRACE(TRACE_STACK, "%lX [CRequest::respond ]", getInstNumber());
                        port = rport;
                    }
                }
            } else {
                host = via->getSentByHost();
            }
        }
        response->setRemoteHost(host);
        response->setRemotePort(port);
        response->setRemoteEmitPort(getRemoteEmitPort());
        // The transport of the Via, without touching the response's context.
        response->setTransportField(via->getSentProtocol());
        response->setLocalPort(getLocalPort());
        r = response->send();
    }
    if (r != 0) {
        CMessage::release(response);
        return nullptr;
    }
    return response;
}
