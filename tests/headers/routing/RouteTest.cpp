// Route, Record-Route and Service-Route: an address that a header shares or copies, its header
// parameters, and the parameter operations that Event and Subscription-State share with them.

#include "RoutingSamples.h"

#include <gmock/gmock.h>

using namespace testing;
using testing_headers::Reports;
using testing_headers::Request;

namespace {

TEST(Route, NewHeaderHoldsAnEmptySipUriAndIsValid)
{
    Reports reports;
    CSipRecordRoute made;
    CSipRoute given(nullptr, nullptr);
    for (CSipAddrSpec const* uri : {made.getAddrSpec(), given.getAddrSpec()}) {
        ASSERT_NE(uri, nullptr);
        EXPECT_EQ(uri->getType(), stack::SipAddrSpecSip);
    }
    EXPECT_TRUE(made.isValid());
    EXPECT_TRUE(given.isValid());
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipRoute::CSipRoute] pcAddrSpec parameter is not valid")));
}

TEST(Route, ValueConstructorSharesTheAddressWhileSetAddrSpecCopiesIt)
{
    CSipAddrSpec next("sip:p1.example.com;lr");
    CSipRoute shared(nullptr, &next);
    CSipRoute copied;
    ASSERT_EQ(copied.setAddrSpec(next), 0);
    next.setHost("p9.example.com");
    EXPECT_STREQ(shared.getAddrSpec()->getHost(), "p9.example.com");
    EXPECT_STREQ(copied.getAddrSpec()->getHost(), "p1.example.com");
}

TEST(Route, OwnAddressHandedBackIsKept)
{
    CSipAddrSpec next("sip:p1.example.com;lr");
    CSipRoute route("Edge", &next);
    EXPECT_EQ(route.setAddrSpecByRef(*route.getAddrSpec()), 0);
    EXPECT_EQ(route.setAddrSpec(*route.getAddrSpec()), 0);
    ASSERT_TRUE(route.isValid());
    EXPECT_STREQ(route.getAddrSpec()->getHost(), "p1.example.com");
}

TEST(Route, AnAddressWithoutCoreAddressIsRefusedAndTheOldOneStays)
{
    Reports reports;
    CSipAddrSpec none("");
    CSipServiceRoute route;
    EXPECT_EQ(route.setAddrSpec(none), -1);
    EXPECT_EQ(route.setAddrSpecByRef(none), -1);
    EXPECT_TRUE(route.isValid());
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipServiceRoute::setAddrSpecByRef] cAddrSpec parameter is not valid")));
}

TEST(Route, URIViewOfTheHeaderChangesTheHeader)
{
    CSipAddrSpec next("sip:p1.example.com;lr");
    CSipRoute route(nullptr, &next);
    CSipAddrSpec(&route).setHost("p2.example.com");
    EXPECT_STREQ(route.getAddrSpec()->getHost(), "p2.example.com");
}

TEST(Route, EqualityComparesAddressesOnly)
{
    Reports reports;
    CSipAddrSpec next("sip:p1.example.com;lr");
    CSipRoute a("A", &next), b("B", &next);
    b.setParam("x", "1");
    EXPECT_TRUE(a == b);
    CSipAddrSpec other("sip:p2.example.com;lr");
    EXPECT_TRUE(a != CSipRoute(nullptr, &other));
}

TEST(Route, DumpsLabelNameAndAddressWithoutHeaderParameters)
{
    CSipAddrSpec next("sip:p1.example.com;lr");
    CSipRecordRoute rr("Proxy", &next);
    rr.setParam("ftag", "a6c85cf");
    CSipServiceRoute sr(nullptr, &next);
    CBrvStr text;
    rr.dump(&text);
    EXPECT_STREQ(text.chars(), "Record-Route: Proxy <sip:p1.example.com;lr>");
    sr.dump(&text);
    EXPECT_STREQ(text.chars(), "ServiceRoute: <sip:p1.example.com;lr>");
    Reports reports;
    CSipRoute none(static_cast<CMessage const*>(nullptr));
    none.dump(&text);
    EXPECT_STREQ(text.chars(), "Route: <>");
    EXPECT_THAT(reports.traces,
                Contains(HasSubstr("[CSipRoute::getDisplayName] Internal structure is not valid")));
}

// The parameter operations, shown on every class that has them.
template <class X> class HeaderParameters : public Test
{};
using WithParameters = Types<CSipRoute, CSipRecordRoute, CSipServiceRoute, CSipEvent, CSipSubscriptionState>;
TYPED_TEST_SUITE(HeaderParameters, WithParameters);

/// The parameters as "name=value" in order ("name" alone for one without value).
template <class X> std::vector<std::string> paramsOf(X const& header)
{
    std::vector<std::string> params;
    SipHeader* core = header.getCoreHeader();
    for (int i = 0, n = header.getParamsCount(); i < n; ++i) {
        ParamRef param;
        SipError err;
        X::paramAccess.getAt(core, param.out(), static_cast<SipU32bit>(i), &err);
        std::string item = param->pName;
        if (!param->slValue.elements.empty())
            item += "=" + std::string(static_cast<char const*>(param->slValue.elements[0]));
        params.push_back(item);
    }
    return params;
}

TYPED_TEST(HeaderParameters, SetReplacesAddsInFrontAndRemoves)
{
    TypeParam header = Sample<TypeParam>::make();
    EXPECT_EQ(header.setParam("x", "1"), 0);
    EXPECT_EQ(header.setParam("X", "2"), 0);
    EXPECT_EQ(header.setParam("y", "3"), 0);
    EXPECT_THAT(paramsOf(header), ElementsAre("y=3", "x=2"));
    CBrvStr name;
    EXPECT_STREQ(header.getParam(1u, name), "2");
    EXPECT_STREQ(name.chars(), "x");
    EXPECT_EQ(header.setParam("x", ""), 0);
    EXPECT_EQ(header.setParam("z", nullptr), 0);
    EXPECT_THAT(paramsOf(header), ElementsAre("y=3"));
    EXPECT_EQ(header.setParam("y", header.getParam("y")), 0) << "its own value handed back";
    EXPECT_STREQ(header.getParam("Y"), "3");
}

TYPED_TEST(HeaderParameters, AParameterWithoutValueIsCountedButNotFound)
{
    Reports reports;
    TypeParam header = Sample<TypeParam>::make();
    ParamRef param;
    SipError err;
    ASSERT_TRUE(sip_initSipParam(param.out(), &err));
    sip_setNameInSipParam(param.get(), strdup("id"), &err);
    ASSERT_TRUE(TypeParam::paramAccess.insertAt(header.getCoreHeader(), param.get(), 0, &err));
    header.setParam("a", "1");
    EXPECT_EQ(header.getParamsCount(), 2);
    CBrvStr name("old");
    EXPECT_EQ(header.getParam(1u, name), nullptr);
    EXPECT_STREQ(name.chars(), "");
    EXPECT_EQ(header.getParam("id"), nullptr);
    EXPECT_STREQ(header.getParam("a"), "1");

    reports.clear();
    name = "old";
    EXPECT_EQ(header.getParam(5u, name), nullptr);
    EXPECT_STREQ(name.chars(), "");
    EXPECT_THAT(reports.traces, ElementsAre(HasSubstr("::getParam] Index is not valid")));
}

TYPED_TEST(HeaderParameters, ANullLabelIsRefusedWithATrace)
{
    Reports reports;
    TypeParam header = Sample<TypeParam>::make();
    EXPECT_EQ(header.getParam(static_cast<char const*>(nullptr)), nullptr);
    EXPECT_EQ(header.setParam(nullptr, "1"), -1);
    EXPECT_THAT(reports.traces, Each(HasSubstr("pcszParamLabel parameter is not valid")));
    EXPECT_EQ(reports.traces.size(), 2u);
}

TYPED_TEST(HeaderParameters, AValueWithALineBreakIsRefusedAndTheOldOneStays)
{
    Reports reports;
    TypeParam header = Sample<TypeParam>::make();
    header.setParam("x", "1");
    EXPECT_EQ(header.setParam("x", "1\r\nVia: SIP/2.0/UDP evil"), -1);
    EXPECT_EQ(header.setParam("y", "1\r\nVia: SIP/2.0/UDP evil"), -1);
    EXPECT_THAT(paramsOf(header), ElementsAre("x=1"));
    EXPECT_THAT(reports.alarms, Each(StartsWith("3 ")));
}

TYPED_TEST(HeaderParameters, WithoutCoreHeaderEveryOperationRefuses)
{
    Reports reports;
    TypeParam none(static_cast<CMessage const*>(nullptr));
    reports.clear();
    CBrvStr name("kept");
    EXPECT_EQ(none.getParamsCount(), 0);
    EXPECT_EQ(none.getParam(0u, name), nullptr);
    EXPECT_STREQ(name.chars(), "kept");
    EXPECT_EQ(none.getParam("x"), nullptr);
    EXPECT_EQ(none.setParam("x", "1"), -1);
    EXPECT_THAT(reports.traces, Each(HasSubstr("Internal structure is not valid")));
    EXPECT_EQ(reports.traces.size(), 4u);
}

} // namespace
