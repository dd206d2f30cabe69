#pragma once

#include <sip/headers/routing/OptionTagHeader.h>

/// One option tag of a Supported header: an extension that the sender understands (100rel, timer).
class CSipSupported : public OptionTagHeader<CSipSupported>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipSupported",
        .made = SipHdrTypeSupported,
        .viewed = SipHdrTypeSupported,
        .dumpLabel = "Supported: ",
        .gateTrace = "[operator==(IN const CSipSupported&, IN const CSipSupported&)] A Supported parameter "
                     "is not valid",
        .gateNumbered = true,
    };
    static constexpr OptionTagTexts optionTag{
        .coreSetter = sip_setOptionInSupportedHdr,
        .coreSetterName = "sip_setOptionInSupportedHdr",
        .getterName = "getOptionTag",
        .setterName = "setOptionTag",
        .setterAlarmName = "setOptionTag",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x8600;
    static inline int& m_iCSipSupportedCpt = m_iRollingCpt;

    /// A new header without option tag (not valid until one is set).
    CSipSupported() = default;
    /// A new header holding that option tag (none for null).
    explicit CSipSupported(char const* value) : OptionTagHeader(value) {}
    /// Live view of the message's header of this kind at that index (0 is the first).
    explicit CSipSupported(CMessage const* message, unsigned int index = 0) : OptionTagHeader(message, index)
    {}
    explicit CSipSupported(SipHeader const* core) : OptionTagHeader(core) {}
    CSipSupported(CSipSupported const& other) = default;
    explicit CSipSupported(CSipSupported const* other) : OptionTagHeader(other) {}
    CSipSupported& operator=(CSipSupported const& other) = default;

    /// The option tag, the core's own text; null when none.
    char const* getOptionTag() const { return value(); }
    /// Null or "" clears the option tag (the header is then not valid); 0 or -1.
    int setOptionTag(char const* value) { return setValueText(value); }

    /// "Supported: " and the option tag, into `out` or to the trace.
    void dump(CBrvStr* out) const { dumpSingle(out); }
};

/// Both valid, and the same option tag without regard to case.
bool operator==(CSipSupported const& a, CSipSupported const& b);
bool operator!=(CSipSupported const& a, CSipSupported const& b);
