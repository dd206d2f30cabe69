#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>

class CRequest;

/// Fills a CANCEL from the request that it cancels (RFC 3261, 9.1): the same Request-URI, Call-ID,
/// To, From and CSeq number with the method CANCEL, one Via equal to the cancelled request's top
/// Via, exactly the cancelled request's Route headers, and its destination. The dialog puts one
/// into the internal services of every CANCEL it creates.
class CCancelService : public CService, public InstanceCount<CCancelService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x6900;
    static inline int& m_iCCancelServiceCpt = m_iRollingCpt;

    CCancelService() = default;
    /// Holds the request with a counted reference; null holds none.
    explicit CCancelService(CRequest const* cancelled);
    CCancelService(CCancelService const&) = delete;
    CCancelService& operator=(CCancelService const&) = delete;
    ~CCancelService() override;

    /// Holds the request (counted; null none) and releases the one held so far. Giving the request
    /// already held keeps it alive. Always 0.
    int setCancelledRequest(CRequest const* cancelled);

    /// 0, or -1 with an alarm: the message is not a valid request, no request is held, the
    /// cancelled request lacks a request line, Call-ID, To, CSeq, From or Via (nothing is written
    /// then), or a write failed (what was written before stays).
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    CRequest* m_pCancelledRequest = nullptr;
};
