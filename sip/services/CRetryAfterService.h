#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>

/// Adds a Retry-After header of a number of seconds to a response.
class CRetryAfterService : public CService, public InstanceCount<CRetryAfterService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x5900;
    static inline int& m_iCRetryAfterServiceCpt = m_iRollingCpt;

    explicit CRetryAfterService(unsigned int seconds) : m_uiSeconds(seconds) {}
    ~CRetryAfterService() override = default;

    /// 0, or -1 with an alarm: the message is not a valid response, or it refused the header.
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    unsigned int m_uiSeconds;
};
