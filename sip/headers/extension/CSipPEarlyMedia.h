#pragma once

#include <sip/headers/HeaderFamily.h>

/// The P-Early-Media header (RFC 5009): one media value, such as sendrecv or gated, kept as the
/// peer wrote it.
class CSipPEarlyMedia : public HeaderFamily<CSipPEarlyMedia>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipPEarlyMedia",
        .made = SipHdrTypePEarlyMedia,
        .viewed = SipHdrTypePEarlyMedia,
        .dumpLabel = "PEarlyMedia: ",
        .gateTrace = "[operator==(IN const CSipPEarlyMedia&, IN const CSipPEarlyMedia&)] A PEarlyMedia "
                     "parameter is not valid",
        .gateNumbered = true,
    };
    static constexpr unsigned int INSTANCE_BASE = 0xB100;
    static inline int& m_iCSipPEarlyMediaCpt = m_iRollingCpt;

    /// A new P-Early-Media without value (not valid until one is set).
    CSipPEarlyMedia() = default;
    explicit CSipPEarlyMedia(char const* media);
    /// Live view of the message's P-Early-Media at that index (0 is the first).
    CSipPEarlyMedia(CMessage const* message, unsigned int index) : HeaderFamily(message, index) {}
    explicit CSipPEarlyMedia(SipHeader const* core) : HeaderFamily(core) {}
    CSipPEarlyMedia(CSipPEarlyMedia const& other) = default;
    explicit CSipPEarlyMedia(CSipPEarlyMedia const* other) : HeaderFamily(other) {}
    CSipPEarlyMedia& operator=(CSipPEarlyMedia const& other) = default;

    /// The media value, the core's own text; null when none.
    char const* getMediaValue() const;
    /// Null or "" removes the value (the header is then not valid); 0 or -1.
    int setMediaValue(char const* media);

    /// A media value.
    bool isValid() const override;
    /// "PEarlyMedia: " (bFirst not 0, replacing `out`) or ", " (appended), and the value.
    void dump(CBrvStr* out, char bFirst) const;
};

/// Equal values without regard to case.
bool operator==(CSipPEarlyMedia const& a, CSipPEarlyMedia const& b);
bool operator!=(CSipPEarlyMedia const& a, CSipPEarlyMedia const& b);
