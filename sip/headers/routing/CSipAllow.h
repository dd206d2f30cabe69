#pragma once

#include <sip/headers/routing/OptionTagHeader.h>

/// One method of an Allow header: a method that the sender accepts.
class CSipAllow : public OptionTagHeader<CSipAllow>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipAllow",
        .made = SipHdrTypeAllow,
        .viewed = SipHdrTypeAllow,
        .dumpLabel = "Allow: ",
        .gateTrace = "[operator==(IN const CSipAllow&, IN const CSipAllow&)] A Allow parameter is not valid",
        .gateNumbered = true,
    };
    static constexpr OptionTagTexts optionTag{
        .coreSetter = sip_setMethodInAllowHdr,
        .coreSetterName = "sip_setMethodInAllowHdr",
        .getterName = "getMethod",
        .setterName = "setMethod",
        .setterAlarmName = "setMethod",
        .setterNotValidText = "Object is not valid",
        .setsWithoutCoreHeader = true,
    };
    static constexpr unsigned int INSTANCE_BASE = 0x8100;
    static inline int& m_iCSipAllowCpt = m_iRollingCpt;

    /// A new header without method (not valid until one is set).
    CSipAllow() = default;
    /// A new header holding that method (none for null).
    explicit CSipAllow(char const* value) : OptionTagHeader(value) {}
    /// Live view of the message's header of this kind at that index (0 is the first).
    explicit CSipAllow(CMessage const* message, unsigned int index = 0) : OptionTagHeader(message, index) {}
    explicit CSipAllow(SipHeader const* core) : OptionTagHeader(core) {}
    CSipAllow(CSipAllow const& other) = default;
    explicit CSipAllow(CSipAllow const* other) : OptionTagHeader(other) {}
    CSipAllow& operator=(CSipAllow const& other) = default;

    /// The method, the core's own text; null when none.
    char const* getMethod() const { return value(); }
    /// Null or "" clears the method (the header is then not valid); 0 or -1.
    int setMethod(char const* value) { return setValueText(value); }

    /// "Allow: " and the method for the first header of a line (bFirst not 0), ", " and the
    /// method appended for the others.
    void dump(CBrvStr* out, char bFirst) const { dumpItem(out, bFirst); }
};

/// Both valid, and the same method without regard to case.
bool operator==(CSipAllow const& a, CSipAllow const& b);
bool operator!=(CSipAllow const& a, CSipAllow const& b);
