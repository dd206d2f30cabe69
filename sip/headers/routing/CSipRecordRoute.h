#pragma once

#include <sip/headers/routing/RouteHeader.h>

/// The Record-Route header: a proxy that asks to stay on the path of the dialog's later requests.
class CSipRecordRoute : public RouteHeader<CSipRecordRoute>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipRecordRoute",
        .made = SipHdrTypeRecordRoute,
        .viewed = SipHdrTypeRecordRoute,
        .dumpLabel = "Record-Route: ",
        .gateTrace = "[operator==] A RecordRoute parameter is not valid",
    };
    static const NameAddrTexts nameAddr;
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0x9600;
    static inline int& m_iCSipRecordRouteCpt = m_iRollingCpt;

    /// A new Record-Route holding an empty sip URI.
    CSipRecordRoute() = default;
    /// A new Record-Route that shares the address of `pcAddrSpec` (nothing copied), with the display name
    /// when one is given.
    CSipRecordRoute(char const* pcszDisplayName, CSipAddrSpec const* pcAddrSpec)
        : RouteHeader(pcszDisplayName, pcAddrSpec)
    {}
    /// Live view of the message's Record-Route header at that index (0 is the first).
    explicit CSipRecordRoute(CMessage const* message, unsigned int index = 0) : RouteHeader(message, index) {}
    explicit CSipRecordRoute(SipHeader const* core) : RouteHeader(core) {}
    CSipRecordRoute(CSipRecordRoute const& other) = default;
    explicit CSipRecordRoute(CSipRecordRoute const* other) : RouteHeader(other) {}
    CSipRecordRoute& operator=(CSipRecordRoute const& other) = default;
};

bool operator==(CSipRecordRoute const& a, CSipRecordRoute const& b);
bool operator!=(CSipRecordRoute const& a, CSipRecordRoute const& b);
