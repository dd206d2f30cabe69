#pragma once

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/WithHeaderParams.h>

/// The Event header (RFC 3265): an event package name and its parameters, "id" among them, by
/// which dialogs find the subscription that a request belongs to.
class CSipEvent : public WithHeaderParams<CSipEvent, HeaderFamily<CSipEvent>>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipEvent",
        .made = SipHdrTypeEvent,
        .viewed = SipHdrTypeEvent,
        .dumpLabel = "Event: ",
        .gateTrace = "[operator==(IN const CSipEvent&, IN const CSipEvent&)] A Event parameter is not valid",
        .gateNumbered = true,
    };
    static const ParamListAccess paramAccess;
    /// The base that Privacy, Answer-Mode, Reason and the Resource-Priority headers share.
    static constexpr unsigned int INSTANCE_BASE = 0x8200;
    static inline int& m_iCSipEventCpt = m_iRollingCpt;

    /// A new Event without event type (not valid until one is set).
    CSipEvent() = default;
    /// A new Event of that type (none for null).
    explicit CSipEvent(char const* eventType);
    /// Live view of the message's Event.
    explicit CSipEvent(CMessage const* message) : WithHeaderParams(message) {}
    explicit CSipEvent(SipHeader const* core) : WithHeaderParams(core) {}
    CSipEvent(CSipEvent const& other) = default;
    explicit CSipEvent(CSipEvent const* other) : WithHeaderParams(other) {}
    CSipEvent& operator=(CSipEvent const& other) = default;

    /// The event type, the core's own text; null when none.
    char const* getEventType() const;
    /// Null or "" clears the type (the header is then not valid); 0 or -1.
    int setEventType(char const* eventType);

    /// A core header holding an event type.
    bool isValid() const override;
    /// "Event: " and the type; the parameters are not printed.
    void dump(CBrvStr* out) const;
};

/// Both valid, and the same type without regard to case; parameters ("id" too) are not compared.
bool operator==(CSipEvent const& a, CSipEvent const& b);
bool operator!=(CSipEvent const& a, CSipEvent const& b);
