#include <sip/io/CCall.h>

#include <sip/io/CCallManager.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Trace.h>

#include <cstdio>

namespace {

// Shared by every call: 1 for the first, rolling over to 0 after 255.
unsigned int nextInstance()
{
    static unsigned int counter = 0;
    counter = counter == 255 ? 0 : counter + 1;
    return counter;
}

} // namespace

CCall::CCall(char const* callId, CCallManager* manager, CMngData* mngData) : CCall(manager, mngData)
{
    set_m_callID(callId);
}

CCall::CCall(CCallManager* manager, CMngData* mngData)
    : m_pMngData(mngData), m_ulInstCounter(nextInstance()), m_pCallManager(manager)
{}

CCall::~CCall()
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::~CCall]", getInstNumber());
    CMessage::release(m_pLastCreatedRequest);
    CMessage::release(m_pLastCreatedResponse);
}

void CCall::set_m_callID(char const* callId)
{
    m_callID = CSipCallID(callId);
}

// Without dialogs of its own the call takes nothing in: the caller answers for it.
int CCall::receiveRequest(CRequest*, stack::SipResponseValue&)
{
    return -1;
}

int CCall::onReceiveRequest(CRequest*, stack::SipResponseValue&)
{
    return 0;
}

int CCall::onReceiveResponse(CResponse*)
{
    return 0;
}

int CCall::receiveResponse(CResponse*)
{
    return -1;
}

int CCall::makeGenericRequest(stack::SipRequestMethod, CContextID&, CBrvList const*, char)
{
    return -1;
}

int CCall::makeGenericResponse(stack::SipResponseValue, CContextID&, CBrvList const*, char const*)
{
    return -1;
}

int CCall::respondToRequest(stack::SipResponseValue, CRequest*, CBrvList const*, CContextID*, char const*)
{
    return -1;
}

void CCall::set_m_closed(char closed)
{
    if (closed != 0 && m_pCallManager != nullptr) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall] closed", getInstNumber());
        m_pCallManager->onCallClosed(m_callID.getValue());
    }
    m_closed = closed;
}

void CCall::killSession()
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::killSession]", getInstNumber());
    if (m_pCallManager == nullptr)
        return;
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::killSession] notifying the call manager", getInstNumber());
    CCallManager* manager = m_pCallManager;
    m_pCallManager = nullptr;
    manager->onCallClosed(m_callID.getValue());
}

void CCall::dump(CBrvStr* out, char)
{
    if (out == nullptr && !isTraceEnabled(TRACE_DEBUG))
        return;
    char head[32];
    std::snprintf(head, sizeof head, "CCall %4x\n", getInstNumber());
    CBrvStr text(head);
    text << "Call-ID              : " << (m_callID.getValue() ? m_callID.getValue() : "none") << "\n";
    text << "isClosed             : " << (isClosed() ? "yes" : "no") << "\n";
    if (out != nullptr)
        *out = text;
    else
        SIP_TRACE(TRACE_DEBUG, "%s", text.chars());
}
