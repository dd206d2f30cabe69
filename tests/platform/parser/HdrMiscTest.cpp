// Accept, Accept-Encoding, Accept-Language, Warning, Replaces, Privacy and Resource-Priority, and
// the kinds of one text.

#include "ExtHeaderTesting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace ext_testing;

TEST(AcceptHeaders, KeepTheRangeApartFromItsParameters)
{
    Decoded decoded;
    decodeWith("Accept: application/sdp ;level=1;q=0.5\r\nAccept-Language: en-gb;q=0.8;x\r\n", decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner acceptView;
    auto* accept = headerBody<SipAcceptHeader>(decoded.get(), SipHdrTypeAccept, 0, acceptView);
    ASSERT_NE(accept, nullptr);
    EXPECT_STREQ(accept->pMediaRange, "application/sdp");
    EXPECT_STREQ(accept->pAcceptRange, ";level=1;q=0.5");

    HeaderOwner languageView;
    auto* language =
        headerBody<SipAcceptParamsHeader>(decoded.get(), SipHdrTypeAcceptLanguage, 0, languageView);
    ASSERT_NE(language, nullptr);
    EXPECT_STREQ(language->pValue, "en-gb");
    SipU32bit count = 0;
    SipError err;
    ASSERT_TRUE(sip_getAcceptParamCountFromAcceptLangHdr(languageView.header, &count, &err));
    EXPECT_EQ(count, 2u);
    SipNameValuePair* flag = nullptr;
    ASSERT_TRUE(sip_getAcceptParamAtIndexFromAcceptLangHdr(languageView.header, &flag, 1, &err));
    EXPECT_STREQ(flag->pName, "x");
    EXPECT_EQ(flag->pValue, nullptr);
    sip_freeSipNameValuePair(flag);
    EXPECT_FALSE(sip_getAcceptParamCountFromAcceptEncodingHdr(languageView.header, &count, &err));

    HeaderOwner encoding(SipHdrTypeAcceptEncoding);
    ASSERT_TRUE(sip_setCodingsInAcceptEncodingHdr(encoding.header, strdup("gzip"), &err));
    SipNameValuePair* q = nullptr;
    sip_initSipNameValuePair(&q, &err);
    sip_setNameInNameValuePair(q, strdup("q"), &err);
    sip_setValueInNameValuePair(q, strdup("0.7"), &err);
    ASSERT_TRUE(sip_insertAcceptParamAtIndexInAcceptEncodingHdr(encoding.header, q, 0, &err));
    sip_freeSipNameValuePair(q);
    EXPECT_EQ(formed(*encoding.header), "gzip;q=0.7");
}

TEST(WarningHeader, HoldsCodeAgentAndQuotedText)
{
    Decoded decoded;
    decodeWith("Warning: 399 10.0.0.1:5060 \"Malformed \\\"Via\\\"\"\r\n", decoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    HeaderOwner view;
    auto* warning = headerBody<SipWarningHeader>(decoded.get(), SipHdrTypeWarning, 0, view);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->dCodeNum, 399);
    EXPECT_STREQ(warning->pAgent, "10.0.0.1:5060");
    EXPECT_STREQ(warning->pText, "\"Malformed \\\"Via\\\"\"");

    HeaderOwner fresh(SipHdrTypeWarning);
    SipError err;
    ASSERT_TRUE(sip_setCodeInWarningHdr(fresh.header, 399, &err));
    ASSERT_TRUE(sip_setAgentInWarningHdr(fresh.header, strdup("proxy.example.com"), &err));
    ASSERT_TRUE(sip_setTextInWarningHdr(fresh.header, strdup("\"Bad header\""), &err));
    EXPECT_EQ(formed(*fresh.header), "399 proxy.example.com \"Bad header\"");
    char* text = strdup("\"two\r\nlines\"");
    EXPECT_FALSE(sip_setTextInWarningHdr(fresh.header, text, &err));
    std::free(text);
}

TEST(ReplacesHeader, TakesItsTagsFromAmongTheParameters)
{
    Decoded decoded;
    decodeWith("Replaces: 425928@bobster.example.org;to-tag=7743;From-Tag=6472;early-only\r\n", decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner view;
    auto* replaces = headerBody<SipReplacesHeader>(decoded.get(), SipHdrTypeReplaces, 0, view);
    ASSERT_NE(replaces, nullptr);
    EXPECT_STREQ(replaces->pCallid, "425928@bobster.example.org");
    EXPECT_STREQ(replaces->pToTag, "7743");
    EXPECT_STREQ(replaces->pFromTag, "6472");
    EXPECT_EQ(paramOf(replaces->slParam, "early-only"), "");

    HeaderOwner fresh(SipHdrTypeReplaces);
    SipError err;
    ASSERT_TRUE(sip_setCallidInReplacesHdr(fresh.header, strdup("abc123"), &err));
    ASSERT_TRUE(sip_setFromTagInReplacesHdr(fresh.header, strdup("f1"), &err));
    EXPECT_EQ(formed(*fresh.header), "abc123;from-tag=f1");
    ASSERT_TRUE(sip_setToTagInReplacesHdr(fresh.header, strdup("t1"), &err));
    EXPECT_EQ(formed(*fresh.header), "abc123;to-tag=t1;from-tag=f1");
}

TEST(PrivacyHeader, EachValueIsAPairNamedByIt)
{
    Decoded decoded;
    decodeWith("Privacy: header ; critical\r\n", decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner view;
    ASSERT_NE(headerBody<SipNameValueListHeader>(decoded.get(), SipHdrTypePrivacy, 0, view), nullptr);
    SipError err;
    SipNameValuePair* pair = nullptr;
    ASSERT_TRUE(sip_getNameValuePairAtIndexFromPrivacyHdr(view.header, &pair, 1, &err));
    EXPECT_STREQ(pair->pName, "critical");
    EXPECT_STREQ(pair->pValue, "critical");
    sip_freeSipNameValuePair(pair);

    SipNameValuePair* id = nullptr;
    sip_initSipNameValuePair(&id, &err);
    sip_setNameInNameValuePair(id, strdup("id"), &err);
    sip_setValueInNameValuePair(id, strdup("id"), &err);
    ASSERT_TRUE(sip_insertNameValuePairAtIndexInPrivacyHdr(view.header, id, 2, &err));
    sip_freeSipNameValuePair(id);
    ASSERT_TRUE(sip_deleteNameValuePairAtIndexInPrivacyHdr(view.header, 0, &err));
    EXPECT_EQ(linesNamed(encode(decoded.get()), "Privacy"), std::vector<std::string>{"Privacy: critical;id"});
}

TEST(ResourcePriority, TwinsHoldNamespaceAndPriority)
{
    HeaderOwner request(SipHdrTypeResourcePriority);
    HeaderOwner response(SipHdrTypeAcceptResourcePriority);
    SipError err;
    ASSERT_TRUE(sip_setNamespaceInResourcePriorityHdr(request.header, strdup("wps"), &err));
    ASSERT_TRUE(sip_setPriorityInResourcePriorityHdr(request.header, strdup("4"), &err));
    ASSERT_TRUE(sip_setNamespaceInAcceptResourcePriorityHdr(response.header, strdup("dsn"), &err));
    ASSERT_TRUE(sip_setPriorityInAcceptResourcePriorityHdr(response.header, strdup("flash"), &err));
    EXPECT_EQ(formed(*request.header), "wps.4");
    EXPECT_EQ(formed(*response.header), "dsn.flash");
    char* priority = nullptr;
    EXPECT_FALSE(sip_getPriorityFromResourcePriorityHdr(response.header, &priority, &err));
    ASSERT_TRUE(sip_getPriorityFromAcceptResourcePriorityHdr(response.header, &priority, &err));
    EXPECT_STREQ(priority, "flash");
}

TEST(EmptyLists, ReadAsOneHeaderWithoutValueWhereTheGrammarAllowsThem)
{
    // Accept, Accept-Encoding, Accept-Language, Allow and Supported may be empty (RFC 3261, 20.1 to
    // 20.5 and 20.37); Require may not.
    for (en_HeaderType kind : {SipHdrTypeAccept, SipHdrTypeAcceptEncoding, SipHdrTypeAcceptLanguage,
                               SipHdrTypeAllow, SipHdrTypeSupported}) {
        HeaderOwner header(kind);
        auto const& row = sip::core::headerKind(kind);
        ASSERT_TRUE(row.parse("", *header.header)) << row.name;
        EXPECT_EQ(formed(*header.header), "") << row.name;
    }
    HeaderOwner require(SipHdrTypeRequire);
    EXPECT_FALSE(sip::core::headerKind(SipHdrTypeRequire).parse("", *require.header));
}

struct TextKind
{
    en_HeaderType kind;
    SipBool (*set)(SipHeader*, char*, SipError*);
    SipBool (*get)(SipHeader const*, char**, SipError*);
    char const* value;
};

class OneTextKind : public ::testing::TestWithParam<TextKind>
{};

TEST_P(OneTextKind, SetsClearsAndRefusesTextThatWouldAddALine)
{
    TextKind const& kind = GetParam();
    HeaderOwner header(kind.kind);
    SipError err;
    ASSERT_TRUE(kind.set(header.header, strdup(kind.value), &err));
    char* value = nullptr;
    ASSERT_TRUE(kind.get(header.header, &value, &err));
    EXPECT_STREQ(value, kind.value);
    EXPECT_EQ(formed(*header.header), kind.value);

    char* injected = strdup("x\r\nVia: SIP/2.0/UDP evil");
    EXPECT_FALSE(kind.set(header.header, injected, &err));
    EXPECT_EQ(err, E_INV_PARAM);
    std::free(injected);
    ASSERT_TRUE(kind.get(header.header, &value, &err));
    EXPECT_STREQ(value, kind.value);

    ASSERT_TRUE(kind.set(header.header, nullptr, &err));
    EXPECT_FALSE(kind.get(header.header, &value, &err));
    EXPECT_EQ(err, E_NO_EXIST);

    HeaderOwner other(kind.kind == SipHdrTypeAllow ? SipHdrTypeSupported : SipHdrTypeAllow);
    char* misplaced = strdup(kind.value);
    EXPECT_FALSE(kind.set(other.header, misplaced, &err));
    std::free(misplaced);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OneTextKind,
    ::testing::Values(
        TextKind{SipHdrTypeAllow, sip_setMethodInAllowHdr, sip_getMethodFromAllowHdr, "INVITE"},
        TextKind{SipHdrTypeSupported, sip_setOptionInSupportedHdr, sip_getOptionFromSupportedHdr, "timer"},
        TextKind{SipHdrTypeUnsupported, sip_setOptionInUnsupportedHdr, sip_getOptionFromUnsupportedHdr,
                 "foo"},
        TextKind{SipHdrTypeRequire, sip_setTokenInRequireHdr, sip_getTokenFromRequireHdr, "100rel"},
        TextKind{SipHdrTypeProxyRequire, sip_setTokenInProxyRequireHdr, sip_getTokenFromProxyRequireHdr,
                 "sec-agree"},
        TextKind{SipHdrTypeAllowEvents, sip_impp_setEventTypeInAllowEventsHdr,
                 sip_impp_getEventTypeFromAllowEventsHdr, "refer"},
        TextKind{SipHdrTypeUserAgent, sip_setAgentInUserAgentHdr, sip_getAgentFromUserAgentHdr,
                 "Softphone/1.5 (beta)"},
        TextKind{SipHdrTypeOrganization, sip_setOrganizationInOrganizationHdr,
                 sip_getOrganizationFromOrganizationHdr, "Boxes by Bob"},
        TextKind{SipHdrTypePEarlyMedia, sip_setMediaInPEarlyMediaHdr, sip_getMediaFromPEarlyMediaHdr,
                 "sendonly"}));

} // namespace
