#pragma once

#include <sip/headers/routing/OptionTagHeader.h>

/// One option tag of an Unsupported header: a required extension that the answerer does not know.
class CSipUnsupported : public OptionTagHeader<CSipUnsupported>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipUnsupported",
        .made = SipHdrTypeUnsupported,
        .viewed = SipHdrTypeUnsupported,
        .dumpLabel = "Unsupported: ",
        .gateTrace = "[operator==(IN const CSipUnsupported&, IN const CSipUnsupported&)] A Unsupported "
                     "parameter is not valid",
        .gateNumbered = true,
    };
    static constexpr OptionTagTexts optionTag{
        .coreSetter = sip_setOptionInUnsupportedHdr,
        .coreSetterName = "sip_setOptionInUnsupportedHdr",
        .getterName = "getOptionTag",
        .setterName = "setOptionTag",
        .setterAlarmName = "setOptionTag",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x8800;
    static inline int& m_iCSipUnsupportedCpt = m_iRollingCpt;

    /// A new header without option tag (not valid until one is set).
    CSipUnsupported() = default;
    /// A new header holding that option tag (none for null).
    explicit CSipUnsupported(char const* value) : OptionTagHeader(value) {}
    /// Live view of the message's header of this kind at that index (0 is the first).
    explicit CSipUnsupported(CMessage const* message, unsigned int index = 0)
        : OptionTagHeader(message, index)
    {}
    explicit CSipUnsupported(SipHeader const* core) : OptionTagHeader(core) {}
    CSipUnsupported(CSipUnsupported const& other) = default;
    explicit CSipUnsupported(CSipUnsupported const* other) : OptionTagHeader(other) {}
    CSipUnsupported& operator=(CSipUnsupported const& other) = default;

    /// The option tag, the core's own text; null when none.
    char const* getOptionTag() const { return value(); }
    /// Null or "" clears the option tag (the header is then not valid); 0 or -1.
    int setOptionTag(char const* value) { return setValueText(value); }

    /// "Unsupported: " and the option tag, into `out` or to the trace.
    void dump(CBrvStr* out) const { dumpSingle(out); }
};

/// Both valid, and the same option tag without regard to case.
bool operator==(CSipUnsupported const& a, CSipUnsupported const& b);
bool operator!=(CSipUnsupported const& a, CSipUnsupported const& b);
