// Responses received in the dialog: the confirmed dialog of each 2xx that forks, the route set
// and remote target, the session timer and the subscriptions that the responses bring.

#include <sip/transaction/CDialog.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/headers/routing/CSipRecordRoute.h>
#include <sip/io/CCall.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/stack/StackDefaults.h>
#include <sip/transaction/CRouteSet.h>
#include <sip/transaction/CSessionTimerContext.h>
#include <sip/transaction/CSubscription.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/StateSteps.h>
#include <sip/transaction/TransactionRoad.h>

#include <memory>

namespace {

constexpr int Accepted = 0;
constexpr int Absorbed = 1;
constexpr int Refused = -1;

stack::SipRequestMethod methodOf(CTransaction const* transaction)
{
    return transaction ? transaction->getMethod() : stack::NO_METHOD;
}

} // namespace

bool CDialog::isChallenge(stack::SipResponseValue code)
{
    return code == 401 || code == 407;
}

int CDialog::receiveResponse(CResponse* response)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::receiveResponse]", getInstNumber());
    CContextID* context = response ? response->getValidContext() : nullptr;
    if (!context)
        return Refused;
    char const* key = context->getTransactionKey();
    CSipCSeq const* cseq = context->getCSeq();
    stack::SipRequestMethod const method = cseq ? cseq->getCSeqMethod() : stack::NO_METHOD;

    CTransaction* transaction = nullptr;
    if (method == stack::CANCEL) {
        transaction = getCancelTransaction(key);
        if (CDialog* initial = transaction ? nullptr : getInitialDialog();
            initial && initial->receiveResponse(response) == Accepted) {
            SIP_TRACE(
                TRACE_DEBUG,
                "%4x [CDialog::receiveResponse] Successed to process the response in the initial dialog \n",
                getInstNumber());
            return Accepted;
        }
    } else {
        transaction = getTransactionByBranch(key);
    }

    stack::SipResponseValue const code = sip::transaction::statusOf(response);
    // A proxy's client INVITE transaction ends with its first 2xx (RFC 3261, 17.1.1.2); the original
    // that its initial dialog keeps takes no later 2xx, a repeat or another fork's, which goes back
    // without transaction (16.7 step 10) instead of confirming a dialog once more.
    Filed const* filed = transaction ? filedOf(transaction) : nullptr;
    if (m_bProxy && filed && filed->confirmedADialog && method == stack::INVITE && code >= 200 && code <= 299)
        transaction = nullptr;
    int result = Refused;
    if (transaction && transaction->getTransactionState()) {
        if (isOnWrongSide(transaction, false))
            return Refused;
        if (CRequest* initial = transaction->getInitRequest()) {
            CSipVia const* top = response->getFirstViaHeader();
            if (!top || !initial->isMyViaHeader(top)) {
                send_alarm(ALARM_OP_FAILED,
                           "[CIOCom::receiveResponse] Received response is not for this entity");
                return Refused;
            }
            CContextID const* sent = initial->getContext();
            if (sent->getNATIPAddress() && sent->getNATPort() >= 1) {
                context->setNATIPAddress(sent->getNATIPAddress());
                context->setNATPort(sent->getNATPort());
            }
        }
        if (isInitialDialog())
            result = receiveInInitialDialog(response, *context, transaction, code);
        else
            result = receiveInConfirmedDialog(response, transaction, code);
    } else if (m_bProxy) {
        if (m_pCall) {
            m_pCall->onReceiveOutOfContextResponse(response);
            result = Absorbed;
        }
    } else if (!isInitialDialog() && method == stack::INVITE) {
        result = resendKeptAck(response);
    }

    if (result == Accepted && methodOf(transaction) == stack::INVITE &&
        ((code >= 101 && code <= 399) || code == 485))
        updateRouteSet(response, 1);
    return result;
}

int CDialog::receiveInInitialDialog(CResponse* response, CContextID& context, CTransaction* transaction,
                                    stack::SipResponseValue code)
{
    stack::SipRequestMethod const method = methodOf(transaction);
    bool const forks = (code == 200 && method == stack::INVITE) ||
                       (!m_bProxy && code >= 200 && code <= 299 && stack::opensSubscription(method));
    // A 2xx after the final response of another fork makes no dialog: the transaction that took
    // that response takes it as a repeat, and keeps the timer that ends it (RFC 3261, 17.1.2.2).
    if (!forks || transaction->getState() == stack::Completed)
        return transaction->receiveResponse(response);

    bool made = false;
    CDialog* confirmed = confirmedDialogFor(context, transaction, made, "receiveResponse");
    int const result = confirmed->receiveResponse(response);
    if (result == Accepted && method == stack::INVITE)
        if (Filed* filed = filedOf(transaction))
            filed->confirmedADialog = true;
    if (made) {
        // No confirmed dialog stays for a 2xx that its transaction refused or absorbed.
        if (result != Accepted) {
            discardClone(confirmed);
            return result;
        }
        if (m_pCall)
            m_pCall->attachDialog(confirmed, &context, 1);
    }
    if (method == stack::INVITE)
        endPendingPracks(context);
    return result;
}

void CDialog::endPendingPracks(CContextID const& context)
{
    unsigned int number = 0;
    if (!context.getCSeq() || context.getCSeq()->getCSeqNumber(number) != 0)
        return;
    while (CTransaction* prack = getTransactionByCSeq(static_cast<int>(++number))) {
        CSipCSeq const* cseq = prack->getCSeq();
        stack::SipTransactionState const state = prack->getState();
        if (cseq && cseq->getCSeqMethod() == stack::PRACK && state >= stack::Initial &&
            state <= stack::RelProceeding) {
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CDialog::receiveResponse] receiving 200 OK INVITE: terminate the PRACK previous "
                      "transaction",
                      getInstNumber());
            prack->changeState(stack::Terminated, stack::FinalReception);
        }
    }
}

CDialog* CDialog::confirmedDialogFor(CContextID const& context, CTransaction* transaction, bool& made,
                                     char const* operation)
{
    made = false;
    if (m_pCall)
        if (CDialog* filed = m_pCall->getInDialogMap(context.getDialogKey()))
            return filed;
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::%s] create a CONFIRMED dialog", getInstNumber(), operation);
    made = true;
    return new CDialog(this, stack::DialogConfirmed, transaction, m_bProxy);
}

void CDialog::discardClone(CDialog* clone)
{
    // The source transaction is still open and unanswered: it may yet be cancelled.
    for (Filed const& copy : clone->m_transactions) {
        CRequest const* request = copy.transaction->getInitRequest();
        for (Filed const& filed : m_transactions)
            if (request && filed.transaction->getInitRequest() == request)
                copy.transaction->giveBackCancelable(*filed.transaction);
    }
    delete clone;
}

int CDialog::receiveInConfirmedDialog(CResponse* response, CTransaction* transaction,
                                      stack::SipResponseValue code)
{
    int const result = transaction->receiveResponse(response);
    stack::SipRequestMethod const method = methodOf(transaction);
    if (m_initialMethod == stack::NO_METHOD) {
        m_initialMethod = method;
        if (m_bProxy)
            m_bRouted = transaction->isRouted();
    }
    if (code >= 200 && (method == stack::INVITE || method == stack::UPDATE)) {
        // A challenge leaves the session as it was: the request comes again with credentials.
        if (isChallenge(code))
            return result;
        if (!m_pSessionTimer) {
            if (code <= 299)
                m_pSessionTimer = std::make_unique<CSessionTimerContext>(
                    this, 1, static_cast<CResponse const*>(response), m_bProxy);
        } else {
            m_pSessionTimer->updateAfterResponseRefreshReception(response);
        }
        return result;
    }
    if (method == stack::BYE && code >= 200 && !isChallenge(code))
        m_pSessionTimer.reset();
    if (!m_bProxy && (stack::opensSubscription(method) || method == stack::NOTIFY))
        followSubscriptionAfterReception(transaction, response, code);
    return result;
}

void CDialog::followSubscriptionAfterReception(CTransaction* transaction, CResponse* response,
                                               stack::SipResponseValue code)
{
    CRequest* request = transaction->getInitRequest();
    std::string const key = subscriptionKeyOf(request, true);
    CSubscription* subscription = getSubscription(key.c_str());
    stack::SipRequestMethod const method = methodOf(transaction);
    if (code < 200 || code > 299) {
        if (subscription)
            subscription->update(response);
        return;
    }
    if (method == stack::NOTIFY) {
        if (subscription)
            subscription->update(request);
        return;
    }
    if (!subscription) {
        // An unsubscription or a fetch (Expires 0) makes no subscription: the final NOTIFY is yet to
        // come, and the dialog ends with its last transaction.
        if (method == stack::SUBSCRIBE && sip::transaction::expiryOf(response, request) == 0u &&
            !hasOpenedSubscription()) {
            m_bEndsWithLastTransaction = true;
            return;
        }
        auto const [type, id] = splitSubscriptionKey(request, true);
        subscription = new CSubscription(this, 1, type.c_str(), id.c_str());
        addSubscription(key.c_str(), subscription);
    }
    subscription->update(response);
}

int CDialog::resendKeptAck(CResponse* response)
{
    // A 2xx repeated after its INVITE transaction ended: the peer lost our ACK (RFC 3261, 13.2.2.4).
    CSipCSeq const* cseq = response->getCSeq();
    unsigned int number = 0;
    if (!cseq || cseq->getCSeqNumber(number) != 0)
        return Refused;
    for (KeptAck const& kept : m_keptAcks) {
        CSipCSeq const* ackCSeq = kept.ack->getCSeq();
        unsigned int ackNumber = 0;
        if (!ackCSeq || ackCSeq->getCSeqNumber(ackNumber) != 0 || ackNumber != number)
            continue;
        int const sent = sip::transaction::road().send(kept.ack);
        return sent == 0 ? Absorbed : sent;
    }
    return Refused;
}

// --- Route set ------------------------------------------------------------------------------------

int CDialog::updateRouteSet(CMessage* message, char reverse)
{
    if (!message)
        return 0;
    unsigned int const count = message->getRecordRouteHeadersCount();
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::updateRouteSet] there are %d record-route headers", getInstNumber(),
              static_cast<int>(count));
    if (m_bProxy)
        return 0;
    if (count > 0 && !m_pRouteSet) {
        m_pRouteSet = std::make_unique<CRouteSet>();
        for (unsigned int i = 0; i < count; ++i) {
            CSipRecordRoute const* header = message->getRecordRouteAtIndex(reverse ? count - 1 - i : i);
            if (CSipAddrSpec* uri = header ? header->getAddrSpec() : nullptr)
                m_pRouteSet->addAddrSpec(uri);
        }
    }
    CSipContact* contact = message->getFirstSipContact();
    if (!contact)
        return 0;
    if (!m_pRouteSet)
        m_pRouteSet = std::make_unique<CRouteSet>();
    CSipAddrSpec const* uri = contact->getAddrSpec();
    if (uri && !uri->IsPortPresent() && message->getProtocol() == CTransport::TLS) {
        CSipAddrSpec withPort(*uri);
        withPort.setPort(stack::DEFAULT_SIPS_PORT);
        contact->setAddrSpec(withPort);
    }
    m_pRouteSet->setContact(contact);
    return 0;
}

int CDialog::updateRouteSet(CRouteSet const* routeSet)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::updateRouteSet] ", getInstNumber());
    if (!routeSet)
        return 0;
    if (!m_pRouteSet)
        m_pRouteSet = std::make_unique<CRouteSet>(routeSet);
    else
        *m_pRouteSet = *routeSet;
    return 0;
}
