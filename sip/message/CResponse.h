#pragma once

#include <sip/headers/core/CSipStatusLine.h>
#include <sip/message/CMessage.h>
#include <sip/platform/support/Recycled.h>
#include <sip/platform/support/Timer.h>

#include <string>

class CBrvList;
class CRequest;
class CSipAcceptResourcePriority;
class CSipAuthenticationInfo;
class CSipMinExpires;
class CSipProxyAuthenticate;
class CSipProxyAuthenticationInfo;
class CSipRSeq;
class CSipRetryAfter;
class CSipServiceRoute;
class CSipUnsupported;
class CSipWarning;
class CSipWwwAuthenticate;

namespace sip::message {
struct ResponseCopies;
}

/// A SIP response: a received one around the core message that the parser made, or one made here
/// for a request (which it holds a counted link to).
class CResponse : public CMessage, public sip::support::Recycled<CResponse>
{
public:
    /// A received response around its core message (the response adopts the caller's reference).
    CResponse(SipMessage* message, CMngData const* mngData);
    /// A response to send for `request` (counted; may be null), in a transaction or none.
    CResponse(CRequest* request, CTransaction* transaction, CMngData const* mngData);
    /// The same inside a dialog.
    CResponse(CRequest* request, CDialog* dialog, CMngData const* mngData);
    ~CResponse() override;

    /// The method of the CSeq; NO_METHOD without one.
    stack::SipRequestMethod getMethod() const override;
    /// The context kept from the response that this one forwards; else the response's own seen from
    /// the other party (tags and URIs exchanged) with the transaction key of the request's proxy
    /// context. Always 0.
    int getProxyContext(CContextID& out) const override;
    /// The request's routed flag; 0 without a request.
    char isRouted() const override;
    /// Always 1: the stack traces every received response.
    int isReceivedMsgTypeAppliTraceByStack() override { return 1; }
    /// Also the response's own words, status line, To display name and kept proxy context; the link
    /// stays.
    void freeAttributes() override;
    /// The status line and main headers, one line each, into `out`; without it, one trace.
    void dump(CBrvStr* out) const override;

    CRequest* getRequest() const { return m_pRequest; }

    // --- Creation (CResponseCreate.cpp) --------------------------------------------------------
    /// Makes the response to the previous request: the services, the status line, To (with a tag
    /// when a dialog needs one), From, Call-ID, CSeq and Via from the request, the destination
    /// from the top Via and the header table. `ctx` gives the local tag, NAT address and
    /// interface and receives the response's context. 0, or the first failing step's result: with
    /// `stopOnError` 0 only a failed destination stops; with 1 any failure stops and empties the
    /// response.
    int create(stack::SipResponseValue code, CContextID& ctx, CBrvList const* services,
               CBrvList* internalServices, char const* reason, char stopOnError);
    int applyServices(CBrvList const* services, CBrvList* internalServices);
    int checkStatusLine(stack::SipResponseValue code, char const* reason);
    int createToHeader(stack::SipResponseValue code, CContextID& ctx);
    int createFromHeader();
    int createCallIdHeader();
    int createCSeqHeader();
    int createViaHeaders();
    /// Protocol, host and port from the top Via (RFC 3261, 18.2.2): 0, or -1 without a Via.
    int checkDestination();
    int createToTag();
    /// Drops the link to the request held so far and holds a reference on `request` (null none).
    void setPreviousRequest(CRequest* request);
    CRequest* getPreviousRequest() const { return m_pRequest; }
    /// The display name that create puts into the To header; null or "" none.
    void setDisplayNameOfToHeader(char const* name);
    static inline unsigned long m_ulToTagCpt = 0;

    // --- Header table (CResponseCheck.cpp, HeaderTables.cpp) -----------------------------------
    static constexpr int RESPONSE_COLUMNS = 17;
    /// Per header type and request method, one code per status class 1 to 6 and a 7th for a code
    /// outside 100 to 699; the 17th column (no method) is null.
    static char const* const RESPONSE_FIELDS[SipHeaderKindCount][RESPONSE_COLUMNS];
    /// Checks the response against the table column of `method` (0 to 15) and its status class,
    /// builds a missing mandatory Contact, then copies the request's Timestamp into a 100 and its
    /// Record-Route set into the responses that keep a route. 0, or -1.
    int checkResponseFields(stack::SipResponseValue code, stack::SipRequestMethod method, CContextID& ctx);

    // --- Status line ---------------------------------------------------------------------------
    int createStatusLineWrapperFromMessage();
    /// The status line's live view (owned by the response), null when it has none.
    CSipStatusLine* getStatusLine() const;
    /// code/100 for 100 to 699, else 7; 7 without a status line.
    int getClass() const;
    /// The status code, 2000 without a status line.
    stack::SipResponseValue getResponse() const;

    /// Replaces the status line by the given one's structure (shared): 0, or -1.
    int setStatusLineInSipMessage(CSipStatusLine const* line, char refresh);

    // --- The response's own header kinds (CResponseHeaders.cpp) --------------------------------
    // Live views built on first read and kept until the kind changes. A single kind views its
    // first header (null when the response has none); its setter replaces every header of the
    // kind. A list kind counts its headers without viewing them; its setter inserts before `index`
    // (index = count appends). bRefresh 0 leaves the rebuild to the next read. 0 or -1. The build
    // of WWW-Authenticate, Proxy-Authenticate and Unsupported alarms when a 401, 407 or 420 has
    // none.
    int createRSeqWrapperFromMessage();
    CSipRSeq* getRSeq() const;
    int setRSeqInSipMessage(CSipRSeq const* pRSeq, char bRefresh);
    int createMinExpiresWrapperFromMessage();
    CSipMinExpires* getMinExpires() const;
    int setMinExpiresInSipMessage(CSipMinExpires const* pMinExpires, char bRefresh);
    /// The first Retry-After in delta-seconds form.
    int createRetryAfterWrapperFromMessage();
    CSipRetryAfter* getRetryAfter() const;
    int setRetryAfterInSipMessage(CSipRetryAfter const* pRetryAfter, char bRefresh);

    int createWwwAuthenticateWrappersFromMessage();
    CSipWwwAuthenticate* getWwwAuthenticateAtIndex(unsigned int index) const;
    int getWwwAuthenticateHeadersCount() const;
    int setWwwAuthenticateHeaderInSipMessage(CSipWwwAuthenticate const* pWwwAuthenticate, unsigned int index,
                                             char bRefresh);
    void freeWwwAuthenticateWrappers();
    int createProxyAuthenticateWrappersFromMessage();
    CSipProxyAuthenticate* getProxyAuthenticateAtIndex(unsigned int index) const;
    int getProxyAuthenticateHeadersCount() const;
    int setProxyAuthenticateHeaderInSipMessage(CSipProxyAuthenticate const* pProxyAuthenticate,
                                               unsigned int index, char bRefresh);
    void freeProxyAuthenticateWrappers();
    int createUnsupportedWrappersFromMessage();
    CSipUnsupported* getUnsupportedAtIndex(unsigned int index) const;
    int getUnsupportedHeadersCount() const;
    int setUnsupportedHeaderInSipMessage(CSipUnsupported const* pUnsupported, unsigned int index,
                                         char bRefresh);
    void freeUnsupportedWrappers();
    int createWarningWrappersFromMessage();
    CSipWarning* getWarningAtIndex(unsigned int index) const;
    int getWarningHeadersCount() const;
    int setWarningHeaderInSipMessage(CSipWarning const* pWarning, unsigned int index, char bRefresh);
    void freeWarningWrappers();
    int createAcceptResourcePriorityWrappersFromMessage();
    CSipAcceptResourcePriority* getAcceptResourcePriorityAtIndex(unsigned int index) const;
    int getAcceptResourcePriorityHeadersCount() const;
    int setAcceptResourcePriorityHeaderInSipMessage(CSipAcceptResourcePriority const* pAcceptResourcePriority,
                                                    unsigned int index, char bRefresh);
    void freeAcceptResourcePriorityWrappers();
    int createServiceRouteWrappersFromMessage();
    CSipServiceRoute* getServiceRouteAtIndex(unsigned int index) const;
    int getServiceRouteHeadersCount() const;
    int setServiceRouteHeaderInSipMessage(CSipServiceRoute const* pServiceRoute, unsigned int index,
                                          char bRefresh);
    void freeServiceRouteWrappers();
    int createAuthenticationInfoWrappersFromMessage();
    CSipAuthenticationInfo* getAuthenticationInfoAtIndex(unsigned int index) const;
    int getAuthenticationInfoHeadersCount() const;
    int setAuthenticationInfoHeaderInSipMessage(CSipAuthenticationInfo const* pAuthenticationInfo,
                                                unsigned int index, char bRefresh);
    void freeAuthenticationInfoWrappers();
    int createProxyAuthenticationInfoWrappersFromMessage();
    CSipProxyAuthenticationInfo* getProxyAuthenticationInfoAtIndex(unsigned int index) const;
    int getProxyAuthenticationInfoHeadersCount() const;
    int
    setProxyAuthenticationInfoHeaderInSipMessage(CSipProxyAuthenticationInfo const* pProxyAuthenticationInfo,
                                                 unsigned int index, char bRefresh);
    void freeProxyAuthenticationInfoWrappers();

    // --- Texts and queries (CResponseWrappers.cpp) ---------------------------------------------
    /// The text of the challenge at `index` into `out`: 0, or -1 ("" and an alarm) past the count.
    int getWwwAuthenticateAsString(unsigned int index, CBrvStr& out) const;
    int getProxyAuthenticateAsString(unsigned int index, CBrvStr& out) const;
    int getStatusLineAsString(CBrvStr& out) const;
    /// A new Retry-After of `seconds` above any other: 0, or -1. Cached wrappers stay as they were.
    int setRetryAfterHeaderInSipMessage(unsigned int seconds);
    /// 1 when an Unsupported header names the option tag (any case); 0, also for null.
    int isUnsupported(char const* tag) const;
    /// 1 when the To URI is sips and a Contact is not.
    int isSipsDowngraded();
    /// 1 when a received response has what it must carry; else 0 with an alarm naming it.
    int isConform() const;

    // --- Proxy context and automatic answer (CResponseLifecycle.cpp) ---------------------------
    /// Keeps a copy of the received response's context, which this one forwards; a response
    /// without valid context leaves none.
    void setProxiedContext(CResponse* received);
    CContextID* getProxiedContext() const { return m_pProxiedContext.get(); }
    void freeProxiedContext() { m_pProxiedContext.reset(); }
    /// Gives the received response that this one forwards a copy of this response's context once
    /// the creation under way has made it (a service runs before the context exists). The pointer
    /// lives only until that creation ends.
    void setProxiedContextOnCreation(CResponse* received) { m_pContextLearner = received; }
    /// For a caller whose context goes as soon as the next creation returns (the automatic 100 of
    /// an INVITE): that creation leaves the caller's context as it is when the response's own is
    /// valid, rather than copy its own into it. The mark lasts until the next creation starts.
    void leaveCallerContextOnCreation() { m_bContextBack = false; }
    /// 0 (yes) for a 2xx that a proxy forwarded (or with several Vias) without Record-Route; else
    /// -1.
    static int isUnrecordedSuccessfulProxiedResponse(CResponse const* response);
    /// (Re)starts the 64 x T1 timer after which the communicator lets an answer it sent go.
    void startAutomaticResponseTimer();
    void stopAutomaticResponseTimer() { m_automaticResponseTimer.stop(); }
    bool isAutomaticResponseTimerRunning() const { return m_automaticResponseTimer.isPending(); }

    mutable unsigned int m_ulResponseHeadersSet = 0;
    mutable unsigned int m_ulResponseWrappersBuilt = 0;

    /// The response's own core status line with its count raised, for the caller to release with
    /// sip_freeSipStatusLine. Null when the response is not valid (alarm) or has none (trace).
    SipStatusLine* getStatusLineFromSipMessage() const;

    /// The response's number: 1 to 1000001, then 0 again, with no class base.
    unsigned long getInstNumber() const override { return m_ulInstNumber; }
    static unsigned long updateInstCount();
    static unsigned long getCurrentResponsesNb() { return m_ulCurrentResponsesNb; }
    static unsigned long getTotalResponsesNb() { return m_ulTotalResponsesNb; }

    static inline unsigned long m_ulCResponseCpt = 0;
    static inline unsigned long m_ulCurrentResponsesNb = 0;
    static inline unsigned long m_ulTotalResponsesNb = 0;

private:
    void initResponseAttributes();
    /// What both constructors of a response to send do: count, link the request, file.
    void initAnswer();
    /// A received response's context from its own headers: local is From, remote is To.
    void initReceivedContext();
    /// checkDestination from the given top Via.
    int setDestination(CSipVia const* via);
    /// Gives the To a new tag of the stack's own.
    void putNewToTag(CSipTo& to);

    CRequest* m_pRequest = nullptr;
    unsigned long m_ulInstNumber = 0;
    mutable std::unique_ptr<CSipStatusLine> m_pStatusLine;
    std::string m_strToDisplayName;
    std::unique_ptr<CContextID> m_pProxiedContext;
    CResponse* m_pContextLearner = nullptr;            // only during a creation
    sip::message::ResponseCopies* m_pCopies = nullptr; // only during a creation
    bool m_bContextBack = true;                        // the next creation copies its context back
    CTimer m_automaticResponseTimer;
};

/// The automatic-response timer's callback: the communicator lets the response go, and its
/// reference is released (the response deleted when it was the last).
void automaticResponseTimeout(void* response);
