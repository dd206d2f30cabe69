#pragma once

#include <sip/bodies/CSipBulkRegisterMessage.h>
#include <sip/headers/InstanceCount.h>
#include <sip/services/BodyPlacement.h>
#include <sip/services/CService.h>

/// Puts a bulk-registration body into a message as its first body: the body's text form, of media
/// type "application/bulk-registration". The service holds its own copy of the body.
class CBulkRegisterBodyService : public CService, public InstanceCount<CBulkRegisterBodyService>
{
public:
    CBulkRegisterBodyService() = default;
    explicit CBulkRegisterBodyService(CSipBulkRegisterMessage const& body) : m_body(body) {}
    CBulkRegisterBodyService(CBulkRegisterBodyService const&) = default;
    CBulkRegisterBodyService& operator=(CBulkRegisterBodyService const&) = default;
    ~CBulkRegisterBodyService() override = default;

    void setBulkRegMsg(CSipBulkRegisterMessage const& body) { m_body.set(body); }
    CSipBulkRegisterMessage* getBulkRegMsg() const { return m_body.get(); }

    /// 0 when the body was put; -1 with an alarm without message or body, or after a core failure.
    int applyToMessage(CMessage* message) override;

private:
    sip::services::HeldBody<CSipBulkRegisterMessage> m_body;
};
