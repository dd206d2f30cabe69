#pragma once

#include <sip/headers/routing/OptionTagHeader.h>

/// One event package of an Allow-Events header: a package that the sender accepts subscriptions to.
class CSipAllowEvents : public OptionTagHeader<CSipAllowEvents>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipAllowEvents",
        .made = SipHdrTypeAllowEvents,
        .viewed = SipHdrTypeAllowEvents,
        .dumpLabel = "Allow-Events: ",
        .gateTrace = "[operator==(IN const CSipAllowEvents&, IN const CSipAllowEvents&)] A AllowEvents "
                     "parameter is not valid",
        .gateNumbered = true,
    };
    static constexpr OptionTagTexts optionTag{
        .coreSetter = sip_impp_setEventTypeInAllowEventsHdr,
        .coreSetterName = "sip_impp_setEventTypeInAllowEventsHdr",
        .getterName = "getEventType",
        .setterName = "setEventType",
        .setterAlarmName = "setEventType",
        .validityTraces = false,
    };
    static constexpr unsigned int INSTANCE_BASE = 0x9E00;
    static inline int& m_iCSipAllowEventsCpt = m_iRollingCpt;

    /// A new header without event package (not valid until one is set).
    CSipAllowEvents() = default;
    /// A new header holding that event package (none for null).
    explicit CSipAllowEvents(char const* value) : OptionTagHeader(value) {}
    /// Live view of the message's header of this kind at that index (0 is the first).
    explicit CSipAllowEvents(CMessage const* message, unsigned int index = 0)
        : OptionTagHeader(message, index)
    {}
    explicit CSipAllowEvents(SipHeader const* core) : OptionTagHeader(core) {}
    CSipAllowEvents(CSipAllowEvents const& other) = default;
    explicit CSipAllowEvents(CSipAllowEvents const* other) : OptionTagHeader(other) {}
    CSipAllowEvents& operator=(CSipAllowEvents const& other) = default;

    /// The event package, the core's own text; null when none.
    char const* getEventType() const { return value(); }
    /// Null or "" clears the event package (the header is then not valid); 0 or -1.
    int setEventType(char const* value) { return setValueText(value); }

    /// "Allow-Events: " and the event package, into `out` or to the trace.
    void dump(CBrvStr* out) const { dumpSingle(out); }
};

/// Both valid, and the same event package without regard to case.
bool operator==(CSipAllowEvents const& a, CSipAllowEvents const& b);
bool operator!=(CSipAllowEvents const& a, CSipAllowEvents const& b);
