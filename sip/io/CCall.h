#pragma once

#include <sip/headers/core/CSipCallID.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/stack/EthIndex.h>
#include <sip/stack/ProtocolStates.h>
#include <sip/stack/SipMethods.h>
#include <sip/stack/SipResponseCodes.h>

class CBrvStr;
class CCallManager;
class CContextID;
class CDialog;
class CDuplicationData;
class CMessage;
class CMngData;
class CRequest;
class CResponse;
class CRouteSet;
class CSessionTimerContext;
class CSipProxyAuthenticate;
class CSipWwwAuthenticate;
class CSubscription;
class CTransaction;
class CViaSetSerializer;

namespace stack {

/// The three-way answer of the authentication hook. Any other value counts as no authentication.
enum NeedsAuthent : int
{
    NoAuthentNeeded = 0,   ///< the request goes on to the application
    AuthentNeeded = 1,     ///< the call answers with the hook's status code and challenges
    AuthentInProgress = 2, ///< the check goes on outside the stack (`checkAuthenticationCallBack`)
};

/// The digest algorithm of an asynchronous check's challenge: MD5-sess adds the algorithm
/// "md5-sess"; any other value leaves the algorithm out.
enum SipDigestAlgorithm : int
{
    DigestMD5 = 0,
    DigestMD5Sess = 1,
};

} // namespace stack

/// Everything the stack keeps for one Call-ID: its dialogs (the two initial ones while in state
/// Initial, the confirmed ones in the dialog map, the closed ones waiting to go), the last request
/// and response it made, its network interface and a few flags. A call manager makes calls through
/// its factories, files them by Call-ID, is told when one closes, and deletes closed calls in its
/// collection pass. Applications derive their own calls from this class and override its hooks.
///
/// Every dialog of the call is in exactly one of its places and the call deletes it.
class CCall
{
public:
    /// Results of the receive operations beyond 0, 1, -1 and 2: not for this call.
    static constexpr int E_NOT_AFFECTED = -9;

    /// A call of a known Call-ID header.
    CCall(CSipCallID const& callId, CCallManager* manager, CMngData* mngData);
    /// A call of a received message's Call-ID.
    CCall(char const* callId, CCallManager* manager, CMngData* mngData);
    /// A call that the application opens; its Call-ID comes with its first request.
    CCall(CCallManager* manager, CMngData* mngData);
    CCall(CCall const&) = delete;
    CCall& operator=(CCall const&) = delete;

    // --- Virtual hooks, in the order of their slots ---------------------------------------------
    /// A transaction of the call that is not internal timed out (B, F, H, R2, CANCEL): nothing.
    virtual void onTimerFires(CMessage* message, stack::SipTransactionTimer timer);
    /// Timer C of a client INVITE fired: 0 restarts it, 1 (the base) has the dialog send CANCEL.
    virtual int onTimerCFires(CRequest* request);
    /// A dialog's time-to-live fired: 0 restarts it, 1 (the base) ends the dialog.
    virtual int onDialogTTLFires(CDialog* dialog);
    /// Sending a message of the call failed (404 resolving, 503 transport): nothing.
    virtual void onSendFailed(CMessage* message, stack::SipResponseValue code);
    /// A message of the call was sent: nothing.
    virtual void onSendSuccess(CMessage* message);
    /// Routes a received request into the call: 0 accepted (passed to the application), 1
    /// absorbed, -1 refused, 2 authentication decided outside the stack, -9 not for this call.
    virtual int receiveRequest(CRequest* request, stack::SipResponseValue& code);
    /// A new request for the application: 0 taken, the response value untouched.
    virtual int onReceiveRequest(CRequest* request, stack::SipResponseValue& code);
    /// A new response for the application: 0 taken.
    virtual int onReceiveResponse(CResponse* response);
    /// A further party answered a forked request with 2xx: for INVITE the base ACKs and BYEs it in
    /// the new dialog (the BYE's result); otherwise `onReceiveResponse`.
    virtual int onReceiveMultiple2xxResponse(CResponse* response);
    /// No dialog serves the response: the base traces and returns -9.
    virtual int onReceiveOutOfContextResponse(CResponse* response);
    /// The three-way authentication hook: the base asks the two-way one.
    virtual void controlAuthentication(CRequest* request, stack::NeedsAuthent& needed,
                                       stack::SipResponseValue& code, CSipWwwAuthenticate** wwwChallenge,
                                       CSipProxyAuthenticate** proxyChallenge);
    /// The two-way authentication hook (non-zero: needed): the base authenticates nothing.
    virtual void controlAuthentication(CRequest* request, char& needed, stack::SipResponseValue& code,
                                       CSipWwwAuthenticate** wwwChallenge,
                                       CSipProxyAuthenticate** proxyChallenge);
    /// Whether a SIPS-downgraded request or response is accepted: the base says 1.
    virtual char acceptDowngradedCall();
    virtual ~CCall();
    /// The session-timer notices of a dialog: nothing.
    virtual void onSessionWillExpire(CSessionTimerContext* context);
    virtual void onSessionExpires(CSessionTimerContext* context);
    /// A subscription's warning timer fired: nothing.
    virtual void onSubscriptionWillExpire(CSubscription* subscription);
    /// A subscription expired: non-zero (the base says -1) lets a notifier's dialog send the final
    /// NOTIFY; 0 leaves it to the application.
    virtual int onSubscriptionExpires(CSubscription* subscription);
    /// A subscription turned terminated, before its dialog deletes it: nothing.
    virtual void onSubscriptionTerminated(CSubscription* subscription);

    // --- Receiving ------------------------------------------------------------------
    /// Routes a received response into the call: 0 accepted, 1 absorbed, -1 refused, -9 not for
    /// this call (the call then closes when no dialog is left).
    int receiveResponse(CResponse* response);
    /// SIPS rules of a received request (400 in the response value when refused): 0 or non-zero.
    int checkSecurityValidityOnRequest(CRequest* request, stack::SipResponseValue& code);
    /// SIPS and transport rules of a received response: 0, or -1.
    int checkSecurityValidityOnResponse(CResponse* response);

    // --- Authentication -------------------------------------------------------------
    /// Asks the hooks: 0 go on, 1 a challenge was sent, 2 the check goes on outside the stack.
    int checkAuthentication(CContextID& context, CRequest* request);
    /// Answers the request of the context with the code and challenges (both deleted): 1.
    int onAuthentNeeded(CContextID& context, stack::SipResponseValue code, CSipWwwAuthenticate* wwwChallenge,
                        CSipProxyAuthenticate* proxyChallenge);
    /// The verdict of an asynchronous check: 0 delivers the request, -1 challenges it with 401,
    /// anything else answers 480. 0, or -1 for a failed check of a request without context.
    int checkAuthenticationCallBack(CRequest* request, stack::SipDigestAlgorithm algorithm, int result);

    // --- Making requests and responses ----------------------------------------------
    /// Sends a request of the method in the call (creating the dialog of a new request); the
    /// char makes the transaction internal. 0, or the dialog's failure (-1).
    int makeGenericRequest(stack::SipRequestMethod method, CContextID& context, CBrvList const* services,
                           char internal);
    /// Answers the request that the context names: 0, or -1.
    int makeGenericResponse(stack::SipResponseValue code, CContextID& context, CBrvList const* services,
                            char const* reason);
    /// Answers the received request within the call, following its own context (the context
    /// pointer is not read): 0, or -1.
    int respondToRequest(stack::SipResponseValue code, CRequest* request, CBrvList const* services,
                         CContextID* context, char const* reason);

    // --- Dialogs ---------------------------------------------------------------------
    /// Appends the dialog, which already carries the key, to the dialog map.
    void insertInDialogMap(char const* key, CDialog* dialog);
    /// The first dialog of the map whose key is the text; null when none or for null.
    CDialog* getInDialogMap(char const* key) const;
    /// Takes every dialog of the key out of the map (not deleting them); an empty map closes the
    /// call.
    void eraseInDialogMap(char const* key);
    /// The dialog that serves a context: the one filed under its dialog key, else (client 0, in a
    /// proxy) the one filed under its tags swapped, else the initial client dialog (client
    /// non-zero; then the initial server one with `serverFallback`), else (client 0) the initial
    /// server dialog; null when none.
    CDialog* getDialog(CContextID const* context, char client, char serverFallback);
    /// Files a dialog that the call or a dialog made: closed ones to the closed list, confirmed
    /// ones in the map under the context's key, initial ones in their free place; a dialog that
    /// cannot be filed goes to the closed list, so that the call still deletes it.
    void attachDialog(CDialog* dialog, CContextID const* context, char client);
    /// The transaction of the context in its dialog (the CANCEL one for a CANCEL); null when none.
    CTransaction* getTransaction(CContextID const* context, char client);
    /// Whether an open dialog has a server transaction of the method in the state (0: any open
    /// state), copying its request's context into `context`.
    char findFirstServerTrans(stack::SipRequestMethod method, CContextID& context,
                              stack::SipTransactionState state) const;
    /// The initial dialogs, and the number of dialogs in the map and in the closed list.
    CDialog* getInitialDialogClient() const { return m_pInitialDialogClient; }
    CDialog* getInitialDialogServer() const { return m_pInitialDialogServer; }
    unsigned int getDialogCount() const { return m_dialogMap.count(); }
    unsigned int getClosedDialogCount() const { return m_closedDialogs.count(); }
    char isOnlyInitialDialog() const { return m_cOnlyInitialDialog; }

    // --- Closing and clean-up ---------------------------------------------------------------------
    /// A dialog of the call closed: closed dialogs go to the closed list, and the call closes
    /// when none is left open.
    void onDialogClosed();
    /// Closing tells the manager, which moves the call to its closed list.
    void set_m_closed(char closed);
    /// Ends the call at the manager's request: every transaction ends, the manager moves the call
    /// to its closed list, and the call forgets the manager.
    void killSession();
    /// Deletes the dialogs of the closed list: 0.
    int removeGarbage();

    // --- Call duplication ------------------------------------------------------------
    int getCallDuplicationData(CContextID const* context, CBrvStr& requestUri, CBrvStr& callId,
                               CBrvStr& localUri, CBrvStr& localTag, CBrvStr& remoteUri, CBrvStr& remoteTag,
                               unsigned int& localCSeq, unsigned int& remoteCSeq, CRouteSet& routeSet,
                               CViaSetSerializer& viaSet, int& role);
    int getCallDuplicationData(CContextID const* context, CDuplicationData& data);
    int getSubscriptionDuplicationData(CContextID const* context, CBrvStr& callId, CBrvStr& localUri,
                                       CBrvStr& localTag, CBrvStr& remoteUri, CBrvStr& remoteTag,
                                       unsigned int& localCSeq, unsigned int& remoteCSeq, CRouteSet& routeSet,
                                       CViaSetSerializer& viaSet, unsigned int& duration, CBrvStr& eventType,
                                       CBrvStr& eventId);
    int duplicateEstablishingCall(CContextID& context, char const* requestUri, char const* localUri,
                                  char const* localTag, char const* remoteUri, char const* remoteTag,
                                  unsigned int localCSeq, unsigned int remoteCSeq, CRouteSet* routeSet,
                                  CViaSetSerializer* viaSet, char client);
    int duplicateStableCall(CContextID& context, char const* localUri, char const* localTag,
                            char const* remoteUri, char const* remoteTag, unsigned int localCSeq,
                            unsigned int remoteCSeq, CRouteSet* routeSet, stack::SipRequestMethod method,
                            int sessionExpires, char refresher);
    int duplicateSubscription(CContextID& context, char const* localUri, char const* localTag,
                              char const* remoteUri, char const* remoteTag, unsigned int localCSeq,
                              unsigned int remoteCSeq, CRouteSet* routeSet, unsigned int duration,
                              char const* eventType, char const* eventId, char subscriber);
    int updateEstablishingCall(CContextID& context, char const* localTag, char const* remoteTag,
                               CRouteSet* routeSet, stack::SipRequestMethod method,
                               stack::SipResponseValue code);
    int updateStableCall(CContextID& context, char const* localTag, char const* remoteTag,
                         unsigned int localCSeq, unsigned int remoteCSeq, CRouteSet* routeSet,
                         int sessionExpires, char refresher);
    int updateSubscription(CContextID& context, unsigned int unused, CRouteSet* unusedRoutes,
                           unsigned int duration, char const* eventType, char const* eventId);

    // --- Simple members ---------------------------------------------------------------------------
    CSipCallID const* get_m_callID() const { return &m_callID; }
    void set_m_callID(CSipCallID const& callId);
    void set_m_callID(char const* callId);
    /// The drawn instance number plus 0x1100.
    unsigned int getInstNumber() const { return m_ulInstCounter + INSTANCE_BASE; }
    CMngData* getMngData() const { return m_pMngData; }
    void setCallManager(CCallManager* manager) { m_pCallManager = manager; }
    CCallManager* getCallManager() const { return m_pCallManager; }
    bool isClosed() const { return m_closed != 0; }
    char isAProxy() const { return m_cIsAProxy; }
    char isSipsDowngraded() const { return m_cSipsDowngraded; }
    void downgradeSips() { m_cSipsDowngraded = 1; }
    void setInAppliTrace(char on) { m_cInAppliTrace = on; }
    char isAppliTraceEnabled() const { return m_cInAppliTrace; }
    ETH_INDEX getEthernetInterface() const { return m_ethIndex; }
    void setEthernetInterface(ETH_INDEX eth) { m_ethIndex = eth; }

    /// The last request and response that the call made; null when none. Each is held by one
    /// counted reference while its transaction lives (an ACK of a 2xx while its dialog keeps it).
    CRequest* getLastCreatedRequest() const { return m_pLastCreatedRequest; }
    CResponse* getLastCreatedResponse() const { return m_pLastCreatedResponse; }
    void setLastCreatedRequest(CRequest* request);
    void setLastCreatedResponse(CResponse* response);
    /// Lets go of the last created request or response when it is that one (its transaction
    /// ended, or its dialog stopped keeping the ACK).
    void letGoOfLastCreatedRequest(CRequest const* request);
    void letGoOfLastCreatedResponse(CResponse const* response);

    /// Calls alive now, the most ever alive at once, and ever constructed.
    static unsigned int getCurrentNb() { return m_ulCurrentNb; }
    static unsigned int getMaxCurrentNb() { return m_ulMaxCurrentNb; }
    static unsigned int getTotalNb() { return m_ulTotalNb; }

    /// A description of the call (with `withDialogs` also of its dialogs) into `out`, or to the
    /// trace when it is null.
    void dump(CBrvStr* out, char withDialogs);

protected:
    static constexpr unsigned int INSTANCE_BASE = 0x1100;

    char m_cInAppliTrace = 0;
    ETH_INDEX m_ethIndex = ETH_NONE;
    CMngData* m_pMngData = nullptr;
    CSipCallID m_callID;
    char m_closed = 0;
    unsigned int m_ulInstCounter = 0;
    /// `CDialog*`, past state Initial, in filing order; owned.
    CBrvList m_dialogMap;
    CDialog* m_pInitialDialogClient = nullptr;
    CDialog* m_pInitialDialogServer = nullptr;
    char m_cOnlyInitialDialog = 1;
    /// Handed as the proxy flag to every dialog the call makes; a derived call sets it.
    char m_cIsAProxy = 0;
    char m_cSipsDowngraded = 0;
    CCallManager* m_pCallManager = nullptr;
    /// `CDialog*` waiting to be deleted; owned.
    CBrvList m_closedDialogs;
    CRequest* m_pLastCreatedRequest = nullptr;
    CResponse* m_pLastCreatedResponse = nullptr;

    static unsigned int m_ulCurrentNb;
    static unsigned int m_ulMaxCurrentNb;
    static unsigned int m_ulTotalNb;

private:
    /// The counting and degraded-mode steps shared by the constructors.
    void construct(CCallManager* manager, CMngData* mngData);
    /// Whether the dialog stands in one of the call's places already.
    bool holds(CDialog const* dialog) const;
    /// Whether the initial server dialog holds the transaction that the context names.
    bool isOfInitialServerDialog(CContextID const& context) const;
    /// Makes a confirmed dialog of duplication data and files it under the key (a remote CSeq of
    /// 0 keeps the dialog's own).
    CDialog* fileDuplicatedDialog(char const* key, unsigned int localCSeq, unsigned int remoteCSeq,
                                  stack::SipRequestMethod method, CRouteSet const* routeSet,
                                  int sessionExpires, char refresher);
    /// Ends a new initial server dialog that its request left without any transaction.
    void endIfWithoutTransaction(CDialog* dialog);
    /// The 481 without transaction to a BYE that no dialog takes: 1.
    int answerByeWithoutDialog(CRequest* request);
};
