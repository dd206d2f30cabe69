#pragma once

#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Recycled.h>
#include <sip/platform/support/Timer.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/ProtocolStates.h>
#include <sip/stack/SipMethods.h>
#include <sip/stack/SipResponseCodes.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CBrvList;
class CDialog;
class CMessage;
class CMngData;
class CRequest;
class CResponse;
class CSipCSeq;
class CTransactionState;

/// The event loop's timer handle (the type of Tcl's timer interface).
typedef struct Tcl_TimerToken_* Tcl_TimerToken;

/// One SIP transaction, client or server, INVITE or not (RFC 3261, 17).
///
/// Its dialog makes it, files it under its keys, hands it each message that belongs to it and
/// deletes it after the deferred notice of its end. Every event goes to the current state object
/// (a shared singleton); the transaction holds the data: a counted reference on each message that
/// it sent or received, the fourteen one-shot timers and their next delays, and its flags.
///
/// Events on a Terminated transaction (no state object) return -1 and do nothing.
class CTransaction : public sip::support::Recycled<CTransaction>
{
public:
    static constexpr int TimerCount = 14;

    /// A new transaction of `dialog` (may be null), in Initial.
    CTransaction(CDialog* dialog, CMngData const* mngData);
    /// A clone of `source` for another dialog (forking): same state, messages and delays, no timer
    /// running in either afterwards; the clone takes over the cancelable flag.
    CTransaction(CDialog* dialog, CTransaction* source);
    CTransaction(CTransaction const&) = delete;
    CTransaction& operator=(CTransaction const&) = delete;
    ~CTransaction();

    // --- Events (delegated to the state) -------------------------------------------------------
    /// Creates and sends the request that opens the transaction: 0, else creation's non-zero
    /// result or -1. `context` is filled from the request.
    int createRequest(stack::SipRequestMethod method, unsigned int cseq, CContextID& context,
                      CBrvList const* services, CBrvList* internalServices);
    /// Creates and sends a response to the initial request: 0, or -1 refused or failed.
    int createResponse(stack::SipResponseValue code, CContextID& context, CBrvList const* services,
                       CBrvList* internalServices, char const* reason);
    /// -1 refused, 0 accepted (pass it up), 1 absorbed.
    int receiveRequest(CRequest* request);
    int receiveResponse(CResponse* response);

    // --- Timers --------------------------------------------------------------------------------
    /// Starts the timer with its next delay (a delay below 1 ms starts nothing): 0, or -1 for a
    /// timer out of range. Starting CANCEL stops C.
    int startTimer(stack::SipTransactionTimer timer);
    void freeTimerToken(stack::SipTransactionTimer timer);
    void freeAllTimerTokens();
    /// Computes, stores and returns the timer's next delay in milliseconds.
    int updateTimerDelay(stack::SipTransactionTimer timer);
    void setTimerDelay(stack::SipTransactionTimer timer, int delay);
    /// Sets the timer's token. A null token clears it: the timer no longer runs (a timer's callback
    /// clears its own so before the state hears of it). The transaction's timers are the stack's
    /// own, so a token made elsewhere is not taken: -1, and the timer is left as it was.
    int setTimerToken(stack::SipTransactionTimer timer, Tcl_TimerToken token);
    int getTimerDelay(stack::SipTransactionTimer timer) const;
    bool isTimerRunning(stack::SipTransactionTimer timer) const;

    static void fnTimerAFires(void* transaction);
    static void fnTimerBFires(void* transaction);
    static void fnTimerCFires(void* transaction);
    static void fnTimerDFires(void* transaction);
    static void fnTimerEFires(void* transaction);
    static void fnTimerFFires(void* transaction);
    static void fnTimerGFires(void* transaction);
    static void fnTimerHFires(void* transaction);
    static void fnTimerIFires(void* transaction);
    static void fnTimerJFires(void* transaction);
    static void fnTimerKFires(void* transaction);
    static void fnTimerCancelFires(void* transaction);
    static void fnTimerR1Fires(void* transaction);
    static void fnTimerR2Fires(void* transaction);
    /// The deferred notice of the end to the dialog.
    static void notifyDialog(void* transaction);

    // --- State ---------------------------------------------------------------------------------
    /// Moves to `state`; the dialog hears of it at once, of Terminated 100 ms later (32 s for an
    /// INVITE over TCP or TLS). A change to the current state does nothing.
    void changeState(stack::SipTransactionState state, stack::SipTransactionStateChangingReason reason);
    stack::SipTransactionState getState() const;
    CTransactionState* getTransactionState() const { return m_pState; }
    stack::SipTransactionStateChangingReason getTerminationReason() const { return m_iTerminationReason; }
    /// The transaction may still be cancelled: it holds the cancelable flag and is Trying,
    /// Proceeding or Rel-Proceeding.
    bool isCancelable() const;
    /// A clone that its dialog does not keep gives the cancelable flag back to `source`, the
    /// transaction that it was cloned from.
    void giveBackCancelable(CTransaction& source);

    // --- Messages and identity -----------------------------------------------------------------
    CRequest* getInitRequest() const { return m_pInitRequest; }
    CResponse* getLastResponse() const { return m_pLastResponse; }
    CResponse* getFinalResponse() const { return m_pFinalResponse; }
    CRequest* getAckRequest() const { return m_pAckRequest; }
    /// Each holds a reference on the new message and lets go of the old one (null allowed).
    void setInitRequest(CRequest* request);
    void setLastResponse(CResponse* response);
    void setFinalResponse(CResponse* response);
    void setAckRequest(CRequest* request);

    /// The initial request's method; NO_METHOD without one.
    stack::SipRequestMethod getMethod() const;
    CSipCSeq* getCSeq() const;
    char const* getCSeqChars() const;
    /// The initial request's transaction key, null without one.
    char const* getTransactionKey() const;
    bool hasSameCSeqNum(CSipCSeq const* cseq) const;
    bool hasSameCSeq(CSipCSeq const* cseq) const;

    CDialog* getParent() const { return m_pParent; }
    CMngData const* getMngData() const { return m_pMngData; }
    char isClient() const { return m_bClient; }
    void setClient(char client) { m_bClient = client; }
    char isInternal() const { return m_bInternal; }
    void setInternal() { m_bInternal = 1; }
    char isRouted() const { return m_bRouted; }
    void setRouted(char routed) { m_bRouted = routed; }
    char isAProxy() const { return m_bProxy; }

    unsigned int getInstNumber() const { return static_cast<unsigned int>(m_iInstCounter) + 0x2100; }
    static unsigned long getCurrentNb() { return m_ulCurrentNb; }
    static unsigned long getMaxCurrentNb() { return m_ulMaxCurrentNb; }
    static unsigned long getTotalNb() { return m_ulTotalNb; }
    static int updateInstCount();

    /// The stored RSeq number, null when none was ever stored.
    unsigned int const* getRSeqNumber() const { return m_pRSeqNumber.get(); }
    void setRSeqNumber(unsigned int number);
    /// The next RSeq of a reliable provisional response: a random start, then one more each time.
    unsigned int getUpdatedRSeqNumber();

    // --- Retransmissions, send results, keys ---------------------------------------------------
    int isARequestRetransmission(CRequest* request);
    int isAResponseRetransmission(CResponse* response);
    void onSendSuccess(CMessage* message);
    void onSendFailed(CMessage* message, stack::SipResponseValue code);
    /// Appends the keys under which the transaction may be filed: 0, or -1.
    int getTransactionList(CBrvList& keys) const;
    /// Hands `take` the keys of getTransactionList one by one, in its order, without copying them:
    /// each is the text of the initial request (a branch, or its CSeq key), valid while its Vias
    /// and CSeq stay as they are. The result is getTransactionList's.
    int forEachTransactionKey(std::function<void(char const* key)> const& take) const;
    void dump(CBrvStr* out, char unused) const;

    static inline int m_iInstCpt = 0;
    static inline unsigned long m_ulCurrentNb = 0;
    static inline unsigned long m_ulMaxCurrentNb = 0;
    static inline unsigned long m_ulTotalNb = 0;

private:
    void count();
    void hold(CMessage*& slot, CMessage* message);
    void let(CMessage*& slot);

    stack::SipTransactionStateChangingReason m_iTerminationReason = stack::NoReason;
    CDialog* m_pParent = nullptr;
    char m_bInternal = 0;
    CTransactionState* m_pState = nullptr;
    char m_bClient = 0;
    std::array<CTimer, TimerCount> m_timers;
    std::array<int, TimerCount> m_delays{};
    // Bit i: timer i was started since all were last freed; no other timer can be pending.
    std::uint16_t m_startedTimers = 0;
    CRequest* m_pInitRequest = nullptr;
    CResponse* m_pLastResponse = nullptr;
    CResponse* m_pFinalResponse = nullptr;
    CRequest* m_pAckRequest = nullptr;
    char m_bRouted = 0;
    char m_bProxy = 0;
    char m_bCancelable = 1;
    std::unique_ptr<unsigned int> m_pRSeqNumber;
    CMngData const* m_pMngData = nullptr;
    int m_iInstCounter = 0;
    // The method last found for the initial request, which `getMethod` confirms with one comparison.
    mutable stack::SipRequestMethod m_knownMethod = stack::NO_METHOD;
    // Last, so that it stops first: the notice never meets a half-destroyed transaction.
    CTimer m_notice;
};
