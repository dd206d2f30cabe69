#pragma once

#include <sip/headers/extension/AnswerModeHeader.h>

/// The Priv-Answer-Mode header: a mode (Auto, Manual) and parameters without value.
class CSipPrivAnswerMode : public AnswerModeHeader<CSipPrivAnswerMode>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipPrivAnswerMode",
        .made = SipHdrTypePrivAnswerMode,
        .viewed = SipHdrTypePrivAnswerMode,
        .dumpLabel = "PrivAnswerMode: ",
        .gateTrace = "[operator==(IN const CSipPrivAnswerMode&, IN const CSipPrivAnswerMode&)] A "
                     "PrivAnswerMode parameter is not valid",
        .gateNumbered = true,
    };
    static const AnswerModeTexts answerMode;
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0x8200;
    static inline int& m_iCSipPrivAnswerModeCpt = m_iRollingCpt;

    CSipPrivAnswerMode() = default;
    /// Live view of the message's first Priv-Answer-Mode header.
    explicit CSipPrivAnswerMode(CMessage const* message) : AnswerModeHeader(message) {}
    explicit CSipPrivAnswerMode(SipHeader const* core) : AnswerModeHeader(core) {}
    CSipPrivAnswerMode(CSipPrivAnswerMode const& other) = default;
    explicit CSipPrivAnswerMode(CSipPrivAnswerMode const* other) : AnswerModeHeader(other) {}
    CSipPrivAnswerMode& operator=(CSipPrivAnswerMode const& other) = default;

    /// The mode, the core's own text; null when none.
    char const* getPrivAnswerMode() const { return mode(); }
    /// Null or "" removes the mode; 0 or -1.
    int setPrivAnswerMode(char const* text) { return setMode(text); }
    unsigned int getPrivAnswerModeParamCount() const { return paramCount(); }
    /// The parameter's name (0 is the first); null past the end.
    char const* getPrivAnswerModeParamAtIndex(unsigned int index) const { return paramAt(index); }
    /// Appends a parameter without value; 0 or -1.
    int addPrivAnswerModeParam(char const* name) { return addParam(name); }
    /// Removes the parameter at the index; -1 for an index out of range.
    int removePrivAnswerModeParamAtIndex(unsigned int index) { return removeParamAt(index); }
};

inline bool operator==(CSipPrivAnswerMode const& a, CSipPrivAnswerMode const& b)
{
    return CSipPrivAnswerMode::equal(a, b);
}
inline bool operator!=(CSipPrivAnswerMode const& a, CSipPrivAnswerMode const& b)
{
    return !(a == b);
}
