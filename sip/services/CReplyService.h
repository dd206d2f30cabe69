#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>

#include <string>

/// Gives the To header of a response a display name.
class CReplyService : public CService, public InstanceCount<CReplyService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x6600;
    static inline int& m_iCReplyServiceCpt = m_iRollingCpt;

    /// Holds a copy of the name; null or "" is an alarm and the service puts no name.
    explicit CReplyService(char const* displayName);
    ~CReplyService() override = default;

    /// 0 (also without a name, traced), or -1 with an alarm when the message is not a valid response.
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    std::string m_strDisplayName;
};
