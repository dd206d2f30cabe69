#pragma once

#include <sip/headers/HeaderFamily.h>

/// The RSeq header of a reliable provisional response (RFC 3262): its response number. Valid as
/// soon as it holds a core header.
class CSipRSeq : public HeaderFamily<CSipRSeq>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipRSeq",
        .made = SipHdrTypeRSeq,
        .viewed = SipHdrTypeRSeq,
        .dumpLabel = "RSeq: ",
        .gateTrace = "[operator==(IN const CSipRSeq&, IN const CSipRSeq&)] A RSeq parameter is not valid",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x9800;
    static inline int& m_iCSipRSeqCpt = m_iRollingCpt;

    CSipRSeq() = default;
    /// A new RSeq with that response number.
    explicit CSipRSeq(unsigned int const& respNumber);
    /// Live view of the message's RSeq.
    explicit CSipRSeq(CMessage const* message) : HeaderFamily(message) {}
    explicit CSipRSeq(SipHeader const* core) : HeaderFamily(core) {}
    CSipRSeq(CSipRSeq const& other) = default;
    explicit CSipRSeq(CSipRSeq const* other) : HeaderFamily(other) {}
    CSipRSeq& operator=(CSipRSeq const& other) = default;

    /// 0 and the number; -1 without core header (traced, the argument untouched).
    int getRespNumber(unsigned int& respNumber) const;
    int setRespNumber(unsigned int const& respNumber);

    /// A core header is held.
    bool isValid() const override { return holdsBody(); }
    /// "RSeq: " and the number (0 when it cannot be read).
    void dump(CBrvStr* out) const;
};

/// Both valid and the same response number.
bool operator==(CSipRSeq const& a, CSipRSeq const& b);
bool operator!=(CSipRSeq const& a, CSipRSeq const& b);
