#pragma once

#include <sip/message/CMessage.h>

/// A SIP response. This part gives what the status line's wrapper needs: the core status line.
class CResponse : public CMessage
{
public:
    /// A received response around its core message (the response adopts the caller's reference).
    CResponse(SipMessage* message, CMngData const* mngData);
    ~CResponse() override;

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
    unsigned long m_ulInstNumber;
};
