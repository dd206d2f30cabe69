#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>

#include <memory>

class CSipContact;
class CSipEvent;
class CSipSubscriptionState;

/// Writes the headers of a notification into a request (a NOTIFY): a first Contact, the Event and
/// the Subscription-State. Setters that take a char hold a shared wrapper of the caller's header
/// when it is not 0, else a deep copy.
class CNotifyService : public CService, public InstanceCount<CNotifyService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x6400;
    static inline int& m_iCNotifyServiceCpt = m_iRollingCpt;

    CNotifyService();
    /// Holds deep copies of the headers that are given (null gives none).
    CNotifyService(CSipContact const* contact, CSipEvent const* event, CSipSubscriptionState const* state);
    CNotifyService(CNotifyService const&) = delete;
    CNotifyService& operator=(CNotifyService const&) = delete;
    ~CNotifyService() override;

    int setContact(CSipContact const& contact, char share);
    int setEvent(CSipEvent const& event, char share);
    int setSubscriptionState(CSipSubscriptionState const& state, char share);

    /// 0, or -1 with an alarm: the message is not a valid request, or a header was refused (what
    /// was written before stays).
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    std::unique_ptr<CSipContact> m_pContact;
    std::unique_ptr<CSipEvent> m_pEvent;
    std::unique_ptr<CSipSubscriptionState> m_pSubscriptionState;
};
