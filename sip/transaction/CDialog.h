#pragma once

#include <sip/platform/parser/SipPool.h>
#include <sip/platform/support/ExpiringTexts.h>
#include <sip/platform/support/Recycled.h>
#include <sip/platform/support/Timer.h>
#include <sip/stack/ProtocolStates.h>
#include <sip/stack/SipMethods.h>
#include <sip/stack/SipResponseCodes.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBrvList;
class CBrvStr;
class CCall;
class CContextID;
class CMessage;
class CMngData;
class CRequest;
class CResponse;
class CRouteSet;
class CSessionTimerContext;
class CSipCSeq;
class CSubscription;
class CTransaction;
class CViaSetSerializer;

/// One SIP dialog of a call, or the dialog-to-be of a request not yet answered with a 2xx.
///
/// The call owns the dialog and deletes it through its virtual destructor. The dialog owns its
/// transactions (filed by key and by CSeq number; CANCEL transactions apart), its route set, its
/// session-timer context, its subscriptions and the ACKs that it sent for 2xx responses, and runs
/// three kinds of timer: the time to live of a confirmed dialog, a record-routed proxy's wait for
/// the ACK of a 2xx, and the expiry of each kept ACK.
///
/// Results follow the stack's rule: 0 done, -1 refused or failed; the receive operations also
/// give 1 for a message absorbed (a retransmission, or one the stack answered itself) and -9 for
/// an ACK that a user agent's dialog not opened by INVITE cannot take.
///
/// Ended transactions are removed and deleted only on their deferred end notice, so a walk over
/// the dialog's transactions survives whatever runs inside it. The call may delete a dialog only
/// from its collection pass, never from within one of the dialog's reports.
///
/// The transaction-facing reports are virtual so that tests can follow them.
class CDialog : public sip::support::Recycled<CDialog>
{
public:
    // --- Construction ----------------------------------------------------------------
    /// A new dialog of `call` (may be null) in state Initial; `proxy` 1 for a proxy's dialog.
    explicit CDialog(CCall* call = nullptr, CMngData const* mngData = nullptr, char proxy = 0);
    /// A dialog cloned from the initial dialog `source` for the 2xx of `transaction`: the source's
    /// call, configuration, proxy flag and CSeqs, the given state, and clones of the source's
    /// transactions that `transaction` names. A Confirmed clone starts its time to live.
    CDialog(CDialog const* source, stack::SipDialogState state, CTransaction* transaction, char proxy);
    CDialog(CDialog const&) = delete;
    CDialog& operator=(CDialog const&) = delete;
    virtual ~CDialog();

    // --- Transaction maps ---------------------------------------------------------------------
    /// Files the transaction (the dialog owns it from then on) under `key` and its CSeq number: 0,
    /// or -1 for a null transaction. A lookup by key or number finds the first one filed.
    int addTransaction(char const* key, CTransaction* transaction);
    /// Takes the transaction filed under `key` out of every entry of its own (key, CSeq number,
    /// virtual CSeq key, 100rel keys) and of no other's. It is not deleted then, but on the
    /// notice of its end (or with the dialog). 0.
    int eraseTransaction(char const* key);
    CTransaction* getTransactionByBranch(char const* key) const;
    /// The oldest transaction still filed with the CSeq number, or null.
    CTransaction* getTransactionByCSeq(int cseq) const;
    /// The transaction filed under a proxy's virtual CSeq key, or null.
    CTransaction* getTransactionByVirtualCSeq(char const* key) const;
    /// Files a CANCEL transaction (owned from then on): 0; 1 when the key is already filed and
    /// nothing was taken; -1 for a null key or transaction.
    int addCancelTransaction(char const* key, CTransaction* transaction);
    CTransaction* getCancelTransaction(char const* key) const;
    unsigned int cardTransactionMap() const;
    unsigned int cardCancelTransactionMap() const;
    /// Every CANCEL transaction, then every other one, to Terminated (reason None); their deferred
    /// notices remove and delete them later.
    void terminateAllTrans();
    /// No effect.
    void updateDuplicatedTransaction(CContextID& context, stack::SipRequestMethod method,
                                     stack::SipResponseValue code);

    // --- Counters and accessors -----------------------------------------------------------------
    static unsigned long getCurrentNb() { return m_ulCurrentNb; }
    static unsigned long getMaxCurrentNb() { return m_ulMaxCurrentNb; }
    static unsigned long getTotalNb() { return m_ulTotalNb; }
    /// Advances the rolling instance counter (1 .. 255, then 0) and returns it.
    static int updateInstCount();
    unsigned int getInstNumber() const { return static_cast<unsigned int>(m_iInstCounter) + 0x1500; }

    stack::SipDialogState getDialogState() const { return m_state; }
    /// Only stores: no trace, no notice.
    void setDialogState(stack::SipDialogState state) { m_state = state; }
    bool isInitialDialog() const { return m_state == stack::DialogInitial; }
    bool isClosed() const { return m_state == stack::DialogTerminated; }
    char isAProxy() const { return m_bProxy; }
    char isRouted() const { return m_bRouted; }
    void setProxy(char proxy) { m_bProxy = proxy; }
    void setRouted(char routed) { m_bRouted = routed; }

    unsigned int getHighestRemoteCSeqNumber() const { return m_uiHighestRemoteCSeq; }
    void setHighestRemoteCSeqNumber(unsigned int cseq) { m_uiHighestRemoteCSeq = cseq; }
    unsigned int getHighestLocalCSeqNumber() const { return m_uiLocalCSeq; }
    void setHighestLocalCSeqNumber(unsigned int cseq) { m_uiLocalCSeq = cseq; }
    void incHighestLocalCSeqNumber() { ++m_uiLocalCSeq; }
    /// The method of the first request handled in the dialog; NO_METHOD until then.
    stack::SipRequestMethod getInitialMethod() const { return m_initialMethod; }
    void setInitialMethod(stack::SipRequestMethod method) { m_initialMethod = method; }

    CMngData const* getMngData() const { return m_pMngData; }
    CCall* getCall() const { return m_pCall; }
    void setCall(CCall* call) { m_pCall = call; }
    /// The initial dialog that this confirmed dialog was cloned from, while it lives; null
    /// otherwise.
    CDialog* getInitialDialog() const { return m_initialDialogLife.expired() ? nullptr : m_pInitialDialog; }
    /// The route set and remote target, owned by the dialog; null until a message brought one.
    CRouteSet* getRouteSet() const { return m_pRouteSet.get(); }
    /// The key under which the call files the dialog ("" until the call sets it).
    char const* getDialogKey() const { return m_strDialogKey.c_str(); }
    void setDialogKey(char const* key) { m_strDialogKey = key ? key : ""; }
    /// The session-timer context, owned by the dialog; null when it has none.
    CSessionTimerContext* getSessionTimerContext() const { return m_pSessionTimer.get(); }
    /// The dialog owns `context` from then on (deleting the one it had).
    void setSessionTimerContext(CSessionTimerContext* context);

    /// The last request and response created through the dialog (counted references), or null.
    /// Each is held while its transaction lives; an ACK of a 2xx while the dialog keeps it.
    CRequest* getLastCreatedRequest() const { return m_pLastCreatedRequest; }
    CResponse* getLastCreatedResponse() const { return m_pLastCreatedResponse; }
    /// The NAT address and port that the last created response went to (null and 0 when none):
    /// answers within the dialog go there too, after the response itself has gone.
    char const* getLastNatAddress() const;
    int getLastNatPort() const;
    /// Holds the new message (null allowed) and lets go of the old one; the same pointer changes
    /// nothing.
    void setLastCreatedRequest(CRequest* request);
    void setLastCreatedResponse(CResponse* response);
    /// The call's application-trace flag; false without a call.
    bool isAppliTraceEnabled() const;

    /// A description into `out` (replacing its content), or to the trace when `out` is null;
    /// `full` adds the transactions and subscriptions.
    void dump(CBrvStr* out, char full) const;
    /// A Terminated dialog without open subscription tells its call that it closed.
    void checkDialogClosed();

    // --- Request reception -----------------------------------------------------------
    /// A request of the dialog: -1 refused, 0 accepted (for the application), 1 absorbed, -9 an
    /// ACK that a user agent's dialog not opened by INVITE cannot take.
    int receiveRequest(CRequest* request, stack::SipResponseValue& code);
    int receiveAckRequest(CSipCSeq const* cseq, CRequest* request, stack::SipResponseValue& code);
    int receiveBasicRequest(CSipCSeq const* cseq, CRequest* request, stack::SipResponseValue& code);
    int receiveCancelRequest(CSipCSeq const* cseq, CRequest* request, stack::SipResponseValue& code);
    int receiveInviteRequest(CSipCSeq const* cseq, CRequest* request, stack::SipResponseValue& code);
    int receiveUpdateRequest(CSipCSeq const* cseq, CRequest* request, stack::SipResponseValue& code);
    /// The key that ties a reliable provisional response to its PRACK ("INVITE;12;3") into `key`:
    /// 0, or -1 when the message cannot give one.
    static int build100RelKey(CMessage* message, CBrvStr& key);
    /// 1 when the request is merged (RFC 3261, 8.2.2.2), else 0.
    int isMergedRequest(CRequest* request);
    /// 1 when a server transaction of the method is in the state (0: Initial to Rel-Proceeding),
    /// its request's context then copied into `context`; else 0.
    int findFirstServerTrans(stack::SipRequestMethod method, CContextID& context,
                             stack::SipTransactionState state) const;

    // --- Response reception and events ------------------------------------------------
    /// A response of the dialog: -1 not for it or refused, 0 accepted, 1 absorbed.
    int receiveResponse(CResponse* response);
    /// Takes a user agent's route set and remote target from a message; `reverse` 1 for a
    /// response received (Record-Route read from the last to the first). 0.
    int updateRouteSet(CMessage* message, char reverse);
    /// The route set becomes a copy of `routeSet`. 0.
    int updateRouteSet(CRouteSet const* routeSet);

    /// A transaction changed state; the change to Terminated comes later, with `from` NullState:
    /// the dialog then takes the transaction out of its maps and deletes it.
    virtual void onTransactionState(CTransaction* transaction, stack::SipTransactionState from,
                                    stack::SipTransactionState to,
                                    stack::SipTransactionStateChangingReason reason);
    virtual void onSendSuccess(CMessage* message);
    virtual void onSendFailed(CMessage* message, stack::SipResponseValue code);
    /// Timer C of a client INVITE fired: the call chooses between restarting it and a CANCEL.
    virtual void onTimerCFires(CTransaction* transaction);

    /// From the session-timer context.
    void onSessionWillExpire();
    void onSessionExpires();
    /// From a subscription. The terminated report deletes the subscription; an expiry may do so
    /// too (through the final NOTIFY or the subscription's own end).
    void onSubscriptionWillExpire(CSubscription* subscription);
    /// -1 when the notifier's final NOTIFY could not be made, else 0.
    int onSubscriptionExpires(CSubscription* subscription);
    void onSubscriptionTerminated(CSubscription* subscription);

    // --- Request and response creation -----------------------------------------------
    /// Creates and sends a request in the dialog with the caller's services and the dialog's own;
    /// `internal` 1 for a request that the stack opens for itself. The context is left with the
    /// request's identifiers. 0, or non-zero.
    int createRequest(stack::SipRequestMethod method, CContextID& context, CBrvList const* services,
                      char internal);
    int createBasicRequest(stack::SipRequestMethod method, CContextID& context, CBrvList const* services,
                           CBrvList& internalServices, char internal);
    int createInviteRequest(CContextID& context, CBrvList const* services, CBrvList& internalServices,
                            char internal);
    int createUpdateRequest(CContextID& context, CBrvList const* services, CBrvList& internalServices,
                            char internal);
    int createByeRequest(CContextID& context, CBrvList const* services, CBrvList& internalServices,
                         char internal);
    int createCancelRequest(CContextID& context, CBrvList const* services, CBrvList& internalServices,
                            char internal);
    int createAckRequest(CContextID& context, CBrvList const* services, CBrvList& internalServices);
    /// Creates and sends a response through the server transaction that the context names (CANCEL
    /// transactions first); a 2xx that confirms an initial dialog goes through the confirmed one.
    /// 0 sent, else -1 or the transaction's failure.
    int createResponse(stack::SipResponseValue code, CContextID& context, CBrvList const* services,
                       char const* reason);
    /// Re-creates the dialog's INVITE transaction from duplication data (client 1, server 0).
    void createDuplicatedTransaction(CContextID& context, char const* requestUri, CRouteSet* routeSet,
                                     CViaSetSerializer* viaSet, char client);
    /// A CANCEL for every cancelable transaction: the last one's result, -1 when none.
    int cancelAllCancelableTrans();

    /// The dialog's own services, appended to `services` (the caller deletes them).
    void buildServicesForAllRequest(CBrvList& services);
    void buildServicesForCancel(CBrvList& services, CTransaction* toCancel);
    void buildServicesForAck(CBrvList& services, CTransaction* invite);
    void buildServicesForUsualResponse(CBrvList& services);

    // --- Timers ----------------------------------------------------------------------
    void startDialogTTL();
    void stopDialogTTL();
    static void fnTTLFires(void* dialog);
    void onTTLFires();
    /// Waits 64 x `t1` ms for the ACK of the 2xx `response`; a null response only stops.
    void startAckTimer(CResponse* response, int t1);
    void stopAckTimer();
    static void fnAckTimerFires(void* dialog);
    void onAckTimerFires();
    /// The kept `ack` expires 64 x T1 of `invite`'s request from now.
    void startAckExpiryTimer(CRequest* ack, CTransaction* invite);
    /// The expiry of a kept ACK (client data the ACK): its dialog stops keeping it.
    static void fnAckExpiryTimerFires(void* ack);
    bool isTTLRunning() const { return m_ttlTimer.isPending(); }
    bool isAckTimerRunning() const { return m_ackTimer.isPending(); }
    /// The number of ACKs kept for repeated 2xx responses.
    unsigned int getKeptAckNumber() const { return static_cast<unsigned int>(m_keptAcks.size()); }

    // --- Subscriptions ----------------------------------------------------------------
    /// Files the subscription (owned from then on); the key is not kept.
    void addSubscription(char const* key, CSubscription* subscription);
    /// The subscription whose event type and id make `key`, or null.
    CSubscription* getSubscription(char const* key) const;
    /// Takes the subscription out of the dialog and deletes it.
    void deleteSubscription(CSubscription* subscription);
    /// 0 the initial subscription, i >= 1 the subsequent one at i - 1; null when none.
    CSubscription* getSubscriptionAtIndex(int index) const;
    int getSubscriptionNumber() const;
    bool hasOpenedSubscription() const;
    void removeSubscriptionTimer();
    /// The subscription key of a message ("refer7", "presencedefaultId"); `referDefault` gives the
    /// type "refer" to a message without Event of a REFER transaction.
    static std::string subscriptionKeyOf(CMessage const* message, bool referDefault);

    static inline int m_iCDialogCpt = 0;
    static inline unsigned long m_ulCurrentNb = 0;
    static inline unsigned long m_ulMaxCurrentNb = 0;
    static inline unsigned long m_ulTotalNb = 0;

private:
    /// A key of the dialog's own (a branch, a CSeq key): one comes and goes with every transaction,
    /// so its text is a block of the core's pool.
    using KeyText = std::basic_string<char, std::char_traits<char>, sip::core::PoolAllocator<char>>;

    /// One transaction of the dialog and every key it is filed under.
    struct Filed
    {
        std::unique_ptr<CTransaction> transaction;
        KeyText key;
        unsigned int cseq = 0;
        bool hasCSeq = false;
        KeyText virtualCSeqKey;
        bool refusedLowCSeq = false;   ///< its request was answered 500 for its CSeq
        bool confirmedADialog = false; ///< a 2xx to its INVITE confirmed a dialog

        /// Whether the key finds it: the key it was filed under, which its creator's context
        /// holds, or the transaction's own key, which its messages carry. The two differ once a
        /// request that waited for DNS went out with its Via branch.
        bool isFiledUnder(char const* wanted) const;
    };
    /// A sent ACK of a 2xx, kept for repeated 2xx responses.
    struct KeptAck
    {
        CRequest* ack = nullptr; // the dialog's reference
        std::unique_ptr<CTimer> expiry;
    };
    struct AckInFirstSend
    {
        CRequest* ack;
        bool failed;
    };
    /// The confirmed dialog through which this initial dialog answered a request.
    struct AnsweredElsewhere
    {
        std::string key;
        CDialog* dialog;
        std::weak_ptr<char> life;
    };

    void count();
    static unsigned int cseqNumberOf(CTransaction const* transaction, bool& known);
    static bool isChallenge(stack::SipResponseValue code);
    static std::pair<std::string, std::string> splitSubscriptionKey(CMessage const* message,
                                                                    bool referDefault);
    /// Holds while the dialog lives: code that calls out keeps a weak view to learn if it still is.
    std::weak_ptr<char> life() const { return m_life; }

    // Maps (CDialog.cpp).
    Filed* filedOf(CTransaction const* transaction);
    Filed const* filedUnder(char const* key) const;
    /// The transactions (or the CANCEL ones) in filing order, for a walk that calls out.
    std::vector<CTransaction*> snapshot(bool cancels) const;
    bool owns(CTransaction const* transaction) const;
    /// Takes the transaction out of every entry of its own; null when it is not filed here.
    std::unique_ptr<CTransaction> takeOut(CTransaction const* transaction);
    void erase100Rel(CTransaction const* transaction);

    // Reception (CDialogRequests.cpp).
    CTransaction* getServerTransactionByCSeq(unsigned int cseq, stack::SipRequestMethod method) const;
    bool isOnWrongSide(CTransaction const* transaction, bool forRequest) const;
    /// Answers `request` through its new server transaction (fresh context, standard reason).
    void answer(CTransaction* transaction, CRequest* request, stack::SipResponseValue code,
                CBrvList const* services = nullptr);
    void closeWhenLeftEmpty();
    int receivePrackRequest(CSipCSeq const* cseq, CRequest* request, stack::SipResponseValue& code);
    /// A basic request or an UPDATE: a repeat goes to its server transaction, a new one to a new
    /// server transaction under the CSeq order rule; `refreshesSession` for an UPDATE.
    int receiveInServerTransaction(CSipCSeq const* cseq, CRequest* request, bool refreshesSession);
    void refuseLowCSeq(CTransaction* transaction, CRequest* request);
    int refuseConcurrentInvite(CTransaction* transaction, CRequest* request, unsigned int cseq);
    void updateSessionTimerOnRequest(CRequest* request, char isClient);
    bool hasOtherOpenDialog() const;

    // Responses (CDialogResponses.cpp).
    int receiveInInitialDialog(CResponse* response, CContextID& context, CTransaction* transaction,
                               stack::SipResponseValue code);
    /// A response in a dialog past Initial: its transaction takes it, then the session timer and
    /// the subscriptions follow it.
    int receiveInConfirmedDialog(CResponse* response, CTransaction* transaction,
                                 stack::SipResponseValue code);
    void endPendingPracks(CContextID const& context);
    /// The confirmed dialog of the call for the context's key, else a clone made for the
    /// transaction (`made` then true; the caller owns it until it files it).
    CDialog* confirmedDialogFor(CContextID const& context, CTransaction* transaction, bool& made,
                                char const* operation);
    /// Deletes a confirmed dialog just cloned from this one for a 2xx that did not go through:
    /// this dialog's transactions take back the cancelable flag that their clones took over.
    void discardClone(CDialog* clone);
    void followSubscriptionAfterReception(CTransaction* transaction, CResponse* response,
                                          stack::SipResponseValue code);
    int resendKeptAck(CResponse* response);

    // Events (CDialogEvents.cpp).
    void onTransactionEnd(CTransaction* transaction, stack::SipTransactionStateChangingReason reason);
    /// Lets go of the last created request when it is the ended transaction's, and of the last
    /// created response when it answers that request; has the call do the same.
    void letGoOfMessagesOf(CTransaction const* ended);
    void letGoOfLastCreatedRequest(CRequest const* request);
    /// Ends the initial dialog's INVITE transaction whose 2xx went out through `copy`, the
    /// confirmed dialog's copy of it, which has just ended; the initial dialog keeps its branch.
    void endOriginalOf(CTransaction const* copy);
    /// Ends the initial dialog's INVITE transaction (client or server) of the request.
    void endOriginalOf(CRequest const* invite, bool client, stack::SipTransactionStateChangingReason reason);
    /// This initial dialog's own transaction of the INVITE (client or server), or null.
    CTransaction* originalOf(CRequest const* invite, bool client) const;
    /// Keeps the last response of `original`, this initial dialog's transaction of the INVITE
    /// (originalOf), before it ends, for repeats of the INVITE; the automatic 100 is not kept,
    /// since it is not sent again.
    void keepAnswerToRepeat(CRequest const* invite, CTransaction const* original);
    /// A repeat of the INVITE answered through a confirmed dialog: it gets the kept response again.
    int answerRepeat();
    bool releaseHeldAck(CRequest* ack);
    void terminateSubscriptionOf(CMessage const* notify);

    // Creation (CDialogCreate.cpp, CDialogAnswer.cpp).
    CTransaction* createInTransaction(stack::SipRequestMethod method, unsigned int cseq, CContextID& context,
                                      CBrvList const* services, CBrvList& internalServices, char internal,
                                      int& result);
    CTransaction* getInviteByCSeq(unsigned int cseq) const;
    /// The ACK of the 2xx, sent and kept when the send succeeded (`expires`: with its expiry
    /// timer), and also when it did not and `keepUnsent` says so.
    int sendAckOf2xx(CTransaction* invite, CResponse* final, CContextID& context, CBrvList const* services,
                     CBrvList& internalServices, bool expires, bool keepUnsent, CRequest*& created);
    void letGoOfAck(CRequest* ack);
    int sendStandAloneAck(CContextID& context, CBrvList const* services);
    int answerInInitialDialog(CTransaction* transaction, stack::SipResponseValue code, CContextID& context,
                              CBrvList const* services, char const* reason);
    int answerInDialog(CTransaction* transaction, stack::SipResponseValue code, CContextID& context,
                       CBrvList const* services, char const* reason);
    CDialog* answeringDialogOf(char const* key) const;
    void followSubscriptionAfterCreation(CTransaction* transaction, stack::SipResponseValue code);

    // Timers and subscriptions (CDialogTimers.cpp, CDialogSubscriptions.cpp).
    void dropKeptAck(CRequest* ack);
    bool holdsSubscription(CSubscription const* subscription) const;

    CMngData const* m_pMngData = nullptr;
    CCall* m_pCall = nullptr;
    using FiledList = std::vector<Filed, sip::core::PoolAllocator<Filed>>;
    FiledList m_transactions;                              // transactionMapByBranch and transactionMapByCSeq
    FiledList m_cancels;                                   // cancelTransactionMap
    std::vector<std::unique_ptr<CTransaction>> m_detached; // erased from the maps, not yet ended
    std::vector<std::pair<std::string, CTransaction*>> m_100rel; // not owned
    std::vector<KeptAck> m_keptAcks;
    std::vector<AckInFirstSend> m_acksInFirstSend; // the dialog's reference, while the first send runs
    std::vector<AnsweredElsewhere> m_answeredElsewhere;
    /// The branch of the INVITE that this initial dialog answered through a confirmed dialog, once
    /// its transactions ended: a repeat of it is absorbed.
    KeyText m_strAnsweredInviteKey;
    /// The last response of that INVITE's transaction here, which a repeat gets again for 64 x T1.
    CExpiringTexts::Ticket m_answerToRepeat;
    unsigned int m_uiHighestRemoteCSeq = 0;
    unsigned int m_uiLocalCSeq = 0;
    stack::SipRequestMethod m_initialMethod = stack::NO_METHOD;
    stack::SipDialogState m_state = stack::DialogInitial;
    std::unique_ptr<CRouteSet> m_pRouteSet;
    char m_bProxy = 0;
    char m_bRouted = 0;
    KeyText m_strDialogKey;
    CDialog* m_pInitialDialog = nullptr;
    std::weak_ptr<char> m_initialDialogLife;
    std::unique_ptr<CSessionTimerContext> m_pSessionTimer;
    std::unique_ptr<CContextID> m_p2xxContext;
    int m_iInstCounter = 0;
    std::unique_ptr<CSubscription> m_pInitialSubscription;
    std::vector<std::unique_ptr<CSubscription>> m_subsequentSubscriptions;
    float m_fVirtualCSeqStep = 0.1f;
    std::string m_strVirtualCSeqKey;
    /// A dialog confirmed by an unsubscription or a fetch ends with its last transaction.
    bool m_bEndsWithLastTransaction = false;
    CRequest* m_pLastCreatedRequest = nullptr;
    CResponse* m_pLastCreatedResponse = nullptr;
    /// Where the last created response went behind a NAT, once the response has been let go.
    std::string m_strLastNatAddress;
    int m_iLastNatPort = 0;
    /// Stands as long as the dialog: its weak copies tell whether the dialog is still there. Its
    /// count block, which they may outlive, is a block of the core's pool.
    std::shared_ptr<char> m_life = std::allocate_shared<char>(sip::core::PoolAllocator<char>());
    // Last, so that they stop first: no callback meets a half-destroyed dialog.
    CTimer m_ackTimer;
    CTimer m_ttlTimer;
};
