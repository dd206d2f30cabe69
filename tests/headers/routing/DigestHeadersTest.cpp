// The digest challenge, credential and Authentication-Info headers: parameters in their wire form,
// what each kind quotes, the order in which they are kept, and what a credential carries beside
// its parameters.

#include "../HeaderTesting.h"

#include <sip/headers/CoreRef.h>
#include <sip/headers/routing/CSipAuthenticationInfo.h>
#include <sip/headers/routing/CSipAuthorization.h>
#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipProxyAuthenticationInfo.h>
#include <sip/headers/routing/CSipProxyAuthorization.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>

#include <gmock/gmock.h>

#include <cstring>

using namespace testing;
using testing_headers::Reports;
using testing_headers::Request;

namespace {

using NameValueRef = CoreRef<SipNameValuePair, sip_freeSipNameValuePair>;

/// The names of a header's digest parameters, in order.
template <class X> std::vector<std::string> labelsOf(X const& header)
{
    std::vector<std::string> labels;
    SipGenericChallenge const* challenge = nullptr;
    SipHeader const* core = header.getCoreHeader();
    if (core->dType == SipHdrTypeWwwAuthenticate || core->dType == SipHdrTypeProxyAuthenticate)
        challenge = static_cast<SipChallengeHeader const*>(core->pHeader)->pChallenge;
    else
        challenge = static_cast<SipCredentialHeader const*>(core->pHeader)->pCredential->u.pChallenge;
    for (void* element : challenge->slParam.elements)
        labels.push_back(static_cast<SipParam const*>(element)->pName);
    return labels;
}

// What every digest kind does alike.
template <class X> class EveryDigestHeader : public Test
{
protected:
    Reports reports;
};
using DigestKinds = Types<CSipWwwAuthenticate, CSipProxyAuthenticate, CSipAuthorization,
                          CSipProxyAuthorization, CSipAuthenticationInfo, CSipProxyAuthenticationInfo>;
TYPED_TEST_SUITE(EveryDigestHeader, DigestKinds);

TYPED_TEST(EveryDigestHeader, CountsEveryModeAndNumbersObjectsFromItsBase)
{
    using X = TypeParam;
    unsigned long const live = X::getCurrentNb();
    {
        X made;
        Request request;
        request.with(made);
        X view(request.get());
        X deep(made);
        X shared(&made);
        X fromCore(made.getCoreHeader());
        EXPECT_EQ(X::getCurrentNb(), live + 5);
        EXPECT_TRUE(view.getCoreHeader() != nullptr);
        EXPECT_NE(deep.getInstNumber(), X(deep).getInstNumber());
        EXPECT_EQ(fromCore.getInstNumber() & 0xFF00u, X::INSTANCE_BASE & 0xFF00u);
    }
    EXPECT_EQ(X::getCurrentNb(), live);
}

TYPED_TEST(EveryDigestHeader, AValueWithALineBreakIsRefused)
{
    TypeParam header;
    EXPECT_EQ(header.setParam("nonce", "a\r\nVia: SIP/2.0/UDP evil", 1), -1);
    EXPECT_EQ(header.getParam("nonce"), nullptr);
    EXPECT_THAT(this->reports.alarms, ElementsAre(StartsWith("3 ")));
}

TYPED_TEST(EveryDigestHeader, AssignmentCopiesAndKeepsTheNumber)
{
    TypeParam source, target;
    source.setParam("opaque", "5ccc", 1);
    unsigned int const number = target.getInstNumber();
    target = source;
    source.setParam("opaque", "6ddd", 1);
    EXPECT_STREQ(target.getParam("opaque"), "\"5ccc\"");
    EXPECT_EQ(target.getInstNumber(), number);
    TypeParam& self = target;
    target = self;
    EXPECT_STREQ(target.getParam("OPAQUE"), "\"5ccc\"");
}

TEST(Challenge, NewChallengeHasTheSchemeAndNeedsRealmAndNonce)
{
    Reports reports;
    CSipWwwAuthenticate challenge;
    CBrvStr text;
    challenge.dump(&text, 1);
    EXPECT_STREQ(text.chars(), "WWW-Authenticate: Digest ");
    EXPECT_FALSE(challenge.isValid());
    EXPECT_THAT(reports.traces,
                ElementsAre("[CSipAuthenticateHeader::isValid] Realm parameter has not been set"));
    EXPECT_EQ(challenge.initializeAuthenticationTypeFromChallenge(), 0);
    challenge.setRealm("atlanta.example.com");
    challenge.setNonce("84f1");
    EXPECT_TRUE(challenge.isValid());
    EXPECT_STREQ(challenge.getRealm(), "\"atlanta.example.com\"");
}

TEST(Challenge, QuotesAllButTheAlgorithm)
{
    CSipProxyAuthenticate challenge;
    challenge.setStale("true");
    challenge.setAlgorithm("\"MD5\"");
    challenge.setQopOptions("auth");
    EXPECT_STREQ(challenge.getStale(), "\"true\"");
    EXPECT_STREQ(challenge.getAlgorithm(), "MD5");
    EXPECT_STREQ(challenge.getQopOptions(), "\"auth\"");
}

TEST(Challenge, ParametersAreReplacedInPlaceAddedLastAndRemovedByAnEmptyForm)
{
    CSipWwwAuthenticate challenge;
    challenge.setRealm("a");
    challenge.setNonce("n");
    EXPECT_EQ(challenge.setParam("REALM", "b", 1), 0);
    challenge.setOpaque("o");
    EXPECT_THAT(labelsOf(challenge), ElementsAre("realm", "nonce", "opaque"));
    EXPECT_STREQ(challenge.getRealm(), "\"b\"");
    EXPECT_EQ(challenge.setAlgorithm(""), 0) << "nothing to remove";
    EXPECT_EQ(challenge.setOpaque(nullptr), 0);
    EXPECT_THAT(labelsOf(challenge), ElementsAre("realm", "nonce"));
    EXPECT_EQ(challenge.setRealm(challenge.getRealm()), 0) << "its own value handed back";
    EXPECT_STREQ(challenge.getRealm(), "\"b\"");
}

TEST(Challenge, OnlyTheFirstOfTwoNamesakesIsChangedAndAValuelessOneGetsItsValue)
{
    Request request;
    CSipWwwAuthenticate received;
    request.with(received);
    CSipWwwAuthenticate challenge(request.get());
    SipGenericChallenge* held =
        static_cast<SipChallengeHeader*>(challenge.getCoreHeader()->pHeader)->pChallenge;
    SipError err;
    for (char const* name : {"stale", "realm", "realm"}) {
        ParamRef param;
        ASSERT_TRUE(sip_initSipParam(param.out(), &err));
        sip_setNameInSipParam(param.get(), strdup(name), &err);
        sip_insertAuthorizationParamAtIndexInChallenge(held, param.get(), held->slParam.elements.size(),
                                                       &err);
    }
    EXPECT_EQ(challenge.getStale(), nullptr);
    EXPECT_EQ(challenge.setStale("true"), 0);
    EXPECT_STREQ(challenge.getStale(), "\"true\"");
    EXPECT_EQ(challenge.setRealm("a"), 0);
    EXPECT_THAT(labelsOf(challenge), ElementsAre("stale", "realm", "realm"));
    auto const* second = static_cast<SipParam const*>(held->slParam.elements[2]);
    EXPECT_TRUE(second->slValue.elements.empty()) << "the second realm is left alone";
    EXPECT_STREQ(CSipWwwAuthenticate(request.get()).getRealm(), "\"a\"");
}

TEST(Challenge, AValuelessFirstNamesakeHidesTheLaterOnes)
{
    // "realm" without value, then "realm" with one: the first is the one read.
    auto appendBoth = [](SipGenericChallenge* held) {
        SipError err;
        for (char const* value : {static_cast<char const*>(nullptr), "\"b\""}) {
            ParamRef param;
            ASSERT_TRUE(sip_initSipParam(param.out(), &err));
            sip_setNameInSipParam(param.get(), strdup("realm"), &err);
            if (value)
                sip_insertValueAtIndexInSipParam(param.get(), strdup(value), 0, &err);
            sip_insertAuthorizationParamAtIndexInChallenge(held, param.get(), held->slParam.elements.size(),
                                                           &err);
        }
    };
    CSipWwwAuthenticate challenge;
    appendBoth(static_cast<SipChallengeHeader*>(challenge.getCoreHeader()->pHeader)->pChallenge);
    EXPECT_EQ(challenge.getRealm(), nullptr);
    CSipProxyAuthorization credential;
    appendBoth(
        static_cast<SipCredentialHeader*>(credential.getCoreHeader()->pHeader)->pCredential->u.pChallenge);
    EXPECT_EQ(credential.getRealm(), nullptr);
}

TEST(Challenge, DumpJoinsParametersAndAppendsFurtherChallenges)
{
    CSipWwwAuthenticate first, second;
    first.setRealm("a");
    first.setQopOptions("auth");
    second.setRealm("b");
    second.setStale("true");
    CBrvStr text("old");
    first.dump(&text, 1);
    second.dump(&text, 0);
    EXPECT_STREQ(text.chars(),
                 "WWW-Authenticate: Digest realm=\"a\",qop=\"auth\", Digest realm=\"b\",stale=\"true\"");
}

TEST(Challenge, WithoutTheHeaderGettersTrace)
{
    Reports reports;
    Request empty;
    CSipProxyAuthenticate challenge(empty.get());
    EXPECT_FALSE(challenge.isValid());
    reports.clear();
    EXPECT_EQ(challenge.getRealm(), nullptr);
    EXPECT_EQ(challenge.setRealm("a"), -1);
    EXPECT_THAT(reports.traces,
                ElementsAre("[CSipAuthenticateHeader::getParam] Internal structure is not valid",
                            "[CSipAuthenticateHeader::setParam] Internal structure is not valid"));
}

TEST(Challenge, TheBaseDrawsNoNumber)
{
    CSipWwwAuthenticate www;
    CSipAuthenticateHeader const& base = www;
    EXPECT_EQ(base.getInstNumber() & 0xFF00u, 0x9400u);
    EXPECT_EQ(CSipProxyAuthenticate().getInstNumber() & 0xFF00u, 0x9500u);
}

TEST(Credential, NewCredentialHasNothingComputedAndNeedsFiveParameters)
{
    Reports reports;
    CSipAuthorization credential;
    EXPECT_EQ(credential.m_szHA1[0], '\0');
    EXPECT_EQ(credential.getNonceValidity(), 0);
    EXPECT_EQ(credential.getRealmValidity(), 0);
    EXPECT_FALSE(credential.isValid());
    EXPECT_THAT(reports.traces, ElementsAre("[CSipAuthorizationHeader::isValid] UserName = NULL"));
    credential.setUserName("bob");
    credential.setRealm("biloxi.example.com");
    credential.setNonce("dcd98b");
    credential.setResponse("6629");
    reports.clear();
    EXPECT_FALSE(credential.isValid());
    EXPECT_THAT(reports.traces, ElementsAre("[CSipAuthorizationHeader::isValid] DigestUri = NULL"));
    credential.setDigestUri("sip:bob@biloxi.example.com");
    EXPECT_TRUE(credential.isValid());
}

TEST(Credential, NonceCountIsEightHexDigitsAndQopIsAToken)
{
    CSipProxyAuthorization credential;
    credential.setNonceCount(255);
    EXPECT_STREQ(credential.getNonceCount(), "000000ff");
    credential.setNonceCount(-1);
    EXPECT_STREQ(credential.getNonceCount(), "ffffffff");
    credential.setMessageQop("auth");
    credential.setCNonce("0a4f");
    EXPECT_STREQ(credential.getMessageQop(), "auth");
    EXPECT_STREQ(credential.getCNonce(), "\"0a4f\"");
}

TEST(Credential, DumpReplacesTheStringAndEndsWithTheCount)
{
    CSipAuthorization credential;
    credential.setUserName("bob");
    credential.setRealm("b");
    CBrvStr text("old");
    credential.dump(&text);
    EXPECT_STREQ(text.chars(), "Authorization: Digest username=\"bob\",realm=\"b\"");
    credential.setNonceCount(1);
    credential.dump(&text);
    EXPECT_STREQ(text.chars(), "Authorization: Digest username=\"bob\",realm=\"b\",nc=00000001");
}

TEST(Credential, CopiesCarryHA1AndFlagsButViewsStartEmpty)
{
    CSipAuthorization computed;
    std::strcpy(computed.m_szHA1, "939e7578ed9e3c518a452acee763bce9");
    computed.setNonceValidity(1);
    computed.setRealmValidity(1);
    Request request;
    request.with(computed);

    CSipAuthorization shared(&computed);
    CSipAuthorization deep(computed);
    CSipAuthorization assigned;
    assigned = computed;
    for (CSipAuthorization const* copy : {&shared, &deep, &assigned}) {
        EXPECT_STREQ(copy->m_szHA1, computed.m_szHA1);
        EXPECT_EQ(copy->getNonceValidity(), 1);
        EXPECT_EQ(copy->getRealmValidity(), 1);
    }
    CSipAuthorization view(request.get());
    EXPECT_EQ(view.m_szHA1[0], '\0');
    EXPECT_EQ(view.getRealmValidity(), 0);
}

TEST(Credential, BothKindsPrintWithOneBase)
{
    EXPECT_EQ(CSipAuthorization().getInstNumber() & 0xFF00u, 0x8000u);
    EXPECT_EQ(CSipProxyAuthorization().getInstNumber() & 0xFF00u, 0x8000u);
}

TEST(Credential, ABasicCredentialIsSilentlyNotValid)
{
    CSipAuthorization credential;
    auto* body = static_cast<SipCredentialHeader*>(credential.getCoreHeader()->pHeader);
    SipError err;
    sip_freeSipGenericCredential(body->pCredential);
    ASSERT_TRUE(sip_initSipGenericCredential(&body->pCredential, SipCredBasic, &err));
    Reports reports;
    EXPECT_FALSE(credential.isValid());
    EXPECT_EQ(credential.getUserName(), nullptr);
    EXPECT_EQ(credential.setUserName("bob"), -1);
    EXPECT_THAT(reports.traces, IsEmpty());
}

TEST(AuthenticationInfo, EverySetterAddsInFrontSoTheLastOneIsRead)
{
    CSipAuthenticationInfo info;
    EXPECT_TRUE(info.isValid());
    info.setNextNonce("first");
    info.setNextNonce("second");
    EXPECT_STREQ(info.getNextNonce(), "\"second\"");
    info.setRespAuth("r");
    info.setCNonce("c");
    std::vector<std::string> names;
    for (void* element :
         static_cast<SipNameValueListHeader*>(info.getCoreHeader()->pHeader)->slNameValue.elements)
        names.push_back(static_cast<SipNameValuePair*>(element)->pName);
    EXPECT_THAT(names, ElementsAre("cnonce", "rspauth", "nextnonce", "nextnonce"));
}

TEST(AuthenticationInfo, AValuelessFirstNamesakeHidesTheLaterOnes)
{
    CSipAuthenticationInfo info;
    info.setNextNonce("later");
    SipError err;
    NameValueRef valueless;
    ASSERT_TRUE(sip_initSipNameValuePair(valueless.out(), &err));
    sip_setNameInNameValuePair(valueless.get(), strdup("nextnonce"), &err);
    ASSERT_TRUE(sip_insertNameValuePairAtIndexInAuthenticationInfoHdr(info.getCoreHeader(), valueless.get(),
                                                                      0, &err));
    EXPECT_EQ(info.getNextNonce(), nullptr);
}

TEST(AuthenticationInfo, QopIsQuotedAndTheCountIsNot)
{
    CSipProxyAuthenticationInfo info;
    info.setMessageQop("auth");
    info.setNonceCount(255);
    EXPECT_STREQ(info.getMessageQop(), "\"auth\"");
    EXPECT_STREQ(info.getNonceCount(), "000000ff");
    EXPECT_EQ(info.setParam("NextNonce", "x", 1), 0);
    EXPECT_STREQ(info.getParam("nextnonce"), "\"x\"");
}

TEST(AuthenticationInfo, AnAbsentPairIsNullWithoutTraceAndAMissingHeaderTraces)
{
    Reports reports;
    CSipAuthenticationInfo info;
    EXPECT_EQ(info.getRespAuth(), nullptr);
    EXPECT_THAT(reports.traces, IsEmpty());
    Request empty;
    CSipAuthenticationInfo none(empty.get());
    reports.clear();
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.getRespAuth(), nullptr);
    EXPECT_THAT(reports.traces,
                ElementsAre("[CSipAuthenticationInfo::isValid] Internal structure is not valid",
                            "[CSipAuthenticationInfo::getParam] Internal structure is not valid"));
}

} // namespace
