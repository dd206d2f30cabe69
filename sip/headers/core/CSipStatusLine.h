#pragma once

#include <sip/headers/CoreRef.h>
#include <sip/headers/HeaderFamily.h>
#include <sip/headers/PoolAllocated.h>
#include <sip/stack/SipResponseCodes.h>

class CResponse;

/// The status line of a SIP response: "SIP/2.0", a status code and a reason phrase.
///
/// It wraps the parser core's status line itself (no SipHeader), in the construction modes of the
/// header family; a live view's edits reach the response. The code 2000 and the class 7 stand for
/// a response without usable status.
class CSipStatusLine : public InstanceCount<CSipStatusLine>, public PoolAllocated
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipStatusLine",
        .made = SipHdrTypeAny,
        .viewed = SipHdrTypeAny,
        .dumpLabel = "Status-Line: ",
        .gateTrace =
            "[operator==(const CSipStatusLine&, const CSipStatusLine&)] A StatusLine parameter is not valid",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x7900;
    static constexpr stack::SipResponseValue NO_STATUS = 2000;
    static inline int& m_iCSipStatusLineCpt = m_iRollingCpt;

    /// A new line with "SIP/2.0", without code (so not valid) or reason.
    CSipStatusLine();
    /// A new line with the code (2000 sets none) and its standard reason, replaced by `reason` when
    /// one is given ("" keeps the standard one).
    CSipStatusLine(stack::SipResponseValue code, char const* reason);
    /// Live view of the response's own status line.
    explicit CSipStatusLine(CResponse const* response);
    /// Shared wrapper over the other's line, which lives as long as either.
    explicit CSipStatusLine(CSipStatusLine const* other);
    explicit CSipStatusLine(SipStatusLine const* core);
    CSipStatusLine(CSipStatusLine const& other);
    CSipStatusLine& operator=(CSipStatusLine const& other);
    /// Makes this line a deep copy of the other's; an object may copy itself. A failure leaves none.
    void copy(CSipStatusLine const& other);

    /// A line whose code lies in 100 to 699.
    bool isValid() const;
    unsigned int getInstNumber() const { return instNumber(); }
    /// The core status line itself, borrowed; null when there is none.
    SipStatusLine* getCoreStatusLine() const { return m_line.get(); }

    /// The code when it lies in 100 to 699, else 2000.
    stack::SipResponseValue getStatusCode() const;
    /// 1 to 6 for the codes 100 to 699, else 7.
    int getClass() const;
    /// The reason phrase as the core holds it, null when none.
    char const* getReason() const;
    /// Stores the code's low 16 bits; a line without reason gets the code's standard one.
    int setStatusCode(stack::SipResponseValue const& code);
    /// The reason phrase; null or "" gives the standard phrase of the code held, or none.
    int setReason(char const* reason);
    /// Clones the line into one that the caller made with sip_initSipStatusLine: 0 or -1.
    int getSipStatusLine(SipStatusLine* out) const;

    /// "SIP/2.0", the code and the reason, blank-separated, into `out`; traced when null.
    void dump(CBrvStr* out) const;

private:
    sip::headers::Who who() const { return {getInstNumber(), traits.className}; }
    bool usable(char const* method) const;
    void makeNew();

    StatusLineRef m_line;
};

/// Equal status codes; reasons are not compared.
bool operator==(CSipStatusLine const& a, CSipStatusLine const& b);
bool operator!=(CSipStatusLine const& a, CSipStatusLine const& b);
