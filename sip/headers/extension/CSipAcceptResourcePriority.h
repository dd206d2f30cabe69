#pragma once

#include <sip/headers/extension/ResourcePriorityHeader.h>

/// The Accept-Resource-Priority header of a response: a namespace and a priority.
class CSipAcceptResourcePriority : public ResourcePriorityHeader<CSipAcceptResourcePriority>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipAcceptResourcePriority",
        .made = SipHdrTypeAcceptResourcePriority,
        .viewed = SipHdrTypeAcceptResourcePriority,
        .dumpLabel = "CSipAcceptResourcePriority: ",
        .gateTrace = "[operator==(IN const CSipAcceptResourcePriority&, IN const "
                     "CSipAcceptResourcePriority&)] A CSipAcceptResourcePriority parameter is not valid",
        .gateNumbered = true,
    };
    static const ResourcePriorityTexts resourcePriority;
    static constexpr unsigned int INSTANCE_BASE = 0x8200;
    static inline int& m_iCSipAcceptResourcePriorityCpt = m_iRollingCpt;

    CSipAcceptResourcePriority() = default;
    /// A new header with the namespace and the priority.
    CSipAcceptResourcePriority(char const* ns, char const* priority) : ResourcePriorityHeader(ns, priority) {}
    /// Live view of the message's header of this kind at that index (0 is the first).
    CSipAcceptResourcePriority(CMessage const* message, unsigned int index)
        : ResourcePriorityHeader(message, index)
    {}
    explicit CSipAcceptResourcePriority(SipHeader const* core) : ResourcePriorityHeader(core) {}
    CSipAcceptResourcePriority(CSipAcceptResourcePriority const& other) = default;
    explicit CSipAcceptResourcePriority(CSipAcceptResourcePriority const* other)
        : ResourcePriorityHeader(other)
    {}
};

inline bool operator==(CSipAcceptResourcePriority const& a, CSipAcceptResourcePriority const& b)
{
    return CSipAcceptResourcePriority::equal(a, b);
}
inline bool operator!=(CSipAcceptResourcePriority const& a, CSipAcceptResourcePriority const& b)
{
    return !(a == b);
}
