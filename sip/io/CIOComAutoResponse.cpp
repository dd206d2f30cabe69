#include <sip/io/CIOCom.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>

#include <string>

namespace {

bool hasKeyHeaders(CMessage const& message)
{
    return message.getCallId() != nullptr && message.getFrom() != nullptr && message.getTo() != nullptr &&
           message.getCSeq() != nullptr;
}

/// Call-ID, To tag, From tag and CSeq number joined by ";", a missing part as empty text (0 for
/// the number). The answer's own To tag is in its key, and so in its ACK's.
std::string automaticResponseKey(CMessage const& message)
{
    auto text = [](char const* value) {
        return std::string(value ? value : "");
    };
    CSipCallID const* callId = message.getCallId();
    CSipTo const* to = message.getTo();
    CSipFrom const* from = message.getFrom();
    unsigned int number = 0;
    if (CSipCSeq const* cseq = message.getCSeq())
        cseq->getCSeqNumber(number);
    return text(callId ? callId->getValue() : nullptr) + ";" + text(to ? to->getTag() : nullptr) + ";" +
           text(from ? from->getTag() : nullptr) + ";" + std::to_string(number);
}

} // namespace

CIOCom::KeptResponse::~KeptResponse()
{
    if (response == nullptr)
        return;
    // A response that outlives the map must not report to it later.
    response->stopAutomaticResponseTimer();
    CMessage::release(response);
}

int CIOCom::sendResponse(stack::SipResponseValue code, CRequest* request, CHeadersService* headers,
                         char const* reason)
{
    if (request == nullptr)
        return -1;
    CResponse* response = request->respond(code, headers, reason);
    if (response == nullptr)
        return -1;
    if (request->getMethod() == stack::INVITE)
        addAutomaticResponse(response);
    CMessage::release(response);
    return 0;
}

int CIOCom::addAutomaticResponse(CResponse* response)
{
    if (response == nullptr || !hasKeyHeaders(*response))
        return -1;
    std::unique_ptr<KeptResponse>& slot = m_automaticResponseMap[automaticResponseKey(*response)];
    if (!slot || slot->response != response) {
        // A second answer under the same key replaces the first, which is let go.
        auto kept = std::make_unique<KeptResponse>();
        response->incrRef();
        kept->response = response;
        slot = std::move(kept);
    }
    response->startAutomaticResponseTimer();
    return 0;
}

CResponse* CIOCom::findAutomaticResponse(CRequest* request)
{
    if (request == nullptr || m_automaticResponseMap.empty())
        return nullptr;
    auto const found = m_automaticResponseMap.find(automaticResponseKey(*request));
    return found == m_automaticResponseMap.end() ? nullptr : found->second->response;
}

int CIOCom::removeAutomaticResponse(CResponse* response)
{
    if (response == nullptr || !hasKeyHeaders(*response))
        return -1;
    auto const found = m_automaticResponseMap.find(automaticResponseKey(*response));
    // Another response under the same key was not the one kept: it is left to its holders.
    if (found == m_automaticResponseMap.end() || found->second->response != response)
        return -1;
    // The map's reference passes to the caller; the entry (and its timer) goes.
    std::unique_ptr<KeptResponse> const kept = std::move(found->second);
    m_automaticResponseMap.erase(found);
    response->stopAutomaticResponseTimer();
    kept->response = nullptr;
    return 0;
}

void CIOCom::onSendFailed(CMessage* message, stack::SipResponseValue)
{
    if (message == nullptr || message->getMessageType() != 1)
        return;
    auto* response = static_cast<CResponse*>(message);
    if (removeAutomaticResponse(response) == 0)
        CMessage::release(response);
}
