// What the dialog hears from its own objects: the state changes, send results and Timer C of its
// transactions, and the notices of its session timer and its subscriptions. It removes ended
// transactions, decides when the dialog ends, and tells the call.

#include <sip/transaction/CDialog.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/io/CCall.h>
#include <sip/io/CIOCom.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CSessionTimerContext.h>
#include <sip/transaction/CSubscription.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/DialogServices.h>
#include <sip/transaction/StateSteps.h>

#include <chrono>
#include <cstdint>

namespace {

// The reasons for which a transaction of a confirmed dialog ends without ending the dialog: the
// ordinary ends of a transaction (creation, reception, the timers that close a completed one).
constexpr unsigned int SurvivingReasons = 0x13cd18c4u;

// RFC 6026, 7.1 (Timer L): a repeat of an INVITE comes at most 64 x T1 after its answer.
constexpr std::int64_t RepeatWindowFactor = 64;

// Bit n of the mask stands for reason n: its low byte is 0xc4, so reasons 2, 6 and 7 leave the
// dialog alive while 0 and 1 do not. The range test keeps the shift defined, and a reason outside
// 0 to 31 counts as ending the dialog.
bool leavesDialogAlive(stack::SipTransactionStateChangingReason reason)
{
    return reason >= 0 && reason < 32 && ((SurvivingReasons >> reason) & 1u) != 0;
}

struct TimerReport
{
    stack::SipTransactionStateChangingReason reason;
    stack::SipTransactionTimer timer;
    enum Message
    {
        InitialRequest,
        FinalResponse,
        LastResponse
    } message;
};

// A reason missing from this table is not reported to the call as a timer. A failed re-emission is
// reported as TimerF, like the timer itself, and TimerH carries the final response because that is
// what went without its ACK.
constexpr TimerReport timerReports[] = {
    {stack::RequestReEmissionFailed, stack::TimerF, TimerReport::InitialRequest},
    {stack::TimerBFires, stack::TimerB, TimerReport::InitialRequest},
    {stack::TimerFFires, stack::TimerF, TimerReport::InitialRequest},
    {stack::TimerHFires, stack::TimerH, TimerReport::FinalResponse},
    {stack::TimerR2Fires, stack::TimerR2, TimerReport::LastResponse},
    {stack::TimerCancelFires, stack::TimerCancel, TimerReport::InitialRequest},
};

CMessage* messageOf(CTransaction const* transaction, TimerReport::Message which)
{
    switch (which) {
    case TimerReport::InitialRequest:
        return transaction->getInitRequest();
    case TimerReport::FinalResponse:
        return transaction->getFinalResponse();
    case TimerReport::LastResponse:
        return transaction->getLastResponse();
    }
    return nullptr;
}

// A value outside the table gives an empty string, so the %s of the trace still gets valid text.
char const* reasonText(stack::SipTransactionStateChangingReason reason)
{
    return reason >= 0 && reason < stack::SipTransactionStateChangingReasonCount
               ? stack::SipTransactionStateChangingReasonChars[reason]
               : "";
}

char const* stateText(stack::SipTransactionState state)
{
    return state >= 0 && state < stack::SipTransactionStateCount ? stack::SipTransactionStateChars[state]
                                                                 : "";
}

} // namespace

// --- Transactions ------------------------------------------------------------------------------------

void CDialog::onTransactionState(CTransaction* transaction, stack::SipTransactionState from,
                                 stack::SipTransactionState to,
                                 stack::SipTransactionStateChangingReason reason)
{
    if (!transaction)
        return;
    SIP_TRACE(
        TRACE_DEBUG,
        "%4x [CDialog::onTransactionState(pTrans = %4x, previousState = %s, currentState = %s, reason = %s]",
        getInstNumber(), transaction->getInstNumber(), stateText(from), stateText(to), reasonText(reason));
    if (!transaction->isInternal() && m_pCall) {
        for (TimerReport const& report : timerReports) {
            if (report.reason != reason)
                continue;
            // The call may destroy this dialog from inside the callback. The token tells whether
            // it did, and in that case the method returns without touching a member again.
            auto const alive = life();
            m_pCall->onTimerFires(messageOf(transaction, report.message), report.timer);
            if (alive.expired())
                return;
        }
    }
    // Filed under the key of the reliable provisional response, by which its PRACK can be matched.
    // erase100Rel drops the entry when the transaction ends, so no stale pointer stays behind.
    if (to == stack::RelProceeding) {
        CBrvStr key;
        if (build100RelKey(transaction->getLastResponse(), key) == 0)
            m_100rel.emplace_back(key.str(), transaction);
        return;
    }
    if (to == stack::Terminated)
        onTransactionEnd(transaction, reason);
}

void CDialog::onTransactionEnd(CTransaction* transaction, stack::SipTransactionStateChangingReason reason)
{
    letGoOfMessagesOf(transaction);
    Filed const* filed = filedOf(transaction);
    // Only what the dialog filed is its own to delete.
    if (!filed) {
        // A transaction that the dialog had detached is destroyed here; one found in neither place
        // is left alone.
        std::erase_if(m_detached,
                      [transaction](auto const& detached) { return detached.get() == transaction; });
        if (m_detached.empty())
            m_detached.shrink_to_fit();
        return;
    }
    // Read before takeOut, which removes the entry that filed points to.
    bool const refusedHere = filed->refusedLowCSeq;
    // ended keeps the transaction alive until this method returns, so it can still be read below
    // although the dialog no longer lists it.
    std::unique_ptr<CTransaction> const ended = takeOut(transaction);
    erase100Rel(transaction);
    endOriginalOf(transaction);

    stack::SipRequestMethod const method = transaction->getMethod();
    bool endsDialog = false;
    bool const empty = m_transactions.empty() && m_cancels.empty();
    // Here the reason plays no part: such a dialog lives as long as it has a transaction or a
    // CANCEL left.
    if (isInitialDialog() || (m_bProxy && !m_bRouted)) {
        if (empty) {
            SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::onTransactionState] dialog is terminated",
                      getInstNumber());
            m_state = stack::DialogTerminated;
            SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::onTransactionState] onDialogClosed", getInstNumber());
            endsDialog = true;
        }
    } else if (!leavesDialogAlive(reason)) {
        // A NOTIFY that got no answer in time ends its subscription first; the dialog then ends,
        // as it does for every reason outside the mask.
        if (reason == stack::TimerFFires && method == stack::NOTIFY) {
            terminateSubscriptionOf(transaction->getInitRequest());
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CDialog::onTransactionState],  Timer F fired on Notify request, set dialog to "
                      "terminated",
                      getInstNumber());
        }
        m_state = stack::DialogTerminated;
        endsDialog = true;
    } else if (method == stack::BYE && m_initialMethod == stack::INVITE) {
        // A BYE that was challenged, or refused for its CSeq, leaves the session on.
        stack::SipResponseValue const code = sip::transaction::statusOf(transaction->getFinalResponse());
        // A BYE answered with 200 ends the dialog; one answered with 401 does not, as it can be
        // sent again with credentials.
        if (!refusedHere && !isChallenge(code)) {
            m_state = stack::DialogTerminated;
            endsDialog = true;
        }
    } else if (m_bEndsWithLastTransaction && empty) {
        m_state = stack::DialogTerminated;
        endsDialog = true;
    }
    // Left until last, when the state is set and the ended transaction is out of the lists.
    if (endsDialog)
        checkDialogClosed();
}

void CDialog::letGoOfLastCreatedRequest(CRequest const* request)
{
    CRequest* const last = m_pLastCreatedRequest;
    if (!last || last != request)
        return;
    // The call lets go first and the member is cleared before the release, so neither still points
    // to the request when it may be destroyed.
    if (m_pCall)
        m_pCall->letGoOfLastCreatedRequest(last);
    m_pLastCreatedRequest = nullptr;
    CMessage::release(last);
}

void CDialog::letGoOfMessagesOf(CTransaction const* ended)
{
    // Nothing resends the request or the answer of an ended transaction: neither is kept past it.
    CRequest const* request = ended->getInitRequest();
    if (!request)
        return;
    letGoOfLastCreatedRequest(request);
    // The last response belongs to the ended transaction only if it answers the same request;
    // another one is kept.
    CResponse* const last = m_pLastCreatedResponse;
    if (!last || last->getRequest() != request)
        return;
    // The NAT address and port are read from the response's context, so they are copied into the
    // dialog before the response is released.
    CContextID const* context = last->getContext();
    char const* nat = context->getNATIPAddress();
    m_strLastNatAddress = nat ? nat : "";
    m_iLastNatPort = context->getNATPort();
    if (m_pCall)
        m_pCall->letGoOfLastCreatedResponse(last);
    m_pLastCreatedResponse = nullptr;
    CMessage::release(last);
}

void CDialog::endOriginalOf(CTransaction const* copy)
{
    // A server copy answered the INVITE with a 2xx and saw it through to its ACK (or Timer H): the
    // original would only repeat its last response to a repeat of the INVITE. The initial dialog
    // keeps the branch, to absorb such a repeat for good (RFC 6026, 7.1), and for 64 x T1 that
    // response as text, to send it again as the original would have.
    CRequest const* invite = copy->getInitRequest();
    if (copy->isClient() || copy->getMethod() != stack::INVITE || !invite)
        return;
    CDialog* initial = isInitialDialog() || m_bProxy ? nullptr : getInitialDialog();
    if (!initial)
        return;
    CTransaction* original = initial->originalOf(invite, false);
    // The answer is taken from the original before the original is terminated below, since ending
    // it lets go of its response. The key is recorded even when no original is found.
    if (char const* key = invite->getTransactionKey()) {
        initial->m_strAnsweredInviteKey = key;
        initial->keepAnswerToRepeat(invite, original);
    }
    if (original)
        original->changeState(stack::Terminated, stack::FinalCreation);
}

void CDialog::endOriginalOf(CRequest const* invite, bool client,
                            stack::SipTransactionStateChangingReason reason)
{
    // This variant serves either side and takes its reason from the caller. It ends the original
    // but keeps neither key nor answer for a repeat.
    CDialog* initial = isInitialDialog() || m_bProxy ? nullptr : getInitialDialog();
    if (CTransaction* original = initial ? initial->originalOf(invite, client) : nullptr)
        original->changeState(stack::Terminated, reason);
}

// A matching branch is not enough: the transaction must also belong to this dialog, be on the
// wanted side and hold this very request object, compared by address. Otherwise a different INVITE
// could be ended in its place.
CTransaction* CDialog::originalOf(CRequest const* invite, bool client) const
{
    CTransaction* original = invite ? getTransactionByBranch(invite->getTransactionKey()) : nullptr;
    if (original && original->getParent() == this && original->isClient() == (client ? 1 : 0) &&
        original->getMethod() == stack::INVITE && original->getInitRequest() == invite &&
        original->getTransactionState())
        return original;
    return nullptr;
}

void CDialog::keepAnswerToRepeat(CRequest const* invite, CTransaction const* original)
{
    // Cleared first, so that the answer to an earlier INVITE does not stay when nothing new is
    // kept, as with no original, no response yet, or only a 100.
    m_answerToRepeat = {};
    CResponse* last = original ? original->getLastResponse() : nullptr;
    CIOCom* io = m_pMngData ? m_pMngData->getIOCom() : nullptr;
    if (!last || !io || sip::transaction::statusOf(last) == 100)
        return;
    // With the usual T1 of 500 ms the answer is kept for 64 x 500 = 32000 ms, that is 32 seconds.
    std::int64_t const t1 = m_pMngData->getStackCtxInitialTimeout(const_cast<CRequest*>(invite));
    m_answerToRepeat = io->keepSentResponse(last, std::chrono::milliseconds(RepeatWindowFactor * t1));
}

void CDialog::onSendSuccess(CMessage* message)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::onSendSuccess]", getInstNumber());
    if (m_pCall)
        m_pCall->onSendSuccess(message);
}

void CDialog::onSendFailed(CMessage* message, stack::SipResponseValue code)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::onSendFailed]", getInstNumber());
    // The ACK of a 2xx is sent outside a transaction and so has no parent: its failure reaches the
    // call, while that of an internal transaction does not.
    CTransaction const* parent = message ? message->getParentTransaction() : nullptr;
    if (m_pCall && !(parent && parent->isInternal())) {
        auto const alive = life();
        m_pCall->onSendFailed(message, code);
        if (alive.expired())
            return;
    }
    if (!message || message->getMessageType() != 0)
        return;
    auto* request = static_cast<CRequest*>(message);
    // Any other failed request needs nothing more here, except that outside a proxy a failed
    // NOTIFY ends its subscription.
    if (request->getMethod() != stack::ACK) {
        if (!m_bProxy && request->getMethod() == stack::NOTIFY)
            terminateSubscriptionOf(request);
        return;
    }
    // Only the ACK of a 2xx is the dialog's to hold: one whose previous response is a 486 is not
    // looked for.
    CResponse const* previous = request->getPreviousResponse();
    if (previous && sip::transaction::statusOf(previous) / 100 == 2)
        releaseHeldAck(request);
}

// Returns true only when a kept ACK was let go; false means that its first send is still running
// or that it is not held here.
bool CDialog::releaseHeldAck(CRequest* ack)
{
    // During its first send the ACK is the send's: it is let go once that send has returned.
    for (AckInFirstSend& sending : m_acksInFirstSend)
        if (sending.ack == ack) {
            sending.failed = true;
            return false;
        }
    for (auto it = m_keptAcks.begin(); it != m_keptAcks.end(); ++it)
        if (it->ack == ack) {
            // The entry leaves the list and its expiry timer is dropped before the release, so
            // neither can lead back to the ACK afterwards.
            KeptAck kept = std::move(*it);
            m_keptAcks.erase(it);
            kept.expiry.reset();
            letGoOfAck(kept.ack);
            return true;
        }
    return false;
}

void CDialog::onTimerCFires(CTransaction* transaction)
{
    if (!m_pCall || !transaction)
        return;
    // The call's answer decides: 0 starts Timer C again, 1 cancels the INVITE, and any other value
    // does nothing. The call is not asked about an internal transaction, which takes 1.
    int answer = 1;
    if (!transaction->isInternal()) {
        auto const alive = life();
        answer = m_pCall->onTimerCFires(transaction->getInitRequest());
        if (alive.expired() || !owns(transaction))
            return;
    }
    if (answer == 0) {
        transaction->startTimer(stack::TimerC);
        return;
    }
    if (answer != 1)
        return;
    // The context taken from the INVITE carries the key by which createCancelRequest finds its
    // target.
    CContextID context;
    if (CRequest const* initial = transaction->getInitRequest())
        initial->getContext(context);
    // Where no CANCEL can be made the transaction is ended directly, unless the attempt has
    // already removed it.
    if (createRequest(stack::CANCEL, context, nullptr, 1) != 0 && owns(transaction))
        transaction->changeState(stack::Terminated, stack::TimerCancelFires);
}

// --- Session timer ----------------------------------------------------------------------------------

void CDialog::onSessionWillExpire()
{
    SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::onSessionWillExpire] Session will expire", getInstNumber());
    if (m_pSessionTimer && m_pCall)
        m_pCall->onSessionWillExpire(m_pSessionTimer.get());
}

void CDialog::onSessionExpires()
{
    SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::onSessionExpires] Session expires", getInstNumber());
    auto const alive = life();
    if (m_pSessionTimer && m_pCall)
        m_pCall->onSessionExpires(m_pSessionTimer.get());
    // A user agent's dialog stays open, and what follows is left to the call. A proxy closes its
    // dialog itself.
    if (alive.expired() || !m_bProxy)
        return;
    m_state = stack::DialogTerminated;
    if (m_pCall)
        m_pCall->onDialogClosed();
}

// --- Subscriptions ----------------------------------------------------------------------------------

void CDialog::onSubscriptionWillExpire(CSubscription* subscription)
{
    if (m_pCall)
        m_pCall->onSubscriptionWillExpire(subscription);
}

int CDialog::onSubscriptionExpires(CSubscription* subscription)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::onSubscriptionExpires]", getInstNumber());
    if (!m_pCall)
        return 0;
    auto const alive = life();
    int const answer = m_pCall->onSubscriptionExpires(subscription);
    // The call may have destroyed the dialog or the subscription, so both are checked before
    // either is read again.
    if (alive.expired() || !holdsSubscription(subscription))
        return 0;
    // Only the notifier's side goes on, and only if the call answered something other than 0: a
    // subscriber and a proxy send no final NOTIFY.
    if (answer == 0 || m_bProxy || subscription->isSubscriber())
        return 0;
    SIP_TRACE(TRACE_DEBUG,
              "[CDialog::onSubscriptionExpires] not the subscriber : sends the final NOTIFY request");
    sip::transaction::ServiceList services;
    CService* notify =
        sip::transaction::newFinalNotifyService(subscription->getEventType(), subscription->getEventID());
    if (!notify)
        return -1;
    services.add(notify);
    // The NOTIFY may end the subscription while it is made: nothing of it is read afterwards.
    CContextID context(*subscription->getContextID());
    return createRequest(stack::NOTIFY, context, services.list(), 1) == 0 ? 0 : -1;
}

void CDialog::onSubscriptionTerminated(CSubscription* subscription)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::onSubscriptionTerminated] : %4x", getInstNumber(),
              subscription ? subscription->getInstNumber() : 0u);
    // The call hears of the end while the subscription still exists, because it is handed the
    // pointer; the deletion follows below.
    if (m_pCall) {
        auto const alive = life();
        m_pCall->onSubscriptionTerminated(subscription);
        if (alive.expired())
            return;
    }
    deleteSubscription(subscription);
    // A dialog opened by SUBSCRIBE or REFER ends with its last open subscription. One opened by
    // INVITE goes on, since its session does not depend on a subscription.
    if ((m_initialMethod == stack::SUBSCRIBE || m_initialMethod == stack::REFER) &&
        !hasOpenedSubscription()) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::onSubscriptionTerminated] : setting dialog %4x terminated",
                  getInstNumber(), getInstNumber());
        m_state = stack::DialogTerminated;
    }
    checkDialogClosed();
}

void CDialog::terminateSubscriptionOf(CMessage const* notify)
{
    if (!notify)
        return;
    // Only the state is changed here; the deletion is done in onSubscriptionTerminated. A NOTIFY
    // whose key matches no subscription has no effect.
    std::string const key = subscriptionKeyOf(notify, false);
    if (CSubscription* subscription = getSubscription(key.c_str()))
        subscription->setSubscriptionState(stack::SubscriptionTerminated);
}
