#pragma once

#include <sip/bodies/CSipMsgSummary.h>
#include <sip/headers/InstanceCount.h>
#include <sip/services/BodyPlacement.h>
#include <sip/services/CService.h>

/// Puts a message-summary body (message waiting indication) into a message as its first body, of
/// media type "application/simple-message-summary". The service holds its own copy of the summary.
class CMwiBodyService : public CService, public InstanceCount<CMwiBodyService>
{
public:
    CMwiBodyService() = default;
    explicit CMwiBodyService(CSipMsgSummary const& summary) : m_summary(summary) {}
    CMwiBodyService(CMwiBodyService const&) = default;
    CMwiBodyService& operator=(CMwiBodyService const&) = default;
    ~CMwiBodyService() override = default;

    void setMsgSummary(CSipMsgSummary const& summary) { m_summary.set(summary); }
    CSipMsgSummary* getMsgSummary() const { return m_summary.get(); }

    /// 0 when the body was put; -1 with an alarm without message or summary, or after a core
    /// failure.
    int applyToMessage(CMessage* message) override;

private:
    sip::services::HeldBody<CSipMsgSummary> m_summary;
};
