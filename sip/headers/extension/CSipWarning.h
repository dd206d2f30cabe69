#pragma once

#include <sip/headers/HeaderFamily.h>

/// The Warning header of a response: a code, the agent that adds it and a quoted text. The
/// communicator lists the faults of a malformed request in Warning 399 headers.
class CSipWarning : public HeaderFamily<CSipWarning>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipWarning",
        .made = SipHdrTypeWarning,
        .viewed = SipHdrTypeWarning,
        .dumpLabel = "Warning: ",
        .gateTrace =
            "[operator==(IN const CSipWarning&, IN const CSipWarning&)] A Warning parameter is not valid",
        .gateNumbered = true,
        .notValidText = "Object is not valid",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x9C00;
    static inline int& m_iCSipWarningCpt = m_iRollingCpt;

    /// A new Warning without agent or text (not valid until both are set).
    CSipWarning() = default;
    /// A new Warning with the code, and the agent and text when given.
    CSipWarning(int code, char const* agent, char const* text);
    /// Live view of the message's Warning at that index (0 is the first).
    CSipWarning(CMessage const* message, unsigned int index) : HeaderFamily(message, index) {}
    explicit CSipWarning(SipHeader const* core) : HeaderFamily(core) {}
    CSipWarning(CSipWarning const& other) = default;
    explicit CSipWarning(CSipWarning const* other) : HeaderFamily(other) {}
    CSipWarning& operator=(CSipWarning const& other) = default;

    /// The code, 0 to 65535; -1 without core header.
    int getWarningCode() const;
    /// The agent, the core's own text; null when none.
    char const* getWarningAgent() const;
    /// The text in its quoted form, the core's own; null when none.
    char const* getWarningText() const;
    /// Keeps the low 16 bits of the code; 0 or -1.
    int setWarningCode(int code);
    /// Null or "" removes the agent; 0 or -1.
    int setWarningAgent(char const* agent);
    /// The text is stored quoted; null or "" removes it. 0 or -1.
    int setWarningText(char const* text);

    /// A code, a text and an agent.
    bool isValid() const override;
    /// "Warning: " (bFirst not 0, replacing `out`) or ", " (appended), the code, a blank, the
    /// agent, a blank and the text.
    void dump(CBrvStr* out, char bFirst) const;
};

/// Equal codes, agents and texts (quotes included), without regard to case.
bool operator==(CSipWarning const& a, CSipWarning const& b);
bool operator!=(CSipWarning const& a, CSipWarning const& b);
