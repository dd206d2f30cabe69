#pragma once

#include <sip/headers/HeaderFamily.h>

/// A header that the parser core keeps by name: the name as written and the text after the colon.
/// Through it the application reads and writes any header that has no class of its own. Its name
/// and body operations are virtual: a class for one such header (P-Brenvik-KDRU) replaces them, and
/// validity, dump and equality go through them.
class CSipUnknownHeader : public HeaderFamily<CSipUnknownHeader>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipUnknownHeader",
        .made = SipHdrTypeUnknown,
        .viewed = SipHdrTypeUnknown,
        .dumpLabel = "UnknownHeader",
        .gateTrace = "[operator==(IN const CSipUnknownHeader&, IN const CSipUnknownHeader&)] A UnknownHeader "
                     "parameter is not valid",
        .gateNumbered = true,
    };
    static constexpr unsigned int INSTANCE_BASE = 0x9000;
    static inline int& m_iCSipUnknownHeaderCpt = m_iRollingCpt;

    /// A new header without name and body (not valid until both are set).
    CSipUnknownHeader() = default;
    /// A new header with the name and the body, each when given.
    CSipUnknownHeader(char const* name, char const* body);
    /// A new header with the name (when given) and the number as its body.
    CSipUnknownHeader(char const* name, int body);
    /// Live view of the message's unknown header at that index, whatever its name.
    CSipUnknownHeader(CMessage const* message, unsigned int index) : HeaderFamily(message, index) {}
    /// Live view of the message's first unknown header named `name` or, when given, `other`
    /// (without regard to case); none when no header matches.
    CSipUnknownHeader(CMessage const* message, char const* name, char const* other);
    explicit CSipUnknownHeader(SipHeader const* core) : HeaderFamily(core) {}
    CSipUnknownHeader(CSipUnknownHeader const& other) = default;
    explicit CSipUnknownHeader(CSipUnknownHeader const* other) : HeaderFamily(other) {}
    CSipUnknownHeader& operator=(CSipUnknownHeader const& other) = default;
    ~CSipUnknownHeader() override = default;

    /// Null or "" removes the name; 0 or -1.
    virtual int setName(char const* name);
    /// The name as written, the core's own text; null when none.
    virtual char const* getName() const;
    /// Leading blanks (' ' only) are skipped; null, "" or blanks alone remove the body. 0 or -1.
    virtual int setBody(char const* body);
    /// The body becomes the number in decimal.
    virtual int setBody(int body);
    /// The body, the core's own text; null when none.
    virtual char const* getBody() const;

    /// A name and a body.
    bool isValid() const override;
    /// The name (or "UnknownHeader"), ": " and the body (or "NULL").
    void dump(CBrvStr* out) const;

private:
    static unsigned int indexNamed(CMessage const* message, char const* name, char const* other);
};

/// Equal names, then equal bodies, both without regard to case.
bool operator==(CSipUnknownHeader const& a, CSipUnknownHeader const& b);
bool operator!=(CSipUnknownHeader const& a, CSipUnknownHeader const& b);
