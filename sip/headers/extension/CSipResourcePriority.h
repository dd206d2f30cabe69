#pragma once

#include <sip/headers/extension/ResourcePriorityHeader.h>

/// The Resource-Priority header of a request: a namespace and a priority.
class CSipResourcePriority : public ResourcePriorityHeader<CSipResourcePriority>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipResourcePriority",
        .made = SipHdrTypeResourcePriority,
        .viewed = SipHdrTypeResourcePriority,
        .dumpLabel = "CSipResourcePriority: ",
        .gateTrace = "[operator==(IN const CSipResourcePriority&, IN const CSipResourcePriority&)] A "
                     "CSipResourcePriority parameter is not valid",
        .gateNumbered = true,
    };
    static const ResourcePriorityTexts resourcePriority;
    static constexpr unsigned int INSTANCE_BASE = 0x8200;
    static inline int& m_iCSipResourcePriorityCpt = m_iRollingCpt;

    CSipResourcePriority() = default;
    /// A new header with the namespace and the priority.
    CSipResourcePriority(char const* ns, char const* priority) : ResourcePriorityHeader(ns, priority) {}
    /// Live view of the message's header of this kind at that index (0 is the first).
    CSipResourcePriority(CMessage const* message, unsigned int index) : ResourcePriorityHeader(message, index)
    {}
    explicit CSipResourcePriority(SipHeader const* core) : ResourcePriorityHeader(core) {}
    CSipResourcePriority(CSipResourcePriority const& other) = default;
    explicit CSipResourcePriority(CSipResourcePriority const* other) : ResourcePriorityHeader(other) {}
};

inline bool operator==(CSipResourcePriority const& a, CSipResourcePriority const& b)
{
    return CSipResourcePriority::equal(a, b);
}
inline bool operator!=(CSipResourcePriority const& a, CSipResourcePriority const& b)
{
    return !(a == b);
}
