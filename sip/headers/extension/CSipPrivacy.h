#pragma once

#include <sip/headers/HeaderFamily.h>

/// The Privacy header (RFC 3323, RFC 3325): an ordered list of privacy values.
class CSipPrivacy : public HeaderFamily<CSipPrivacy>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipPrivacy",
        .made = SipHdrTypePrivacy,
        .viewed = SipHdrTypePrivacy,
        .dumpLabel = "Privacy:",
        .gateTrace =
            "[operator==(IN const CSipPrivacy&, IN const CSipPrivacy&)] A Privacy parameter is not valid",
        .gateNumbered = true,
    };
    static constexpr unsigned int INSTANCE_BASE = 0x8200;
    static inline int& m_iCSipPrivacyCpt = m_iRollingCpt;

    /// The privacy values of the table; 6 stands for any other text, -1 for no value at all.
    enum SipPrivacyValueClass : int
    {
        PrivacyNone = 0,
        PrivacyHeader = 1,
        PrivacySession = 2,
        PrivacyUser = 3,
        PrivacyCritical = 4,
        PrivacyId = 5,
        PrivacyOther = 6,
    };
    static constexpr int SipPrivacyValueClassCount = 7;
    static char const* const SipPrivacyValueClassChars[SipPrivacyValueClassCount];

    CSipPrivacy() = default;
    /// Live view of the message's first Privacy header.
    explicit CSipPrivacy(CMessage const* message) : HeaderFamily(message) {}
    explicit CSipPrivacy(SipHeader const* core) : HeaderFamily(core) {}
    CSipPrivacy(CSipPrivacy const& other) = default;
    explicit CSipPrivacy(CSipPrivacy const* other) : HeaderFamily(other) {}
    CSipPrivacy& operator=(CSipPrivacy const& other) = default;

    unsigned int getPrivacyValueCount() const;
    /// The value at the index (0 is the first), the core's own text; null past the end.
    char const* getPrivacyValueAtIndexAsString(unsigned int index) const;
    /// The class of the value at the index (texts compared with case); 6 for another text, -1 past
    /// the end or without core header.
    SipPrivacyValueClass getPrivacyValueAtIndex(unsigned int index) const;
    /// Appends the text as a value (any text, twice if asked); 0 or -1.
    int addPrivacyValue(char const* value);
    /// Appends the table's text of the class (6 an empty value); -1 outside the table.
    int addPrivacyValue(SipPrivacyValueClass value);
    int removePrivacyValueAtIndex(unsigned int index);

    /// "Privacy:", then a blank and each value.
    void dump(CBrvStr* out) const;
};

/// As many values, of the same classes in the same order.
bool operator==(CSipPrivacy const& a, CSipPrivacy const& b);
bool operator!=(CSipPrivacy const& a, CSipPrivacy const& b);
