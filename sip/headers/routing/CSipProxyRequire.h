#pragma once

#include <sip/headers/routing/OptionTagHeader.h>

/// One option tag of a Proxy-Require header: an extension that proxies must understand. Its numbers share the
/// base of Allow.
class CSipProxyRequire : public OptionTagHeader<CSipProxyRequire>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipProxyRequire",
        .made = SipHdrTypeProxyRequire,
        .viewed = SipHdrTypeProxyRequire,
        .dumpLabel = "ProxyRequire: ",
        .gateTrace = "[operator==(IN const CSipProxyRequire&, IN const CSipProxyRequire&)] A ProxyRequire "
                     "parameter is not valid",
        .gateNumbered = true,
    };
    static constexpr OptionTagTexts optionTag{
        .coreSetter = sip_setTokenInProxyRequireHdr,
        .coreSetterName = "sip_setTokenInProxyRequireHdr",
        .getterName = "getOptionTag",
        .setterName = "setOptionTag",
        .setterAlarmName = "setOptionTag",
        .setterNotValidText = "Object is not valid",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x8100;
    static inline int& m_iCSipProxyRequireCpt = m_iRollingCpt;

    /// A new header without option tag (not valid until one is set).
    CSipProxyRequire() = default;
    /// A new header holding that option tag (none for null).
    explicit CSipProxyRequire(char const* value) : OptionTagHeader(value) {}
    /// Live view of the message's header of this kind at that index (0 is the first).
    explicit CSipProxyRequire(CMessage const* message, unsigned int index = 0)
        : OptionTagHeader(message, index)
    {}
    explicit CSipProxyRequire(SipHeader const* core) : OptionTagHeader(core) {}
    CSipProxyRequire(CSipProxyRequire const& other) = default;
    explicit CSipProxyRequire(CSipProxyRequire const* other) : OptionTagHeader(other) {}
    CSipProxyRequire& operator=(CSipProxyRequire const& other) = default;

    /// The option tag, the core's own text; null when none.
    char const* getOptionTag() const { return value(); }
    /// Null or "" clears the option tag (the header is then not valid); 0 or -1.
    int setOptionTag(char const* value) { return setValueText(value); }

    /// "ProxyRequire: " and the option tag for the first header of a line (bFirst not 0), ", " and the
    /// option tag appended for the others.
    void dump(CBrvStr* out, char bFirst) const { dumpItem(out, bFirst); }
};

/// Both valid, and the same option tag without regard to case.
bool operator==(CSipProxyRequire const& a, CSipProxyRequire const& b);
bool operator!=(CSipProxyRequire const& a, CSipProxyRequire const& b);
