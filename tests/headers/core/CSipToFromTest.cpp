// To and From are twins: what is shown here for one holds for the other, which the family tests
// run as well.

#include "../HeaderTesting.h"

#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/platform/parser/SipCoreExtraFields.h>

#include <gmock/gmock.h>

#include <memory>
#include <string>

using namespace testing;
using testing_headers::Reports;
using testing_headers::Request;

namespace {

std::string dumpOf(CSipTo const& to)
{
    CBrvStr text;
    to.dump(&text);
    return text.chars();
}

TEST(To, NewHeaderHoldsAnEmptySipUri)
{
    Reports reports;
    CSipTo to;
    EXPECT_TRUE(to.isValid());
    ASSERT_NE(to.getAddrSpec(), nullptr);
    EXPECT_TRUE(to.getAddrSpec()->isValid());
    EXPECT_EQ(to.getAddrSpec()->getType(), stack::SipAddrSpecSip);
    EXPECT_EQ(to.getAddrSpec()->getHost(), nullptr);
    EXPECT_EQ(to.getAddrSpec()->getUser(0), nullptr);
    EXPECT_EQ(to.getTag(), nullptr);
    EXPECT_EQ(to.getDisplayName(), nullptr);
    EXPECT_THAT(reports.traces, IsEmpty());
}

TEST(To, ValueConstructorWithoutUriStillSetsNameAndTag)
{
    Reports reports;
    CSipTo to("Bob", nullptr, "314159");
    EXPECT_TRUE(to.isValid());
    EXPECT_STREQ(to.getDisplayName(), "Bob");
    EXPECT_STREQ(to.getTag(), "314159");
    EXPECT_EQ(dumpOf(to), "To: Bob <sip:>;tag=314159");
    EXPECT_THAT(
        reports.traces,
        Contains(EndsWith(
            "[CSipTo::CSipTo(pcszDisplayName, pcAddrSpec, pcszTag)] pcAddrSpec parameter is not valid")));
}

TEST(To, ValueConstructorSharesTheUriWhichOutlivesItsObject)
{
    auto uri = std::make_unique<CSipAddrSpec>("sip:bob@biloxi.example.com");
    CSipTo to(nullptr, uri.get(), nullptr);
    uri->setHost("chicago.example.com");
    EXPECT_STREQ(to.getAddrSpec()->getHost(), "chicago.example.com");
    to.getAddrSpec()->setUser("carol", 0);
    EXPECT_STREQ(uri->getUser(0), "carol");
    uri.reset();
    EXPECT_EQ(dumpOf(to), "To: <sip:carol@chicago.example.com>");
}

TEST(To, DumpsNameUriAndTagWithBlanksOnlyAfterTheName)
{
    CSipAddrSpec uri("sip:bob@biloxi.example.com");
    EXPECT_EQ(dumpOf(CSipTo("\"Bob B.\"", &uri, "a6c85cf")),
              "To: \"Bob B.\" <sip:bob@biloxi.example.com>;tag=a6c85cf");
    CBrvStr text;
    CSipFrom("Alice", &uri, "88").dump(&text);
    EXPECT_STREQ(text.chars(), "From: Alice <sip:bob@biloxi.example.com>;tag=88");
}

TEST(To, SetTagLeavesExactlyOneTagOrNone)
{
    CSipTo to;
    SipError err;
    sip_insertTagAtIndexInToHdr(const_cast<SipHeader*>(to.getCoreHeader()), strdup("one"), 0, &err);
    sip_insertTagAtIndexInToHdr(const_cast<SipHeader*>(to.getCoreHeader()), strdup("two"), 1, &err);
    ASSERT_EQ(to.getTagCount(), 2);
    EXPECT_EQ(to.setTag("three"), 0);
    EXPECT_EQ(to.getTagCount(), 1);
    EXPECT_STREQ(to.getTag(), "three");
    for (char const* none : {static_cast<char const*>(nullptr), ""}) {
        to.setTag("x");
        Reports reports;
        EXPECT_EQ(to.setTag(none), 0);
        EXPECT_EQ(to.getTag(), nullptr);
        EXPECT_EQ(to.getTagCount(), 0);
        EXPECT_THAT(reports.traces, IsEmpty());
    }
}

TEST(To, EqualityLooksAtTagsThenUrisAndNeverAtNames)
{
    CSipAddrSpec bob("sip:bob@biloxi.example.com");
    CSipAddrSpec carol("sip:carol@biloxi.example.com");
    EXPECT_TRUE(CSipTo("Bob", &bob, "abc") == CSipTo("Robert", &bob, "abc"));
    EXPECT_TRUE(CSipTo(nullptr, &bob, "abc") != CSipTo(nullptr, &bob, "ABC"));
    EXPECT_TRUE(CSipTo(nullptr, &bob, "abc") != CSipTo(nullptr, &bob, nullptr));
    EXPECT_TRUE(CSipTo(nullptr, &bob, nullptr) == CSipTo(nullptr, &bob, nullptr));
    EXPECT_TRUE(CSipTo(nullptr, &bob, nullptr) != CSipTo(nullptr, &carol, nullptr));
}

TEST(To, DeepUriSetterCopiesAndSharedOneShares)
{
    CSipTo other(nullptr, nullptr, nullptr);
    other.getAddrSpec()->setHost("atlanta.example.com");
    CSipTo copied;
    CSipTo shared;
    ASSERT_EQ(copied.setAddrSpec(*other.getAddrSpec()), 0);
    ASSERT_EQ(shared.setAddrSpecByRef(*other.getAddrSpec()), 0);
    other.getAddrSpec()->setHost("biloxi.example.com");
    EXPECT_STREQ(copied.getAddrSpec()->getHost(), "atlanta.example.com");
    EXPECT_STREQ(shared.getAddrSpec()->getHost(), "biloxi.example.com");
}

TEST(To, UriSettersRefuseAUriWithoutAddressAndChangeNothing)
{
    Reports reports;
    CSipAddrSpec uri("sip:bob@biloxi.example.com");
    CSipTo to(nullptr, &uri, nullptr);
    CSipAddrSpec* view = to.getAddrSpec();
    CSipAddrSpec empty(static_cast<char const*>(nullptr));
    EXPECT_EQ(to.setAddrSpec(empty), -1);
    EXPECT_EQ(to.setAddrSpecByRef(empty), -1);
    EXPECT_EQ(to.getAddrSpec(), view);
    EXPECT_STREQ(to.getAddrSpec()->getHost(), "biloxi.example.com");
    EXPECT_THAT(reports.traces, Contains(EndsWith("[CSipTo::setAddrSpec] cAddrSpec parameter is not valid")));
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipTo::setAddrSpecByRef] cAddrSpec parameter is not valid")));
}

TEST(To, OwnUriHandedBackIsKept)
{
    CSipAddrSpec uri("sip:bob@biloxi.example.com");
    CSipTo to(nullptr, &uri, nullptr);
    EXPECT_EQ(to.setAddrSpec(*to.getAddrSpec()), 0);
    EXPECT_STREQ(to.getAddrSpec()->getHost(), "biloxi.example.com");
    EXPECT_EQ(to.setAddrSpecByRef(*to.getAddrSpec()), 0);
    EXPECT_STREQ(to.getAddrSpec()->getHost(), "biloxi.example.com");
    to.copy(to);
    EXPECT_STREQ(to.getAddrSpec()->getHost(), "biloxi.example.com");
}

TEST(From, LiveViewReadsAndChangesTheMessagesFrom)
{
    Request empty;
    CSipFrom none(empty.get());
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.getAddrSpec(), nullptr);

    CSipAddrSpec uri("sip:alice@atlanta.example.com");
    CSipFrom from("Alice", &uri, "1928301774");
    Request request;
    request.with(from);
    CSipFrom view(request.get());
    ASSERT_TRUE(view.isValid());
    EXPECT_EQ(view.setTag("9fxced76sl"), 0);
    EXPECT_STREQ(CSipFrom(request.get()).getTag(), "9fxced76sl");
    view.getAddrSpec()->setUser("bob", 0);
    EXPECT_STREQ(CSipFrom(request.get()).getAddrSpec()->getUser(0), "bob");
}

TEST(From, WithoutCoreHeaderAnswersWithTraces)
{
    Request empty;
    CSipFrom none(empty.get());
    Reports reports;
    EXPECT_EQ(none.getTag(), nullptr);
    EXPECT_EQ(none.getTagCount(), 0);
    EXPECT_EQ(none.setTag("x"), -1);
    EXPECT_EQ(none.setDisplayName("x"), -1);
    EXPECT_EQ(none.setAddrSpec(CSipAddrSpec("sip:a@b")), -1);
    CBrvStr text;
    none.dump(&text);
    EXPECT_STREQ(text.chars(), "From: <>");
    EXPECT_THAT(reports.traces, Contains(EndsWith("[CSipFrom::setTag] Internal structure is not valid")));
}

TEST(From, UriViewIsTheHeadersOwnLiveView)
{
    CSipAddrSpec uri("sip:alice@atlanta.example.com");
    CSipFrom from(nullptr, &uri, nullptr);
    CSipAddrSpec view(&from);
    view.setHost("biloxi.example.com");
    EXPECT_STREQ(from.getAddrSpec()->getHost(), "biloxi.example.com");
}

} // namespace
