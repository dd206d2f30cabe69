#include <sip/platform/parser/SipCoreGrammar.h>
#include <sip/platform/parser/SipCoreHeaders.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace sip::core {
namespace {

using namespace grammar;
constexpr Listing single = Listing::single;
constexpr Listing commas = Listing::commas;

// clang-format off
// Rows in en_HeaderType order. A row without shape is a kind without grammar yet: its headers are
// kept as SipHdrTypeUnknown text. The last column is the kind a header of that name decodes into.
constexpr HeaderKind kinds[SipHeaderKindCount] = {
    // name, compact form, listing, body shape, value reader, value writer, kind decoded into
    {"Accept",                    0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeAccept},
    {"Accept-Encoding",           0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeAcceptEncoding},
    {"Accept-Language",           0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeAcceptLanguage},
    {"Call-ID",                   'i', single, &shapeOf<SipCallIdHeader>,        parseCallId,           formCallId,         SipHdrTypeCallId},
    {"CSeq",                      0,   single, &shapeOf<SipCseqHeader>,          parseCseq,             formCseq,           SipHdrTypeCseq},
    {"Date",                      0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeDate},
    {"Encryption",                0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeEncryption},
    {"Expires",                   0,   single, &shapeOf<SipExpiresHeader>,       parseExpires,          formExpires,        SipHdrTypeExpiresAny},
    {"Expires",                   0,   single, &shapeOf<SipExpiresHeader>,       parseExpires,          formExpires,        SipHdrTypeExpiresAny},
    {"Expires",                   0,   single, &shapeOf<SipExpiresHeader>,       parseExpires,          formExpires,        SipHdrTypeExpiresAny},
    {"From",                      'f', single, &shapeOf<SipNameAddrHeader>,      parseNameAddrWithTags, formNameAddrHeader, SipHdrTypeFrom},
    {"Record-Route",              0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeRecordRoute},
    {"Timestamp",                 0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeTimestamp},
    {"To",                        't', single, &shapeOf<SipNameAddrHeader>,      parseNameAddrWithTags, formNameAddrHeader, SipHdrTypeTo},
    {"Via",                       'v', commas, &shapeOf<SipViaHeader>,           parseVia,              formVia,            SipHdrTypeVia},
    {"Content-Encoding",          'e', commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeContentEncoding},
    {"Content-Length",            'l', single, &shapeOf<SipContentLengthHeader>, parseContentLength,    formContentLength,  SipHdrTypeContentLength},
    {"Content-Type",              'c', single, &shapeOf<SipContentTypeHeader>,   parseContentType,      formContentType,    SipHdrTypeContentType},
    {"Authorization",             0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeAuthorization},
    {"Contact",                   'm', commas, &shapeOf<SipContactHeader>,       parseContact,          formContact,        SipHdrTypeContactAny},
    {"Contact",                   'm', commas, &shapeOf<SipContactHeader>,       parseContact,          formContact,        SipHdrTypeContactAny},
    {"Contact",                   'm', commas, &shapeOf<SipContactHeader>,       parseContact,          formContact,        SipHdrTypeContactAny},
    {"Hide",                      0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeHide},
    {"Max-Forwards",              0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeMaxforwards},
    {"Organization",              0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeOrganization},
    {"Priority",                  0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypePriority},
    {"Proxy-Authorization",       0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeProxyauthorization},
    {"Proxy-Require",             0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeProxyRequire},
    {"Route",                     0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeRoute},
    {"Require",                   0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeRequire},
    {"Response-Key",              0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeResponseKey},
    {"Subject",                   's', single, nullptr,                          nullptr,               nullptr,            SipHdrTypeSubject},
    {"User-Agent",                0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeUserAgent},
    {"Allow",                     0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeAllow},
    {"Proxy-Authenticate",        0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeProxyAuthenticate},
    {"Retry-After",               0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeRetryAfterAny},
    {"Retry-After",               0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeRetryAfterAny},
    {"Retry-After",               0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeRetryAfterAny},
    {"Server",                    0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeServer},
    {"Unsupported",               0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeUnsupported},
    {"Warning",                   0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeWarning},
    {"WWW-Authenticate",          0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeWwwAuthenticate},
    {"Authentication-Info",       0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeAuthenticationInfo},
    {"",                          0,   single, &shapeOf<SipUnknownHeader>,       parseUnknown,          formUnknown,        SipHdrTypeUnknown},
    {"MIME-Version",              0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeMimeVersion},
    {"Accept-Contact",            'a', commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeAcceptContact},
    {"Reject-Contact",            'j', commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeRejectContact},
    {"Request-Disposition",       'd', commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeRequestDisposition},
    {"RAck",                      0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeRAck},
    {"RSeq",                      0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeRSeq},
    {"Supported",                 'k', commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeSupported},
    {"Alert-Info",                0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeAlertInfo},
    {"In-Reply-To",               0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeInReplyTo},
    {"Call-Info",                 0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeCallInfo},
    {"Content-Language",          0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeContentLanguage},
    {"Error-Info",                0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeErrorInfo},
    {"Content-Disposition",       0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeContentDisposition},
    {"Refer-To",                  'r', single, &shapeOf<SipNameAddrHeader>,      parseNameAddr,         formNameAddrHeader, SipHdrTypeReferTo},
    {"Also",                      0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeAlso},
    {"Referred-By",               'b', single, &shapeOf<SipNameAddrHeader>,      parseNameAddr,         formNameAddrHeader, SipHdrTypeReferredBy},
    {"Replaces",                  0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeReplaces},
    {"Reply-To",                  0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeReplyTo},
    {"Event",                     'o', single, nullptr,                          nullptr,               nullptr,            SipHdrTypeEvent},
    {"Allow-Events",              'u', commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeAllowEvents},
    {"Subscription-State",        0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeSubscriptionState},
    {"Min-SE",                    0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeMinSE},
    {"Session-Expires",           'x', single, nullptr,                          nullptr,               nullptr,            SipHdrTypeSessionExpires},
    {"Min-Expires",               0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeMinExpires},
    {"P-Asserted-Identity",       0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypePAssertId},
    {"P-Preferred-Identity",      0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypePPreferredId},
    {"Privacy",                   0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypePrivacy},
    {"Reason",                    0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeReason},
    {"Answer-Mode",               0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeAnswerMode},
    {"Priv-Answer-Mode",          0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypePrivAnswerMode},
    {"Resource-Priority",         0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeResourcePriority},
    {"Accept-Resource-Priority",  0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeAcceptResourcePriority},
    {"History-Info",              0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeHistoryInfo},
    {"Service-Route",             0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeServiceRoute},
    {"Proxy-Authentication-Info", 0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeProxyAuthenticationInfo},
    {"P-Early-Media",             0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypePEarlyMedia},
    {"Diversion",                 0,   commas, nullptr,                          nullptr,               nullptr,            SipHdrTypeDiversion},
    {"P-Access-Network-Info",     0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypePAccessNetworkInfo},
    {"",                          0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeAny},
};

// clang-format on

constexpr unsigned char lower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

constexpr std::uint32_t hashName(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ lower(c)) * 16777619u;
    return h;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Name lookup: an open-addressed table of the kinds by the hash of their lower-case name, and the
// compact forms by letter. Built once from the rows.
struct NameIndex
{
    static constexpr std::size_t size = 256;
    std::array<signed char, size> slots{};
    std::array<signed char, 256> compact{};

    NameIndex()
    {
        slots.fill(-1);
        compact.fill(-1);
        for (int kind = 0; kind < SipHeaderKindCount; ++kind) {
            HeaderKind const& row = kinds[kind];
            if (!*row.name || row.decodeAs != kind)
                continue;
            std::size_t slot = hashName(row.name) % size;
            while (slots[slot] >= 0)
                slot = (slot + 1) % size;
            slots[slot] = static_cast<signed char>(kind);
            if (row.compact) {
                compact[lower(row.compact)] = static_cast<signed char>(kind);
            }
        }
    }
};

NameIndex const& nameIndex()
{
    static NameIndex const index;
    return index;
}

} // namespace

HeaderKind const& headerKind(en_HeaderType kind)
{
    if (kind < 0 || kind >= SipHeaderKindCount)
        return kinds[SipHdrTypeAny];
    return kinds[kind];
}

en_HeaderType headerKindOfName(std::string_view name)
{
    NameIndex const& index = nameIndex();
    if (name.size() == 1) {
        signed char kind = index.compact[lower(static_cast<unsigned char>(name[0]))];
        return kind >= 0 ? static_cast<en_HeaderType>(kind) : SipHdrTypeUnknown;
    }
    for (std::size_t slot = hashName(name) % NameIndex::size;; slot = (slot + 1) % NameIndex::size) {
        signed char kind = index.slots[slot];
        if (kind < 0)
            return SipHdrTypeUnknown;
        if (sameName(kinds[kind].name, name))
            return static_cast<en_HeaderType>(kind);
    }
}

bool kindMatches(en_HeaderType kind, en_HeaderType wanted)
{
    if (kind == wanted)
        return true;
    switch (wanted) {
    case SipHdrTypeExpiresAny:
        return kind == SipHdrTypeExpiresDate || kind == SipHdrTypeExpiresSec;
    case SipHdrTypeContactAny:
        return kind == SipHdrTypeContactNormal || kind == SipHdrTypeContactWildCard;
    case SipHdrTypeRetryAfterAny:
        return kind == SipHdrTypeRetryAfterDate || kind == SipHdrTypeRetryAfterSec;
    default:
        return false;
    }
}

} // namespace sip::core
