// Accept, Accept-Encoding and Accept-Language: a value and its parameters.

#include "ExtensionTesting.h"

#include <sip/headers/extension/CSipAccept.h>
#include <sip/headers/extension/CSipAcceptEncoding.h>
#include <sip/headers/extension/CSipAcceptLanguage.h>

using namespace testing;
using testing_headers::dumped;
using testing_headers::Received;
using testing_headers::Reports;

TEST(Accept, SelfTestsPass)
{
    EXPECT_EQ(CSipAccept::test(), 0);
    EXPECT_EQ(CSipAcceptEncoding::test(), 0);
    EXPECT_EQ(CSipAcceptLanguage::test(), 0);
}

TEST(Accept, ParametersReadWithoutTheirSemicolon)
{
    // A leading semicolon is dropped when the parameters are set and the dump supplies its own, so
    // q=0.5 and ;q=0.5 read back alike.
    CSipAccept a("application/sdp");
    a.setAcceptRange("q=0.5");
    CSipAccept b("application/sdp");
    b.setAcceptRange(";q=0.5");
    EXPECT_STREQ(a.getAcceptRange(), "q=0.5");
    EXPECT_STREQ(b.getAcceptRange(), "q=0.5");
    EXPECT_EQ(dumped(a), "Accept: application/sdp;q=0.5");
    CSipAccept upper("Application/SDP");
    upper.setAcceptRange("level=1");
    // Equality ignores the case of the media range and leaves the parameters out: q=0.5 against
    // level=1 still compares equal.
    EXPECT_TRUE(a == upper);
    EXPECT_FALSE(a == CSipAccept());
    EXPECT_TRUE(CSipAccept() == CSipAccept());
}

TEST(AcceptEncoding, SearchesTheWholeListByName)
{
    CSipAcceptEncoding header("gzip");
    header.addParam("x", nullptr);
    header.addParam("q", "0.5");
    EXPECT_STREQ(header.getParamByName("Q"), "0.5");
    // A parameter without a value reads as null, just as an absent one would, yet the dump still
    // shows it as ;x.
    EXPECT_EQ(header.getParamByName("x"), nullptr);
    EXPECT_EQ(dumped(header), "Accept-Encoding: gzip;x;q=0.5");
    CBrvStr name("kept");
    // With two parameters the last index is 1, so the count itself is one past the end; the call
    // then returns null and leaves the caller's name alone.
    EXPECT_EQ(header.getParamAtIndex(header.getParamsCount(), name), nullptr);
    EXPECT_STREQ(name.chars(), "kept");
}

TEST(AcceptLanguage, LookupByNameWithoutCoreHeaderTracesItsOwnName)
{
    CSipAcceptLanguage none(static_cast<SipHeader const*>(nullptr));
    testing_headers::Reports reports;
    EXPECT_EQ(none.getParamByName(nullptr), nullptr);
    EXPECT_EQ(none.getParamByName("q"), nullptr);
    // Two lookups but exactly one trace: ElementsAre would fail on a second, so one of the calls
    // returns null silently.
    EXPECT_THAT(reports.traces, ElementsAre(EndsWith(
                                    "[CSipAcceptLanguage::getParamByName] Internal structure is not valid")));
}

TEST(AcceptEncoding, EqualityLooksUpTheLeftParametersOnTheRight)
{
    CSipAcceptEncoding left("gzip");
    left.addParam("q", "0.7");
    CSipAcceptEncoding right("gzip");
    right.addParam("foo", nullptr);
    right.addParam("q", "0.5");
    EXPECT_FALSE(left == right) << "the whole list is searched, so the right's q is found";
    CSipAcceptEncoding bare("GZIP");
    // left has q=0.7 and bare has no q, yet they are equal in both directions: a q missing on one
    // side does not count, while 0.7 against 0.5 above does.
    EXPECT_TRUE(left == bare);
    EXPECT_TRUE(bare == left);
}

TEST(AcceptLanguage, RefusesAParameterWithoutName)
{
    Reports reports;
    CSipAcceptLanguage header("da");
    EXPECT_EQ(header.addParam("", "1"), -1);
    EXPECT_THAT(reports.traces, Contains(EndsWith("[CSipAcceptLanguage::addParam] invalid param name")));
    // An empty value is accepted, unlike an empty name, and the parameter goes out as its bare
    // name.
    EXPECT_EQ(header.addParam("q", ""), 0);
    EXPECT_EQ(dumped(header), "Accept-Language: da;q");
    EXPECT_EQ(dumped(CSipAcceptLanguage()), "Accept-Language: ");
}

TEST(AcceptLanguage, ReadsTheWireAndSendsItsEdits)
{
    Received const received(Received::request("Accept-Language: da, en-gb;q=0.8\r\n"));
    CSipAcceptLanguage second(received.get(), 1);
    EXPECT_STREQ(second.getLanguageRange(), "en-gb");
    EXPECT_STREQ(second.getParamByName("q"), "0.8");
    second.addParam("x", "1");
    EXPECT_THAT(received.formed(), HasSubstr("en-gb;q=0.8;x=1"));
}
