#pragma once

#include <sip/headers/HeaderFamily.h>

/// The Max-Forwards header: how many hops a request may still take. The count is handled as a
/// signed byte (-128 to 127), read from the low byte of the core's 32-bit word, and a header counts
/// as valid only while the count is above 0 (a request at 0 is answered 483).
class CSipMaxForwards : public HeaderFamily<CSipMaxForwards>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipMaxForwards",
        .made = SipHdrTypeMaxforwards,
        .viewed = SipHdrTypeMaxforwards,
        .dumpLabel = "Max-Forwards: ",
        .gateTrace = "[operator==(IN const CSipMaxForwards&, IN const CSipMaxForwards&)] A MaxForwards "
                     "parameter is not valid",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x9A00;
    static inline int& m_iCSipMaxForwardsCpt = m_iRollingCpt;

    /// A new header with the core's initial count.
    CSipMaxForwards() = default;
    /// Live view of the message's Max-Forwards.
    explicit CSipMaxForwards(CMessage const* message) : HeaderFamily(message) {}
    explicit CSipMaxForwards(SipHeader const* core) : HeaderFamily(core) {}
    CSipMaxForwards(CSipMaxForwards const& other) = default;
    explicit CSipMaxForwards(CSipMaxForwards const* other) : HeaderFamily(other) {}
    /// A new header with the low byte of `hops` as its count; a count that reads negative (128 to
    /// 255) is refused and the core's initial count stays.
    explicit CSipMaxForwards(int const& hops);
    CSipMaxForwards& operator=(CSipMaxForwards const& other) = default;

    /// The count as a signed byte; -1 without core header (traced).
    char getHops() const;
    /// 0, or -1 without core header (traced), for a negative count (silently, nothing changed) or
    /// when the core refuses.
    int setHops(char const& hops);
    /// Lowers the count by one in place (on a live view, in the message); -1 at 0, which stays.
    int decrementHops();

    /// A core header whose count is above 0.
    bool isValid() const override;
    /// "Max-Forwards: " and the count in decimal (-1 without core header).
    void dump(CBrvStr* out) const;
};

/// Both valid and the same count.
bool operator==(CSipMaxForwards const& a, CSipMaxForwards const& b);
bool operator!=(CSipMaxForwards const& a, CSipMaxForwards const& b);
