// A received request answered without a transaction: the response goes where the request's top
// Via says, by the rule of every response (`CResponse::setDestination`).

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
    // Creation chose the destination from the top Via, as for every response, and the listener to
    // leave from.
    int r = response->create(code, context, service ? &services : nullptr, nullptr, reason, 0);
    if (r == 0)
        r = response->send();
    if (r != 0) {
        CMessage::release(response);
        return nullptr;
    }
    return response;
}
