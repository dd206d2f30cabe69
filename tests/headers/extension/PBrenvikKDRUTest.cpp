// P-Brenvik-KDRU: attributes parsed from the body and formed back into it.

#include "ExtensionTesting.h"

#include <sip/headers/extension/CSipPBrenvikKDRU.h>

using namespace testing;
using testing_headers::dumped;
using testing_headers::Received;
using testing_headers::Reports;
using KDRU = CSipPBrenvikKDRU;

TEST(PBrenvikKDRU, SelfTestPasses)
{
    EXPECT_EQ(KDRU::test(), 0);
}

TEST(PBrenvikKDRU, SettersFormTheBodyInItsFixedOrder)
{
    KDRU header("rd=busy");
    ASSERT_EQ(header.setAutoDtmf(1), 0);
    EXPECT_STREQ(header.getBody(), "rd=busy;dtmf_auto=on");
    KDRU flags("bypass=on;dtmf_auto=on");
    EXPECT_EQ(flags.getBypass(), 1);
    EXPECT_EQ(flags.getAutoDtmf(), 1);
    ASSERT_EQ(flags.formBody(), 0);
    EXPECT_STREQ(flags.getBody(), "bypass=on;dtmf_auto=on");
    EXPECT_EQ(KDRU("bypass").getBypass(), 0);
    EXPECT_EQ(KDRU("bypass=ON").getBypass(), 1);
}

TEST(PBrenvikKDRU, NumbersAreHeldUpToTheirLength)
{
    KDRU header("rd=busy");
    header.setMboxnumber("123456789");
    EXPECT_EQ(header.getMboxnumber(), nullptr);
    EXPECT_THAT(header.getBody(), Not(HasSubstr("mbox_number")));
    header.setDidnumber("1234567812345678");
    EXPECT_STREQ(header.getDidnumber(), "1234567812345678");
    header.setDidnumber("12345678123456789");
    EXPECT_EQ(header.getDidnumber(), nullptr);
    EXPECT_STREQ(KDRU("mbox_number=12345678901234567").getMboxnumber(), "12345678901234567");
}

TEST(PBrenvikKDRU, KnownValuesDumpAsTheTableWritesThem)
{
    KDRU busy("rd=BUSY");
    EXPECT_EQ(busy.getRdType(), KDRU::BrvRdBusy);
    EXPECT_STREQ(busy.getRdTypeAsString(), "BUSY");
    EXPECT_EQ(
        dumped(busy),
        "P-Brenvik-KDRU: bypass=off;categparty=external;rd=busy;dtmf_auto=off;mbox_number=;did_number=");
    KDRU foo("categparty=foo");
    EXPECT_EQ(foo.getCateg(), KDRU::BrvCategExternal);
    EXPECT_THAT(dumped(foo), HasSubstr(";categparty=external"));
}

TEST(PBrenvikKDRU, UnknownAttributesRaiseOneAlarmEachAndAreSkipped)
{
    Reports reports;
    KDRU header("x=1;bypass=on");
    EXPECT_EQ(header.getBypass(), 1);
    EXPECT_THAT(reports.alarms,
                ElementsAre("4 [CSipPBrenvikKDRU::parseBody] Invalid parameter in P-Brenvik-KDRU header: x"));
    reports.clear();
    KDRU spaced("bypass=on; fb=notransfer");
    EXPECT_THAT(reports.alarms, ElementsAre(EndsWith("header:  fb")));
}

TEST(PBrenvikKDRU, ChargingKeepsItsDisplayNameAndUriParameters)
{
    KDRU header("charging=\"A\" <sip:alice@atlanta.example.com;transport=tcp;user=phone>;rd=busy");
    EXPECT_STREQ(header.getDisplayNameFromCharging(), "\"A\"");
    ASSERT_NE(header.getAddrSpecFromCharging(), nullptr);
    EXPECT_STREQ(header.getAddrSpecFromCharging()->getParam("user"), "phone");
    EXPECT_EQ(header.getRdType(), KDRU::BrvRdBusy);
}

TEST(PBrenvikKDRU, ADisplayNameWithSemicolonsTurnsNoAttributeOn)
{
    KDRU header("charging=\"a;bypass=on;b\" <sip:alice@atlanta.example.com>");
    EXPECT_EQ(header.getBypass(), 0);
    EXPECT_STREQ(header.getDisplayNameFromCharging(), "\"a;bypass=on;b\"");
    ASSERT_EQ(header.setDisplayNameInCharging("c;bypass=on"), 0);
    EXPECT_EQ(header.getBypass(), 0) << "the name is written quoted and read back whole";
    EXPECT_STREQ(header.getDisplayNameFromCharging(), "\"c;bypass=on\"");
    EXPECT_EQ(header.setDisplayNameInCharging("x\";bypass=on;\"y"), -1);
    EXPECT_EQ(header.setMboxnumber("1;bypass=on"), -1);
    EXPECT_EQ(header.setForbiddenType(KDRU::BrvForbiddenOther, "a;bypass=on"), -1);
    EXPECT_EQ(header.getBypass(), 0);
    EXPECT_THAT(header.getBody(), Not(HasSubstr("\x01")));
}

TEST(PBrenvikKDRU, ADisplayNameNeedsAUriToLast)
{
    KDRU header("rd=busy");
    header.setDisplayNameInCharging("Alice");
    EXPECT_EQ(header.getDisplayNameFromCharging(), nullptr);
    header.setAddrSpecInCharging(CSipAddrSpec("sip:alice@atlanta.example.com"));
    header.setDisplayNameInCharging("Alice");
    EXPECT_THAT(header.getBody(), HasSubstr("charging=\"Alice\" <sip:alice@atlanta.example.com>"));
}

TEST(PBrenvikKDRU, ARefusedValueChangesNothing)
{
    KDRU header("rd=noanswer;fb=notransfer;call_condition=outcall;categparty=internal");
    EXPECT_EQ(header.setRdType(static_cast<KDRU::BrvRdType>(5), nullptr), -1);
    EXPECT_EQ(header.setRdType(static_cast<KDRU::BrvRdType>(-1), nullptr), -1);
    EXPECT_EQ(header.setForbiddenType(static_cast<KDRU::BrvForbiddenType>(3), nullptr), -1);
    EXPECT_EQ(header.setCallCondition(static_cast<KDRU::BrvCallCondition>(22), nullptr), -1);
    EXPECT_EQ(header.setCateg(static_cast<KDRU::BrvCateg>(4)), -1);
    EXPECT_EQ(header.getRdType(), KDRU::BrvRdNoAnswer);
    EXPECT_EQ(header.getForbiddenType(), KDRU::BrvForbiddenNoTransfer);
    EXPECT_STREQ(header.getCallConditionAsString(), "outcall");
    EXPECT_EQ(header.getCateg(), KDRU::BrvCategInternal);
}

TEST(PBrenvikKDRU, NoAttributeLeftMeansNoBodyAndNoValidHeader)
{
    KDRU header("rd=busy");
    ASSERT_EQ(header.setRdType(KDRU::BrvRdAbsent, nullptr), 0);
    EXPECT_FALSE(header.isValid());
    EXPECT_FALSE(header == header);
}

TEST(PBrenvikKDRU, CopiesAndLiveViewsCarryTheAttributes)
{
    KDRU const a("rd=busy;mbox_number=42");
    EXPECT_TRUE(a == KDRU("rd=busy;mbox_number=42"));
    KDRU const copy(a);
    EXPECT_TRUE(copy == a);
    EXPECT_FALSE(a == KDRU("rd=busy;mbox_number=43"));
    KDRU assigned;
    assigned = a;
    EXPECT_TRUE(assigned == a);

    Received const received(Received::request("P-Brenvik-KDRU: bypass=on;categparty=emergency\r\n"));
    KDRU view(received.get());
    EXPECT_EQ(view.getCateg(), KDRU::BrvCategEmergency);
    view.setAutoDtmf(1);
    EXPECT_THAT(received.formed(),
                HasSubstr("\r\nP-Brenvik-KDRU: bypass=on;categparty=emergency;dtmf_auto=on\r\n"));
    EXPECT_EQ(view.getInstNumber() & 0xff00, 0x9000u);
}

TEST(PBrenvikKDRU, ItsOwnTextsHandedBackAreKept)
{
    KDRU header("fb=later;mbox_number=42;charging=\"Alice\" <sip:alice@atlanta.example.com>");
    ASSERT_EQ(header.setForbiddenType(KDRU::BrvForbiddenOther, header.getForbiddenTypeAsString()), 0);
    ASSERT_EQ(header.setMboxnumber(header.getMboxnumber()), 0);
    ASSERT_EQ(header.setDisplayNameInCharging(header.getDisplayNameFromCharging()), 0);
    ASSERT_EQ(header.setAddrSpecInCharging(*header.getAddrSpecFromCharging()), 0);
    EXPECT_STREQ(header.getBody(),
                 "fb=later;charging=\"Alice\" <sip:alice@atlanta.example.com>;mbox_number=42");
    EXPECT_EQ(header.setMboxnumber("4\r\nVia: x"), -1);
    EXPECT_STREQ(header.getMboxnumber(), "42");
}
