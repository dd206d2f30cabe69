// The dialog's timers: the time to live of a confirmed dialog, a record-routed proxy's wait for the
// ACK of a 2xx, and the expiry of each ACK kept for repeated 2xx responses.

#include <sip/transaction/CDialog.h>

#include <sip/io/CCall.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CTransaction.h>

#include <cstdint>

namespace {

// RFC 3261, 13.3.1.4 and 17.1.1.2: 64 x T1 covers every retransmission of a 2xx.
constexpr std::int64_t AckWaitFactor = 64;
constexpr std::int64_t MillisecondsPerSecond = 1000;

enum TtlAnswer
{
    StartAgain = 0,
    KillDialog = 1,
};

} // namespace

// --- Time to live -----------------------------------------------------------------------------------

void CDialog::startDialogTTL()
{
    stopDialogTTL();
    SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::startDialogTTL]", getInstNumber());
    int const ttl = m_pMngData ? m_pMngData->getStackDialogTTL() : -1;
    if (ttl < 0)
        return;
    m_ttlTimer.start(static_cast<std::int64_t>(ttl) * MillisecondsPerSecond, fnTTLFires, this);
}

void CDialog::stopDialogTTL()
{
    if (!m_ttlTimer.isPending())
        return;
    SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::stopDialogTTL]", getInstNumber());
    m_ttlTimer.stop();
}

void CDialog::fnTTLFires(void* dialog)
{
    if (dialog)
        static_cast<CDialog*>(dialog)->onTTLFires();
}

void CDialog::onTTLFires()
{
    SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::onTTLFires]", getInstNumber());
    if (!m_pCall)
        return;
    auto const alive = life();
    int const answer = m_pCall->onDialogTTLFires(this);
    if (alive.expired())
        return;
    if (answer == StartAgain) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::onTTLFires] Start TTL again", getInstNumber());
        startDialogTTL();
    } else if (answer == KillDialog) {
        SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::onTTLFires] Kill Dialog", getInstNumber());
        m_state = stack::DialogTerminated;
        m_pCall->onDialogClosed();
    }
}

// --- A proxy's wait for the ACK of a 2xx -------------------------------------------------------------

void CDialog::startAckTimer(CResponse* response, int t1)
{
    stopAckTimer();
    if (!response)
        return;
    SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::startAckTimer]\n", getInstNumber());
    m_ackTimer.start(AckWaitFactor * t1, fnAckTimerFires, this);
    if (!m_p2xxContext)
        m_p2xxContext = std::make_unique<CContextID>();
    response->getContext(*m_p2xxContext);
}

void CDialog::stopAckTimer()
{
    if (!m_ackTimer.isPending())
        return;
    SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::stopAckTimer]\n", getInstNumber());
    m_ackTimer.stop();
}

void CDialog::fnAckTimerFires(void* dialog)
{
    if (dialog)
        static_cast<CDialog*>(dialog)->onAckTimerFires();
}

void CDialog::onAckTimerFires()
{
    SIP_TRACE(TRACE_DETAIL, "%4x [CDialog::onAckTimerFires]\n", getInstNumber());
    m_state = stack::DialogTerminated;
    if (m_p2xxContext && m_pCall) {
        // The other side's dialog of the proxy is the one of the mirrored identifiers.
        CContextID const& stored = *m_p2xxContext;
        CContextID mirrored;
        mirrored.init(stored.getCallID(), stored.getRemoteAddress(), stored.getRemoteTag(),
                      stored.getLocalAddress(), stored.getLocalTag(), nullptr, "", stored.getNATIPAddress(),
                      stored.getNATPort(), static_cast<CTransport::_TransportProtocol>(0),
                      static_cast<ETH_INDEX>(0));
        if (CDialog* other = m_pCall->getDialog(&mirrored, 1, 0))
            other->setDialogState(stack::DialogTerminated);
    }
    checkDialogClosed();
}

// --- Kept ACKs -----------------------------------------------------------------------------------------

void CDialog::startAckExpiryTimer(CRequest* ack, CTransaction* invite)
{
    CRequest* request = invite ? invite->getInitRequest() : nullptr;
    std::int64_t const t1 = m_pMngData ? m_pMngData->getStackCtxInitialTimeout(request) : 500;
    std::int64_t const delay = AckWaitFactor * t1;
    for (KeptAck& kept : m_keptAcks) {
        if (kept.ack != ack)
            continue;
        kept.expiry = std::make_unique<CTimer>();
        kept.expiry->start(delay, fnAckExpiryTimerFires, ack);
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CDialog::startAckExpiryTimer] Starting timer for Response=%x with "
                  "ackExpiryTimerToken=%d and "
                  "Delay=%d",
                  getInstNumber(), static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(ack)),
                  static_cast<int>(reinterpret_cast<std::uintptr_t>(kept.expiry.get())),
                  static_cast<int>(delay));
        return;
    }
}

void CDialog::fnAckExpiryTimerFires(void* ack)
{
    if (!ack)
        return;
    auto* request = static_cast<CRequest*>(ack);
    SIP_TRACE(TRACE_DEBUG, "[CDialog] AckExpiry Timer Fired for pAckReq = %x",
              static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(ack)));
    CDialog* dialog = request->getParentDialog();
    if (dialog)
        dialog->dropKeptAck(request);
}

void CDialog::dropKeptAck(CRequest* ack)
{
    for (auto it = m_keptAcks.begin(); it != m_keptAcks.end(); ++it) {
        if (it->ack != ack) {
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CDialog] AckExpiry Timer Fires; pAckReq = %x is not the requested Ack Request",
                      getInstNumber(), static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(it->ack)));
            continue;
        }
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog] AckRequest Removed from list, pAckReq=%x", getInstNumber(),
                  static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(ack)));
        // The timer that fires is the entry's own: it may go with the entry.
        KeptAck kept = std::move(*it);
        m_keptAcks.erase(it);
        // No repeated 2xx is acknowledged any more: the ACK is not kept as the last request either,
        // and the initial dialog's INVITE transaction, which took the 2xx of further parties of a
        // forked INVITE, ends too (64 x T1 after the ACK).
        letGoOfLastCreatedRequest(kept.ack);
        CResponse const* answered = kept.ack->getPreviousResponse();
        endOriginalOf(answered ? answered->getRequest() : nullptr, true, stack::FinalReception);
        letGoOfAck(kept.ack);
        return;
    }
}
