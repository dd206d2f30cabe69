// Every extension header kind read from real header lines and written again.

#include "ExtHeaderTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace ext_testing;

struct Line
{
    char const* received;             ///< the header lines as a peer sends them
    en_HeaderType kind;               ///< the kind they decode into
    SipU32bit count;                  ///< headers of that kind in the message
    std::vector<char const*> written; ///< the lines the encoder writes again
};

void PrintTo(Line const& line, std::ostream* out)
{
    *out << line.received;
}

class ExtHeaderLine : public ::testing::TestWithParam<Line>
{};

TEST_P(ExtHeaderLine, DecodesIntoItsKindAndIsWrittenAgainTheSameWayAlsoByACopy)
{
    Line const& line = GetParam();
    Decoded first;
    decodeWith(line.received, first);
    ASSERT_TRUE(first.ok()) << "error " << first.error;
    EXPECT_EQ(countOf(first.get(), line.kind), line.count);

    std::string formed = encode(first.get());
    std::string name = sip::core::headerKind(line.kind).name;
    std::vector<std::string> expected(line.written.begin(), line.written.end());
    EXPECT_EQ(linesNamed(formed, name), expected) << formed;

    // A deep copy of each header writes the same value.
    for (SipU32bit index = 0; index < line.count; ++index) {
        HeaderOwner view;
        SipError err;
        ASSERT_TRUE(sip_getHeaderAtIndex(first.get(), line.kind, view.header, index, &err));
        HeaderOwner copy(view.header->dType);
        ASSERT_TRUE(sip_cloneSipHeader(copy.header, view.header, &err));
        EXPECT_NE(copy.header->pHeader, view.header->pHeader);
        sip::core::TextWriter original;
        sip::core::TextWriter copied;
        sip::core::headerKind(view.header->dType).form(*view.header, original);
        sip::core::headerKind(copy.header->dType).form(*copy.header, copied);
        EXPECT_EQ(copied.view(), original.view());
    }

    Decoded second;
    decode(formed, second);
    ASSERT_TRUE(second.ok()) << "error " << second.error << " on\n" << formed;
    EXPECT_EQ(encode(second.get()), formed);
}

// Examples of RFC 3261 (20.x), 3262, 3265, 3323, 3325, 3326, 3891, 4028, 4412, 5009, 5373, 7044,
// 7315 and 5806, with the blanks and compact forms that peers use.
INSTANTIATE_TEST_SUITE_P(
    Rfc, ExtHeaderLine,
    ::testing::Values(
        Line{"Accept: application/sdp;level=1, application/x-private, text/html\r\n",
             SipHdrTypeAccept,
             3,
             {"Accept: application/sdp;level=1", "Accept: application/x-private", "Accept: text/html"}},
        Line{"Accept-Encoding: gzip;q=0.7, *\r\n",
             SipHdrTypeAcceptEncoding,
             2,
             {"Accept-Encoding: gzip;q=0.7", "Accept-Encoding: *"}},
        Line{"Accept-Language: da, en-gb;q=0.8, en;q=0.7\r\n",
             SipHdrTypeAcceptLanguage,
             3,
             {"Accept-Language: da", "Accept-Language: en-gb;q=0.8", "Accept-Language: en;q=0.7"}},
        Line{"Date: Sat, 13 Nov 2010 23:29:00 GMT\r\n",
             SipHdrTypeDate,
             1,
             {"Date: Sat, 13 Nov 2010 23:29:00 GMT"}},
        Line{"Record-Route: <sip:server10.biloxi.com;lr>,\r\n <sip:bigbox3.site3.atlanta.com;lr>\r\n",
             SipHdrTypeRecordRoute,
             2,
             {"Record-Route: <sip:server10.biloxi.com;lr>",
              "Record-Route: <sip:bigbox3.site3.atlanta.com;lr>"}},
        Line{"Timestamp: 54.07 0.5\r\n", SipHdrTypeTimestamp, 1, {"Timestamp: 54.07 0.5"}},
        Line{"e: gzip, tar\r\n",
             SipHdrTypeContentEncoding,
             2,
             {"Content-Encoding: gzip", "Content-Encoding: tar"}},
        Line{"Authorization: Digest username=\"Alice\", realm=\"atlanta.com\",\r\n"
             " nonce=\"84a4cc6f3082121f32b42a2187831a9e\",uri=\"sip:bob@biloxi.com\",\r\n"
             " response=\"7587245234b3434cc3412213e5f113a5432\", nc=00000001, qop=auth\r\n",
             SipHdrTypeAuthorization,
             1,
             {"Authorization: Digest username=\"Alice\", realm=\"atlanta.com\", "
              "nonce=\"84a4cc6f3082121f32b42a2187831a9e\", uri=\"sip:bob@biloxi.com\", "
              "response=\"7587245234b3434cc3412213e5f113a5432\", nc=00000001, qop=auth"}},
        Line{"Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n",
             SipHdrTypeAuthorization,
             1,
             {"Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="}},
        Line{"Hide: route\r\n", SipHdrTypeHide, 1, {"Hide: route"}},
        Line{"Encryption: PGP version=2.6.2,encoding=ascii\r\n",
             SipHdrTypeEncryption,
             1,
             {"Encryption: PGP version=2.6.2,encoding=ascii"}},
        Line{"Response-Key: PGP version=2.6.2\r\n",
             SipHdrTypeResponseKey,
             1,
             {"Response-Key: PGP version=2.6.2"}},
        Line{"Also: <sip:jones@ieee.org>, \"Sue\" <sip:sue@ieee.org>\r\n",
             SipHdrTypeAlso,
             2,
             {"Also: <sip:jones@ieee.org>", "Also: \"Sue\" <sip:sue@ieee.org>"}},
        Line{"Server: ExampleProxy/1.0 (Linux; \\(x86\\)) libsip/2.3\r\n",
             SipHdrTypeServer,
             1,
             {"Server: ExampleProxy/1.0 (Linux; \\(x86\\)) libsip/2.3"}},
        // Product texts are kept as they come, whatever their shape.
        Line{"User-Agent: Foo/1.0/2 @home, beta\r\n",
             SipHdrTypeUserAgent,
             1,
             {"User-Agent: Foo/1.0/2 @home, beta"}},
        Line{"Retry-After: 60 ((((((((((((((((x))))))))))))))))\r\n",
             SipHdrTypeRetryAfterSec,
             1,
             {"Retry-After: 60 ((((((((((((((((x))))))))))))))))"}},
        Line{"Max-Forwards: 6\r\n", SipHdrTypeMaxforwards, 1, {"Max-Forwards: 6"}},
        Line{"Organization: Boxes by Bob\r\n", SipHdrTypeOrganization, 1, {"Organization: Boxes by Bob"}},
        Line{"Priority: emergency\r\n", SipHdrTypePriority, 1, {"Priority: emergency"}},
        Line{"Proxy-Authorization: Digest username=\"Alice\", realm=\"atlanta.com\", "
             "nonce=\"c60f3082ee1212b402a21831ae\", "
             "response=\"245f23415f11432b3434341c022\"\r\n",
             SipHdrTypeProxyauthorization,
             1,
             {"Proxy-Authorization: Digest username=\"Alice\", realm=\"atlanta.com\", "
              "nonce=\"c60f3082ee1212b402a21831ae\", response=\"245f23415f11432b3434341c022\""}},
        Line{"Proxy-Require: foo\r\n", SipHdrTypeProxyRequire, 1, {"Proxy-Require: foo"}},
        Line{"Route: <sip:bigbox3.site3.atlanta.com;lr>,\r\n <sip:server10.biloxi.com;lr>\r\n",
             SipHdrTypeRoute,
             2,
             {"Route: <sip:bigbox3.site3.atlanta.com;lr>", "Route: <sip:server10.biloxi.com;lr>"}},
        Line{"Route:\r\n <sip:services.example.com;lr;unknownwith=value;unknown-no-value>\r\n",
             SipHdrTypeRoute,
             1,
             {"Route: <sip:services.example.com;lr;unknownwith=value;unknown-no-value>"}},
        Line{"Require: 100rel\r\n", SipHdrTypeRequire, 1, {"Require: 100rel"}},
        Line{"s: Need more boxes\r\n", SipHdrTypeSubject, 1, {"Subject: Need more boxes"}},
        Line{"User-Agent: sample-phone/1.0 (handset)\r\n",
             SipHdrTypeUserAgent,
             1,
             {"User-Agent: sample-phone/1.0 (handset)"}},
        Line{"Allow: INVITE, ACK, OPTIONS, CANCEL, BYE\r\n",
             SipHdrTypeAllow,
             5,
             {"Allow: INVITE", "Allow: ACK", "Allow: OPTIONS", "Allow: CANCEL", "Allow: BYE"}},
        Line{"Proxy-Authenticate: Digest realm=\"atlanta.com\",\r\n domain=\"sip:ss1.carrier.com\", "
             "qop=\"auth\",\r\n"
             " nonce=\"f84f1cec41e6cbe5aea9c8e88d359\",\r\n opaque=\"\", stale=FALSE, algorithm=MD5\r\n",
             SipHdrTypeProxyAuthenticate,
             1,
             {"Proxy-Authenticate: Digest realm=\"atlanta.com\", domain=\"sip:ss1.carrier.com\", "
              "qop=\"auth\", "
              "nonce=\"f84f1cec41e6cbe5aea9c8e88d359\", opaque=\"\", stale=FALSE, algorithm=MD5"}},
        Line{"Retry-After: 18000;duration=3600\r\n",
             SipHdrTypeRetryAfterSec,
             1,
             {"Retry-After: 18000;duration=3600"}},
        Line{"Retry-After: 120 (I'm in a meeting)\r\n",
             SipHdrTypeRetryAfterAny,
             1,
             {"Retry-After: 120 (I'm in a meeting)"}},
        Line{"Retry-After: Sat, 13 Nov 2010 23:29:00 GMT\r\n",
             SipHdrTypeRetryAfterDate,
             1,
             {"Retry-After: Sat, 13 Nov 2010 23:29:00 GMT"}},
        Line{"Server: HomeServer v2\r\n", SipHdrTypeServer, 1, {"Server: HomeServer v2"}},
        Line{"Unsupported: foo\r\n", SipHdrTypeUnsupported, 1, {"Unsupported: foo"}},
        Line{"Warning: 307 isi.edu \"Session parameter 'foo' not understood\",\r\n"
             " 301 isi.edu \"Incompatible network address type 'E.164'\"\r\n",
             SipHdrTypeWarning,
             2,
             {"Warning: 307 isi.edu \"Session parameter 'foo' not understood\"",
              "Warning: 301 isi.edu \"Incompatible network address type 'E.164'\""}},
        Line{
            "WWW-Authenticate: Digest realm=\"atlanta.com\", domain=\"sip:boxesbybob.com\", qop=\"auth\",\r\n"
            " nonce=\"f84f1cec41e6cbe5aea9c8e88d359\", opaque=\"\", stale=FALSE, algorithm=MD5\r\n",
            SipHdrTypeWwwAuthenticate,
            1,
            {"WWW-Authenticate: Digest realm=\"atlanta.com\", domain=\"sip:boxesbybob.com\", qop=\"auth\", "
             "nonce=\"f84f1cec41e6cbe5aea9c8e88d359\", opaque=\"\", stale=FALSE, algorithm=MD5"}},
        Line{"Authentication-Info: nextnonce=\"47364c23432d2e131a5fb210812c\", qop=auth, "
             "rspauth=\"6629fae4\",\r\n"
             " cnonce=\"0a4f113b\", nc=00000001\r\n",
             SipHdrTypeAuthenticationInfo,
             1,
             {"Authentication-Info: nextnonce=\"47364c23432d2e131a5fb210812c\", qop=auth, "
              "rspauth=\"6629fae4\", "
              "cnonce=\"0a4f113b\", nc=00000001"}},
        Line{"MIME-Version: 1.0\r\n", SipHdrTypeMimeVersion, 1, {"MIME-Version: 1.0"}},
        Line{"a: *;audio;require;explicit, *;+sip.automata=\"TRUE\"\r\n",
             SipHdrTypeAcceptContact,
             2,
             {"Accept-Contact: *;audio;require;explicit", "Accept-Contact: *;+sip.automata=\"TRUE\""}},
        Line{"j: *;actor=\"msg-taker\";video\r\n",
             SipHdrTypeRejectContact,
             1,
             {"Reject-Contact: *;actor=\"msg-taker\";video"}},
        Line{"d: proxy, recurse, parallel\r\n",
             SipHdrTypeRequestDisposition,
             3,
             {"Request-Disposition: proxy", "Request-Disposition: recurse", "Request-Disposition: parallel"}},
        Line{"RAck: 776656 1 INVITE\r\n", SipHdrTypeRAck, 1, {"RAck: 776656 1 INVITE"}},
        Line{"RSeq: 988789\r\n", SipHdrTypeRSeq, 1, {"RSeq: 988789"}},
        Line{"k: 100rel, timer\r\n", SipHdrTypeSupported, 2, {"Supported: 100rel", "Supported: timer"}},
        Line{"Alert-Info: <http://www.example.com/sounds/moo.wav>\r\n",
             SipHdrTypeAlertInfo,
             1,
             {"Alert-Info: <http://www.example.com/sounds/moo.wav>"}},
        Line{"In-Reply-To: 70710@saturn.bell-tel.com, 17320@saturn.bell-tel.com\r\n",
             SipHdrTypeInReplyTo,
             2,
             {"In-Reply-To: 70710@saturn.bell-tel.com", "In-Reply-To: 17320@saturn.bell-tel.com"}},
        Line{"Call-Info: <http://wwww.example.com/alice/photo.jpg> ;purpose=icon,\r\n"
             " <http://www.example.com/alice/> ;purpose=info\r\n",
             SipHdrTypeCallInfo,
             2,
             {"Call-Info: <http://wwww.example.com/alice/photo.jpg>;purpose=icon",
              "Call-Info: <http://www.example.com/alice/>;purpose=info"}},
        Line{"Content-Language: fr, en-GB\r\n",
             SipHdrTypeContentLanguage,
             2,
             {"Content-Language: fr", "Content-Language: en-GB"}},
        Line{"Error-Info: <sip:not-in-service-recording@atlanta.com>\r\n",
             SipHdrTypeErrorInfo,
             1,
             {"Error-Info: <sip:not-in-service-recording@atlanta.com>"}},
        Line{"Content-Disposition: session;handling=optional\r\n",
             SipHdrTypeContentDisposition,
             1,
             {"Content-Disposition: session;handling=optional"}},
        Line{"Replaces: 98732@sip.example.com;from-tag=r33th4x0r;to-tag=ff87ff\r\n",
             SipHdrTypeReplaces,
             1,
             {"Replaces: 98732@sip.example.com;to-tag=ff87ff;from-tag=r33th4x0r"}},
        Line{"Replaces: 12345600@atlanta.example.com;from-tag=1234567;to-tag=23431;early-only\r\n",
             SipHdrTypeReplaces,
             1,
             {"Replaces: 12345600@atlanta.example.com;to-tag=23431;from-tag=1234567;early-only"}},
        Line{"Reply-To: Bob <sip:bob@biloxi.com>\r\n",
             SipHdrTypeReplyTo,
             1,
             {"Reply-To: Bob <sip:bob@biloxi.com>"}},
        Line{"o: presence;id=1234\r\n", SipHdrTypeEvent, 1, {"Event: presence;id=1234"}},
        Line{"u: presence, dialog\r\n",
             SipHdrTypeAllowEvents,
             2,
             {"Allow-Events: presence", "Allow-Events: dialog"}},
        Line{"Subscription-State: active;expires=599\r\n",
             SipHdrTypeSubscriptionState,
             1,
             {"Subscription-State: active;expires=599"}},
        Line{"Subscription-State: terminated;reason=timeout;retry-after=20\r\n",
             SipHdrTypeSubscriptionState,
             1,
             {"Subscription-State: terminated;reason=timeout;retry-after=20"}},
        Line{"Min-SE: 3600\r\n", SipHdrTypeMinSE, 1, {"Min-SE: 3600"}},
        Line{"Session-Expires: 4000;refresher=uac\r\n",
             SipHdrTypeSessionExpires,
             1,
             {"Session-Expires: 4000;refresher=uac"}},
        Line{"x: 1800\r\n", SipHdrTypeSessionExpires, 1, {"Session-Expires: 1800"}},
        Line{"Min-Expires: 60\r\n", SipHdrTypeMinExpires, 1, {"Min-Expires: 60"}},
        Line{"P-Asserted-Identity: \"Cullen Jennings\" <sip:fluffy@cisco.com>, tel:+14085264000\r\n",
             SipHdrTypePAssertId,
             2,
             {"P-Asserted-Identity: \"Cullen Jennings\" <sip:fluffy@cisco.com>",
              "P-Asserted-Identity: <tel:+14085264000>"}},
        Line{"P-Preferred-Identity: \"Cullen Jennings\" <sip:fluffy@cisco.com>\r\n",
             SipHdrTypePPreferredId,
             1,
             {"P-Preferred-Identity: \"Cullen Jennings\" <sip:fluffy@cisco.com>"}},
        Line{"Privacy: id;user\r\n", SipHdrTypePrivacy, 1, {"Privacy: id;user"}},
        Line{"Reason: SIP ;cause=200 ;text=\"Call completed elsewhere\"\r\n",
             SipHdrTypeReason,
             1,
             {"Reason: SIP;cause=200;text=\"Call completed elsewhere\""}},
        Line{
            "Reason: Q.850;cause=16;text=\"Terminated\", SIP;cause=600;text=\"Busy Everywhere\"\r\n",
            SipHdrTypeReason,
            2,
            {"Reason: Q.850;cause=16;text=\"Terminated\"", "Reason: SIP;cause=600;text=\"Busy Everywhere\""}},
        Line{"Answer-Mode: Auto;require\r\n", SipHdrTypeAnswerMode, 1, {"Answer-Mode: Auto;require"}},
        Line{"Priv-Answer-Mode: Manual\r\n", SipHdrTypePrivAnswerMode, 1, {"Priv-Answer-Mode: Manual"}},
        Line{"Resource-Priority: dsn.flash, wps.3\r\n",
             SipHdrTypeResourcePriority,
             2,
             {"Resource-Priority: dsn.flash", "Resource-Priority: wps.3"}},
        Line{"Accept-Resource-Priority: dsn.flash-override, dsn.flash, q735.4\r\n",
             SipHdrTypeAcceptResourcePriority,
             3,
             {"Accept-Resource-Priority: dsn.flash-override", "Accept-Resource-Priority: dsn.flash",
              "Accept-Resource-Priority: q735.4"}},
        Line{"History-Info: <sip:Bob@example.com>;index=1,\r\n"
             " <sip:office@example.com?Reason=SIP%3Bcause%3D302>;index=1.1;rc=1\r\n",
             SipHdrTypeHistoryInfo,
             2,
             {"History-Info: <sip:Bob@example.com>;index=1",
              "History-Info: <sip:office@example.com?Reason=SIP%3Bcause%3D302>;index=1.1;rc=1"}},
        Line{"Service-Route: <sip:P2.HOME.EXAMPLE.COM;lr>,\r\n <sip:HSP.HOME.EXAMPLE.COM;lr>\r\n",
             SipHdrTypeServiceRoute,
             2,
             {"Service-Route: <sip:P2.HOME.EXAMPLE.COM;lr>", "Service-Route: <sip:HSP.HOME.EXAMPLE.COM;lr>"}},
        Line{"Proxy-Authentication-Info: rspauth=\"ab12\", cnonce=\"0a4f113b\"\r\n",
             SipHdrTypeProxyAuthenticationInfo,
             1,
             {"Proxy-Authentication-Info: rspauth=\"ab12\", cnonce=\"0a4f113b\""}},
        Line{"P-Early-Media: sendrecv, gated\r\n",
             SipHdrTypePEarlyMedia,
             2,
             {"P-Early-Media: sendrecv", "P-Early-Media: gated"}},
        Line{"Diversion: <sip:1234@example.com>;reason=unconditional;counter=1\r\n",
             SipHdrTypeDiversion,
             1,
             {"Diversion: <sip:1234@example.com>;reason=unconditional;counter=1"}},
        Line{"P-Access-Network-Info: 3GPP-UTRAN-TDD; utran-cell-id-3gpp=23456789ABCDE; network-provided\r\n",
             SipHdrTypePAccessNetworkInfo,
             1,
             {"P-Access-Network-Info: 3GPP-UTRAN-TDD;utran-cell-id-3gpp=23456789ABCDE;network-provided"}}));

struct Refused
{
    char const* received;
    en_HeaderType kind; ///< the kind that the lenient decode reports as bad
};

void PrintTo(Refused const& line, std::ostream* out)
{
    *out << line.received;
}

class ExtHeaderMalformed : public ::testing::TestWithParam<Refused>
{};

TEST_P(ExtHeaderMalformed, RefusesTheMessageOrRecordsTheHeaderAsBad)
{
    Refused const& line = GetParam();
    Decoded strict;
    decodeWith(line.received, strict);
    EXPECT_FALSE(strict.ok());
    EXPECT_EQ(strict.error, E_PARSER_ERROR);

    Decoded lenient;
    decodeWith(line.received, lenient, true);
    ASSERT_TRUE(lenient.ok()) << "error " << lenient.error;
    SipU32bit bad = 0;
    SipError err;
    sip_getBadHeaderCount(lenient.get(), &bad, &err);
    ASSERT_EQ(bad, 1u);
    SipBadHeader* header = nullptr;
    ASSERT_TRUE(sip_getBadHeaderAtIndex(lenient.get(), &header, 0, &err));
    EXPECT_EQ(header->dType, line.kind);
    sip_freeSipBadHeader(header);
    EXPECT_EQ(countOf(lenient.get(), line.kind), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Broken, ExtHeaderMalformed,
    ::testing::Values(
        Refused{"Max-Forwards: 300\r\n", SipHdrTypeMaxforwards},
        Refused{"Max-Forwards: 99999999999999999999\r\n", SipHdrTypeMaxforwards},
        Refused{"Max-Forwards: -1\r\n", SipHdrTypeMaxforwards},
        Refused{"RSeq: 4294967296\r\n", SipHdrTypeRSeq}, Refused{"RAck: 776656 INVITE\r\n", SipHdrTypeRAck},
        Refused{"Session-Expires: 90;refresher\"\r\n", SipHdrTypeSessionExpires},
        Refused{"Min-Expires: 60 seconds\r\n", SipHdrTypeMinExpires},
        Refused{"Retry-After: 120 (unclosed\r\n", SipHdrTypeRetryAfterAny},
        Refused{"Retry-After: tomorrow\r\n", SipHdrTypeRetryAfterAny},
        Refused{"Date: 13 Nov 2010 23:29:00\r\n", SipHdrTypeDate},
        Refused{"Allow: INV ITE\r\n", SipHdrTypeAllow}, Refused{"MIME-Version: 1\r\n", SipHdrTypeMimeVersion},
        Refused{"Retry-After: 120 (((((((((((((((((x)))))))))))))))))\r\n",
                SipHdrTypeRetryAfterAny}, // nested too deep
        Refused{"Content-Language: abcdefghi\r\n", SipHdrTypeContentLanguage},
        Refused{"Route: sip:bare@example.com\r\n", SipHdrTypeRoute},
        Refused{"Record-Route: <sip:p1.example.com;lr\r\n", SipHdrTypeRecordRoute},
        Refused{"History-Info: <sip:a@example.com>;index=\r\n", SipHdrTypeHistoryInfo},
        Refused{"WWW-Authenticate: Digest realm=\"atlanta.com\", Basic realm=\"x\"\r\n",
                SipHdrTypeWwwAuthenticate},
        Refused{"Proxy-Authenticate: Digest realm=\"unclosed\r\n", SipHdrTypeProxyAuthenticate},
        Refused{"Authorization: Digest username=\"a\",,realm=\"b\"\r\n", SipHdrTypeAuthorization},
        Refused{"Authentication-Info: nextnonce\r\n", SipHdrTypeAuthenticationInfo},
        Refused{"Warning: 3070 isi.edu \"text\"\r\n", SipHdrTypeWarning},
        Refused{"Warning: 307 isi.edu unquoted\r\n", SipHdrTypeWarning},
        Refused{"Alert-Info: http://www.example.com/sounds/moo.wav\r\n", SipHdrTypeAlertInfo},
        Refused{"Call-Info: <>;purpose=icon\r\n", SipHdrTypeCallInfo},
        Refused{"Event: ;id=1\r\n", SipHdrTypeEvent},
        Refused{"Subscription-State: active;expires=\r\n", SipHdrTypeSubscriptionState},
        Refused{"Accept-Contact: audio\r\n", SipHdrTypeAcceptContact},
        Refused{"Accept: application\r\n", SipHdrTypeAccept},
        Refused{"Replaces: ;to-tag=a\r\n", SipHdrTypeReplaces},
        Refused{"Privacy: id;;user\r\n", SipHdrTypePrivacy},
        Refused{"Resource-Priority: wps\r\n", SipHdrTypeResourcePriority},
        Refused{"Resource-Priority: dsn.flash.x\r\n", SipHdrTypeResourcePriority},
        Refused{"Timestamp: .5\r\n", SipHdrTypeTimestamp},
        Refused{"P-Asserted-Identity: \"Cullen <sip:fluffy@cisco.com>\r\n", SipHdrTypePAssertId}));

} // namespace
