// Responses created in the dialog, through the server transaction that they answer; the 2xx that
// confirms an initial dialog goes through the confirmed dialog. Also the INVITE transaction of a
// call re-created from exported data, and the CANCEL of everything that can still be cancelled.

#include <sip/transaction/CDialog.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipReqLine.h>
#include <sip/io/CCall.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/transaction/CRouteSet.h>
#include <sip/transaction/CSessionTimerContext.h>
#include <sip/transaction/CSubscription.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CViaSetSerializer.h>
#include <sip/transaction/StateSteps.h>

int CDialog::createResponse(stack::SipResponseValue code, CContextID& context, CBrvList const* services,
                            char const* reason)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createResponse] %d", getInstNumber(), static_cast<int>(code));
    char const* key = context.isValid() ? context.getTransactionKey() : nullptr;
    CTransaction* transaction = nullptr;
    if (key) {
        CSipCSeq const* cseq = context.getCSeq();
        transaction = cseq && cseq->getCSeqMethod() == stack::CANCEL ? getCancelTransaction(key)
                                                                     : getTransactionByBranch(key);
    }
    if (!transaction) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createResponse] No transaction found with this key : %s",
                  getInstNumber(), key ? key : "");
        return -1;
    }
    return isInitialDialog() ? answerInInitialDialog(transaction, code, context, services, reason)
                             : answerInDialog(transaction, code, context, services, reason);
}

int CDialog::answerInInitialDialog(CTransaction* transaction, stack::SipResponseValue code,
                                   CContextID& context, CBrvList const* services, char const* reason)
{
    stack::SipRequestMethod const method = transaction->getMethod();
    bool const confirms = (code == 200 && method == stack::INVITE) ||
                          (!m_bProxy && (code == 200 || code == 202) && stack::opensSubscription(method));
    // A clone takes over the transaction's timers and cancel flag: only a transaction that can
    // still send its 2xx forks, one that would refuse it (waiting for a PRACK) keeps them.
    stack::SipTransactionState const state = transaction->getState();
    bool const answerable = state == stack::Trying || state == stack::Proceeding;
    int result = -1;
    if (confirms && answerable) {
        // The key as it was before the answer: only a subscription files it.
        bool const subscribes = stack::opensSubscription(method);
        std::string const key = subscribes ? context.getTransactionKey() : std::string();
        bool made = false;
        CDialog* confirmed = confirmedDialogFor(context, transaction, made, "createResponse");
        result = confirmed->createResponse(code, context, services, reason);
        if (made && result != 0) {
            // No confirmed dialog stays for a 2xx that could not be sent.
            discardClone(confirmed);
            return result;
        }
        if (made && m_pCall)
            m_pCall->attachDialog(confirmed, &context, 1);
        if (result == 0) {
            CResponse* answer = confirmed->getLastCreatedResponse();
            setLastCreatedResponse(answer);
            // The original takes the repeats of the INVITE until its copy has the ACK: it answers
            // them with this 2xx, not with a provisional response that the 2xx has overtaken.
            if (method == stack::INVITE)
                transaction->setLastResponse(answer);
            // A repeated SUBSCRIBE or REFER comes here, without To tag: the confirmed dialog's
            // transaction, which sent the answer, answers it again.
            if (subscribes)
                m_answeredElsewhere.push_back({key, confirmed, confirmed->life()});
        }
    } else {
        CBrvList internal;
        result = transaction->createResponse(code, context, services, &internal, reason);
        if (result == 0)
            setLastCreatedResponse(transaction->getLastResponse());
    }
    if (result == 0 && code > 100 && !isChallenge(code))
        updateRouteSet(transaction->getInitRequest(), 0);
    return result;
}

CDialog* CDialog::answeringDialogOf(char const* key) const
{
    if (!key)
        return nullptr;
    for (AnsweredElsewhere const& answered : m_answeredElsewhere)
        if (answered.key == key && !answered.life.expired())
            return answered.dialog;
    return nullptr;
}

int CDialog::answerInDialog(CTransaction* transaction, stack::SipResponseValue code, CContextID& context,
                            CBrvList const* services, char const* reason)
{
    CBrvList internal;
    int const result = transaction->createResponse(code, context, services, &internal, reason);
    // A challenge leaves the remote target and the session as they were.
    bool const challenge = isChallenge(code);
    if (result == 0 && code > 100) {
        setLastCreatedResponse(transaction->getLastResponse());
        if (!challenge)
            updateRouteSet(transaction->getInitRequest(), 0);
    }
    stack::SipRequestMethod const method = transaction->getMethod();
    if (m_initialMethod == stack::NO_METHOD) {
        m_initialMethod = method;
        if (m_bProxy)
            m_bRouted = transaction->isRouted();
    }
    CResponse* last = transaction->getLastResponse();
    if (m_bProxy && m_bRouted && method == stack::INVITE && last &&
        sip::transaction::statusOf(last) / 100 == 2) {
        int const t1 =
            m_pMngData ? m_pMngData->getStackCtxInitialTimeout(transaction->getInitRequest()) : 500;
        startAckTimer(last, t1);
    }
    if (result != 0)
        return result;
    CResponse* final = transaction->getFinalResponse();
    if (!final || challenge)
        return result;
    if (method == stack::INVITE || method == stack::UPDATE) {
        if (!m_pSessionTimer) {
            if (sip::transaction::statusOf(final) / 100 == 2)
                m_pSessionTimer = std::make_unique<CSessionTimerContext>(
                    this, 0, static_cast<CResponse const*>(final), m_bProxy);
        } else {
            m_pSessionTimer->updateAfterResponseRefreshCreation(final);
        }
    } else if (method == stack::BYE) {
        m_pSessionTimer.reset();
    } else if (!m_bProxy && (stack::opensSubscription(method) || method == stack::NOTIFY)) {
        followSubscriptionAfterCreation(transaction, code);
    }
    return result;
}

void CDialog::followSubscriptionAfterCreation(CTransaction* transaction, stack::SipResponseValue code)
{
    stack::SipRequestMethod const method = transaction->getMethod();
    // Without an Expires the subscription is taken as lasting (1 s, not 0).
    unsigned int const expiry =
        sip::transaction::expiryOf(transaction->getFinalResponse(), transaction->getInitRequest())
            .value_or(1);
    if (code != 200 && code != 202)
        return;
    if (expiry == 0) {
        // An unsubscription or a fetch: the final NOTIFY is the last thing of the dialog.
        if (method == stack::SUBSCRIBE && !hasOpenedSubscription())
            m_bEndsWithLastTransaction = true;
        return;
    }
    CRequest* request = transaction->getInitRequest();
    std::string const key = subscriptionKeyOf(request, true);
    CSubscription* subscription = getSubscription(key.c_str());
    bool const subscriber = method == stack::NOTIFY && code == 200;
    if (!subscription) {
        auto const [type, id] = splitSubscriptionKey(request, true);
        subscription = new CSubscription(this, subscriber ? 1 : 0, type.c_str(), id.c_str());
        addSubscription(key.c_str(), subscription);
    }
    if (subscriber)
        subscription->update(request);
    else
        subscription->update(transaction->getFinalResponse());
}

// --- Duplication ------------------------------------------------------------------------------------

void CDialog::createDuplicatedTransaction(CContextID& context, char const* requestUri, CRouteSet* routeSet,
                                          CViaSetSerializer* viaSet, char client)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createInviteRequest]", getInstNumber());
    auto transaction = std::make_unique<CTransaction>(this, m_pMngData);
    transaction->setClient(client);
    auto* request = new CRequest(static_cast<CResponse*>(nullptr), this, m_pMngData);
    if (client) {
        request->create(stack::INVITE, m_uiLocalCSeq, context, nullptr, nullptr, requestUri);
        if (requestUri) {
            CSipAddrSpec const uri(requestUri);
            CSipReqLine const line(stack::INVITE, uri, nullptr);
            request->setReqLineInSipMessage(&line, 0);
        }
    } else {
        request->createDuplicated(stack::INVITE, m_uiHighestRemoteCSeq, context);
        if (routeSet && routeSet->getContact())
            request->setContactHeaderInSipMessage(routeSet->getContact(), 0, 0);
    }
    if (viaSet)
        viaSet->setInMessage(request, context);
    updateRouteSet(routeSet);
    transaction->changeState(stack::Proceeding, stack::NoReason);
    transaction->setInitRequest(request);
    CMessage::release(request);
    addTransaction(context.getTransactionKey(), transaction.release());
}

int CDialog::cancelAllCancelableTrans()
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::cancelAllCancelableTrans]", getInstNumber());
    int result = -1;
    for (CTransaction* transaction : snapshot(false)) {
        if (!owns(transaction) || !transaction->isCancelable())
            continue;
        CRequest* initial = transaction->getInitRequest();
        CContextID context;
        if (!initial || initial->getContext(context) != 0 || !context.isValid())
            continue;
        result = createRequest(stack::CANCEL, context, nullptr, 0);
    }
    return result;
}
