#pragma once

#include <sip/io/CSubject.h>
#include <sip/platform/parser/SipPool.h>
#include <sip/platform/support/Timer.h>
#include <sip/stack/SipMethods.h>
#include <sip/stack/SipResponseCodes.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CBrvList;
class CBrvStr;
class CCall;
class CContextID;
class CMngData;
class CRequest;
class CResponse;
class CRouteSet;
class CSipAddrSpec;
class CSipCSeq;
class CViaSetSerializer;

/// What a call or a call manager answers for a message that is not its own: on a request the
/// manager kills the call, and the dispatcher offers the message to the next manager.
inline constexpr int E_MGR_NOT_AFFECTED = -9;

/// The calls of one application role, filed by Call-ID. The dispatcher offers the manager the
/// received requests and responses of the methods it registered for; the manager finds the call by
/// Call-ID or makes one through its virtual call factory, hands the message to it, and tells its
/// observer when the call accepts the message. It answers by itself what can belong to no call,
/// and in degraded mode turns new calls away with 503.
///
/// The manager owns its calls. A closed call leaves the map for a list of closed calls, which a
/// periodic pass empties (the observer hears each Call-ID first). Applications derive from this
/// class and override the factories to make their own calls.
class CCallManager : public CSubject
{
public:
    CCallManager();
    /// The manager of the configuration (a default one when null), which it then holds.
    explicit CCallManager(CMngData* mngData);
    /// Deletes the closed calls (telling the observer) and the live ones (not telling it).
    ~CCallManager() override;

    /// Takes the configuration (a new default one when null, which the manager then owns) and
    /// deletes the one held before, unless it is the same. The destructor deletes only a
    /// configuration that the manager made.
    void setMngData(CMngData* mngData);
    CMngData* getMngData() const { return m_pMngData; }
    unsigned int getInstNumber() const { return m_ulInstCounter + INSTANCE_BASE; }

    // --- Calls ----------------------------------------------------------------------------------
    /// A new call of a received message's Call-ID, owned by the caller until filed; null when none
    /// can be made.
    virtual CCall* callFactory(char const* callId);
    /// A new call that the application opens (its Call-ID comes with its first request).
    virtual CCall* callFactory();
    /// A call of this manager closed; does nothing by default.
    virtual void onNotifyCallClosed(char const* callId);

    CCall* getInCallMap(char const* callId) const;
    /// Files the call (the manager then owns it) unless a call is filed under the Call-ID already,
    /// in which case the given call is deleted.
    void insertInCallMap(char const* callId, CCall* call);
    /// Forgets the call filed under the Call-ID, without deleting it.
    void eraseInCallMap(char const* callId);
    /// A call closed or was killed: it moves from the map to the closed list.
    void onCallClosed(char const* callId);
    /// The number of calls in the map, and of closed calls waiting to be deleted.
    std::size_t getCallCount() const { return m_callMap.size(); }
    std::size_t getClosedCallCount() const { return m_closedCalls.size(); }

    // --- Received messages ------------------------------------------------------------------------
    /// A request offered by the dispatcher with the response value of the dispatch (which the call
    /// may change): 0 accepted, 1 absorbed or answered, -1 refused, -9 not for this manager.
    int onIncomingRequest(CRequest* request, stack::SipResponseValue& code);
    /// A response offered by the dispatcher: as for a request.
    virtual int onIncomingResponse(CResponse* response);
    /// Hands a message that the manager kept on to the next manager of the dispatch: its result,
    /// or -1 when the configuration leads to no dispatcher.
    int notifyAsyncRejectedRequest(CRequest* request);
    int notifyAsyncRejectedResponse(CResponse* response);

    // --- Collection -------------------------------------------------------------------------------
    /// Deletes closed calls, the most recently closed first, and arms the next pass: 0.
    int removeGarbage();
    /// The timer callback: runs `removeGarbage` of the manager given.
    static void fnCollectGarbage(void* manager);
    /// The time until the next pass.
    std::chrono::milliseconds getGarbageDelay() const { return m_garbageTimer.remaining(); }

    /// Lists the calls (and with `withCalls` their own dumps) into `out`, or to the trace.
    void dump(CBrvStr* out, char withCalls);

    // --- Application interface --------------------------------------------------------------------
    /// Sends a request of the method in the call that the context names, opening the call when
    /// there is none: 0, or -1 (a call opened for it is then deleted).
    int makeGenericRequest(stack::SipRequestMethod method, CContextID& context, CBrvList const* services);
    int makeCall(CContextID& context, CBrvList const* services);
    int terminateCall(CContextID& context);
    int ackCall(CContextID& context);
    /// Answers, in the call that the context names, the request that the context names; `reason`
    /// null gives the standard phrase. 0, or -1 when there is no such call.
    int makeGenericResponse(stack::SipResponseValue code, CContextID& context, CBrvList const* services,
                            char const* reason);
    int acceptCall(CContextID& context, CBrvList const* services);
    int rejectCall(CContextID& context, CBrvList const* services);
    int ringing(CContextID& context);
    /// Answers a received request in its call, following the request's own context (the last
    /// argument is not read).
    int respondToRequest(stack::SipResponseValue code, CRequest* request, CBrvList const* services,
                         CContextID* unused);
    /// The call filed under the context's Call-ID; null when there is none.
    CCall* getCall(CContextID const* context) const;
    /// A walk over the calls: the first, then each next one; null at the end. One walk at a time.
    CCall* getFirstCall() const;
    CCall* getNextCall() const;
    CRequest* getLastCreatedRequest(char const* callId) const;
    CResponse* getLastCreatedResponse(char const* callId) const;
    /// Ends a call made by duplication: it goes to the closed list. 0.
    int terminateDuplicatedCall(char const* callId);

    // --- Call duplication -------------------------------------------------------------------------
    /// Re-creates a call exported by another stack: when no call is filed under the Call-ID, one made
    /// by `callFactory(callId)` re-creates the dialog as `CCall`'s operation of the same name does and
    /// is filed; a call already filed under it is left as it is. 0.
    int duplicateEstablishingCall(CContextID& context, char const* requestUri, char const* callId,
                                  char const* localUri, char const* localTag, char const* remoteUri,
                                  char const* remoteTag, unsigned int localCSeq, unsigned int remoteCSeq,
                                  CRouteSet* routeSet, CViaSetSerializer* viaSet, char client);
    /// The same for a confirmed dialog opened by INVITE.
    int duplicateStableCall(CContextID& context, char const* callId, char const* localUri,
                            char const* localTag, char const* remoteUri, char const* remoteTag,
                            unsigned int localCSeq, unsigned int remoteCSeq, CRouteSet* routeSet,
                            int sessionExpires, char refresher);
    /// The same for a subscription.
    int duplicateSubscription(CContextID& context, char const* callId, char const* localUri,
                              char const* localTag, char const* remoteUri, char const* remoteTag,
                              unsigned int localCSeq, unsigned int remoteCSeq, CRouteSet* routeSet,
                              unsigned int duration, char const* eventType, char const* eventId,
                              char subscriber);
    /// Bring the call of the context up to date with `CCall`'s operation of the same name, whose
    /// result is not passed on: 0 when there is such a call, -1 otherwise.
    int updateEstablishingCall(CContextID& context, char const* localTag, char const* remoteTag,
                               CRouteSet* routeSet, stack::SipRequestMethod method,
                               stack::SipResponseValue code);
    int updateStableCall(CContextID& context, char const* localTag, char const* remoteTag,
                         unsigned int localCSeq, unsigned int remoteCSeq, CRouteSet* routeSet,
                         int sessionExpires, char refresher);
    int updateSubscription(CContextID& context, unsigned int unused, CRouteSet* unusedRoutes,
                           unsigned int duration, char const* eventType, char const* eventId);
    /// Fills the context from the Call-ID, the two URIs and tags, and the CSeq (1 INVITE when
    /// null): 0, or -1 without Call-ID or URIs (the context is then untouched).
    int createContext(char const* callId, CSipAddrSpec const* localUri, char const* localTag,
                      CSipAddrSpec const* remoteUri, char const* remoteTag, CSipCSeq const* cseq,
                      CContextID& context);

protected:
    /// Holds a configuration that somebody else owns (the dispatcher's), deleting nothing.
    void useSharedMngData(CMngData* mngData);
    /// Deletes every closed call at once (telling the observer), as the destructor does.
    void deleteClosedCallsNow();
    friend class CDispatcher;

    /// Answers the request without call; the manager keeps nothing of the answer.
    void answerStatelessly(CRequest* request, stack::SipResponseValue code);
    /// 503 with Retry-After to a request for a new call while the stack is degraded.
    void answerDegraded(CRequest* request);
    /// Deletes the closed calls from `highest` down to `lowest`, telling the observer.
    void deleteClosedCalls(std::size_t highest, std::size_t lowest);

    static constexpr unsigned int INSTANCE_BASE = 0x100;

    // A call comes and goes with every Call-ID: the entries that file it, and the Call-ID that keys
    // it (longer than a string holds inside), are blocks of the core's pool.
    using CallIdText = std::basic_string<char, std::char_traits<char>, sip::core::PoolAllocator<char>>;
    /// The order of the Call-IDs as texts, whatever holds them.
    struct ByText
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a < b; }
    };
    using CallMap = std::map<CallIdText, std::unique_ptr<CCall>, ByText,
                             sip::core::PoolAllocator<std::pair<CallIdText const, std::unique_ptr<CCall>>>>;
    CallMap m_callMap;
    /// The entries of `m_callMap` by hash of their keys (views of the map's own keys), for the
    /// lookup that every received message makes and the removal of a closed call; the map keeps
    /// the order that walks follow.
    std::unordered_map<std::string_view, CallMap::iterator, std::hash<std::string_view>,
                       std::equal_to<std::string_view>,
                       sip::core::PoolAllocator<std::pair<std::string_view const, CallMap::iterator>>>
        m_callIndex;
    CMngData* m_pMngData = nullptr;
    /// Whether the configuration was made here (given as null), and so goes with the manager.
    bool m_ownsMngData = false;
    unsigned int m_ulInstCounter = 0;
    std::vector<std::unique_ptr<CCall>> m_closedCalls;
    CTimer m_garbageTimer;
    unsigned int m_ulGarbagePeriod = 3000;
    /// Where the walk of getFirstCall and getNextCall stands.
    mutable std::string m_walkKey;
    mutable bool m_walking = false;
};
