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
