#pragma once

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/HeaderParams.h>

/// The Content-Type header: a media type ("type/subtype") and its parameters.
class CSipContentType : public HeaderFamily<CSipContentType>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipContentType",
        .made = SipHdrTypeContentType,
        .viewed = SipHdrTypeContentType,
        .dumpLabel = "Content-Type: ",
        .gateTrace = "[operator==(IN const CSipContentType&, IN const CSipContentType&)] A ContentType "
                     "parameter is not valid",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x7D00;
    static inline int& m_iCSipContentTypeCpt = m_iRollingCpt;

    CSipContentType() = default;
    explicit CSipContentType(CMessage const* message) : HeaderFamily(message) {}
    explicit CSipContentType(SipHeader const* core) : HeaderFamily(core) {}
    CSipContentType(CSipContentType const& other) = default;
    explicit CSipContentType(CSipContentType const* other) : HeaderFamily(other) {}
    /// A new Content-Type of that media type.
    explicit CSipContentType(char const* mediaType);
    CSipContentType& operator=(CSipContentType const& other) = default;

    /// The media type, the core's own text; null when none.
    char const* getMediaType() const;
    /// Null or empty clears the media type.
    int setMediaType(char const* mediaType);

    /// The number of parameters; 0 on failure.
    int getParamsCount() const;
    /// The first value of the parameter at that index, its name into `name`; null when it has
    /// no value or the index is out of range.
    char const* getParam(int index, CBrvStr& name) const;
    /// The first value of the first parameter of that name (any case).
    char const* getParam(char const* name) const;
    /// Sets the first value of the parameter of that name, adding it first when it is new; a null
    /// or empty value removes it. 0 or -1.
    int setParam(char const* name, char const* value);

    /// A core header with a media type.
    bool isValid() const override;
    /// "Content-Type: " and the media type; parameters are not shown.
    void dump(CBrvStr* out) const;

private:
    HeaderParams params() const;
};

/// Equal media types without regard to case; parameters are not compared.
bool operator==(CSipContentType const& a, CSipContentType const& b);
bool operator!=(CSipContentType const& a, CSipContentType const& b);
