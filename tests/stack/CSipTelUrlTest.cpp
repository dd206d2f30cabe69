/*
 * Checks how CSipTelUrl reads, changes, copies and compares the parts of a tel URL, and what it
 * traces or alarms when a part or the whole structure is missing. Text goes in through one
 * CSipAddrSpec and comes out through another, so the round trips exercise the conversion both
 * ways. The host recorder behind the fixture collects the messages that the tests search. Global
 * and local numbers have separate accessors, and asking for the kind a URL does not hold fails
 * with -1 or a null pointer.
 */
#include <sip/stack/CSipTelUrl.h>

#include "CSipAddrSpecTraces.h"

#include <cstring>
#include <string>

namespace {

class TelUrls : public HostRecorder
{
protected:
    // The CSipAddrSpec is a temporary that ends with this statement, so the tests rely on the
    // result holding its own number.
    static CSipTelUrl telOf(char const* text) { return CSipTelUrl(CSipAddrSpec(text)); }
    static std::string textOf(CSipTelUrl const& tel)
    {
        CBrvStr text;
        CSipAddrSpec(&tel).getAddrSpecAsString(text, 0);
        return text.chars();
    }
};

} // namespace

TEST_F(TelUrls, IsTakenOutOfAUriAndPutBackIntoOne)
{
    CSipTelUrl tel = telOf("tel:+1-201-555-0123;isub=99;postd=pp1;phone-context=example.com;tsp=carrier.net");
    ASSERT_TRUE(tel.isValid());
    EXPECT_STREQ(tel.getBaseNumFromGlobalNum(), "1-201-555-0123");
    EXPECT_STREQ(tel.getIsdnNoFromTelGlobalNum(), "99");
    EXPECT_STREQ(tel.getPostdialFromTelGlobalNum(), "pp1");
    EXPECT_EQ(tel.getAreaSpecifierCountFromTelGlobalNum(), 1);
    EXPECT_STREQ(tel.getAreaSpecifierAtIndexFromTelGlobalNum(0), "example.com");
    // isub, postd and phone-context have accessors of their own and are not counted here, which
    // leaves tsp.
    EXPECT_EQ(tel.getParamCountFromTelGlobalNum(), 1);
    EXPECT_EQ(textOf(tel), "tel:+1-201-555-0123;isub=99;postd=pp1;phone-context=example.com;tsp=carrier.net");

    CSipAddrSpec const uri(&tel);
    // The type of a tel URL is just Other, so isTelUrl is what identifies it.
    EXPECT_EQ(uri.getType(), stack::SipAddrSpecOther);
    EXPECT_EQ(uri.isTelUrl(), 1);
}

TEST_F(TelUrls, ChangesCreateTheNumberTheyNeed)
{
    CSipTelUrl tel;
    // A default object has no local number yet: the getter fails with an alarm, while the first
    // setter below creates the number.
    EXPECT_EQ(tel.getPostdialFromTelLocalNum(), nullptr);
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_NE(
        alarms[0].find("[CSipTelUrl::getPostdialFromTelLocalNum] sip_getPostdialFromTelLocalNum FAILED"),
        std::string::npos);
    ASSERT_EQ(tel.setPostdialInTelLocalNum(strdup("p22")), 0);
    // Set after the post-dial part, yet written first: the order of the text does not follow the
    // order of the calls.
    ASSERT_EQ(tel.setLocalPhoneDigitInTelLocalNum(strdup("7042")), 0);
    ASSERT_EQ(tel.insertAreaSpecifierAtIndexInTelLocalNum(strdup("example.com"), 0), 0);
    EXPECT_STREQ(tel.getPostdialFromTelLocalNum(), "p22");
    EXPECT_EQ(textOf(tel), "tel:7042;postd=p22;phone-context=example.com");
    EXPECT_EQ(tel.getAreaSpecifierCountFromTelGlobalNum(), -1);
}

TEST_F(TelUrls, ParameterGettersCloneIntoTheCallersParameter)
{
    CSipTelUrl tel = telOf("tel:+1234;tsp=carrier.net");
    SipParam* out = nullptr;
    sip_initSipParam(&out, nullptr);
    ASSERT_EQ(tel.getParamAtIndexFromTelGlobalNum(out, 0), 0);
    EXPECT_STREQ(out->pName, "tsp");
    // The old name is released before it is replaced. The unchanged text of tel then shows that
    // the clone shares no memory with it.
    std::free(out->pName);
    out->pName = strdup("changed");
    EXPECT_EQ(textOf(tel), "tel:+1234;tsp=carrier.net");
    EXPECT_EQ(tel.getParamAtIndexFromTelGlobalNum(out, 1), -1);
    EXPECT_EQ(tel.getParamAtIndexFromTelGlobalNum(nullptr, 0), -1);
    EXPECT_EQ(tel.getParamAtIndexFromTelLocalNum(out, 0), -1);
    sip_freeSipParam(out);
}

TEST_F(TelUrls, RefusesANullBaseNumberAndTracesAMissingOne)
{
    CSipTelUrl tel;
    EXPECT_EQ(tel.setBaseNumInGlobalNum(nullptr), -1);
    EXPECT_TRUE(traced("[CSipTelUrl::setBaseNumInGlobalNum] Invalid argument\n"));
    EXPECT_EQ(tel.getBaseNumFromGlobalNum(), nullptr);
    EXPECT_TRUE(traced("[CSipTelUrl::getBaseNumFromGlobalNum] sip_getBaseNoFromTelGlobalNum failed\n"));
    EXPECT_TRUE(alarms.empty());
    char* evil = strdup("1234\r\nVia: x");
    // A line break in the number is refused, and a refused string stays with the caller, hence the
    // free that follows.
    EXPECT_EQ(tel.setBaseNumInGlobalNum(evil), -1);
    std::free(evil);
}

TEST_F(TelUrls, WithoutStructureAnswersEveryAccessorWithATrace)
{
    CSipTelUrl none(static_cast<TelUrl const*>(nullptr));
    EXPECT_FALSE(none.isValid());
    EXPECT_TRUE(traced("[CSipTel::CSipTel] pcTelUrl parameter is not valid"));
    EXPECT_EQ(none.setIsdnNoInTelLocalNum(nullptr), -1);
    EXPECT_EQ(none.getParamCountFromTelGlobalNum(), -1);
    EXPECT_EQ(none.getIsdnNoFromTelGlobalNum(), nullptr);
    // Here the argument is checked even without a structure: null is traced as invalid, whereas
    // setIsdnNoInTelLocalNum, also given null, traces the missing structure.
    EXPECT_EQ(none.setBaseNumInGlobalNum(nullptr), -1);
    EXPECT_TRUE(traced("[CSipTelUrl::setIsdnNoInTelLocalNum] The TelUrl was not initilized\n"));
    EXPECT_TRUE(traced("[CSipTelUrl::setBaseNumInGlobalNum] Invalid argument\n"));
    EXPECT_TRUE(alarms.empty());
    EXPECT_FALSE(CSipAddrSpec(&none).isValid());
    EXPECT_FALSE(CSipAddrSpec(static_cast<CSipTelUrl const*>(nullptr)).isValid());
}

TEST_F(TelUrls, ASipUriHoldsNone)
{
    CSipTelUrl const tel = telOf("sip:+1234@gw.example.com;user=phone");
    EXPECT_FALSE(tel.isValid());
    EXPECT_TRUE(traced("[CSipTelUrl::CSipTelUrl] SipAddrSpec is not having a Tel Url \n"));
}

TEST_F(TelUrls, CopiesAreIndependentAndWrappersShare)
{
    CSipTelUrl tel = telOf("tel:+1234");
    CSipTelUrl copy(&tel);
    copy.setIsdnNoInTelGlobalNum(strdup("5"));
    EXPECT_EQ(textOf(tel), "tel:+1234");
    // Built from the core pointer, this wrapper works on the structure of tel itself, so isub=6
    // shows up in tel.
    CSipTelUrl shared(tel.getCoreTelUrl());
    shared.setIsdnNoInTelGlobalNum(strdup("6"));
    EXPECT_EQ(textOf(tel), "tel:+1234;isub=6");
    tel = tel;
    tel.copy(tel);
    EXPECT_EQ(textOf(tel), "tel:+1234;isub=6");
    copy = tel;
    EXPECT_EQ(textOf(copy), "tel:+1234;isub=6");
}

TEST_F(TelUrls, ComparesNumbersAndParts)
{
    struct Case
    {
        char const* a;
        char const* b;
        int equal;
    };
    // Separators, parameter order and letter case do not count, so the first and third rows are
    // equal.
    constexpr Case cases[] = {
        {"tel:+1-201-555-0123", "tel:+1.201.555.0123", 1},
        {"tel:+1-201-555-0123", "tel:+1-201-555-0124", 0},
        {"tel:+1234;tsp=a.net;x=1", "tel:+1234;X=1;tsp=A.net", 1},
        {"tel:+1234;tsp=a.net", "tel:+1234", 0},
        {"tel:+1234;isub=1", "tel:+1234;isub=2", 0},
        {"tel:+1234;postd=p1", "tel:+1234", 0},
        {"tel:1234;phone-context=a.com", "tel:1234;phone-context=b.com", 0},
        {"tel:1234;phone-context=a.com", "tel:+1234", 0},
    };
    for (auto const& c : cases) {
        CSipTelUrl a = telOf(c.a);
        CSipTelUrl b = telOf(c.b);
        EXPECT_EQ(a == b, c.equal) << c.a << " " << c.b;
        EXPECT_EQ(a != b, 1 - c.equal) << c.a << " " << c.b;
    }
    CSipTelUrl none(static_cast<TelUrl const*>(nullptr));
    // Without a structure an object is not even equal to itself.
    EXPECT_EQ(none == none, 0);
    EXPECT_TRUE(traced("[CSipTelUrl:operator==] Invalidity"));
}

TEST_F(TelUrls, InstanceNumbersRollOverAfter256)
{
    // With the counter at 255 the next object takes 256, giving 0xB000 = 0xAF00 + 0x100, and the
    // one after restarts at 0xAF00.
    CSipTelUrl::m_iCSipTelCpt = 255;
    unsigned long const alive = CSipTelUrl::getCurrentNb();
    {
        CSipTelUrl th256;
        CSipTelUrl th257(th256);
        EXPECT_EQ(th256.getInstNumber(), 0xB000u);
        EXPECT_EQ(th257.getInstNumber(), 0xAF00u);
        EXPECT_EQ(CSipTelUrl::getCurrentNb(), alive + 2);
    }
    EXPECT_EQ(CSipTelUrl::getCurrentNb(), alive);
}
