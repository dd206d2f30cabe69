#pragma once

#include <sip/headers/extension/AnswerModeHeader.h>

/// The Answer-Mode header: a mode (Auto, Manual) and parameters without value.
class CSipAnswerMode : public AnswerModeHeader<CSipAnswerMode>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipAnswerMode",
        .made = SipHdrTypeAnswerMode,
        .viewed = SipHdrTypeAnswerMode,
        .dumpLabel = "AnswerMode: ",
        .gateTrace = "[operator==(IN const CSipAnswerMode&, IN const CSipAnswerMode&)] A AnswerMode "
                     "parameter is not valid",
        .gateNumbered = true,
    };
    static const AnswerModeTexts answerMode;
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0x8200;
    static inline int& m_iCSipAnswerModeCpt = m_iRollingCpt;

    CSipAnswerMode() = default;
    /// Live view of the message's first Answer-Mode header.
    explicit CSipAnswerMode(CMessage const* message) : AnswerModeHeader(message) {}
    explicit CSipAnswerMode(SipHeader const* core) : AnswerModeHeader(core) {}
    CSipAnswerMode(CSipAnswerMode const& other) = default;
    explicit CSipAnswerMode(CSipAnswerMode const* other) : AnswerModeHeader(other) {}
    CSipAnswerMode& operator=(CSipAnswerMode const& other) = default;

    /// The mode, the core's own text; null when none.
    char const* getAnswerMode() const { return mode(); }
    /// Null or "" removes the mode; 0 or -1.
    int setAnswerMode(char const* text) { return setMode(text); }
    unsigned int getAnswerModeParamCount() const { return paramCount(); }
    /// The parameter's name (0 is the first); null past the end.
    char const* getAnswerModeParamAtIndex(unsigned int index) const { return paramAt(index); }
    /// Appends a parameter without value; 0 or -1.
    int addAnswerModeParam(char const* name) { return addParam(name); }
    /// Removes the parameter at the index; -1 for an index out of range.
    int removeAnswerModeParamAtIndex(unsigned int index) { return removeParamAt(index); }
};

inline bool operator==(CSipAnswerMode const& a, CSipAnswerMode const& b)
{
    return CSipAnswerMode::equal(a, b);
}
inline bool operator!=(CSipAnswerMode const& a, CSipAnswerMode const& b)
{
    return !(a == b);
}
