#include <sip/io/CDefaultCall.h>

#include <sip/io/CDefaultCallManager.h>
#include <sip/io/CIOCom.h>
#include <sip/stack/CMngData.h>

namespace {

// The routing answered the request itself, or took it as a retransmission of one answered.
constexpr int ABSORBED = 1;

} // namespace

CDefaultCall::CDefaultCall(char const* callId, CDefaultCallManager* manager, CMngData* mngData)
    : CCall(callId, manager, mngData)
{}

CDefaultCall::CDefaultCall(CDefaultCallManager* manager, CMngData* mngData) : CCall(manager, mngData) {}

int CDefaultCall::receiveRequest(CRequest* request, stack::SipResponseValue& code)
{
    int const routed = CCall::receiveRequest(request, code);
    // A request gets one final answer: none when the routing (or a check within it) answered it.
    bool const answered = routed == 0 || routed == ABSORBED || getLastCreatedResponse() != nullptr;
    if (!answered) {
        CMngData const* mng = getMngData();
        if (CIOCom* ioCom = mng != nullptr ? mng->getIOCom() : nullptr)
            ioCom->sendResponse(code, request, nullptr, nullptr);
    }
    killSession();
    return 0;
}

int CDefaultCall::onReceiveRequest(CRequest* request, stack::SipResponseValue& code)
{
    respondToRequest(code, request, nullptr, nullptr, nullptr);
    return 0;
}

int CDefaultCall::onReceiveResponse(CResponse*)
{
    return 0;
}
