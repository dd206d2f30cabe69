#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/headers/session/CSipSessionExpires.h>
#include <sip/services/CService.h>
#include <sip/stack/CSipAddrSpec.h>

#include <memory>
#include <optional>
#include <string>

class CRequest;

/// Makes the request being created the one that a stateful proxy forwards for a request it
/// received (RFC 3261, 16.6): a copy of it with the target as Request-URI, Max-Forwards lowered (70
/// when it had none), the proxy's Record-Route when asked, the session interval kept within the
/// proxy's bounds on a record-routed request (RFC 4028), the strict-route fix-up or the next hop
/// taken from a loose route, and the proxy's own Via on top, whose branch carries the received
/// request's loop-detection hash. The forwarded request keeps the received one's context, and the
/// received one counts the forwarded one among its proxied requests.
///
/// The received request is not counted: it must outlive the service. The transport is the one
/// that creation chose. Each application forwards the received request anew.
class CProxiedRequestService : public CService, public InstanceCount<CProxiedRequestService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x5700;
    static inline int& m_iCProxiedRequestServiceCpt = m_iRollingCpt;

    /// The received request, the target URI, whether to record-route, the Organization text to put
    /// (null none) and the proxy's session interval in seconds (0 none). A null request is an
    /// alarm, and the service then fails every application.
    CProxiedRequestService(CRequest* receivedRequest, CSipAddrSpec const* target, char recordRoute,
                           char const* organization, unsigned int sessionInterval);
    CProxiedRequestService(CProxiedRequestService const&) = delete;
    CProxiedRequestService& operator=(CProxiedRequestService const&) = delete;
    ~CProxiedRequestService() override;

    /// 0, or -1 with an alarm; what was done before a failure stays.
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    int lowerMaxForwards(CRequest& request) const;
    int recordRoute(CRequest& request) const;
    /// RFC 4028, 8: the interval within the proxy's bounds.
    int boundSessionInterval(CRequest& request);
    /// RFC 3261, 16.6 step 6: 0, or -1 when the Request-URI cannot be written.
    int followRoutes(CRequest& request) const;

    CRequest* m_pReceivedRequest = nullptr;
    std::unique_ptr<CSipAddrSpec> m_pTarget;
    char m_bRecordRoute = 0;
    std::optional<std::string> m_organization;
    std::unique_ptr<CSipSessionExpires> m_pSessionExpires;
};
