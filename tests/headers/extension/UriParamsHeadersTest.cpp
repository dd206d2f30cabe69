// Alert-Info and Call-Info: a URI with parameters, and Call-Info's purpose, info and m values; and
// P-Access-Network-Info with its network-provided flag.

#include "ExtensionTesting.h"

#include <sip/headers/extension/CSipAlertInfo.h>
#include <sip/headers/extension/CSipCallInfo.h>
#include <sip/headers/extension/CSipPAccessNetworkInfo.h>

using namespace testing;
using testing_headers::dumped;
using testing_headers::Received;

TEST(AlertInfo, NewParametersGoFirstAndEmptyOnesKeepTheirName)
{
    CSipAlertInfo header("http://www.example.com/sounds/moo.wav");
    ASSERT_EQ(header.setParam("first", "1"), 0);
    ASSERT_EQ(header.setParam("second", ""), 0);
    unsigned int index = 9;
    ParamRef const second(header.getSipParam("second", index));
    EXPECT_TRUE(second);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(header.getParam("second"), nullptr);
    CBrvStr text;
    ASSERT_EQ(header.getAlertInfoAsString(text, 0), 0);
    EXPECT_STREQ(text.chars(), "Alert-Info: http://www.example.com/sounds/moo.wav;second;first=1");
    header.setParam("first", "");
    EXPECT_EQ(dumped(header), "Alert-Info: http://www.example.com/sounds/moo.wav;second;first");
    header.setParam("first", nullptr);
    EXPECT_EQ(header.setParam("absent", nullptr), 0);
    EXPECT_EQ(dumped(header), "Alert-Info: http://www.example.com/sounds/moo.wav;second");
    ASSERT_EQ(header.getAlertInfoAsString(text, 1), 0);
    EXPECT_THAT(text.chars(),
                EndsWith("moo.wav;second;first=1Alert-Info: http://www.example.com/sounds/moo.wav;second"));
}

TEST(AlertInfo, ParametersTooLongForTheBufferGiveMinusOne)
{
    CSipAlertInfo header("http://www.example.com/ring");
    header.setParam("long", std::string(3000, 'a').c_str());
    CBrvStr text;
    EXPECT_EQ(header.getAlertInfoAsString(text, 0), -1);
    EXPECT_EQ(dumped(CSipAlertInfo("http://x")), "Alert-Info: http://x");
}

TEST(AlertInfo, ComparesUrisWithoutCaseAndIgnoresParameters)
{
    CSipAlertInfo a("http://EXAMPLE.com/a");
    a.setParam("x", "1");
    EXPECT_TRUE(a == CSipAlertInfo("http://example.com/a"));
    EXPECT_TRUE(CSipAlertInfo() == CSipAlertInfo());
    EXPECT_FALSE(a == CSipAlertInfo());
}

TEST(CallInfo, WritesItsValuesFromTheTablesAndComparesPurposeAndInfo)
{
    CSipCallInfo icon("http://www.example.com/alice/photo.jpg");
    ASSERT_EQ(icon.setPurposeParam(stack::PurposeCallCompletion), 0);
    EXPECT_STREQ(icon.getPurposeParam(), "call-completion");
    EXPECT_EQ(icon.setMparam(static_cast<stack::SipMParam>(3)), -1);
    EXPECT_EQ(icon.setInfoParam(static_cast<stack::SipInfoParam>(-1)), -1);
    EXPECT_EQ(icon.getMParam(), nullptr);
    EXPECT_FALSE(icon == CSipCallInfo("http://www.example.com/alice/photo.jpg"));
    CSipCallInfo a("http://x");
    CSipCallInfo b("http://x");
    a.setMparam(stack::MParamBS);
    b.setMparam(stack::MParamNL);
    EXPECT_TRUE(a == b);
    Received const received(
        Received::request("Call-Info: <http://wwww.example.com/alice/photo.jpg> ;purpose=icon\r\n"));
    CSipCallInfo view(received.get(), 0);
    EXPECT_STREQ(view.getPurposeParam(), "icon");
}

TEST(PAccessNetworkInfo, SelfTestPasses)
{
    EXPECT_EQ(CSipPAccessNetworkInfo::test(), 0);
    EXPECT_EQ(dumped(CSipPAccessNetworkInfo()), "P-Access-Network-Info: ");
}

TEST(PAccessNetworkInfo, DumpShowsTheValueOfAaAfterTheAccessType)
{
    Received received(Received::request("P-Access-Network-Info: 3GPP-UTRAN-TDD;x=1;aa=5f\r\n"));
    EXPECT_EQ(dumped(CSipPAccessNetworkInfo(received.get(), 0)), "P-Access-Network-Info: 3GPP-UTRAN-TDD;5f");
    Received valueless(Received::request("P-Access-Network-Info: 3GPP-UTRAN-TDD;aa\r\n"));
    EXPECT_EQ(dumped(CSipPAccessNetworkInfo(valueless.get(), 0)), "P-Access-Network-Info: 3GPP-UTRAN-TDD");
}

TEST(PAccessNetworkInfo, WithoutCoreHeaderEachCallIsRefusedWithItsTrace)
{
    CSipPAccessNetworkInfo none(static_cast<SipHeader const*>(nullptr));
    testing_headers::Reports reports;
    EXPECT_EQ(none.setPAccessTypeorPAccessClass("3GPP-E-UTRAN-FDD"), -1);
    EXPECT_EQ(none.getPAccessTypeorPAccessClass(), nullptr);
    EXPECT_EQ(none.setParam("x", "1"), -1);
    EXPECT_EQ(none.getParamsCount(), 0u);
    EXPECT_THAT(
        reports.traces,
        ElementsAre(EndsWith("[CSipPAccessNetworkInfo::setPAccessType Internal structure is not valid"),
                    EndsWith("[CSipPAccessNetworkInfo::getPAccessType] Internal structure is not valid"),
                    EndsWith("[CSipPAccessNetworkInfo::setParam] Internal structure is not valid"),
                    EndsWith("[CSipPAccessNetworkInfo::getParamsCount] Internal structure is not valid")));
}

TEST(PAccessNetworkInfo, NetworkProvidedWithAndWithoutValue)
{
    CSipPAccessNetworkInfo header("3GPP-E-UTRAN-FDD");
    ASSERT_EQ(header.setNPParamEmpty(), 0);
    char found = 0;
    EXPECT_TRUE(header.hasNPParamEmpty());
    EXPECT_EQ(header.getNPParamStr(&found), nullptr);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(header.getParamsCount(), 1u);

    CSipPAccessNetworkInfo valued("3GPP-E-UTRAN-FDD");
    ASSERT_EQ(valued.setNPParamStr("yes"), 0);
    EXPECT_STREQ(valued.getNPParamStr(&found), "yes");
    ASSERT_EQ(valued.setNPParamStr("again"), 0);
    EXPECT_STREQ(valued.getNPParamStr(&found), "\"again\"");
    EXPECT_FALSE(valued.hasNPParamEmpty());
    valued.setParam("x", "1");
    ASSERT_EQ(valued.setNPParamEmpty(), 0);
    CBrvStr name;
    EXPECT_EQ(valued.getParam(0u, name), nullptr);
    EXPECT_TRUE(valued.hasNPParamEmpty());
    ASSERT_EQ(valued.setNPParam(""), 0);
    EXPECT_EQ(valued.getNPParamStr(&found), nullptr);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(valued.setParam("absent", nullptr, 0), 0);
    EXPECT_EQ(valued.getParamsCount(), 1u);
}

TEST(PAccessNetworkInfo, ComparesAccessTypesWithoutCase)
{
    CSipPAccessNetworkInfo a("3gpp-e-utran-fdd");
    a.setParam("x", "1");
    EXPECT_TRUE(a == CSipPAccessNetworkInfo("3GPP-E-UTRAN-FDD"));
    EXPECT_TRUE(CSipPAccessNetworkInfo() == CSipPAccessNetworkInfo());
    EXPECT_FALSE(a == CSipPAccessNetworkInfo());
}
