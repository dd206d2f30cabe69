#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>

#include <memory>

class CRouteSet;

/// Applies a dialog's route set to a request created inside the dialog (RFC 3261, 12.2.1.1): the
/// Request-URI is the remote target, or the first route when that is a strict router; the Route
/// headers follow, and a loose first route becomes the request's next hop. A request that already
/// carries Route headers is left as it is, so a caller can route a request itself.
class CRouteService : public CService, public InstanceCount<CRouteService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x6700;
    static inline int& m_iCRouteServiceCpt = m_iRollingCpt;

    /// Keeps a deep copy of the route set (later changes of the caller's set do not reach the
    /// service); null leaves the service without one.
    explicit CRouteService(CRouteSet* routeSet);
    CRouteService(CRouteService const&) = delete;
    CRouteService& operator=(CRouteService const&) = delete;
    ~CRouteService() override;

    /// 0 also when nothing was applied (no route set, no remote target, Routes already there);
    /// -1 for a message that is not a valid request, an empty first route, or a Request-URI or
    /// Route the request refused.
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    std::unique_ptr<CRouteSet> m_pRouteSet;
};
