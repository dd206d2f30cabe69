// Digest challenges, credentials and Authentication-Info, read and built through their functions.

#include "ExtHeaderTesting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace ext_testing;

std::string paramAt(SipGenericChallenge const* challenge, SipU32bit index)
{
    SipParam* param = nullptr;
    SipError err;
    if (!sip_getAuthorizationParamAtIndexFromChallenge(challenge, &param, index, &err))
        return "none";
    char* value = nullptr;
    sip_getValueAtIndexFromSipParam(param, &value, 0, &err);
    std::string text = std::string(param->pName) + "=" + textOf(value);
    sip_freeSipParam(param);
    return text;
}

TEST(DigestChallenge, IsBuiltParameterByParameterAfterGoingIntoAMessage)
{
    Decoded message;
    decodeWith("", message);
    ASSERT_TRUE(message.ok());
    SipError err;
    HeaderOwner header(SipHdrTypeWwwAuthenticate);
    ASSERT_TRUE(sip_setHeader(message.get(), header.header, &err));

    // The caller fills the header after it went into the message: the body is shared.
    auto* body = header.body<SipChallengeHeader>();
    ASSERT_EQ(body->pChallenge, nullptr);
    ASSERT_TRUE(sip_initSipGenericChallenge(&body->pChallenge, &err));
    ASSERT_TRUE(sip_setSchemeInChallenge(body->pChallenge, strdup("Digest"), &err));
    for (auto [name, value] :
         {std::pair{"realm", "\"atlanta.com\""}, {"nonce", "\"84a4cc6f\""}, {"qop", "\"auth\""}}) {
        SipU32bit count = 0;
        sip_getAuthorizationParamCountFromChallenge(body->pChallenge, &count, &err);
        SipParam* param = newParam(name, value);
        ASSERT_TRUE(sip_insertAuthorizationParamAtIndexInChallenge(body->pChallenge, param, count, &err));
        sip_freeSipParam(param);
    }
    ASSERT_TRUE(sip_deleteAuthorizationParamAtIndexInChallenge(body->pChallenge, 2, &err));
    EXPECT_FALSE(sip_deleteAuthorizationParamAtIndexInChallenge(body->pChallenge, 2, &err));
    EXPECT_EQ(err, E_INV_INDEX);

    std::string formed = encode(message.get());
    EXPECT_EQ(linesNamed(formed, "WWW-Authenticate"),
              std::vector<std::string>{"WWW-Authenticate: Digest realm=\"atlanta.com\", nonce=\"84a4cc6f\""});
}

TEST(DigestChallenge, GivesItsParametersInOrderWithTheirQuotes)
{
    Decoded decoded;
    decodeWith("Proxy-Authenticate: Digest realm=\"atlanta.com\", qop=\"auth,auth-int\", stale=FALSE\r\n",
               decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner view;
    auto* body = headerBody<SipChallengeHeader>(decoded.get(), SipHdrTypeProxyAuthenticate, 0, view);
    ASSERT_NE(body, nullptr);
    SipGenericChallenge* challenge = nullptr;
    SipError err;
    ASSERT_TRUE(sip_getChallengeFromProxyAuthenticateHdr(view.header, &challenge, &err));
    EXPECT_EQ(challenge, body->pChallenge);
    EXPECT_STREQ(challenge->pScheme, "Digest");
    EXPECT_EQ(paramAt(challenge, 0), "realm=\"atlanta.com\"");
    EXPECT_EQ(paramAt(challenge, 1), "qop=\"auth,auth-int\"");
    EXPECT_EQ(paramAt(challenge, 2), "stale=FALSE");
    EXPECT_EQ(paramAt(challenge, 3), "none");
    sip_freeSipGenericChallenge(challenge);

    // The functions of one kind refuse a header of its twin.
    EXPECT_FALSE(sip_getChallengeFromWwwAuthenticateHdr(view.header, &challenge, &err));
    EXPECT_EQ(err, E_INV_PARAM);
}

TEST(DigestChallenge, RefusesASchemeThatWouldAddALine)
{
    SipGenericChallenge* challenge = nullptr;
    SipError err;
    ASSERT_TRUE(sip_initSipGenericChallenge(&challenge, &err));
    char* scheme = strdup("Digest\r\nVia: SIP/2.0/UDP evil");
    EXPECT_FALSE(sip_setSchemeInChallenge(challenge, scheme, &err));
    EXPECT_EQ(err, E_INV_PARAM);
    std::free(scheme);
    EXPECT_EQ(challenge->pScheme, nullptr);
    sip_freeSipGenericChallenge(challenge);
}

TEST(DigestChallenge, AHeaderKeepsTheChallengeItIsGivenAfterItsMakerLetsGo)
{
    HeaderOwner header(SipHdrTypeProxyAuthenticate);
    SipGenericChallenge* challenge = nullptr;
    SipError err;
    ASSERT_TRUE(sip_initSipGenericChallenge(&challenge, &err));
    sip_setSchemeInChallenge(challenge, strdup("Digest"), &err);
    ASSERT_TRUE(sip_setChallengeInProxyAuthenticateHdr(header.header, challenge, &err));
    sip_freeSipGenericChallenge(challenge);
    SipParam* realm = newParam("realm", "\"biloxi.com\"");
    ASSERT_TRUE(sip_insertAuthorizationParamAtIndexInChallenge(header.body<SipChallengeHeader>()->pChallenge,
                                                               realm, 0, &err));
    sip_freeSipParam(realm);
    sip::core::TextWriter text;
    sip::core::headerKind(SipHdrTypeProxyAuthenticate).form(*header.header, text);
    EXPECT_EQ(text.view(), "Digest realm=\"biloxi.com\"");
}

TEST(DigestCredential, TellsDigestParametersFromABasicToken)
{
    Decoded decoded;
    decodeWith("Authorization: Digest username=\"bob\", uri=sip:bob@biloxi.com, nc=00000001\r\n"
               "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n",
               decoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    HeaderOwner digestView;
    auto* digest = headerBody<SipCredentialHeader>(decoded.get(), SipHdrTypeAuthorization, 0, digestView);
    ASSERT_NE(digest, nullptr);
    ASSERT_EQ(digest->pCredential->dType, SipCredAuth);
    SipGenericChallenge const* params = digest->pCredential->u.pChallenge;
    EXPECT_EQ(paramAt(params, 0), "username=\"bob\"");
    EXPECT_EQ(paramAt(params, 1), "uri=sip:bob@biloxi.com"); // unquoted, as some peers send it
    EXPECT_EQ(paramAt(params, 2), "nc=00000001");

    HeaderOwner basicView;
    auto* basic = headerBody<SipCredentialHeader>(decoded.get(), SipHdrTypeProxyauthorization, 0, basicView);
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->pCredential->dType, SipCredBasic);
    EXPECT_STREQ(basic->pCredential->u.pBasic, "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
}

TEST(DigestCredential, DeepCopyOwnsItsParameters)
{
    HeaderOwner original(SipHdrTypeAuthorization);
    SipError err;
    auto* body = original.body<SipCredentialHeader>();
    ASSERT_TRUE(sip_initSipGenericCredential(&body->pCredential, SipCredAuth, &err));
    ASSERT_TRUE(sip_initSipGenericChallenge(&body->pCredential->u.pChallenge, &err));
    sip_setSchemeInChallenge(body->pCredential->u.pChallenge, strdup("Digest"), &err);
    SipParam* user = newParam("username", "\"alice\"");
    sip_insertAuthorizationParamAtIndexInChallenge(body->pCredential->u.pChallenge, user, 0, &err);
    sip_freeSipParam(user);

    HeaderOwner copy(SipHdrTypeAuthorization);
    ASSERT_TRUE(sip_cloneSipHeader(copy.header, original.header, &err));
    sip_deleteAuthorizationParamAtIndexInChallenge(body->pCredential->u.pChallenge, 0, &err);
    EXPECT_EQ(paramAt(copy.body<SipCredentialHeader>()->pCredential->u.pChallenge, 0), "username=\"alice\"");
    EXPECT_EQ(paramAt(body->pCredential->u.pChallenge, 0), "none");
}

TEST(AuthenticationInfo, AddsPairsInFrontAndKeepsThemInTheirWireForm)
{
    Decoded decoded;
    decodeWith("Authentication-Info: qop=auth, rspauth=\"6629fae4\"\r\n", decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner view;
    auto* body = headerBody<SipNameValueListHeader>(decoded.get(), SipHdrTypeAuthenticationInfo, 0, view);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(pairOf(body->slNameValue, "rspauth"), "\"6629fae4\"");

    SipNameValuePair* pair = nullptr;
    SipError err;
    sip_initSipNameValuePair(&pair, &err);
    sip_setNameInNameValuePair(pair, strdup("nextnonce"), &err);
    sip_setValueInNameValuePair(pair, strdup("\"47364c\""), &err);
    ASSERT_TRUE(sip_insertNameValuePairAtIndexInAuthenticationInfoHdr(view.header, pair, 0, &err));
    sip_freeSipNameValuePair(pair);
    EXPECT_FALSE(sip_insertNameValuePairAtIndexInProxyAuthenticationInfoHdr(view.header, pair, 0, &err));

    SipU32bit count = 0;
    ASSERT_TRUE(sip_getNameValuePairCountFromAuthenticationInfoHdr(view.header, &count, &err));
    EXPECT_EQ(count, 3u);
    SipNameValuePair* first = nullptr;
    ASSERT_TRUE(sip_getNameValuePairAtIndexFromAuthenticationInfoHdr(view.header, &first, 0, &err));
    EXPECT_STREQ(first->pName, "nextnonce");
    sip_freeSipNameValuePair(first);
    EXPECT_EQ(linesNamed(encode(decoded.get()), "Authentication-Info"),
              std::vector<std::string>{
                  "Authentication-Info: nextnonce=\"47364c\", qop=auth, rspauth=\"6629fae4\""});
}

} // namespace
