#pragma once

#include <sip/headers/HeaderFamily.h>
#include <sip/stack/SipMethods.h>

/// The RAck header of a PRACK (RFC 3262): the response number, CSeq number and method of the
/// reliable provisional response that it acknowledges. Valid once it holds a method.
class CSipRAck : public HeaderFamily<CSipRAck>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipRAck",
        .made = SipHdrTypeRAck,
        .viewed = SipHdrTypeRAck,
        .dumpLabel = "RAck: ",
        .gateTrace = "[operator==(IN const CSipRAck&, IN const CSipRAck&)] A RAck parameter is not valid",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x9900;
    static inline int& m_iCSipRAckCpt = m_iRollingCpt;

    /// A new RAck without method (not valid until one is set).
    CSipRAck() = default;
    /// A new RAck with the method (as `setMethod`), then the two numbers.
    CSipRAck(unsigned int const& respNumber, unsigned int const& cseqNumber, stack::SipRequestMethod method,
             char const* methodText);
    /// Live view of the message's RAck.
    explicit CSipRAck(CMessage const* message) : HeaderFamily(message) {}
    explicit CSipRAck(SipHeader const* core) : HeaderFamily(core) {}
    CSipRAck(CSipRAck const& other) = default;
    explicit CSipRAck(CSipRAck const* other) : HeaderFamily(other) {}
    CSipRAck& operator=(CSipRAck const& other) = default;

    /// 0 and the number; -1 without core header (traced, the argument untouched).
    int getRespNumber(unsigned int& respNumber) const;
    int getCSeqNumber(unsigned int& cseqNumber) const;
    int setRespNumber(unsigned int const& respNumber);
    int setCSeqNumber(unsigned int const& cseqNumber);

    /// The method text, the core's own; null when there is none.
    char const* getMethodAsString() const;
    /// The method whose text the header holds (without regard to case), UNKNOWN_METHOD for an
    /// extension method, NO_METHOD without text or core header.
    stack::SipRequestMethod getMethod() const;
    /// The text of `method` 1 to 15 (`methodText` not used), `methodText` for UNKNOWN_METHOD, no
    /// text for NO_METHOD. 0, or -1 (nothing changed) for a value outside 0 to 16 and when the core
    /// refuses.
    int setMethod(stack::SipRequestMethod method, char const* methodText);

    /// A core header holding a method text.
    bool isValid() const override;
    /// "RAck: ", the response number, a blank, the CSeq number and, when there is one, a blank and
    /// the method text (numbers that cannot be read print as 0).
    void dump(CBrvStr* out) const;
};

/// Both valid, the same method number (two extension methods are alike, whatever their texts)
/// and the same two numbers.
bool operator==(CSipRAck const& a, CSipRAck const& b);
bool operator!=(CSipRAck const& a, CSipRAck const& b);
