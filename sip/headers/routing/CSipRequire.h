#pragma once

#include <sip/headers/routing/OptionTagHeader.h>

/// One option tag of a Require header: an extension that the receiver must understand.
class CSipRequire : public OptionTagHeader<CSipRequire>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipRequire",
        .made = SipHdrTypeRequire,
        .viewed = SipHdrTypeRequire,
        .dumpLabel = "Require: ",
        .gateTrace =
            "[operator==(IN const CSipRequire&, IN const CSipRequire&)] A Require parameter is not valid",
        .gateNumbered = true,
    };
    static constexpr OptionTagTexts optionTag{
        .coreSetter = sip_setTokenInRequireHdr,
        .coreSetterName = "sip_setTokenInRequireHdr",
        .getterName = "getOptionTag",
        .setterName = "setOptionTag",
        .setterAlarmName = "setOptionTag",
        .setterNotValidText = "Object is not valid",
        .refusalLevel = ALARM_OP_FAILED,
    };
    static constexpr unsigned int INSTANCE_BASE = 0x9B00;
    static inline int& m_iCSipRequireCpt = m_iRollingCpt;

    /// A new header without option tag (not valid until one is set).
    CSipRequire() = default;
    /// A new header holding that option tag (none for null).
    explicit CSipRequire(char const* value) : OptionTagHeader(value) {}
    /// Live view of the message's header of this kind at that index (0 is the first).
    explicit CSipRequire(CMessage const* message, unsigned int index = 0) : OptionTagHeader(message, index) {}
    explicit CSipRequire(SipHeader const* core) : OptionTagHeader(core) {}
    CSipRequire(CSipRequire const& other) = default;
    explicit CSipRequire(CSipRequire const* other) : OptionTagHeader(other) {}
    CSipRequire& operator=(CSipRequire const& other) = default;

    /// The option tag, the core's own text; null when none.
    char const* getOptionTag() const { return value(); }
    /// Null or "" clears the option tag (the header is then not valid); 0 or -1.
    int setOptionTag(char const* value) { return setValueText(value); }

    /// "Require: " and the option tag for the first header of a line (bFirst not 0), ", " and the
    /// option tag appended for the others.
    void dump(CBrvStr* out, char bFirst) const { dumpItem(out, bFirst); }
};

/// Both valid, and the same option tag without regard to case.
bool operator==(CSipRequire const& a, CSipRequire const& b);
bool operator!=(CSipRequire const& a, CSipRequire const& b);
