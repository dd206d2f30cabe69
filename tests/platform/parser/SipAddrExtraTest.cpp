#include <sip/platform/parser/SipAddrExtra.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(UrlPort, IsFreedByItsMemoryClass)
{
    void* port = new SipU16bit(5080);
    SipError err = E_NO_ERROR;
    EXPECT_TRUE(sip_memfree(SIP_MEM_URL_PORT, &port, &err));
    EXPECT_EQ(port, nullptr);
    EXPECT_FALSE(sip_memfree(99, &port, &err));
    EXPECT_EQ(err, E_INV_PARAM);
    EXPECT_FALSE(sip_memfree(SIP_MEM_URL_PORT, nullptr, &err));
}

namespace {

struct TextPart
{
    char const* name;
    SipBool (*set)(TelGlobalNum*, char*, SipError*);
    SipBool (*get)(TelGlobalNum const*, char**, SipError*);
    SipBool (*setLocal)(TelLocalNum*, char*, SipError*);
    SipBool (*getLocal)(TelLocalNum const*, char**, SipError*);
};

} // namespace

TEST(TelNumberParts, TextsAreOwnedAfterSuccessAndRefusedWithLineBreaks)
{
    TextPart const parts[] = {
        {"base/digits", sip_setBaseNoInTelGlobalNum, sip_getBaseNoFromTelGlobalNum,
         sip_setLocalPhoneDigitInTelLocalNum, sip_getLocalPhoneDigitFromTelLocalNum},
        {"isdn", sip_setIsdnNoInTelGlobalNum, sip_getIsdnNoFromTelGlobalNum, sip_setIsdnNoInTelLocalNum,
         sip_getIsdnNoFromTelLocalNum},
        {"postdial", sip_setPostdialInTelGlobalNum, sip_getPostdialFromTelGlobalNum,
         sip_setPostdialInTelLocalNum, sip_getPostdialFromTelLocalNum},
    };
    for (auto const& part : parts) {
        TelGlobalNum global;
        TelLocalNum local;
        SipError err = E_NO_ERROR;
        char* text = nullptr;
        EXPECT_FALSE(part.get(&global, &text, &err)) << part.name;
        EXPECT_EQ(err, E_NO_EXIST) << part.name;
        ASSERT_TRUE(part.set(&global, strdup("123"), &err)) << part.name;
        ASSERT_TRUE(part.setLocal(&local, strdup("456"), &err)) << part.name;
        char* evil = strdup("1\r\n2");
        EXPECT_FALSE(part.set(&global, evil, &err)) << part.name;
        std::free(evil);
        ASSERT_TRUE(part.get(&global, &text, &err)) << part.name;
        EXPECT_STREQ(text, "123") << part.name;
        ASSERT_TRUE(part.getLocal(&local, &text, &err)) << part.name;
        EXPECT_STREQ(text, "456") << part.name;
        EXPECT_TRUE(part.set(&global, nullptr, &err)) << part.name;
        EXPECT_FALSE(part.get(&global, &text, &err)) << part.name;
        EXPECT_FALSE(part.set(nullptr, nullptr, &err)) << part.name;
    }
}

TEST(TelNumberParts, AreaSpecifiersAreAnIndexedList)
{
    TelLocalNum local;
    SipError err = E_NO_ERROR;
    ASSERT_TRUE(sip_insertAreaSpecifierAtIndexInTelLocalNum(&local, strdup("b"), 0, &err));
    ASSERT_TRUE(sip_insertAreaSpecifierAtIndexInTelLocalNum(&local, strdup("a"), 0, &err));
    char* late = strdup("z");
    EXPECT_FALSE(sip_insertAreaSpecifierAtIndexInTelLocalNum(&local, late, 5, &err));
    std::free(late);
    ASSERT_TRUE(sip_setAreaSpecifierAtIndexInTelLocalNum(&local, strdup("c"), 1, &err));
    SipU32bit count = 0;
    ASSERT_TRUE(sip_getAreaSpecifierCountFromTelLocalNum(&local, &count, &err));
    EXPECT_EQ(count, 2u);
    char* text = nullptr;
    ASSERT_TRUE(sip_getAreaSpecifierAtIndexFromTelLocalNum(&local, &text, 1, &err));
    EXPECT_STREQ(text, "c");
    ASSERT_TRUE(sip_deleteAreaSpecifierAtIndexInTelLocalNum(&local, 0, &err));
    ASSERT_TRUE(sip_getAreaSpecifierAtIndexFromTelLocalNum(&local, &text, 0, &err));
    EXPECT_STREQ(text, "c");
    EXPECT_FALSE(sip_getAreaSpecifierAtIndexFromTelLocalNum(&local, &text, 1, &err));
    EXPECT_EQ(err, E_INV_INDEX);
}

TEST(TelNumberParts, ParametersAreSharedAndHandedOutCounted)
{
    TelGlobalNum global;
    SipParam* param = nullptr;
    SipError err = E_NO_ERROR;
    ASSERT_TRUE(sip_initSipParam(&param, &err));
    param->pName = strdup("tsp");
    ASSERT_TRUE(sip_insertParamAtIndexInTelGlobalNum(&global, param, 0, &err));
    EXPECT_EQ(param->dRefCount, 2u);
    EXPECT_FALSE(sip_insertParamAtIndexInTelGlobalNum(&global, param, 3, &err));
    EXPECT_EQ(param->dRefCount, 2u);
    SipParam* found = nullptr;
    ASSERT_TRUE(sip_getParamAtIndexFromTelGlobalNum(&global, &found, 0, &err));
    EXPECT_EQ(found, param);
    EXPECT_EQ(param->dRefCount, 3u);
    sip_freeSipParam(found);
    ASSERT_TRUE(sip_setParamAtIndexInTelGlobalNum(&global, param, 0, &err));
    EXPECT_EQ(param->dRefCount, 2u);
    SipU32bit count = 0;
    ASSERT_TRUE(sip_getParamCountFromTelGlobalNum(&global, &count, &err));
    EXPECT_EQ(count, 1u);
    ASSERT_TRUE(sip_deleteParamAtIndexInTelGlobalNum(&global, 0, &err));
    EXPECT_EQ(param->dRefCount, 1u);
    sip_freeSipParam(param);
}

namespace {

/// An other URI holding the text.
struct OtherUri
{
    explicit OtherUri(char const* text)
    {
        sip_initSipAddrSpec(&addr, SipAddrReqUri, nullptr);
        sip_setUriInAddrSpec(addr, strdup(text), nullptr);
    }
    ~OtherUri() { sip_freeSipAddrSpec(addr); }
    SipAddrSpec* addr = nullptr;
};

} // namespace

TEST(TelUrlText, IsRecognisedByTheGrammarOfRfc2806)
{
    struct Case
    {
        char const* text;
        bool tel;
    };
    constexpr Case cases[] = {
        {"tel:+1-201-555-0123", true},
        {"TEL:+1.201.(555).0123", true},
        {"tel:7042;phone-context=example.com", true},
        {"tel:*21#p1w;phone-context=+1201", true},
        {"tel:+358-555-1234567;isub=1411;postd=pp22;tsp=ip.provider.net;x-ext=a?b", true},
        {"tel:+1234;ext=\"quoted;text\"", true},
        {"tel:", false},
        {"tel:+", false},
        {"tel:+12x", false},
        {"tel:xyz", false},
        {"tel:+1234;postd=p1;isub=12", false}, // the subaddress comes first
        {"tel:+1234;isub=1;isub=2", false},
        {"tel:+1234;isub=", false},
        {"tel:+1234;phone-context", false},
        {"tel:+1234;", false},
        {"fax:+1234", false},
    };
    for (auto const& c : cases) {
        OtherUri const uri(c.text);
        EXPECT_EQ(sip_isTelUrl(uri.addr, nullptr) != 0, c.tel) << c.text;
    }
}

TEST(TelUrlText, IsReadIntoTheNumbersPartsAndFormedBack)
{
    OtherUri const uri(
        "tel:+358-555-1234567;isub=1411;postd=pp22;phone-context=example.com;tsp=ip.provider.net");
    TelUrl* tel = nullptr;
    ASSERT_TRUE(sip_initTelUrl(&tel, nullptr));
    ASSERT_TRUE(sip_getTelUrlFromAddrSpec(uri.addr, &tel, nullptr));
    ASSERT_NE(tel->pGlobal, nullptr);
    EXPECT_EQ(tel->pLocal, nullptr);
    EXPECT_STREQ(tel->pGlobal->pBaseNo, "358-555-1234567");
    EXPECT_STREQ(tel->pGlobal->pIsdnSubAddr, "1411");
    EXPECT_STREQ(tel->pGlobal->pPostDial, "pp22");
    ASSERT_EQ(tel->pGlobal->slAreaSpecifier.elements.size(), 1u);
    EXPECT_STREQ(static_cast<char*>(tel->pGlobal->slAreaSpecifier.elements[0]), "example.com");
    ASSERT_EQ(tel->pGlobal->slParams.elements.size(), 1u);
    EXPECT_STREQ(static_cast<SipParam*>(tel->pGlobal->slParams.elements[0])->pName, "tsp");

    OtherUri const formed("");
    ASSERT_TRUE(sip_setTelUrlInAddrSpec(formed.addr, tel, nullptr));
    EXPECT_STREQ(formed.addr->u.pUri,
                 "tel:+358-555-1234567;isub=1411;postd=pp22;phone-context=example.com;tsp=ip.provider.net");
    sip_freeTelUrl(tel);
}

TEST(TelUrlText, NeedsAnOtherUriAndANumber)
{
    TelUrl* tel = nullptr;
    ASSERT_TRUE(sip_initTelUrl(&tel, nullptr));
    OtherUri const uri("tel:+1234");
    SipError err = E_NO_ERROR;
    EXPECT_FALSE(sip_setTelUrlInAddrSpec(uri.addr, tel, &err));
    EXPECT_STREQ(uri.addr->u.pUri, "tel:+1234");
    SipAddrSpec* sip = nullptr;
    sip_setAddrSpecFromString(&sip, "sip:+1234@h", nullptr);
    EXPECT_FALSE(sip_isTelUrl(sip, &err));
    EXPECT_FALSE(sip_getTelUrlFromAddrSpec(sip, &tel, &err));
    EXPECT_EQ(err, E_INV_TYPE);
    sip_freeSipAddrSpec(sip);
    sip_freeTelUrl(tel);
}
