// How the answers that the communicator sent itself age out, and which 2xx a proxy forwarded unrecorded.

#include <sip/io/CIOCom.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/stack/CMngData.h>

int CResponse::isUnrecordedSuccessfulProxiedResponse(CResponse const* response)
{
    if (!response)
        return -1;
    int const code = response->getResponse();
    bool const forwarded = response->isProxiedMessage() || response->getViaHeadersCount() > 1;
    return code >= 200 && code <= 299 && forwarded && !response->hasRecordRouteHeader() ? 0 : -1;
}

void CResponse::startAutomaticResponseTimer()
{
    // RFC 3261, 17.2.1: a server transaction keeps its answer for 64 x T1 (Timer J).
    int const t1 = m_pMngData ? m_pMngData->getStackCtxInitialTimeout(m_pRequest) : 500;
    m_automaticResponseTimer.start(64LL * t1, automaticResponseTimeout, this);
}

void automaticResponseTimeout(void* response)
{
    auto* r = static_cast<CResponse*>(response);
    if (!r || !r->getMngData() || !r->getMngData()->getIOCom())
        return;
    if (r->getMngData()->getIOCom()->removeAutomaticResponse(r) == 0)
        CMessage::release(r);
}
