#include <sip/io/CCall.h>

#include <sip/io/CCallManager.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CDialog.h>

#include <cstdio>

unsigned int CCall::m_ulCurrentNb = 0;
unsigned int CCall::m_ulMaxCurrentNb = 0;
unsigned int CCall::m_ulTotalNb = 0;

namespace {

// Shared by every call: 1 for the first, rolling over to 0 after 255.
unsigned int nextInstance()
{
    static unsigned int counter = 0;
    counter = counter == 255 ? 0 : counter + 1;
    return counter;
}

} // namespace

CCall::CCall(CSipCallID const& callId, CCallManager* manager, CMngData* mngData)
{
    construct();
    set_m_callID(callId);
    m_pCallManager = manager;
    m_ulInstCounter = nextInstance();
    m_pMngData = mngData;
}

CCall::CCall(char const* callId, CCallManager* manager, CMngData* mngData)
{
    construct();
    set_m_callID(callId);
    m_pCallManager = manager;
    m_ulInstCounter = nextInstance();
    m_pMngData = mngData;
}

CCall::CCall(CCallManager* manager, CMngData* mngData)
{
    construct();
    m_pCallManager = manager;
    m_ulInstCounter = nextInstance();
    m_pMngData = mngData;
}

void CCall::construct()
{
    ++m_ulCurrentNb;
    if (m_ulCurrentNb > m_ulMaxCurrentNb)
        m_ulMaxCurrentNb = m_ulCurrentNb;
    ++m_ulTotalNb;
}

CCall::~CCall()
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::~CCall]", getInstNumber());
    --m_ulCurrentNb;
    removeGarbage();
    for (void* item : m_dialogMap)
        delete static_cast<CDialog*>(item);
    m_dialogMap.clear();
    delete m_pInitialDialogClient;
    delete m_pInitialDialogServer;
    CMessage::release(m_pLastCreatedRequest);
    CMessage::release(m_pLastCreatedResponse);
}

void CCall::set_m_callID(CSipCallID const& callId)
{
    m_callID = callId;
}

void CCall::set_m_callID(char const* callId)
{
    m_callID = CSipCallID(callId);
}

// --- Hooks (work in progress) --------------------------------------------------------------------

void CCall::onTimerFires(CMessage*, stack::SipTransactionTimer) {}
int CCall::onTimerCFires(CRequest*)
{
    return 1;
}
int CCall::onDialogTTLFires(CDialog*)
{
    return 1;
}
void CCall::onSendFailed(CMessage*, stack::SipResponseValue) {}
void CCall::onSendSuccess(CMessage*) {}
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
int CCall::onReceiveMultiple2xxResponse(CResponse* response)
{
    return onReceiveResponse(response);
}
int CCall::onReceiveOutOfContextResponse(CResponse*)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::onReceiveOutOfContextResponse] No Dialog", getInstNumber());
    return E_NOT_AFFECTED;
}
void CCall::controlAuthentication(CRequest* request, stack::NeedsAuthent& needed,
                                  stack::SipResponseValue& code, CSipWwwAuthenticate** www,
                                  CSipProxyAuthenticate** proxy)
{
    char twoWay = 0;
    controlAuthentication(request, twoWay, code, www, proxy);
    needed = twoWay != 0 ? stack::AuthentNeeded : stack::NoAuthentNeeded;
}
void CCall::controlAuthentication(CRequest*, char&, stack::SipResponseValue&, CSipWwwAuthenticate**,
                                  CSipProxyAuthenticate**)
{}
char CCall::acceptDowngradedCall()
{
    return 1;
}
void CCall::onSessionWillExpire(CSessionTimerContext*) {}
void CCall::onSessionExpires(CSessionTimerContext*) {}
void CCall::onSubscriptionWillExpire(CSubscription*) {}
int CCall::onSubscriptionExpires(CSubscription*)
{
    return -1;
}
void CCall::onSubscriptionTerminated(CSubscription*) {}

int CCall::receiveResponse(CResponse*)
{
    return -1;
}
int CCall::checkSecurityValidityOnRequest(CRequest*, stack::SipResponseValue&)
{
    return 0;
}
int CCall::checkSecurityValidityOnResponse(CResponse*)
{
    return 0;
}
int CCall::checkAuthentication(CContextID&, CRequest*)
{
    return 0;
}
int CCall::onAuthentNeeded(CContextID&, stack::SipResponseValue, CSipWwwAuthenticate*, CSipProxyAuthenticate*)
{
    return 1;
}
int CCall::checkAuthenticationCallBack(CRequest*, stack::SipDigestAlgorithm, int)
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

void CCall::insertInDialogMap(char const*, CDialog* dialog)
{
    m_dialogMap.push_back(dialog);
}
CDialog* CCall::getInDialogMap(char const*) const
{
    return nullptr;
}
void CCall::eraseInDialogMap(char const*) {}
CDialog* CCall::getDialog(CContextID const*, char, char)
{
    return nullptr;
}
void CCall::attachDialog(CDialog* dialog, CContextID const*, char)
{
    m_closedDialogs.push_back(dialog);
}
CTransaction* CCall::getTransaction(CContextID const*, char)
{
    return nullptr;
}
char CCall::findFirstServerTrans(stack::SipRequestMethod, CContextID&, stack::SipTransactionState) const
{
    return 0;
}
void CCall::onDialogClosed() {}
int CCall::answerByeWithoutDialog(CRequest*)
{
    return 1;
}

int CCall::getCallDuplicationData(CContextID const*, CBrvStr&, CBrvStr&, CBrvStr&, CBrvStr&, CBrvStr&,
                                  CBrvStr&, unsigned int&, unsigned int&, CRouteSet&, CViaSetSerializer&,
                                  int&)
{
    return -1;
}
int CCall::getCallDuplicationData(CContextID const*, CDuplicationData&)
{
    return -1;
}
int CCall::getSubscriptionDuplicationData(CContextID const*, CBrvStr&, CBrvStr&, CBrvStr&, CBrvStr&, CBrvStr&,
                                          unsigned int&, unsigned int&, CRouteSet&, CViaSetSerializer&,
                                          unsigned int&, CBrvStr&, CBrvStr&)
{
    return -1;
}
int CCall::duplicateEstablishingCall(CContextID&, char const*, char const*, char const*, char const*,
                                     char const*, unsigned int, unsigned int, CRouteSet*, CViaSetSerializer*,
                                     char)
{
    return -1;
}
int CCall::duplicateStableCall(CContextID&, char const*, char const*, char const*, char const*, unsigned int,
                               unsigned int, CRouteSet*, stack::SipRequestMethod, int, char)
{
    return -1;
}
int CCall::duplicateSubscription(CContextID&, char const*, char const*, char const*, char const*,
                                 unsigned int, unsigned int, CRouteSet*, unsigned int, char const*,
                                 char const*, char)
{
    return -1;
}
int CCall::updateEstablishingCall(CContextID&, char const*, char const*, CRouteSet*, stack::SipRequestMethod,
                                  stack::SipResponseValue)
{
    return -1;
}
int CCall::updateStableCall(CContextID&, char const*, char const*, unsigned int, unsigned int, CRouteSet*,
                            int, char)
{
    return -1;
}
int CCall::updateSubscription(CContextID&, unsigned int, CRouteSet*, unsigned int, char const*, char const*)
{
    return -1;
}

// --- Lifecycle ------------------------------------------------------------------------------------

void CCall::setLastCreatedRequest(CRequest* request)
{
    CMessage::release(m_pLastCreatedRequest);
    m_pLastCreatedRequest = request;
    if (request != nullptr)
        request->incrRef();
}

void CCall::setLastCreatedResponse(CResponse* response)
{
    CMessage::release(m_pLastCreatedResponse);
    m_pLastCreatedResponse = response;
    if (response != nullptr)
        response->incrRef();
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

int CCall::removeGarbage()
{
    for (unsigned int i = m_closedDialogs.count(); i-- > 0;) {
        delete m_closedDialogs.getAs<CDialog>(i);
        m_closedDialogs.erase(i);
    }
    return 0;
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
