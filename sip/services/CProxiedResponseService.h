#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/headers/session/CSipSessionExpires.h>
#include <sip/services/CService.h>

#include <memory>

class CResponse;

/// Makes the response being created the one that a stateful proxy sends upstream for a response
/// it received on a forwarded request (RFC 3261, 16.7): a copy of it without the proxy's own top
/// Via, optionally without its digest challenges, and, for a 2xx to a record-routed request that
/// supports session timers when the user agent server did not add them, a Session-Expires with the
/// client as refresher and a Require "timer" (RFC 4028, 8.1). The two responses keep each other's
/// context as their proxied context.
///
/// The received response is not counted: it must outlive the service.
class CProxiedResponseService : public CService, public InstanceCount<CProxiedResponseService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x5800;
    static inline int& m_iCProxiedResponseServiceCpt = m_iRollingCpt;

    /// The received response and the proxy's session interval in seconds (0 none). A null
    /// response is an alarm, and the service then fails every application.
    CProxiedResponseService(CResponse* receivedResponse, unsigned int sessionInterval);
    CProxiedResponseService(CProxiedResponseService const&) = delete;
    CProxiedResponseService& operator=(CProxiedResponseService const&) = delete;
    ~CProxiedResponseService() override;

    /// The copy goes without WWW-Authenticate and Proxy-Authenticate headers from now on.
    void removeExistingAuthenticateHeaders() { m_bRemoveAuthenticate = 1; }

    /// 0, or -1 with an alarm; what was done before a failure stays.
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    /// Whether the proxy adds the session-timer headers on the user agent server's behalf.
    bool addsSessionTimer() const;

    CResponse* m_pReceivedResponse = nullptr;
    std::unique_ptr<CSipSessionExpires> m_pSessionExpires;
    char m_bRemoveAuthenticate = 0;
};
