// Requests created in the dialog: the local CSeq, one INVITE at a time, the route set, the CANCEL
// of the right transaction, and the ACK of a 2xx sent outside its transaction and kept.

#include <sip/transaction/CDialog.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/io/CCall.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/transaction/CSessionTimerContext.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/DialogServices.h>
#include <sip/transaction/StateSteps.h>
#include <sip/transaction/TransactionRoad.h>

#include <cstdio>

namespace {

// An INVITE of either side counts while its state is at least Initial and below RelProceeding, so
// the test depends on the order in which the states are declared.
bool isPendingInvite(CTransaction const* transaction)
{
    stack::SipTransactionState const state = transaction->getState();
    return transaction->getMethod() == stack::INVITE && state >= stack::Initial &&
           state < stack::RelProceeding;
}

// Integer division keeps the first digit of the status: 200 gives 2 and 486 gives 4.
int classOf(CResponse const* response)
{
    return static_cast<int>(sip::transaction::statusOf(response)) / 100;
}

} // namespace

// --- The dialog's own services -------------------------------------------------------------------

void CDialog::buildServicesForAllRequest(CBrvList& services)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::buildServicesForAllRequest]", getInstNumber());
    if (!m_pRouteSet)
        return;
    if (CService* route = sip::transaction::newRouteService(m_pRouteSet.get()))
        services.push_back(route);
}

void CDialog::buildServicesForCancel(CBrvList& services, CTransaction* toCancel)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::buildServicesForCancel]", getInstNumber());
    CRequest const* cancelled = toCancel ? toCancel->getInitRequest() : nullptr;
    if (!cancelled)
        return;
    if (CService* cancel = sip::transaction::newCancelService(cancelled))
        services.push_back(cancel);
}

void CDialog::buildServicesForAck(CBrvList& services, CTransaction* invite)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::buildServicesForAck]", getInstNumber());
    CRequest const* request = invite ? invite->getInitRequest() : nullptr;
    if (m_bProxy || !request)
        return;
    // RFC 3261, 17.1.1.3: the ACK carries the INVITE's credentials.
    for (unsigned int i = 0; i < request->getAuthorizationHeadersCount(); ++i)
        if (CSipAuthorization const* header = request->getAuthorizationAtIndex(i))
            if (CService* service = sip::transaction::newAuthorizationService(*header))
                services.push_back(service);
    // Proxy-Authorization is a header of its own, copied apart from Authorization. Both loops go
    // through every index, so an INVITE with credentials for two realms gives an ACK with both.
    for (unsigned int i = 0; i < request->getProxyAuthorizationHeadersCount(); ++i)
        if (CSipProxyAuthorization const* header = request->getProxyAuthorizationAtIndex(i))
            if (CService* service = sip::transaction::newProxyAuthorizationService(*header))
                services.push_back(service);
}

void CDialog::buildServicesForUsualResponse(CBrvList&) {}

// --- Creation -------------------------------------------------------------------------------------

int CDialog::createRequest(stack::SipRequestMethod method, CContextID& context, CBrvList const* services,
                           char internal)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createRequest]", getInstNumber());
    // This list belongs to this call. The methods below borrow it, may add to it or rebuild it,
    // and what is left in it is deleted once the request has been created.
    CBrvList internalServices;
    buildServicesForAllRequest(internalServices);
    int result = -1;
    switch (method) {
    case stack::ACK:
        result = createAckRequest(context, services, internalServices);
        break;
    case stack::BYE:
        result = createByeRequest(context, services, internalServices, internal);
        break;
    case stack::CANCEL:
        result = createCancelRequest(context, services, internalServices, internal);
        break;
    case stack::INVITE:
        result = createInviteRequest(context, services, internalServices, internal);
        break;
    case stack::UPDATE:
        result = createUpdateRequest(context, services, internalServices, internal);
        break;
    default:
        result = createBasicRequest(method, context, services, internalServices, internal);
        break;
    }
    sip::transaction::deleteServices(internalServices);
    // The first method asked for is recorded even when its creation failed, and later calls keep
    // it. After an INVITE and then a BYE it is still INVITE, which lets onTransactionEnd close the
    // dialog when the BYE ends.
    if (m_initialMethod == stack::NO_METHOD)
        m_initialMethod = method;
    return result;
}

CTransaction* CDialog::createInTransaction(stack::SipRequestMethod method, unsigned int cseq,
                                           CContextID& context, CBrvList const* services,
                                           CBrvList& internalServices, char internal, int& result)
{
    // The unique_ptr owns the transaction until the creation succeeds, so a failure destroys it
    // and the caller gets nullptr with the code in result. On success the ownership passes to the
    // caller, who has to file the transaction or delete it.
    auto transaction = std::make_unique<CTransaction>(this, m_pMngData);
    // Marked before the request is made, because onTransactionState and onSendFailed test the mark
    // to keep the call from hearing about an internal transaction.
    if (internal)
        transaction->setInternal();
    result = transaction->createRequest(method, cseq, context, services, &internalServices);
    if (result != 0)
        return nullptr;
    setLastCreatedRequest(transaction->getInitRequest());
    return transaction.release();
}

int CDialog::createBasicRequest(stack::SipRequestMethod method, CContextID& context, CBrvList const* services,
                                CBrvList& internalServices, char internal)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createBasicRequest]", getInstNumber());
    int result = -1;
    // The number is spent even when the creation fails.
    ++m_uiLocalCSeq;
    // The key is read from the context only after createInTransaction has run on that same
    // context.
    if (CTransaction* transaction =
            createInTransaction(method, m_uiLocalCSeq, context, services, internalServices, internal, result))
        addTransaction(context.getTransactionKey(), transaction);
    return result;
}

int CDialog::createInviteRequest(CContextID& context, CBrvList const* services, CBrvList& internalServices,
                                 char internal)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createInviteRequest]", getInstNumber());
    if (!m_bProxy && !isInitialDialog()) {
        // RFC 3261, 14.1: no re-INVITE while an INVITE of either side is still being set up.
        for (Filed const& filed : m_transactions)
            if (isPendingInvite(filed.transaction.get())) {
                SIP_TRACE(TRACE_DEBUG,
                          "%4x [CDialog::createInviteRequest] Ccan't create a new INVITE, because previous "
                          "INVITEs are "
                          "still in progress",
                          getInstNumber());
                // The refusal comes before the increment below, so a refused re-INVITE spends no
                // CSeq number.
                return -1;
            }
    }
    int result = -1;
    // With the last number at 7 this INVITE takes 8, and if its creation fails the next request
    // takes 9.
    ++m_uiLocalCSeq;
    CTransaction* transaction = createInTransaction(stack::INVITE, m_uiLocalCSeq, context, services,
                                                    internalServices, internal, result);
    if (!transaction)
        return result;
    unsigned int const number = cseqNumber(context.getCSeq()).value_or(0);
    // Looked up before the new transaction is filed: afterwards the search could find the new one
    // itself and report a clash where there is none.
    bool const clash = getTransactionByCSeq(static_cast<int>(number)) != nullptr;
    addTransaction(context.getTransactionKey(), transaction);
    if (m_bProxy && clash) {
        SIP_TRACE(TRACE_DEBUG, " [CDialog::createInviteRequest], Same CSeq recevd for Re-INVITE(opposite) ");
        // Both directions of a proxied dialog used the number: the proxy's ACK finds this one by a
        // key of its own.
        m_fVirtualCSeqStep += 1.0f;
        // The key is the number plus the step, printed with six decimals: number 2 with the step
        // at 1 gives 3.000000. A ten-digit number makes 17 characters, which still fits.
        char key[20];
        std::snprintf(key, sizeof key, "%f",
                      static_cast<double>(static_cast<float>(number) + m_fVirtualCSeqStep));
        // The dialog's copy is overwritten at each clash and is what createAckRequest searches
        // with; the copy on the filed entry ties the key to this transaction.
        m_strVirtualCSeqKey = key;
        if (Filed* filed = filedOf(transaction))
            filed->virtualCSeqKey = key;
        SIP_TRACE(TRACE_DEBUG, " [CDialog::createInviteRequest], virtual CSeq %s inserted ", key);
    }
    updateSessionTimerOnRequest(transaction->getInitRequest(), 1);
    return result;
}

int CDialog::createUpdateRequest(CContextID& context, CBrvList const* services, CBrvList& internalServices,
                                 char internal)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createUpdateRequest]", getInstNumber());
    int result = -1;
    ++m_uiLocalCSeq;
    CTransaction* transaction = createInTransaction(stack::UPDATE, m_uiLocalCSeq, context, services,
                                                    internalServices, internal, result);
    if (!transaction)
        return result;
    addTransaction(context.getTransactionKey(), transaction);
    // INVITE and UPDATE are the requests that refresh a session (RFC 4028), so both creation paths
    // end by telling the session timer.
    updateSessionTimerOnRequest(transaction->getInitRequest(), 1);
    return result;
}

int CDialog::createByeRequest(CContextID& context, CBrvList const* services, CBrvList& internalServices,
                              char internal)
{
    // The loop works on a snapshot, since ending an INVITE can change the set of transactions. The
    // results of the CANCEL and the 487 are not looked at: the BYE is created in either case.
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createByeRequest]", getInstNumber());
    // An INVITE still being set up ends first: ours by a CANCEL, the peer's by a 487.
    for (CTransaction* invite : snapshot(false)) {
        // The owns test comes first: an earlier pass may have ended this transaction, and the
        // pointer must not be followed until the dialog is known to hold it still.
        if (!owns(invite) || !isPendingInvite(invite) || !invite->getInitRequest())
            continue;
        CContextID inviteContext;
        invite->getInitRequest()->getContext(inviteContext);
        if (invite->isClient())
            createCancelRequest(inviteContext, nullptr, internalServices, 1);
        else
            createResponse(487, inviteContext, nullptr, nullptr);
        // createCancelRequest adds a service for the INVITE it cancels to the shared list. The
        // list is rebuilt with the route alone, or the next CANCEL and the BYE would carry that
        // service too.
        sip::transaction::deleteServices(internalServices);
        buildServicesForAllRequest(internalServices);
    }
    // The session ends with the BYE's answer: a challenged BYE leaves it on.
    return createBasicRequest(stack::BYE, context, services, internalServices, internal);
}

int CDialog::createCancelRequest(CContextID& context, CBrvList const* services, CBrvList& internalServices,
                                 char internal)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createCancelRequest]", getInstNumber());
    // Copied because the same context goes to the creation below, while the CANCEL has to be filed
    // under the key of the INVITE it cancels.
    std::string const key = context.getTransactionKey() ? context.getTransactionKey() : "";
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createCancelRequest] Tansaction key %s", getInstNumber(),
              key.c_str());
    CTransaction* target = key.empty() ? nullptr : getTransactionByBranch(key.c_str());
    if (!target)
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createCancelRequest] pTransToCancel == NULL", getInstNumber());
    else
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createCancelRequest] pTransToCancel->isCancelable()=%d",
                  getInstNumber(), target->isCancelable() ? 1 : 0);
    if (!target || !target->isCancelable()) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CDialog::createCancelRequest] can't cancel a request that is not cancelable",
                  getInstNumber());
        return -1;
    }
    buildServicesForCancel(internalServices, target);
    bool known = false;
    // A CANCEL repeats the CSeq number of the request it cancels (RFC 3261, 9.1), so m_uiLocalCSeq
    // is not advanced: an INVITE with 8 gets a CANCEL with 8, and the next BYE takes 9.
    unsigned int const number = cseqNumberOf(target, known);
    int result = -1;
    CTransaction* cancel =
        createInTransaction(stack::CANCEL, number, context, services, internalServices, internal, result);
    if (!cancel)
        return result;
    // A return of 1 means that the dialog did not take the new transaction, which therefore has to
    // be deleted here. Otherwise TimerCancel is started, on the INVITE and not on the CANCEL; a
    // second CANCEL does not start it again.
    if (addCancelTransaction(key.c_str(), cancel) == 1)
        delete cancel; // a CANCEL is already on its way: this one was sent all the same
    else
        target->startTimer(stack::TimerCancel);
    return result;
}

int CDialog::createAckRequest(CContextID& context, CBrvList const* services, CBrvList& internalServices)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createAckRequest]", getInstNumber());
    // The path depends on the transaction found and on its side. The branch is tried first, then
    // the CSeq number; an empty key skips both, which gives a user agent -1 and a proxy the
    // stand-alone path.
    char const* key = context.getTransactionKey();
    CTransaction* invite = nullptr;
    if (key && *key) {
        invite = getTransactionByBranch(key);
        if (!invite) {
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CDialog::createAckRequest], no previous trans found by branch with key = %s",
                      getInstNumber(), key);
            invite = getInviteByCSeq(cseqNumber(context.getCSeq()).value_or(0));
        }
    }
    CRequest* created = nullptr;
    int result = -1;
    if (!invite) {
        if (!m_bProxy) {
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CDialog::createAckRequest] can't create an ACK request since there is no "
                      "previous request",
                      getInstNumber());
            return -1;
        }
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createAckRequest] trying to forward a stand alone ACK",
                  getInstNumber());
        result = sendStandAloneAck(context, services);
    } else if (invite->isClient()) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createAckRequest], previous trans %4x is found",
                  getInstNumber(), invite->getInstNumber());
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createAckRequest], previous trans %4x is client",
                  getInstNumber(), invite->getInstNumber());
        CResponse* final = invite->getFinalResponse();
        if (final && classOf(final) != 2) {
            SIP_TRACE(
                TRACE_DEBUG,
                "%4x [CDialog::createAckRequest]  the ACK is created automatically when the response is not "
                "successful",
                getInstNumber());
            result = 0;
        } else if (final) {
            buildServicesForAck(internalServices, invite);
            result =
                sendAckOf2xx(invite, final, context, services, internalServices, !m_bProxy, false, created);
        } else if (m_bProxy) {
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CDialog::createAckRequest] the proxy is trying to forward a stand alone ACK "
                      "because the "
                      "matching INVITE transaction has no final repsonse",
                      getInstNumber());
            result = sendStandAloneAck(context, services);
        } else {
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CDialog::createAckRequest] can't create an ACK request since there is no final "
                      "response to "
                      "previous request",
                      getInstNumber());
            return -1;
        }
    } else {
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createAckRequest], previous trans %4x is found",
                  getInstNumber(), invite->getInstNumber());
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createAckRequest], previous trans %4x isn't client",
                  getInstNumber(), invite->getInstNumber());
        // This INVITE came from the peer, and it is the sender of an INVITE that acknowledges it,
        // so a user agent stops here.
        if (!m_bProxy)
            return -1;
        SIP_TRACE(TRACE_DEBUG, " [CDialog::createAckRequest], creation of ACK for vCSeq ");
        // When both directions used the same number, the search may have met the INVITE of the
        // other one. The latest virtual key leads to the opposite INVITE, whose final response the
        // ACK is built on.
        CTransaction* opposite = getTransactionByVirtualCSeq(m_strVirtualCSeqKey.c_str());
        CResponse* final = opposite ? opposite->getFinalResponse() : nullptr;
        if (!final)
            return -1;
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createAckRequest], trans found for vCSeq %4x ", getInstNumber(),
                  opposite->getInstNumber());
        // A proxy keeps the ACK it forwards for the other side whatever the send gave.
        result = sendAckOf2xx(opposite, final, context, services, internalServices, false, true, created);
    }
    // After a stand-alone or an automatic ACK, created is null and null is passed on. An ACK kept
    // although its send returned an error is not recorded, as result is not 0.
    if (result == 0)
        setLastCreatedRequest(created);
    return result;
}

// If our INVITE 5 and the peer's INVITE 5 are both filed, a user agent gets ours even when the
// peer's comes first; the peer's is only a fallback, which createAckRequest then refuses.
CTransaction* CDialog::getInviteByCSeq(unsigned int cseq) const
{
    // A user agent acknowledges its own INVITE; a proxy either direction's.
    CTransaction* any = nullptr;
    for (Filed const& filed : m_transactions) {
        CTransaction* transaction = filed.transaction.get();
        // The caller passes 0 for an unreadable number, so an entry that has no number must be
        // skipped and not compared.
        if (!filed.hasCSeq || filed.cseq != cseq || transaction->getMethod() != stack::INVITE)
            continue;
        if (m_bProxy || transaction->isClient())
            return transaction;
        if (!any)
            any = transaction;
    }
    return any;
}

// Creates the ACK from the 2xx, sends it and files it among the kept ones. expires gives it an
// expiry timer, keepUnsent keeps it even when the send returned an error, and created is set only
// for an ACK that was kept.
int CDialog::sendAckOf2xx(CTransaction* invite, CResponse* final, CContextID& context,
                          CBrvList const* services, CBrvList& internalServices, bool expires, bool keepUnsent,
                          CRequest*& created)
{
    // RFC 3261, 13.2.2.4: the ACK of a 2xx is a request of the dialog, outside the INVITE transaction.
    auto* ack = new CRequest(final, this, m_pMngData);
    int result = ack->create(stack::ACK, cseqNumber(context.getCSeq()).value_or(0), context, services,
                             &internalServices, nullptr);
    // On this path the INVITE transaction is left as it is, unlike after a send that failed.
    if (result != 0) {
        letGoOfAck(ack);
        return result;
    }
    // A failure reported while the send runs is the send's to settle, once it has returned.
    m_acksInFirstSend.push_back({ack, false});
    // While the send runs, releaseHeldAck finds the entry just pushed and only marks it as failed:
    // releasing the ACK there would take it away from under the send.
    result = sip::transaction::road().send(ack);
    bool failed = false;
    for (auto it = m_acksInFirstSend.begin(); it != m_acksInFirstSend.end(); ++it)
        if (it->ack == ack) {
            failed = it->failed;
            m_acksInFirstSend.erase(it);
            break;
        }
    if (result == 0 && failed)
        result = -1;
    // A successful send is kept. An error returned without a reported failure is kept only with
    // keepUnsent, and the caller still gets the error. A reported failure lets the ACK go in
    // either case.
    if (result == 0 || (keepUnsent && !failed)) {
        m_keptAcks.push_back({ack, nullptr});
        if (expires)
            startAckExpiryTimer(ack, invite);
        created = ack;
    } else {
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::createAckRequest] Sending ACK failed", getInstNumber());
        letGoOfAck(ack);
    }
    // The send may already have ended the INVITE, so ownership is checked before the pointer is
    // used. The INVITE is terminated whether or not the send succeeded.
    if (owns(invite)) {
        invite->changeState(stack::Terminated, stack::RequestCreation);
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CDialog::createAckRequest] successful INVITE is terminated after the ACK is sent",
                  getInstNumber());
    }
    return result;
}

void CDialog::letGoOfAck(CRequest* ack)
{
    // Someone else (a DNS query, the call) may still hold the ACK: it no longer reports here.
    if (ack->getParentDialog() == this && !ack->getParentTransaction())
        ack->setParentDialog(nullptr);
    // This gives up the dialog's own reference, so the caller must not use the ACK afterwards.
    CMessage::release(ack);
}

int CDialog::sendStandAloneAck(CContextID& context, CBrvList const* services)
{
    // Built with neither a response nor a dialog, the ACK is not tied to this one and gets no
    // entry in m_acksInFirstSend or m_keptAcks.
    auto* ack = new CRequest(static_cast<CResponse*>(nullptr), static_cast<CDialog*>(nullptr), m_pMngData);
    int result = ack->create(stack::ACK, 0, context, services, nullptr, nullptr);
    if (result == 0)
        result = sip::transaction::road().send(ack);
    CMessage::release(ack);
    // A dialog that is not the initial one ends here whatever the send returned. The state is set
    // first, so the call finds it terminated when it is told.
    if (!isInitialDialog()) {
        m_state = stack::DialogTerminated;
        if (m_pCall)
            m_pCall->onDialogClosed();
    }
    return result;
}
