#pragma once

#include <sip/message/CMessage.h>

/// A SIP request. This part gives what the request line's wrapper needs: the core request line.
class CRequest : public CMessage
{
public:
    /// A received request around its core message (the request adopts the caller's reference).
    CRequest(SipMessage* message, CMngData const* mngData);
    ~CRequest() override;

    /// The request's own core request line with its count raised, for the caller to release with
    /// sip_freeSipReqLine (edits made through it change the request). Null when the request is not
    /// valid (alarm) or has no request line (trace).
    SipReqLine* getReqLineFromSipMessage() const;

    /// The request's number: 1 to 1000000, then 0 again, with no class base.
    unsigned long getInstNumber() const override { return m_ulInstNumber; }
    static unsigned long updateInstCount();
    static unsigned long getCurrentRequestsNb() { return m_ulCurrentRequestsNb; }
    static unsigned long getTotalRequestsNb() { return m_ulTotalRequestsNb; }

    static inline unsigned long m_ulCRequestCpt = 0;
    static inline unsigned long m_ulCurrentRequestsNb = 0;
    static inline unsigned long m_ulTotalRequestsNb = 0;

private:
    unsigned long m_ulInstNumber;
};
