#pragma once

#include <sip/message/CMessage.h>

class CRequest;

/// A SIP response: a received one around the core message that the parser made, or one made here
/// for a request (which it holds a counted link to).
class CResponse : public CMessage
{
public:
    /// A received response around its core message (the response adopts the caller's reference).
    CResponse(SipMessage* message, CMngData const* mngData);
    /// A response to send for `request` (counted; may be null), in a transaction or none.
    CResponse(CRequest* request, CTransaction* transaction, CMngData const* mngData);
    ~CResponse() override;

    /// The method of the CSeq; NO_METHOD without one.
    stack::SipRequestMethod getMethod() const override;
    /// The request's proxy context, else the response's own.
    int getProxyContext(CContextID& out) const override;
    /// The request's routed flag; 0 without a request.
    char isRouted() const override;
    /// Always 1: the stack traces every received response.
    int isReceivedMsgTypeAppliTraceByStack() override { return 1; }
    void dump(CBrvStr* out) const override;

    CRequest* getRequest() const { return m_pRequest; }

    /// The response's own core status line with its count raised, for the caller to release with
    /// sip_freeSipStatusLine. Null when the response is not valid (alarm) or has none (trace).
    SipStatusLine* getStatusLineFromSipMessage() const;

    /// The response's number: 1 to 1000000, then 0 again, with no class base.
    unsigned long getInstNumber() const override { return m_ulInstNumber; }
    static unsigned long updateInstCount();
    static unsigned long getCurrentResponsesNb() { return m_ulCurrentResponsesNb; }
    static unsigned long getTotalResponsesNb() { return m_ulTotalResponsesNb; }

    static inline unsigned long m_ulCResponseCpt = 0;
    static inline unsigned long m_ulCurrentResponsesNb = 0;
    static inline unsigned long m_ulTotalResponsesNb = 0;

private:
    void initResponseAttributes();

    CRequest* m_pRequest = nullptr;
    unsigned long m_ulInstNumber = 0;
};
