/*
 * Defines the table that ties each header kind to its name on the wire, its body type and the
 * functions that read and write its value. The kind itself is the index, so a new kind needs its
 * row at the same position as its enumerator; a shifted row would give later kinds a neighbour's
 * body type, and the casts from void* would then be wrong. Creating and copying headers go through
 * the shape column, where a null shape means that no body can be made. The array is
 * constant-initialized, so static constructors elsewhere can already use it.
 */
#include <sip/platform/parser/SipCoreGrammar.h>
#include <sip/platform/parser/SipCoreHeaders.h>
#include <sip/platform/parser/SipHeaderKinds.h>
#include <sip/platform/parser/headers-ext/ExtGrammar.h>

namespace sip::core {

using namespace grammar;

namespace {

// Marks rows whose value is taken whole, even where it has commas in it. A Date such as "Sat, 13
// Nov 2010 23:29:00 GMT" has one after the weekday, free text such as Subject may contain them,
// and the parameters of Authorization and WWW-Authenticate are separated by them; cutting these
// values at commas would tear one header apart. Authentication-Info is single for the same reason:
// its comma-separated pairs belong together in one SipNameValueListHeader. Check the header's
// grammar for commas inside a value before changing a row from this to the other listing.
constexpr Listing single = Listing::single;
// Marks rows whose header may carry several values separated by commas, where the shape, reader
// and writer of the row deal with one value. "Require: 100rel, timer" thus stands for two
// SipTextHeader bodies, "100rel" and "timer", the same as two Require lines would. Allow and
// Supported have parseTokenOrNone where Require and Unsupported have parseToken, because the SIP
// grammar lets the first two come with an empty value. Kinds that share a name, such as the three
// Contact rows, have the same listing, reader and writer, and decode into one kind,
// SipHdrTypeContactAny.
constexpr Listing commas = Listing::commas;

} // namespace

// clang-format off
// Rows in en_HeaderType order. A row without shape is a kind without grammar yet: its headers are
// kept as SipHdrTypeUnknown text. The last column is the kind a header of that name decodes into.
extern constinit HeaderKind const headerKindRows[SipHeaderKindCount] = {
    // name, compact form, listing, body shape, value reader, value writer, kind decoded into
    {"Accept",                    0,   commas, &shapeOf<SipAcceptHeader>,        parseAccept,           formAccept,         SipHdrTypeAccept},
    {"Accept-Encoding",           0,   commas, &shapeOf<SipAcceptParamsHeader>,  parseAcceptParams,     formAcceptParams,   SipHdrTypeAcceptEncoding},
    {"Accept-Language",           0,   commas, &shapeOf<SipAcceptParamsHeader>,  parseAcceptParams,     formAcceptParams,   SipHdrTypeAcceptLanguage},
    {"Call-ID",                   'i', single, &shapeOf<SipCallIdHeader>,        parseCallId,           formCallId,         SipHdrTypeCallId},
    {"CSeq",                      0,   single, &shapeOf<SipCseqHeader>,          parseCseq,             formCseq,           SipHdrTypeCseq},
    {"Date",                      0,   single, &shapeOf<SipTextHeader>,          parseDate,             formText,           SipHdrTypeDate},
    {"Encryption",                0,   single, &shapeOf<SipTextHeader>,          parseFreeText,         formText,           SipHdrTypeEncryption},
    {"Expires",                   0,   single, &shapeOf<SipExpiresHeader>,       parseExpires,          formExpires,        SipHdrTypeExpiresAny},
    {"Expires",                   0,   single, &shapeOf<SipExpiresHeader>,       parseExpires,          formExpires,        SipHdrTypeExpiresAny},
    {"Expires",                   0,   single, &shapeOf<SipExpiresHeader>,       parseExpires,          formExpires,        SipHdrTypeExpiresAny},
    {"From",                      'f', single, &shapeOf<SipNameAddrHeader>,      parseNameAddrWithTags, formNameAddrHeader, SipHdrTypeFrom},
    {"Record-Route",              0,   commas, &shapeOf<SipNameAddrHeader>,      parseRoute,            formNameAddrHeader, SipHdrTypeRecordRoute},
    {"Timestamp",                 0,   single, &shapeOf<SipTimestampHeader>,     parseTimestamp,        formTimestamp,      SipHdrTypeTimestamp},
    {"To",                        't', single, &shapeOf<SipNameAddrHeader>,      parseNameAddrWithTags, formNameAddrHeader, SipHdrTypeTo},
    {"Via",                       'v', commas, &shapeOf<SipViaHeader>,           parseVia,              formVia,            SipHdrTypeVia},
    {"Content-Encoding",          'e', commas, &shapeOf<SipTextHeader>,          parseToken,            formText,           SipHdrTypeContentEncoding},
    {"Content-Length",            'l', single, &shapeOf<SipContentLengthHeader>, parseContentLength,    formContentLength,  SipHdrTypeContentLength},
    {"Content-Type",              'c', single, &shapeOf<SipContentTypeHeader>,   parseContentType,      formContentType,    SipHdrTypeContentType},
    {"Authorization",             0,   single, &shapeOf<SipCredentialHeader>,    parseCredential,       formCredential,     SipHdrTypeAuthorization},
    {"Contact",                   'm', commas, &shapeOf<SipContactHeader>,       parseContact,          formContact,        SipHdrTypeContactAny},
    {"Contact",                   'm', commas, &shapeOf<SipContactHeader>,       parseContact,          formContact,        SipHdrTypeContactAny},
    {"Contact",                   'm', commas, &shapeOf<SipContactHeader>,       parseContact,          formContact,        SipHdrTypeContactAny},
    {"Hide",                      0,   single, &shapeOf<SipTextHeader>,          parseToken,            formText,           SipHdrTypeHide},
    {"Max-Forwards",              0,   single, &shapeOf<SipMaxForwardsHeader>,   parseMaxForwards,      formMaxForwards,    SipHdrTypeMaxforwards},
    {"Organization",              0,   single, &shapeOf<SipTextHeader>,          parseFreeText,         formText,           SipHdrTypeOrganization},
    {"Priority",                  0,   single, &shapeOf<SipTextHeader>,          parseToken,            formText,           SipHdrTypePriority},
    {"Proxy-Authorization",       0,   single, &shapeOf<SipCredentialHeader>,    parseCredential,       formCredential,     SipHdrTypeProxyauthorization},
    {"Proxy-Require",             0,   commas, &shapeOf<SipTextHeader>,          parseToken,            formText,           SipHdrTypeProxyRequire},
    {"Route",                     0,   commas, &shapeOf<SipNameAddrHeader>,      parseRoute,            formNameAddrHeader, SipHdrTypeRoute},
    {"Require",                   0,   commas, &shapeOf<SipTextHeader>,          parseToken,            formText,           SipHdrTypeRequire},
    {"Response-Key",              0,   single, &shapeOf<SipTextHeader>,          parseFreeText,         formText,           SipHdrTypeResponseKey},
    {"Subject",                   's', single, &shapeOf<SipTextHeader>,          parseFreeText,         formText,           SipHdrTypeSubject},
    {"User-Agent",                0,   single, &shapeOf<SipTextHeader>,          parseFreeText,         formText,           SipHdrTypeUserAgent},
    {"Allow",                     0,   commas, &shapeOf<SipTextHeader>,          parseTokenOrNone,      formText,           SipHdrTypeAllow},
    {"Proxy-Authenticate",        0,   single, &shapeOf<SipChallengeHeader>,     parseChallenge,        formChallenge,      SipHdrTypeProxyAuthenticate},
    {"Retry-After",               0,   single, &shapeOf<SipRetryAfterHeader>,    parseRetryAfter,       formRetryAfter,     SipHdrTypeRetryAfterAny},
    {"Retry-After",               0,   single, &shapeOf<SipRetryAfterHeader>,    parseRetryAfter,       formRetryAfter,     SipHdrTypeRetryAfterAny},
    {"Retry-After",               0,   single, &shapeOf<SipRetryAfterHeader>,    parseRetryAfter,       formRetryAfter,     SipHdrTypeRetryAfterAny},
    {"Server",                    0,   single, &shapeOf<SipTextHeader>,          parseFreeText,         formText,           SipHdrTypeServer},
    {"Unsupported",               0,   commas, &shapeOf<SipTextHeader>,          parseToken,            formText,           SipHdrTypeUnsupported},
    {"Warning",                   0,   commas, &shapeOf<SipWarningHeader>,       parseWarning,          formWarning,        SipHdrTypeWarning},
    {"WWW-Authenticate",          0,   single, &shapeOf<SipChallengeHeader>,     parseChallenge,        formChallenge,      SipHdrTypeWwwAuthenticate},
    {"Authentication-Info",       0,   single, &shapeOf<SipNameValueListHeader>, parseAuthInfo,         formAuthInfo,       SipHdrTypeAuthenticationInfo},
    {"",                          0,   single, &shapeOf<SipUnknownHeader>,       parseUnknown,          formUnknown,        SipHdrTypeUnknown},
    {"MIME-Version",              0,   single, &shapeOf<SipTextHeader>,          parseMimeVersion,      formText,           SipHdrTypeMimeVersion},
    {"Accept-Contact",            'a', commas, &shapeOf<SipValueParamsHeader>,   parseFeatureParams,    formValueParams,    SipHdrTypeAcceptContact},
    {"Reject-Contact",            'j', commas, &shapeOf<SipValueParamsHeader>,   parseFeatureParams,    formValueParams,    SipHdrTypeRejectContact},
    {"Request-Disposition",       'd', commas, &shapeOf<SipTextHeader>,          parseToken,            formText,           SipHdrTypeRequestDisposition},
    {"RAck",                      0,   single, &shapeOf<SipRackHeader>,          parseRack,             formRack,           SipHdrTypeRAck},
    {"RSeq",                      0,   single, &shapeOf<SipRseqHeader>,          parseRseq,             formRseq,           SipHdrTypeRSeq},
    {"Supported",                 'k', commas, &shapeOf<SipTextHeader>,          parseTokenOrNone,      formText,           SipHdrTypeSupported},
    {"Alert-Info",                0,   commas, &shapeOf<SipValueParamsHeader>,   parseUriParams,        formUriParams,      SipHdrTypeAlertInfo},
    {"In-Reply-To",               0,   commas, &shapeOf<SipTextHeader>,          parseCallIdText,       formText,           SipHdrTypeInReplyTo},
    {"Call-Info",                 0,   commas, &shapeOf<SipValueParamsHeader>,   parseUriParams,        formUriParams,      SipHdrTypeCallInfo},
    {"Content-Language",          0,   commas, &shapeOf<SipTextHeader>,          parseLanguageTag,      formText,           SipHdrTypeContentLanguage},
    {"Error-Info",                0,   commas, &shapeOf<SipValueParamsHeader>,   parseUriParams,        formUriParams,      SipHdrTypeErrorInfo},
    {"Content-Disposition",       0,   single, &shapeOf<SipValueParamsHeader>,   parseTokenParams,      formValueParams,    SipHdrTypeContentDisposition},
    {"Refer-To",                  'r', single, &shapeOf<SipNameAddrHeader>,      parseNameAddr,         formNameAddrHeader, SipHdrTypeReferTo},
    {"Also",                      0,   commas, &shapeOf<SipNameAddrHeader>,      parseNameAddr,         formNameAddrHeader, SipHdrTypeAlso},
    {"Referred-By",               'b', single, &shapeOf<SipNameAddrHeader>,      parseNameAddr,         formNameAddrHeader, SipHdrTypeReferredBy},
    {"Replaces",                  0,   single, &shapeOf<SipReplacesHeader>,      parseReplaces,         formReplaces,       SipHdrTypeReplaces},
    {"Reply-To",                  0,   single, &shapeOf<SipNameAddrHeader>,      parseNameAddr,         formNameAddrHeader, SipHdrTypeReplyTo},
    {"Event",                     'o', single, &shapeOf<SipValueParamsHeader>,   parseTokenParams,      formValueParams,    SipHdrTypeEvent},
    {"Allow-Events",              'u', commas, &shapeOf<SipTextHeader>,          parseToken,            formText,           SipHdrTypeAllowEvents},
    {"Subscription-State",        0,   single, &shapeOf<SipValueParamsHeader>,   parseTokenParams,      formValueParams,    SipHdrTypeSubscriptionState},
    {"Min-SE",                    0,   single, &shapeOf<SipDeltaSecondsHeader>,  parseDeltaSeconds,     formDeltaSeconds,   SipHdrTypeMinSE},
    {"Session-Expires",           'x', single, &shapeOf<SipDeltaSecondsHeader>,  parseDeltaSeconds,     formDeltaSeconds,   SipHdrTypeSessionExpires},
    {"Min-Expires",               0,   single, &shapeOf<SipDeltaSecondsHeader>,  parseDeltaSecondsOnly, formDeltaSeconds,   SipHdrTypeMinExpires},
    {"P-Asserted-Identity",       0,   commas, &shapeOf<SipNameAddrHeader>,      parseNameAddr,         formNameAddrHeader, SipHdrTypePAssertId},
    {"P-Preferred-Identity",      0,   commas, &shapeOf<SipNameAddrHeader>,      parseNameAddr,         formNameAddrHeader, SipHdrTypePPreferredId},
    {"Privacy",                   0,   single, &shapeOf<SipNameValueListHeader>, parsePrivacy,          formPrivacy,        SipHdrTypePrivacy},
    {"Reason",                    0,   commas, &shapeOf<SipValueParamsHeader>,   parseTokenParams,      formValueParams,    SipHdrTypeReason},
    {"Answer-Mode",               0,   single, &shapeOf<SipValueParamsHeader>,   parseTokenParams,      formValueParams,    SipHdrTypeAnswerMode},
    {"Priv-Answer-Mode",          0,   single, &shapeOf<SipValueParamsHeader>,   parseTokenParams,      formValueParams,    SipHdrTypePrivAnswerMode},
    {"Resource-Priority",         0,   commas, &shapeOf<SipResourcePriorityHeader>, parseResourcePriority, formResourcePriority, SipHdrTypeResourcePriority},
    {"Accept-Resource-Priority",  0,   commas, &shapeOf<SipResourcePriorityHeader>, parseResourcePriority, formResourcePriority, SipHdrTypeAcceptResourcePriority},
    {"History-Info",              0,   commas, &shapeOf<SipHistoryInfoHeader>,   parseHistoryInfo,      formHistoryInfo,    SipHdrTypeHistoryInfo},
    {"Service-Route",             0,   commas, &shapeOf<SipNameAddrHeader>,      parseRoute,            formNameAddrHeader, SipHdrTypeServiceRoute},
    {"Proxy-Authentication-Info", 0,   single, &shapeOf<SipNameValueListHeader>, parseAuthInfo,         formAuthInfo,       SipHdrTypeProxyAuthenticationInfo},
    {"P-Early-Media",             0,   commas, &shapeOf<SipTextHeader>,          parseToken,            formText,           SipHdrTypePEarlyMedia},
    {"Diversion",                 0,   commas, &shapeOf<SipNameAddrHeader>,      parseRoute,            formNameAddrHeader, SipHdrTypeDiversion},
    {"P-Access-Network-Info",     0,   commas, &shapeOf<SipValueParamsHeader>,   parseTokenParams,      formValueParams,    SipHdrTypePAccessNetworkInfo},
    {"",                          0,   single, nullptr,                          nullptr,               nullptr,            SipHdrTypeAny},
};

// clang-format on

} // namespace sip::core
