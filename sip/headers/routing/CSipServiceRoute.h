#pragma once

#include <sip/headers/routing/RouteHeader.h>

/// The Service-Route header of a 2xx to REGISTER: the route a registrar asks later requests to take (RFC
/// 3608).
class CSipServiceRoute : public RouteHeader<CSipServiceRoute>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipServiceRoute",
        .made = SipHdrTypeServiceRoute,
        .viewed = SipHdrTypeServiceRoute,
        .dumpLabel = "ServiceRoute: ",
        .gateTrace = "[operator==] A ServiceRoute parameter is not valid",
    };
    static const NameAddrTexts nameAddr;
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0xAA00;
    static inline int& m_iCSipServiceRouteCpt = m_iRollingCpt;

    /// A new Service-Route holding an empty sip URI.
    CSipServiceRoute() = default;
    /// A new Service-Route that shares the address of `pcAddrSpec` (nothing copied), with the display name
    /// when one is given.
    CSipServiceRoute(char const* pcszDisplayName, CSipAddrSpec const* pcAddrSpec)
        : RouteHeader(pcszDisplayName, pcAddrSpec)
    {}
    /// Live view of the message's Service-Route header at that index (0 is the first).
    explicit CSipServiceRoute(CMessage const* message, unsigned int index = 0) : RouteHeader(message, index)
    {}
    explicit CSipServiceRoute(SipHeader const* core) : RouteHeader(core) {}
    CSipServiceRoute(CSipServiceRoute const& other) = default;
    explicit CSipServiceRoute(CSipServiceRoute const* other) : RouteHeader(other) {}
    CSipServiceRoute& operator=(CSipServiceRoute const& other) = default;
};

bool operator==(CSipServiceRoute const& a, CSipServiceRoute const& b);
bool operator!=(CSipServiceRoute const& a, CSipServiceRoute const& b);
