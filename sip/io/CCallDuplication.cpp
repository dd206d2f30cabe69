#include <sip/io/CCall.h>

#include <sip/headers/core/CSipReqLine.h>
#include <sip/message/CRequest.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/transaction/CDialog.h>
#include <sip/transaction/CDuplicationData.h>
#include <sip/transaction/CRouteSet.h>
#include <sip/transaction/CSessionTimerContext.h>
#include <sip/transaction/CSubscription.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CViaSetSerializer.h>

#include <memory>
#include <string>

namespace {

// A re-created dialog's local CSeq leaves room for the requests the exporting side may still make.
constexpr unsigned int CSEQ_OFFSET = 1000;
constexpr int NO_SESSION_TIMER = -1;
constexpr int ROLE_CLIENT = 1;
constexpr int ROLE_SERVER = 0;
constexpr int ROLE_CONFIRMED = -1;

std::string uriText(CSipAddrSpec const* uri)
{
    CBrvStr text;
    if (uri != nullptr)
        uri->getAddrSpecAsString(text, 0);
    return text.chars();
}

char const* orEmpty(char const* text)
{
    return text != nullptr ? text : "";
}

/// What the export of a call read, before it is handed out in one of its two forms.
struct Exported
{
    std::string requestUri;
    std::string callId;
    std::string localUri;
    std::string localTag;
    std::string remoteUri;
    std::string remoteTag;
    unsigned int localCSeq = 0;
    unsigned int remoteCSeq = 0;
    CDialog const* dialog = nullptr; ///< its route set is exported
    CRequest* opening = nullptr;     ///< its Vias are exported; null for a confirmed dialog
    int role = ROLE_CONFIRMED;
    bool roleSet = false;
    bool filled = false;

    void takeDialog(CDialog const* from, CContextID const& context)
    {
        dialog = from;
        localCSeq = from->getHighestLocalCSeqNumber();
        remoteCSeq = from->getHighestRemoteCSeqNumber();
        localTag = orEmpty(context.getLocalTag());
        remoteTag = orEmpty(context.getRemoteTag());
        localUri = uriText(context.getLocalAddress());
        remoteUri = uriText(context.getRemoteAddress());
        filled = true;
    }
};

/// The subscription key: the event type right before the event id.
std::string subscriptionKey(char const* eventType, char const* eventId)
{
    return std::string(orEmpty(eventType)) + orEmpty(eventId);
}

/// The dialog key of two tags, a missing tag as empty text.
std::string dialogKey(char const* localTag, char const* remoteTag)
{
    return std::string(orEmpty(localTag)) + ";" + orEmpty(remoteTag);
}

/// Fills the context with the call's Call-ID, the tags and the URIs read from their texts.
void fillContext(CContextID& context, CSipCallID const* callId, char const* localUri, char const* localTag,
                 char const* remoteUri, char const* remoteTag)
{
    if (callId != nullptr)
        context.setCallID(*callId);
    context.setLocalTag(localTag);
    context.setRemoteTag(remoteTag);
    if (localUri != nullptr)
        context.setLocalAddress(CSipAddrSpec(localUri));
    if (remoteUri != nullptr)
        context.setRemoteAddress(CSipAddrSpec(remoteUri));
}

} // namespace

// --- Export -----------------------------------------------------------------------------------------

namespace {

Exported exportCall(CCall const& call, CContextID const* context, char onlyInitial, CDialog* initialClient,
                    CDialog* initialServer)
{
    Exported out;
    out.callId = orEmpty(call.get_m_callID()->getValue());
    if (call.isAProxy() != 0 || context == nullptr)
        return out;
    if (onlyInitial != 1) {
        if (CDialog const* dialog = call.getInDialogMap(context->getDialogKey())) {
            out.role = ROLE_CONFIRMED;
            out.roleSet = true;
            out.takeDialog(dialog, *context);
        }
        return out;
    }
    CDialog const* dialog = initialClient != nullptr ? initialClient : initialServer;
    if (dialog == nullptr)
        return out;
    out.role = initialClient != nullptr ? ROLE_CLIENT : ROLE_SERVER;
    out.roleSet = true;
    CTransaction const* transaction = dialog->getTransactionByBranch(context->getTransactionKey());
    CRequest* opening = transaction != nullptr ? transaction->getInitRequest() : nullptr;
    if (opening == nullptr)
        return out;
    if (CSipReqLine const* line = opening->getReqLine())
        out.requestUri = uriText(line->getRequestUri());
    out.opening = opening;
    out.takeDialog(dialog, *context);
    return out;
}

} // namespace

int CCall::getCallDuplicationData(CContextID const* context, CBrvStr& requestUri, CBrvStr& callId,
                                  CBrvStr& localUri, CBrvStr& localTag, CBrvStr& remoteUri,
                                  CBrvStr& remoteTag, unsigned int& localCSeq, unsigned int& remoteCSeq,
                                  CRouteSet& routeSet, CViaSetSerializer& viaSet, int& role)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::getCallDuplicationData]", getInstNumber());
    Exported const data =
        exportCall(*this, context, m_cOnlyInitialDialog, m_pInitialDialogClient, m_pInitialDialogServer);
    callId = data.callId.c_str();
    if (data.roleSet)
        role = data.role;
    if (data.filled) {
        if (data.opening != nullptr)
            requestUri = data.requestUri.c_str();
        localUri = data.localUri.c_str();
        localTag = data.localTag.c_str();
        remoteUri = data.remoteUri.c_str();
        remoteTag = data.remoteTag.c_str();
        localCSeq = data.localCSeq;
        remoteCSeq = data.remoteCSeq;
        routeSet = CRouteSet(data.dialog->getRouteSet());
        if (data.opening != nullptr)
            viaSet = CViaSetSerializer(data.opening);
    }
    SIP_TRACE(TRACE_DEBUG,
              "%4x [CCall::getCallDuplicationData] : Request URI = %s, Call ID = %s, Local URI = %s, Local "
              "Tag = %s, "
              "Remote URI = %s, Remote Tag = %s, Local CSeq = %d, Remote CSeq = %d ",
              getInstNumber(), requestUri.chars(), callId.chars(), localUri.chars(), localTag.chars(),
              remoteUri.chars(), remoteTag.chars(), localCSeq, remoteCSeq);
    return 0;
}

int CCall::getCallDuplicationData(CContextID const* context, CDuplicationData& out)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::getCallDuplicationData]", getInstNumber());
    Exported const data =
        exportCall(*this, context, m_cOnlyInitialDialog, m_pInitialDialogClient, m_pInitialDialogServer);
    out.setCallId(data.callId.c_str());
    if (data.roleSet)
        out.setIsClient(data.role);
    if (!data.filled)
        return -1;
    if (data.opening != nullptr)
        out.setRequestUri(data.requestUri.c_str());
    out.setLocalUri(data.localUri.c_str());
    out.setLocalTag(data.localTag.c_str());
    out.setRemoteUri(data.remoteUri.c_str());
    out.setRemoteTag(data.remoteTag.c_str());
    out.setLocalCSeq(data.localCSeq);
    out.setRemoteCSeq(data.remoteCSeq);
    out.setRouteSet(data.dialog->getRouteSet());
    if (data.opening != nullptr) {
        CViaSetSerializer const vias(data.opening);
        out.setViaSet(&vias);
    }
    return 0;
}

int CCall::getSubscriptionDuplicationData(CContextID const* context, CBrvStr& callId, CBrvStr& localUri,
                                          CBrvStr& localTag, CBrvStr& remoteUri, CBrvStr& remoteTag,
                                          unsigned int& localCSeq, unsigned int& remoteCSeq,
                                          CRouteSet& routeSet, CViaSetSerializer& viaSet,
                                          unsigned int& duration, CBrvStr& eventType, CBrvStr& eventId)
{
    CBrvStr requestUri;
    int role = ROLE_CONFIRMED;
    getCallDuplicationData(context, requestUri, callId, localUri, localTag, remoteUri, remoteTag, localCSeq,
                           remoteCSeq, routeSet, viaSet, role);
    CDialog const* dialog = context != nullptr ? getInDialogMap(context->getDialogKey()) : nullptr;
    CSubscription const* subscription = dialog != nullptr ? dialog->getSubscriptionAtIndex(0) : nullptr;
    if (subscription == nullptr)
        return -1;
    duration = subscription->getDuration();
    eventType = subscription->getEventType();
    eventId = subscription->getEventID();
    return 0;
}

// --- Re-creation ------------------------------------------------------------------------------------

int CCall::duplicateEstablishingCall(CContextID& context, char const* requestUri, char const* localUri,
                                     char const* localTag, char const* remoteUri, char const* remoteTag,
                                     unsigned int localCSeq, unsigned int remoteCSeq, CRouteSet* routeSet,
                                     CViaSetSerializer* viaSet, char client)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::duplicateEstablishingCall]", getInstNumber());
    fillContext(context, &m_callID, localUri, localTag, remoteUri, remoteTag);
    CDialog*& place = client == 1 ? m_pInitialDialogClient : m_pInitialDialogServer;
    if (place != nullptr)
        return 0;
    place = new CDialog(this, m_pMngData, 0);
    if (client == 1)
        place->setHighestLocalCSeqNumber(localCSeq + CSEQ_OFFSET);
    else
        place->setHighestRemoteCSeqNumber(remoteCSeq);
    place->setInitialMethod(stack::INVITE);
    place->createDuplicatedTransaction(context, requestUri, routeSet, viaSet, client);
    return 0;
}

CDialog* CCall::fileDuplicatedDialog(char const* key, unsigned int localCSeq, unsigned int remoteCSeq,
                                     stack::SipRequestMethod method, CRouteSet const* routeSet,
                                     int sessionExpires, char refresher)
{
    auto* dialog = new CDialog(this, m_pMngData, 0);
    dialog->setDialogState(stack::DialogConfirmed);
    dialog->setHighestLocalCSeqNumber(localCSeq);
    if (remoteCSeq != 0)
        dialog->setHighestRemoteCSeqNumber(remoteCSeq);
    dialog->setDialogKey(key);
    dialog->setInitialMethod(method);
    dialog->updateRouteSet(routeSet);
    if (sessionExpires != NO_SESSION_TIMER)
        dialog->setSessionTimerContext(
            new CSessionTimerContext(dialog, sessionExpires, refresher, dialog->isAProxy()));
    insertInDialogMap(key, dialog);
    m_cOnlyInitialDialog = 0;
    return dialog;
}

int CCall::duplicateStableCall(CContextID& context, char const* localUri, char const* localTag,
                               char const* remoteUri, char const* remoteTag, unsigned int localCSeq,
                               unsigned int, CRouteSet* routeSet, stack::SipRequestMethod method,
                               int sessionExpires, char refresher)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::duplicateStableCall]", getInstNumber());
    std::string const key = dialogKey(localTag, remoteTag);
    fillContext(context, &m_callID, localUri, localTag, remoteUri, remoteTag);
    // The remote CSeq is not taken: the dialog keeps the one it was made with.
    fileDuplicatedDialog(key.c_str(), localCSeq + CSEQ_OFFSET, 0, method, routeSet, sessionExpires,
                         refresher);
    SIP_TRACE(TRACE_DEBUG,
              "%4x [CCall::duplicateStableCall] Created a confirmed dialog with local CSeq = %d, key = %s",
              getInstNumber(), localCSeq + CSEQ_OFFSET, key.c_str());
    return 0;
}

int CCall::duplicateSubscription(CContextID& context, char const* localUri, char const* localTag,
                                 char const* remoteUri, char const* remoteTag, unsigned int localCSeq,
                                 unsigned int remoteCSeq, CRouteSet* routeSet, unsigned int duration,
                                 char const* eventType, char const* eventId, char subscriber)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::duplicateSubscription]", getInstNumber());
    // The dialog is the subscription's: it opened with SUBSCRIBE and ends with the subscription.
    duplicateStableCall(context, localUri, localTag, remoteUri, remoteTag, localCSeq, remoteCSeq, routeSet,
                        stack::SUBSCRIBE, NO_SESSION_TIMER, 0);
    std::string const key = dialogKey(localTag, remoteTag);
    CDialog* dialog = getInDialogMap(key.c_str());
    if (dialog == nullptr)
        return 0;
    std::string const subscription = subscriptionKey(eventType, eventId);
    auto* created = new CSubscription(dialog, subscriber, eventType, eventId);
    // Started before the dialog takes it: from then on only the dialog holds it.
    created->startDuplicatedSubscription(duration, context);
    dialog->addSubscription(subscription.c_str(), created);
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::duplicateSubscription] Subscription added with key %s, timer = %d",
              getInstNumber(), subscription.c_str(), duration);
    return 0;
}

// --- Updates ----------------------------------------------------------------------------------------

int CCall::updateEstablishingCall(CContextID& context, char const* localTag, char const* remoteTag,
                                  CRouteSet* routeSet, stack::SipRequestMethod method,
                                  stack::SipResponseValue code)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::updateEstablishingCall]", getInstNumber());
    bool const client = m_pInitialDialogClient != nullptr;
    CDialog* initial = client ? m_pInitialDialogClient : m_pInitialDialogServer;
    if (initial == nullptr) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::updateEstablishingCall] No previous initial dialog found",
                  getInstNumber());
        return -1;
    }
    if (code < 200) {
        initial->updateRouteSet(routeSet);
        return 0;
    }
    if (code >= 300) {
        if (!client && method != stack::ACK)
            SIP_TRACE(TRACE_DEBUG, "%4x [CCall::updateEstablishingCall] Error", getInstNumber());
        return -1;
    }
    CTransaction* transaction = initial->getTransactionByBranch(context.getTransactionKey());
    if (transaction == nullptr)
        return -1;
    if (client) {
        transaction->changeState(stack::Terminated, stack::FinalReception);
        context.setRemoteTag(remoteTag);
        transaction->changeState(stack::Terminated, stack::NoReason);
    } else {
        transaction->changeState(stack::Terminated, stack::FinalCreation);
        context.setLocalTag(localTag);
    }
    auto confirmed = std::make_unique<CDialog>(initial, stack::DialogConfirmed, transaction, 0);
    CRequest const* opening = transaction->getInitRequest();
    if (opening == nullptr) {
        // Not filed, but still the call's: it goes with the closed dialogs.
        m_closedDialogs.push_back(confirmed.release());
        return -1;
    }
    confirmed->setInitialMethod(opening->getMethod());
    CDialog* filed = confirmed.release();
    attachDialog(filed, &context, 1);
    filed->updateRouteSet(routeSet);
    if (client)
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CCall::updateEstablishingCall] Created confirmed dialog client with key = %s",
                  getInstNumber(), context.getDialogKey());
    else
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CCall::updateEstablishingCall] Created confirmed dialog server with key = %s",
                  getInstNumber(), context.getDialogKey());
    return 0;
}

int CCall::updateStableCall(CContextID&, char const* localTag, char const* remoteTag, unsigned int localCSeq,
                            unsigned int remoteCSeq, CRouteSet* routeSet, int sessionExpires, char refresher)
{
    std::string const key = dialogKey(localTag, remoteTag);
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::updateStableCall] with dialog key = %s", getInstNumber(),
              key.c_str());
    if (CDialog* dialog = getInDialogMap(key.c_str())) {
        dialog->updateRouteSet(routeSet);
        dialog->setHighestLocalCSeqNumber(localCSeq);
        dialog->setHighestRemoteCSeqNumber(remoteCSeq);
        if (sessionExpires == NO_SESSION_TIMER)
            return 0;
        if (CSessionTimerContext* timer = dialog->getSessionTimerContext()) {
            timer->updateForDuplication(sessionExpires, refresher);
        } else {
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CCall::updateStableCall] Create session timer context. TTL = %d, refresher = %d",
                      getInstNumber(), sessionExpires, refresher);
            dialog->setSessionTimerContext(
                new CSessionTimerContext(dialog, sessionExpires, refresher, dialog->isAProxy()));
        }
        return 0;
    }
    CDialog const* initial =
        m_pInitialDialogClient != nullptr ? m_pInitialDialogClient : m_pInitialDialogServer;
    if (localTag == nullptr || remoteTag == nullptr || initial == nullptr) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::updateStableCall] No previous initial dialog found",
                  getInstNumber());
        return -1;
    }
    if (sessionExpires != NO_SESSION_TIMER)
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CCall::updateStableCall] Create session timer context. TTL = %d, refresher = %d",
                  getInstNumber(), sessionExpires, refresher);
    // The CSeqs are those of the initial dialog, not the given ones.
    CDialog const* dialog = fileDuplicatedDialog(key.c_str(), initial->getHighestLocalCSeqNumber(),
                                                 initial->getHighestRemoteCSeqNumber(), stack::INVITE,
                                                 routeSet, sessionExpires, refresher);
    SIP_TRACE(TRACE_DEBUG,
              "%4x [CCall::updateStableCall] Created a confirmed dialog with local CSeq = %d, key = %s",
              getInstNumber(), dialog->getHighestLocalCSeqNumber(), key.c_str());
    return 0;
}

int CCall::updateSubscription(CContextID& context, unsigned int, CRouteSet*, unsigned int duration,
                              char const* eventType, char const* eventId)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::updateSubscription]", getInstNumber());
    CDialog* dialog = getInDialogMap(context.getDialogKey());
    if (dialog == nullptr) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::updateSubscription] No Dialog Found", getInstNumber());
        return -1;
    }
    std::string const key = subscriptionKey(eventType, eventId);
    CSubscription* subscription = dialog->getSubscription(key.c_str());
    if (subscription == nullptr)
        return -1;
    subscription->startDuplicatedSubscription(duration, context);
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::updateSubscription] restart subscription %s, timer = %d",
              getInstNumber(), key.c_str(), duration);
    return 0;
}
