#pragma once

#include <sip/headers/routing/RouteHeader.h>

/// The Route header: one hop of the route that a request is to take (RFC 3261, 20.34).
class CSipRoute : public RouteHeader<CSipRoute>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipRoute",
        .made = SipHdrTypeRoute,
        .viewed = SipHdrTypeRoute,
        .dumpLabel = "Route: ",
        .gateTrace = "[operator==] A Route parameter is not valid",
    };
    static const NameAddrTexts nameAddr;
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0x9700;
    static inline int& m_iCSipRouteCpt = m_iRollingCpt;

    /// A new Route holding an empty sip URI.
    CSipRoute() = default;
    /// A new Route that shares the address of `pcAddrSpec` (nothing copied), with the display name
    /// when one is given.
    CSipRoute(char const* pcszDisplayName, CSipAddrSpec const* pcAddrSpec)
        : RouteHeader(pcszDisplayName, pcAddrSpec)
    {}
    /// Live view of the message's Route header at that index (0 is the first).
    explicit CSipRoute(CMessage const* message, unsigned int index = 0) : RouteHeader(message, index) {}
    explicit CSipRoute(SipHeader const* core) : RouteHeader(core) {}
    CSipRoute(CSipRoute const& other) = default;
    explicit CSipRoute(CSipRoute const* other) : RouteHeader(other) {}
    CSipRoute& operator=(CSipRoute const& other) = default;
};

bool operator==(CSipRoute const& a, CSipRoute const& b);
bool operator!=(CSipRoute const& a, CSipRoute const& b);
