#pragma once

#include <sip/headers/HeaderFamily.h>

/// The Accept header: a media range ("application/sdp") and its parameters as one text.
class CSipAccept : public HeaderFamily<CSipAccept>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipAccept",
        .made = SipHdrTypeAccept,
        .viewed = SipHdrTypeAccept,
        .dumpLabel = "Accept: ",
        .gateTrace = "[CSipAccept operator==] A Accept parameter is not valid",
        .gateNumbered = true,
        .traceMask = TRACE_DEBUG,
    };
    static constexpr unsigned int INSTANCE_BASE = 0x8300;
    static inline int& m_iCSipAcceptCpt = m_iRollingCpt;

    CSipAccept() = default;
    explicit CSipAccept(char const* mediaRange);
    /// Live view of the message's Accept at that index (0 is the first).
    CSipAccept(CMessage const* message, unsigned int index) : HeaderFamily(message, index) {}
    explicit CSipAccept(SipHeader const* core) : HeaderFamily(core) {}
    CSipAccept(CSipAccept const& other) = default;
    explicit CSipAccept(CSipAccept const* other) : HeaderFamily(other) {}
    CSipAccept& operator=(CSipAccept const& other) = default;

    /// The media range, the core's own text; null when none.
    char const* getMediaRange() const;
    int setMediaRange(char const* mediaRange);
    /// The parameters without their leading ";" ("q=0.5"); null when none.
    char const* getAcceptRange() const;
    /// "q=0.5" and ";q=0.5" store the same parameters; null or "" removes them. 0 or -1.
    int setAcceptRange(char const* acceptRange);

    /// "Accept: ", the media range, ";" and the parameters.
    void dump(CBrvStr* out) const;

    /// Builds, copies, shares and compares headers in every mode: 0 when all holds, else -1.
    static int test();
};

/// Equal media ranges without regard to case (two absent ones agree); parameters not compared.
bool operator==(CSipAccept const& a, CSipAccept const& b);
bool operator!=(CSipAccept const& a, CSipAccept const& b);
