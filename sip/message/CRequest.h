#pragma once

#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/routing/CSipAuthorization.h>
#include <sip/headers/routing/CSipProxyAuthorization.h>
#include <sip/message/CMessage.h>
#include <sip/platform/support/Recycled.h>

#include <memory>
#include <string>
#include <vector>

class CBrvList;
class CResponse;
class CHeadersService;
class CSipMaxForwards;
class CSipProxyRequire;
class CSipRAck;
class CSipReferTo;
class CSipReferredBy;
class CSipReplaces;
class CSipResourcePriority;
class CSipRoute;
class CSipSubscriptionState;
namespace sip::message {
struct CredentialList;
} // namespace sip::message

/// A SIP request: a received one around the core message that the parser made, or one made here
/// to be sent. It carries its number and counters, its NAT address, counted links to the response
/// it follows, the request it cancels and the requests a proxy forwarded for it, and the context
/// it was received under.
class CRequest : public CMessage, public sip::support::Recycled<CRequest>
{
public:
    /// A received request around its core message (the request adopts the caller's reference).
    CRequest(SipMessage* message, CMngData const* mngData);
    /// A request to send for a dialog or a transaction, following `previous` (counted; may be null);
    /// routed when its dialog or transaction is.
    CRequest(CResponse* previous, CDialog* dialog, CMngData const* mngData);
    CRequest(CResponse* previous, CTransaction* transaction, CMngData const* mngData);
    ~CRequest() override;

    stack::SipRequestMethod getMethod() const override;
    /// The context of the exchange on the other side of a proxy: that of the first request forwarded
    /// for this one, the context this one was received under, that of the request a CANCEL cancels,
    /// else the request's own seen from the other party. 0, or -1 without a valid context.
    int getProxyContext(CContextID& out) const override;
    /// 1 when this stack record-routes the request: its dialog or transaction was at its
    /// construction, or its own Record-Route was put in since.
    char isRouted() const override { return m_bRouted; }
    void setRouted(char routed) { m_bRouted = routed; }
    void freeAttributes() override;
    /// 0 for INVITE, OPTIONS and SUBSCRIBE (the application traces them), else 1.
    int isReceivedMsgTypeAppliTraceByStack() override;
    /// The request line and main headers, one line each, into `out`; without it, one trace.
    void dump(CBrvStr* out) const override;

    /// The request's own core request line with its count raised, for the caller to release with
    /// sip_freeSipReqLine (edits made through it change the request). Null when the request is not
    /// valid (alarm) or has no request line (trace).
    SipReqLine* getReqLineFromSipMessage() const;

    // --- Numbers -------------------------------------------------------------------------------
    /// The request's number: 1 to 1000000, then 0 again, with no class base.
    unsigned long getInstNumber() const override { return m_ulInstNumber; }
    static unsigned long updateInstCount();
    static unsigned long getCurrentRequestsNb() { return m_ulCurrentRequestsNb; }
    static unsigned long getTotalRequestsNb() { return m_ulTotalRequestsNb; }

    static inline unsigned long m_ulCRequestCpt = 0;
    static inline unsigned long m_ulCurrentRequestsNb = 0;
    static inline unsigned long m_ulTotalRequestsNb = 0;
    static inline unsigned long m_ulBranchCpt = 0;

    // --- Links ---------------------------------------------------------------------------------
    CResponse* getPreviousResponse() const { return m_pPreviousResponse; }
    CRequest* getCancelledRequest() const { return m_pCancelledRequest; }
    /// Drops the request held so far and holds a reference on `r` (null holds none).
    void setCancelledRequest(CRequest* r);
    char const* getLoopDetectionHash() const
    {
        return m_pszLoopDetectionHash.empty() ? nullptr : m_pszLoopDetectionHash.c_str();
    }
    CContextID* getReceivedContext() const { return m_pReceivedContext.get(); }
    /// Keeps a copy of the request's context as the context this one was received under: 0, or -1
    /// when `received` is null or has no valid context.
    int setReceivedContext(CRequest* received);
    void freeReceivedContext() { m_pReceivedContext.reset(); }
    /// Null is ignored; the list holds a reference on each request.
    void addProxiedRequest(CRequest* r);
    unsigned int getProxiedRequestsCount() const;
    CRequest* getProxiedRequest(unsigned int i) const;
    void freeProxiedRequests();

    // --- NAT -----------------------------------------------------------------------------------
    /// Null or "" leaves no NAT address.
    void setNATIPAddress(char const* address);
    char const* getNATIPAddress() const
    {
        return m_pszNATIPAddress.empty() ? nullptr : m_pszNATIPAddress.c_str();
    }
    void setNATPort(int port) { m_iNATPort = port; }
    int getNATPort() const { return m_iNATPort; }

    // --- Services, stateless answer and own Via ------------------------------------------------
    /// The caller's services, then the internal ones; the first non-zero result stops and is
    /// returned.
    int applyServices(CBrvList const* services, CBrvList* internal);
    /// Answers this received request without a transaction; the caller gets the response's only
    /// reference. Null on failure (no topmost Via, creation or send failed).
    CResponse* respond(stack::SipResponseValue code, CHeadersService* headers, char const* reason);
    /// 1 when the User-Agent's text is exactly `text`.
    int hasPrivateUserAgentHeader(char const* text);
    /// The only User-Agent becomes `text`: 0, or -1.
    int addPrivateUserAgentHeader(char const* text);
    /// Puts the stack's own Via, with a fresh branch (prefix after the cookie), at the top. A
    /// request towards a host name gets it after resolution (0 and nothing now). 0 or -1.
    int insertMyViaHeader(char const* prefix, ETH_INDEX eth, char const* host, int port);
    /// The stack's own Via from the context's interface and NAT address: 0, or non-zero.
    int createViaHeader(CContextID& context);
    /// Puts the own Via that insertMyViaHeader left for later, once the destination is an
    /// address: 0, or -1.
    int insertPendingViaHeader();

    // --- Creation (CRequestCreate.cpp) ---------------------------------------------------------
    /// Fills the request: the caller's services, then the internal ones, To, From (with a tag),
    /// Call-ID, CSeq, the request line, the destination, the top Via (now when the destination is
    /// an address, else after DNS), the credentials and the header table. On 0 `ctx` holds a copy
    /// of the request's context; otherwise the failing step's result, the content mostly released.
    int create(stack::SipRequestMethod method, unsigned int cseq, CContextID& ctx, CBrvList const* services,
               CBrvList* internal, char const* requestUri);
    /// The request of a transaction re-created from exported call data: Call-ID, CSeq and the
    /// request line only; To is the local party and From the remote one, held by the request alone.
    int createDuplicated(stack::SipRequestMethod method, unsigned int cseq, CContextID& ctx);
    /// Takes an empty core message (the caller's reference) for a request to send that is filled
    /// header by header, without `create` (the ACK of a failure).
    void adoptEmptyMessage(SipMessage* message) { adoptSipMessage(message); }
    int createToHeader(CContextID& ctx);
    int createFromHeader(CContextID& ctx);
    int createCallIdHeader(CContextID& ctx);
    int createCSeqHeader(stack::SipRequestMethod method, unsigned int cseq);
    int createRequestLine(stack::SipRequestMethod method, char const* requestUri);
    int createFromTag();
    /// A new Call-ID value for the request: 32 hexadecimal digits, "@" and the NAT address or the
    /// stack's URL. 0, or -1.
    int createCallId(CContextID& ctx);
    /// The To and From of a duplicated request (null otherwise).
    CSipTo* getDuplicatedTo() const { return m_pDuplicatedTo.get(); }
    CSipFrom* getDuplicatedFrom() const { return m_pDuplicatedFrom.get(); }
    static inline unsigned long m_ulFromTagCpt = 0;
    static inline unsigned long m_ulCallIdCpt = 0;

    // --- Request line --------------------------------------------------------------------------
    int createReqLineWrapperFromMessage();
    /// The live view of the request line (owned by the request), null when not valid.
    CSipReqLine* getReqLine() const;

    /// Replaces the request line by the given one's structure (shared): 0, or -1.
    int setReqLineInSipMessage(CSipReqLine const* line, char refresh);

    // --- Texts and the received request's test (CRequestWrappers.cpp) ---------------------------
    int getProxyRequireAsString(CBrvStr& out) const;
    int getReferToAsString(CBrvStr& out) const;
    int getReferredByAsString(CBrvStr& out) const;
    int getReqLineAsString(CBrvStr& out) const;
    /// 1 when the request has a request line, Call-ID, From, To, CSeq and a Via; else 0 with an
    /// alarm naming the first that is missing.
    int isConform() const;

    // --- Routing (CRequestRouting.cpp) ---------------------------------------------------------
    /// Chooses destination host, port and transport once: the outbound proxy outside a dialog,
    /// else the next hop (the Request-URI unless a service chose one). 0, or -1 without a URI.
    int locateSipServer();
    /// 0 the top Route, 1 the second when the top one names this stack, -1 none usable.
    int getNextRouteIndex() const;
    /// A copy of the next Route's URI into `out`: 0, or -1.
    int getNextRouteUrl(CSipAddrSpec& out) const;
    /// A proxy's preprocessing of a received request (RFC 3261, 16.4): the strict-route fix-up,
    /// or its own top Route removed. 0, or -1 with the status code to answer.
    int preprocessRoutingInformation(stack::SipResponseValue& code);
    stack::SipAddrSpecType getReqUriAddrType() const;
    char const* getHost() const;
    int getPort() const;
    /// Puts the stack's own Record-Route at the top, naming the transport the request leaves on,
    /// and marks the request routed: 0, or -1. Towards a host name it is put once the name is
    /// resolved (0 and nothing now, the request already marked).
    int insertMyRecordRouteHeaderInSipMessage();
    /// Puts the Record-Route that insertMyRecordRouteHeaderInSipMessage left for later, once the
    /// destination is an address: 0, or -1.
    int insertPendingRecordRoute();
    /// MD5 of Request-URI, tags, Call-ID and CSeq number, kept by the request; null when not valid.
    char const* createLoopDetectionHash();
    /// 1 when one of the stack's own Vias carries this request's loop-detection hash.
    int isProxyLoop();
    /// 0 when a SIPS request came over TLS with sips Contacts only, else -1.
    int checkSipsUriInHeader();
    /// 1 when the Request-URI is not sips while the To URI is.
    int isSipsDowngraded();

    // --- Credentials (CRequestDigest.cpp) ------------------------------------------------------
    /// Completes the credentials that a service put: the Request-URI as digest-uri where none is
    /// written, and the response of each that has its H(A1). 0, or -1 when the Request-URI is
    /// missing or any response cannot be computed.
    int checkAuthorizationHeaders();
    /// The "response" of one credential from its H(A1) (RFC 2617, 3.2.2): 0, or -1.
    int computeAuthorizationResponse(CSipAuthorizationHeader* header);
    /// H(entity): the 32 digits of MD5 over the whole body (none: the empty text) into `out` (33
    /// characters). 0, or -1.
    int getHashEntityBody(char* out) const;
    /// 1 when the credential's nonce is the stack's stateless nonce for this request: MD5 of the
    /// texts of its Contacts. Such a nonce never expires and says nothing of who sent it: the
    /// application judges the credentials.
    int checkNonceValidity(CSipAuthorizationHeader* header);
    /// The stack's stateless nonce for this request, which the server digest service issues: the
    /// MD5 of the texts of its Contacts joined without separator, as 32 hexadecimal digits.
    std::string getStatelessNonce() const;
    /// The credential wrappers; a received request's carry the realm and nonce validity flags.
    int createAuthorizationWrappersFromMessage();
    int createProxyAuthorizationWrappersFromMessage();
    CSipAuthorization* getAuthorizationAtIndex(unsigned int index) const;
    CSipProxyAuthorization* getProxyAuthorizationAtIndex(unsigned int index) const;
    unsigned int getAuthorizationHeadersCount() const;
    unsigned int getProxyAuthorizationHeadersCount() const;
    /// Inserts the credential at `index`; its H(A1) goes with it into the request's wrapper.
    int setAuthorizationHeaderInSipMessage(CSipAuthorization const* header, unsigned int index);
    int setProxyAuthorizationHeaderInSipMessage(CSipProxyAuthorization const* header, unsigned int index);
    void freeAuthorizationWrappers();
    void freeProxyAuthorizationWrappers();
    int getAuthorizationAsString(unsigned int index, CBrvStr& out) const;
    int getProxyAuthorizationAsString(unsigned int index, CBrvStr& out) const;

    // --- Header table (CRequestCheck.cpp, HeaderTables.cpp) ------------------------------------
    /// Per header type, one code per method 0 to 15.
    static char const* const REQUEST_FIELDS[SipHeaderKindCount];
    /// Checks the request against the table column of `method` and builds a missing Contact
    /// (towards an address only) and Max-Forwards. 0, or -1.
    int checkRequestFields(stack::SipRequestMethod method, CContextID& ctx);

    // --- The request's own header kinds (CRequestHeaders.cpp) ----------------------------------
    // Live views built on first read and kept until the kind changes. A single kind views its
    // first header (null when the request has none); its setter replaces every header of the kind.
    // A list kind counts its headers without viewing them; its setter inserts before `index`
    // (index = count appends). bRefresh 0 leaves the rebuild to the next read. 0 or -1.
    int createReferredByWrapperFromMessage();
    CSipReferredBy* getReferredBy() const;
    int setReferredByHeaderInSipMessage(CSipReferredBy const* pReferredBy, char bRefresh);
    int createReferToWrapperFromMessage();
    CSipReferTo* getReferTo() const;
    int setReferToHeaderInSipMessage(CSipReferTo const* pReferTo, char bRefresh);
    int createReplacesWrapperFromMessage();
    CSipReplaces* getReplaces() const;
    int setReplacesHeaderInSipMessage(CSipReplaces const* pReplaces, char bRefresh);
    int createMaxForwardsWrapperFromMessage();
    CSipMaxForwards* getMaxForwards() const;
    int setMaxForwardsHeaderInSipMessage(CSipMaxForwards const* pMaxForwards, char bRefresh);
    int createRAckWrapperFromMessage();
    CSipRAck* getRAck() const;
    int setRAckHeaderInSipMessage(CSipRAck const* pRAck, char bRefresh);
    int createSubscriptionStateWrapperFromMessage();
    CSipSubscriptionState* getSubscriptionState() const;
    int setSubscriptionStateHeaderInSipMessage(CSipSubscriptionState const* pSubscriptionState,
                                               char bRefresh);

    int createRouteWrappersFromMessage();
    CSipRoute* getRouteAtIndex(unsigned int index) const;
    unsigned int getRouteHeadersCount() const;
    int setRouteHeaderInSipMessage(CSipRoute* pRoute, unsigned int index, char bRefresh);
    void freeRouteWrappers();
    int createProxyRequireWrappersFromMessage();
    CSipProxyRequire* getProxyRequireAtIndex(unsigned int index) const;
    unsigned int getProxyRequireHeadersCount() const;
    int setProxyRequireHeaderInSipMessage(CSipProxyRequire* pProxyRequire, unsigned int index, char bRefresh);
    void freeProxyRequireWrappers();
    int createResourcePriorityWrappersFromMessage();
    CSipResourcePriority* getResourcePriorityAtIndex(unsigned int index) const;
    unsigned int getResourcePriorityHeadersCount() const;
    int setResourcePriorityHeaderInSipMessage(CSipResourcePriority const* pResourcePriority,
                                              unsigned int index, char bRefresh);
    void freeResourcePriorityWrappers();

    mutable unsigned int m_ulRequestHeadersSet = 0;
    mutable unsigned int m_ulRequestWrappersBuilt = 0;

protected:
    int prepareToSend() override { return insertPendingViaHeader() != 0 ? -1 : insertPendingRecordRoute(); }
    /// The own Via names the stack for the resolved address family (the NAT address when there is
    /// one), and the context follows the request: 1, or 0 when either failed.
    int updateRequestAfterDns() override;

private:
    void initRequestAttributes();
    /// What a request made by the stack starts with: a client request that answers `previous`
    /// (counted while it is held; may be null), routed as its dialog or transaction is.
    void startClientRequest(CResponse* previous, char routed);
    /// The start of a creation step: the old attributes go and a new core request is adopted. 0, or
    /// -1 with an alarm when the core has none to give.
    int startCreation(stack::SipRequestMethod method, char const* step);
    /// The branch of the own Via: the cookie, the prefix, then 32 hexadecimal digits.
    std::string newBranch(char const* prefix, char const* host);

    CResponse* m_pPreviousResponse = nullptr;
    CRequest* m_pCancelledRequest = nullptr;
    char m_bRouted = 0;
    // The method that the request line named when it was last read, told again by its exact text.
    mutable stack::SipRequestMethod m_knownMethod = stack::UNKNOWN_METHOD;
    std::string m_pszNATIPAddress;
    int m_iNATPort = 0;
    std::string m_pszLoopDetectionHash;
    std::unique_ptr<CContextID> m_pReceivedContext;
    std::vector<CRequest*> m_pProxiedRequests;
    unsigned long m_ulInstNumber = 0;
    // An own Via asked for before the destination was an address.
    bool m_bViaPending = false;
    std::string m_strPendingViaPrefix;
    ETH_INDEX m_pendingViaEth = ETH_0;
    // The own Record-Route asked for before the destination was an address.
    bool m_bRecordRoutePending = false;
    /// The transport towards the next hop, as the destination takes it (RFC 3263, 4.1).
    CTransport::_TransportProtocol transportTowards(CSipAddrSpec const& next) const;
    /// A received request's context from its own headers: local is To, remote is From.
    void initReceivedContext();
    /// The top Via of a request being created: a service's keeps its place and takes the
    /// transport, else the stack's own goes on top.
    int placeTopVia(CContextID& ctx);
    template <class X>
    int buildCredentials(std::vector<std::unique_ptr<X>>& list,
                         sip::message::CredentialList const& kind) const;
    template <class X>
    int putCredential(std::vector<std::unique_ptr<X>>& list, sip::message::CredentialList const& kind,
                      X const* header, unsigned int index);

    mutable std::unique_ptr<CSipReqLine> m_pReqLine;
    mutable std::vector<std::unique_ptr<CSipAuthorization>> m_Authorizations;
    mutable std::vector<std::unique_ptr<CSipProxyAuthorization>> m_ProxyAuthorizations;
    std::unique_ptr<CSipTo> m_pDuplicatedTo;
    std::unique_ptr<CSipFrom> m_pDuplicatedFrom;
};
