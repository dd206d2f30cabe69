#pragma once

#include <sip/message/CMessage.h>

#include <memory>
#include <vector>

class CBrvList;
class CResponse;
class CHeadersService;
class CSipResourcePriority;

/// A SIP request: a received one around the core message that the parser made, or one made here
/// to be sent. It carries its number and counters, its NAT address, counted links to the response
/// it follows, the request it cancels and the requests a proxy forwarded for it, and the context
/// it was received under.
class CRequest : public CMessage
{
public:
    /// A received request around its core message (the request adopts the caller's reference).
    CRequest(SipMessage* message, CMngData const* mngData);
    /// A request to send for a dialog or a transaction, following `previous` (counted; may be null).
    CRequest(CResponse* previous, CDialog* dialog, CMngData const* mngData);
    CRequest(CResponse* previous, CTransaction* transaction, CMngData const* mngData);
    ~CRequest() override;

    stack::SipRequestMethod getMethod() const override;
    /// The context the forwarded request was received under, else the request's own.
    int getProxyContext(CContextID& out) const override;
    char isRouted() const override { return m_bRouted; }
    void setRouted(char routed) { m_bRouted = routed; }
    void freeAttributes() override;
    /// 0 for INVITE, OPTIONS and SUBSCRIBE (the application traces them), else 1.
    int isReceivedMsgTypeAppliTraceByStack() override;
    /// The formed text of the request, or a line saying why there is none.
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
    /// Keeps a copy of the request's context as the context this one was received under.
    void setReceivedContext(CRequest* received);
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

    // --- The request's own list kind -----------------------------------------------------------
    int createResourcePriorityWrappersFromMessage();
    CSipResourcePriority* getResourcePriorityAtIndex(unsigned int index) const;
    unsigned int getResourcePriorityHeadersCount() const;
    int setResourcePriorityHeaderInSipMessage(CSipResourcePriority const* pResourcePriority,
                                              unsigned int index, char bRefresh);
    void freeResourcePriorityWrappers();

    mutable unsigned int m_ulRequestHeadersSet = 0;
    mutable unsigned int m_ulRequestWrappersBuilt = 0;

protected:
    unsigned int* wrapperWord(sip::message::Word word) const override;
    unsigned int* headerSetWord(sip::message::Word word) const override;
    int prepareToSend() override { return insertPendingViaHeader(); }
    /// The own Via names the stack for the resolved address family (the NAT address when there is
    /// one), and the context follows the request: 1, or 0 when either failed.
    int updateRequestAfterDns() override;

private:
    void initRequestAttributes();
    /// The branch of the own Via: the cookie, the prefix, then 32 hexadecimal digits.
    std::string newBranch(char const* prefix, char const* host);

    CResponse* m_pPreviousResponse = nullptr;
    CRequest* m_pCancelledRequest = nullptr;
    char m_bRouted = 0;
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
};
