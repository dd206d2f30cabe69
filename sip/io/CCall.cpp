#include <sip/io/CCall.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/io/CCallManager.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/RollingNumber.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CDialog.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

unsigned int CCall::m_ulCurrentNb = 0;
unsigned int CCall::m_ulMaxCurrentNb = 0;
unsigned int CCall::m_ulTotalNb = 0;

namespace {

char const* const RULE = "  ==========================================================\n";

} // namespace

CCall::CCall(CSipCallID const& callId, CCallManager* manager, CMngData* mngData)
{
    construct(manager, mngData);
    set_m_callID(callId);
}

CCall::CCall(char const* callId, CCallManager* manager, CMngData* mngData)
{
    construct(manager, mngData);
    set_m_callID(callId);
}

CCall::CCall(CCallManager* manager, CMngData* mngData)
{
    construct(manager, mngData);
}

void CCall::construct(CCallManager* manager, CMngData* mngData)
{
    ++m_ulCurrentNb;
    // The live calls of the whole library count against the threshold of the call's configuration.
    if (mngData != nullptr && mngData->getStackUseDegradedMode() != 0 &&
        mngData->getStackCallsNbThreshold() < m_ulCurrentNb) {
        if (mngData->getStackDegradedModeEnabled() == 0)
            send_alarm(ALARM_CORE_FAILED, "[CCall::CCall] Degraded mode enabled");
        mngData->setStackDegradedModeEnabled(1);
    }
    if (m_ulCurrentNb > m_ulMaxCurrentNb)
        m_ulMaxCurrentNb = m_ulCurrentNb;
    ++m_ulTotalNb;
    m_pCallManager = manager;
    m_ulInstCounter = nextRollingNumber<CCall>();
    m_pMngData = mngData;
}

CCall::~CCall()
{
    SIP_TRACE(TRACE_DEBUG, "[CCall::~CCall]");
    --m_ulCurrentNb;
    // Below 95 % of the threshold the stack takes new calls again.
    if (m_pMngData != nullptr && m_ulCurrentNb * 20UL < m_pMngData->getStackCallsNbThreshold() * 19UL) {
        if (m_pMngData->getStackDegradedModeEnabled() != 0)
            send_alarm(ALARM_OP_FAILED, "[CCall::~CCall] Degraded mode disabled");
        m_pMngData->setStackDegradedModeEnabled(0);
    }
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::~CCall]", getInstNumber());
    removeGarbage();
    for (void* item : m_dialogMap)
        delete static_cast<CDialog*>(item);
    m_dialogMap.clear();
    delete m_pInitialDialogClient;
    m_pInitialDialogClient = nullptr;
    delete m_pInitialDialogServer;
    m_pInitialDialogServer = nullptr;
    setLastCreatedRequest(nullptr);
    setLastCreatedResponse(nullptr);
    SIP_TRACE(TRACE_DEBUG, "[CCall::~CCall] Ends");
}

void CCall::set_m_callID(CSipCallID const& callId)
{
    m_callID = callId;
}

void CCall::set_m_callID(char const* callId)
{
    m_callID = CSipCallID(callId);
}

// The new reference first: the message given may be the one held, by its last reference.
void CCall::setLastCreatedRequest(CRequest* request)
{
    if (request != nullptr)
        request->incrRef();
    CMessage::release(std::exchange(m_pLastCreatedRequest, request));
}

void CCall::setLastCreatedResponse(CResponse* response)
{
    if (response != nullptr)
        response->incrRef();
    CMessage::release(std::exchange(m_pLastCreatedResponse, response));
}

void CCall::letGoOfLastCreatedRequest(CRequest const* request)
{
    if (request != nullptr && request == m_pLastCreatedRequest)
        setLastCreatedRequest(nullptr);
}

void CCall::letGoOfLastCreatedResponse(CResponse const* response)
{
    if (response != nullptr && response == m_pLastCreatedResponse)
        setLastCreatedResponse(nullptr);
}

// --- Dialog registry ------------------------------------------------------------------------------

void CCall::insertInDialogMap(char const* key, CDialog* dialog)
{
    m_dialogMap.push_back(dialog);
    SIP_TRACE(TRACE_DISPATCH, "%4x [CCall::insertInDialogMap] added dialog #%4x with the key %s\n",
              getInstNumber(), dialog != nullptr ? dialog->getInstNumber() : 0U, key != nullptr ? key : "");
}

CDialog* CCall::getInDialogMap(char const* key) const
{
    if (key == nullptr)
        return nullptr;
    for (void* item : m_dialogMap) {
        auto* dialog = static_cast<CDialog*>(item);
        char const* own = dialog != nullptr ? dialog->getDialogKey() : nullptr;
        if (own != nullptr && std::strcmp(own, key) == 0)
            return dialog;
    }
    return nullptr;
}

void CCall::eraseInDialogMap(char const* key)
{
    if (key == nullptr)
        return;
    SIP_TRACE(TRACE_DISPATCH, "%4x [CCall::eraseInDialogMap] removed dialog #%s\n", getInstNumber(), key);
    for (unsigned int i = m_dialogMap.count(); i-- > 0;) {
        auto* dialog = m_dialogMap.getAs<CDialog>(i);
        char const* own = dialog != nullptr ? dialog->getDialogKey() : nullptr;
        if (own != nullptr && std::strcmp(own, key) == 0)
            m_dialogMap.erase(i);
    }
    if (m_dialogMap.empty() != 0)
        set_m_closed(1);
}

CDialog* CCall::getDialog(CContextID const* context, char client, char serverFallback)
{
    if (context == nullptr)
        return nullptr;
    char const* key = context->getDialogKey();
    if (CDialog* confirmed = getInDialogMap(key)) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CCall::getDialog] Confirmed Dialog found", getInstNumber());
        return confirmed;
    }
    SIP_TRACE(TRACE_DETAIL, "%4x [CCall::getDialog] Confirmed Dialog is not found (ID = %s)", getInstNumber(),
              key);
    // A proxy's dialog is seen from both sides: a request from the other side, and the answer to
    // it, carry the tags the other way round (RFC 3261, 12.2.2 and 16). The answers to the request
    // that opened the call stay with its initial dialog until their 2xx confirms one of this side.
    if (m_cIsAProxy != 0 && client == 0 && context->dialogHasTags() != 0 &&
        !isOfInitialServerDialog(*context)) {
        std::string const mirrored = std::string(context->getRemoteTag()) + ";" + context->getLocalTag();
        if (CDialog* other = getInDialogMap(mirrored.c_str())) {
            SIP_TRACE(TRACE_DETAIL, "%4x [CCall::getDialog] Confirmed Dialog found from the other side",
                      getInstNumber());
            return other;
        }
    }
    if (client != 0) {
        if (m_pInitialDialogClient != nullptr) {
            SIP_TRACE(TRACE_DETAIL, "%4x [CCall::getDialog] Returning Initial Dialog Client",
                      getInstNumber());
            return m_pInitialDialogClient;
        }
        SIP_TRACE(TRACE_DETAIL, "%4x [CCall::getDialog] Initial Dialog Client not found", getInstNumber());
        if (serverFallback != 0 && m_pInitialDialogServer != nullptr)
            SIP_TRACE(TRACE_DETAIL, "%4x [CCall::getDialog] Returning Initial Dialog Server",
                      getInstNumber());
        return serverFallback != 0 ? m_pInitialDialogServer : nullptr;
    }
    if (m_pInitialDialogServer != nullptr)
        SIP_TRACE(TRACE_DETAIL, "%4x [CCall::getDialog] Returning Initial Dialog Server", getInstNumber());
    else
        SIP_TRACE(TRACE_DETAIL, "%4x [CCall::getDialog] Initial Dialog Server not found", getInstNumber());
    return m_pInitialDialogServer;
}

bool CCall::isOfInitialServerDialog(CContextID const& context) const
{
    char const* key = context.getTransactionKey();
    return m_pInitialDialogServer != nullptr && key != nullptr &&
           m_pInitialDialogServer->getTransactionByBranch(key) != nullptr;
}

bool CCall::holds(CDialog const* dialog) const
{
    return dialog == m_pInitialDialogClient || dialog == m_pInitialDialogServer ||
           m_dialogMap.indexOf(dialog) >= 0 || m_closedDialogs.indexOf(dialog) >= 0;
}

void CCall::attachDialog(CDialog* dialog, CContextID const* context, char client)
{
    if (dialog == nullptr)
        return;
    // Every dialog stands in one place only, so that the call deletes it once.
    if (holds(dialog)) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CCall::attachDialog] dialog %4x is already filed", getInstNumber(),
                  dialog->getInstNumber());
        return;
    }
    // A dialog that cannot be filed still belongs to the call: it waits in the closed list.
    if (context == nullptr || context->isValid() == 0) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CCall::attachDialog] context is not valid", getInstNumber());
        m_closedDialogs.push_back(dialog);
        return;
    }
    if (dialog->isClosed()) {
        m_closedDialogs.push_back(dialog);
        return;
    }
    if (dialog->getDialogState() != stack::DialogInitial) {
        m_cOnlyInitialDialog = 0;
        dialog->setDialogKey(context->getDialogKey());
        insertInDialogMap(context->getDialogKey(), dialog);
        return;
    }
    CDialog*& place = client != 0 ? m_pInitialDialogClient : m_pInitialDialogServer;
    if (place == nullptr) {
        place = dialog;
        return;
    }
    if (client != 0)
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CCall::attachDialog] Trying to add an initial client dialog while another is still added",
            getInstNumber());
    else
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CCall::attachDialog] Trying to add an initial server dialog while another is still added",
            getInstNumber());
    m_closedDialogs.push_back(dialog);
}

CTransaction* CCall::getTransaction(CContextID const* context, char client)
{
    CDialog* dialog = getDialog(context, client, 0);
    if (dialog == nullptr || context->getTransactionKey() == nullptr)
        return nullptr;
    CSipCSeq const* cseq = context->getCSeq();
    if (cseq != nullptr && cseq->getCSeqMethod() == stack::CANCEL)
        return dialog->getCancelTransaction(context->getTransactionKey());
    return dialog->getTransactionByBranch(context->getTransactionKey());
}

char CCall::findFirstServerTrans(stack::SipRequestMethod method, CContextID& context,
                                 stack::SipTransactionState state) const
{
    SIP_TRACE(TRACE_DETAIL, "%4x [CCall::findFirstServerTrans]", getInstNumber());
    if (isClosed()) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CCall::findFirstOpenServerTrans] Call is closed", getInstNumber());
        return 0;
    }
    if (m_cOnlyInitialDialog == 1) {
        for (CDialog const* dialog : {m_pInitialDialogClient, m_pInitialDialogServer})
            if (dialog != nullptr && dialog->findFirstServerTrans(method, context, state) != 0)
                return 1;
        return 0;
    }
    for (void* item : m_dialogMap) {
        auto const* dialog = static_cast<CDialog const*>(item);
        if (dialog != nullptr && !dialog->isClosed() &&
            dialog->findFirstServerTrans(method, context, state) != 0)
            return 1;
    }
    return 0;
}

// --- Closing ----------------------------------------------------------------------------------------

void CCall::onDialogClosed()
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::onDialogClosed]", getInstNumber());
    if (isClosed()) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CCall::onDialogClosed] This call is already closed", getInstNumber());
        return;
    }
    if (m_cOnlyInitialDialog == 1) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::onDialogClosed] only initial *********", getInstNumber());
        for (CDialog** place : {&m_pInitialDialogClient, &m_pInitialDialogServer}) {
            if (*place != nullptr && (*place)->isClosed()) {
                m_closedDialogs.push_back(*place);
                *place = nullptr;
            }
        }
        if (m_pInitialDialogClient != nullptr || m_pInitialDialogServer != nullptr)
            return;
        SIP_TRACE(TRACE_DETAIL, "%4x [CCall::onDialogClosed] All the initial dialogs in the Call are closed",
                  getInstNumber());
        set_m_closed(1);
        return;
    }
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::onDialogClosed] not only initial *********", getInstNumber());
    for (unsigned int i = m_dialogMap.count(); i-- > 0;) {
        auto* dialog = m_dialogMap.getAs<CDialog>(i);
        if (dialog == nullptr)
            continue;
        if (dialog->isClosed()) {
            SIP_TRACE(TRACE_DEBUG, "%4x [CCall::onDialogClosed]: the dialog %4x is closed", getInstNumber(),
                      dialog->getInstNumber());
            m_closedDialogs.push_back(dialog);
            m_dialogMap.erase(i);
        } else {
            SIP_TRACE(TRACE_DEBUG, "%4x [CCall::onDialogClosed]: the dialog %4x is NOT closed",
                      getInstNumber(), dialog->getInstNumber());
        }
    }
    if (m_dialogMap.empty() == 0)
        return;
    SIP_TRACE(TRACE_DETAIL, "%4x [CCall::onDialogClosed] All the dialogs in the Call are closed",
              getInstNumber());
    set_m_closed(1);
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
    for (CDialog* dialog : {m_pInitialDialogClient, m_pInitialDialogServer})
        if (dialog != nullptr)
            dialog->terminateAllTrans();
    for (unsigned int i = 0; i < m_dialogMap.count(); ++i) {
        if (auto* dialog = m_dialogMap.getAs<CDialog>(i)) {
            dialog->terminateAllTrans();
            dialog->removeSubscriptionTimer();
        }
    }
    if (m_pCallManager == nullptr)
        return;
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::killSession] notifying the call manager", getInstNumber());
    CCallManager* manager = m_pCallManager;
    m_pCallManager = nullptr;
    manager->onCallClosed(m_callID.getValue());
}

int CCall::removeGarbage()
{
    SIP_TRACE(TRACE_DETAIL, "%4x [CCall::removeGarbage]", getInstNumber());
    for (unsigned int i = m_closedDialogs.count(); i-- > 0;) {
        delete m_closedDialogs.getAs<CDialog>(i);
        m_closedDialogs.erase(i);
    }
    return 0;
}

// --- Dump -----------------------------------------------------------------------------------------

void CCall::dump(CBrvStr* out, char withDialogs)
{
    if (out == nullptr && !isTraceEnabled(TRACE_DETAIL))
        return;
    char head[32];
    std::snprintf(head, sizeof head, "CCall %4x\n", getInstNumber());
    CBrvStr text(head);
    text << "Call-ID              : " << (m_callID.getValue() ? m_callID.getValue() : "none") << "\n";
    text << "isClosed             : " << (isClosed() ? "yes" : "no") << "\n";
    text << "onlyInitialDialog    : " << (m_cOnlyInitialDialog != 0 ? "yes" : "no") << "\n";
    if (withDialogs != 0) {
        auto const dialogDump = [&](CDialog const* dialog) {
            CBrvStr own;
            dialog->dump(&own, withDialogs);
            text << own.chars() << RULE;
        };
        if (m_pInitialDialogServer != nullptr || m_pInitialDialogClient != nullptr ||
            m_dialogMap.empty() == 0)
            text << "\n" << RULE;
        if (m_pInitialDialogServer != nullptr) {
            text << "  InitialDialog server : \n  --------------------\n";
            dialogDump(m_pInitialDialogServer);
        }
        if (m_pInitialDialogClient != nullptr) {
            text << "  InitialDialog client : \n  --------------------\n";
            dialogDump(m_pInitialDialogClient);
        }
        if (m_dialogMap.empty() == 0) {
            text << "  Dialogs :\n  -------\n";
            for (void* item : m_dialogMap)
                if (item != nullptr)
                    dialogDump(static_cast<CDialog const*>(item));
        }
    }
    if (out != nullptr)
        *out = text;
    else
        SIP_TRACE(TRACE_DETAIL, "%s", text.chars());
}
