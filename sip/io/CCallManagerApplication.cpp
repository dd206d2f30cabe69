#include <sip/io/CCallManager.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/io/CCall.h>
#include <sip/message/CRequest.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CSipAddrSpec.h>

namespace {

// Traces of the calls found and made test this bit alone.
constexpr unsigned int CALL_DETAILS = 0x200000;

constexpr stack::SipResponseValue RINGING = 180;
constexpr stack::SipResponseValue OK = 200;
constexpr stack::SipResponseValue BUSY_HERE = 486;

char const* callIdOf(CContextID const& context)
{
    CSipCallID const* callId = context.getCallID();
    return callId != nullptr ? callId->getValue() : nullptr;
}

} // namespace

int CCallManager::makeGenericRequest(stack::SipRequestMethod method, CContextID& context,
                                     CBrvList const* services)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCallManager::makeGenericRequest]", getInstNumber());
    if (CCall* call = getInCallMap(callIdOf(context))) {
        SIP_TRACE(CALL_DETAILS, "%4x [CCallManager::makeGenericRequest] Call %s was found in map",
                  getInstNumber(), callIdOf(context));
        return call->makeGenericRequest(method, context, services, 0);
    }
    SIP_TRACE(CALL_DETAILS, "%4x [CCallManager::makeGenericRequest] Invalid identifier", getInstNumber());
    std::unique_ptr<CCall> call(callFactory());
    if (!call)
        return -1;
    // The request's creation fills the context's Call-ID, under which the call is filed.
    if (call->makeGenericRequest(method, context, services, 0) != 0 || callIdOf(context) == nullptr) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCallManager::makeGenericRequest]Failed to create the request in call",
                  getInstNumber());
        return -1;
    }
    insertInCallMap(callIdOf(context), call.release());
    return 0;
}

int CCallManager::makeCall(CContextID& context, CBrvList const* services)
{
    return makeGenericRequest(stack::INVITE, context, services);
}

int CCallManager::terminateCall(CContextID& context)
{
    return makeGenericRequest(stack::BYE, context, nullptr);
}

int CCallManager::ackCall(CContextID& context)
{
    return makeGenericRequest(stack::ACK, context, nullptr);
}

int CCallManager::makeGenericResponse(stack::SipResponseValue code, CContextID& context,
                                      CBrvList const* services, char const* reason)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCallManager::makeGenericResponse]", getInstNumber());
    CCall* call = getInCallMap(callIdOf(context));
    if (call == nullptr)
        return -1;
    return call->makeGenericResponse(code, context, services, reason);
}

int CCallManager::acceptCall(CContextID& context, CBrvList const* services)
{
    return makeGenericResponse(OK, context, services, nullptr);
}

int CCallManager::rejectCall(CContextID& context, CBrvList const* services)
{
    return makeGenericResponse(BUSY_HERE, context, services, nullptr);
}

int CCallManager::ringing(CContextID& context)
{
    return makeGenericResponse(RINGING, context, nullptr, nullptr);
}

int CCallManager::respondToRequest(stack::SipResponseValue code, CRequest* request, CBrvList const* services,
                                   CContextID*)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCallManager::respondToRequest]", getInstNumber());
    if (request == nullptr) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CCallManager::respondToRequest] Can't create a response from an invalid request",
                  getInstNumber());
        return -1;
    }
    CContextID* context = request->getValidContext();
    if (context == nullptr) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCallManager::respondToRequest] Request has an invalid context",
                  getInstNumber());
        return -1;
    }
    CCall* call = getInCallMap(callIdOf(*context));
    if (call == nullptr) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CCallManager::respondToRequest] Cannot correlate request to an existing call",
                  getInstNumber());
        return -1;
    }
    return call->makeGenericResponse(code, *context, services, nullptr);
}

CCall* CCallManager::getCall(CContextID const* context) const
{
    return context != nullptr ? getInCallMap(callIdOf(*context)) : nullptr;
}

CCall* CCallManager::getFirstCall() const
{
    m_walking = !m_callMap.empty();
    if (!m_walking)
        return nullptr;
    m_walkKey = m_callMap.begin()->first;
    return m_callMap.begin()->second.get();
}

CCall* CCallManager::getNextCall() const
{
    if (!m_walking)
        return nullptr;
    // By key, so that calls closing during the walk do not lead it astray.
    auto const next = m_callMap.upper_bound(m_walkKey);
    m_walking = next != m_callMap.end();
    if (!m_walking)
        return nullptr;
    m_walkKey = next->first;
    return next->second.get();
}

CRequest* CCallManager::getLastCreatedRequest(char const* callId) const
{
    CCall const* call = getInCallMap(callId);
    return call != nullptr ? call->getLastCreatedRequest() : nullptr;
}

CResponse* CCallManager::getLastCreatedResponse(char const* callId) const
{
    CCall const* call = getInCallMap(callId);
    return call != nullptr ? call->getLastCreatedResponse() : nullptr;
}

int CCallManager::terminateDuplicatedCall(char const* callId)
{
    onCallClosed(callId);
    return 0;
}

int CCallManager::createContext(char const* callId, CSipAddrSpec const* localUri, char const* localTag,
                                CSipAddrSpec const* remoteUri, char const* remoteTag, CSipCSeq const* cseq,
                                CContextID& context)
{
    if (callId == nullptr || localUri == nullptr || remoteUri == nullptr)
        return -1;
    context.setCallID(CSipCallID(callId));
    context.setLocalAddress(*localUri);
    if (localTag != nullptr)
        context.setLocalTag(localTag);
    context.setRemoteAddress(*remoteUri);
    if (remoteTag != nullptr)
        context.setRemoteTag(remoteTag);
    if (cseq != nullptr)
        context.setCSeq(*cseq);
    else
        context.setCSeq(CSipCSeq(1, stack::INVITE, nullptr));
    context.initDialogKey();
    return 0;
}
