#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>

#include <memory>
#include <vector>

class CSipAllowEvents;
class CSipContact;
class CSipEvent;
class CSipExpires;

/// Writes the headers of an event subscription into a request (a SUBSCRIBE, or any request that
/// needs them): a first Contact, the Event, the Expires and Allow-Events headers. Setters that take
/// a char hold a shared wrapper of the caller's header when it is not 0, else a deep copy.
class CSubscribeService : public CService, public InstanceCount<CSubscribeService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x6300;
    static inline int& m_iCSubscribeServiceCpt = m_iRollingCpt;

    CSubscribeService();
    /// Holds deep copies of the headers that are given (null gives none).
    CSubscribeService(CSipContact const* contact, CSipEvent const* event);
    CSubscribeService(CSubscribeService const&) = delete;
    CSubscribeService& operator=(CSubscribeService const&) = delete;
    ~CSubscribeService() override;

    /// Hold the header in place of the one of its kind held so far: 0.
    int setContact(CSipContact const& contact, char share);
    int setEvent(CSipEvent const& event, char share);
    int setExpires(CSipExpires const& expires, char share);
    /// Appends an Allow-Events to those the service puts, in this order: 0.
    int addAllowEventsHeader(CSipAllowEvents const& allowEvents, char share);

    /// 0, or -1 with an alarm: the message is not a valid request, or a header was refused (what
    /// was written before stays).
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    std::vector<std::unique_ptr<CSipAllowEvents>> m_allowEvents;
    std::unique_ptr<CSipContact> m_pContact;
    std::unique_ptr<CSipEvent> m_pEvent;
    std::unique_ptr<CSipExpires> m_pExpires;
};
