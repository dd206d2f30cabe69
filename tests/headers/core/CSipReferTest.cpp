#include "../HeaderTesting.h"

#include <sip/headers/core/CSipReferTo.h>
#include <sip/headers/core/CSipReferredBy.h>

#include <gmock/gmock.h>

#include <memory>
#include <string>

using namespace testing;
using testing_headers::Reports;
using testing_headers::Request;

namespace {

template <class X> std::string dumpOf(X const& header)
{
    CBrvStr text;
    header.dump(&text);
    return text.chars();
}

TEST(Refer, NewHeadersHoldAnEmptySipUri)
{
    CSipReferTo referTo;
    CSipReferredBy referredBy;
    EXPECT_TRUE(referTo.isValid());
    EXPECT_TRUE(referredBy.isValid());
    EXPECT_EQ(referTo.getAddrSpec()->getType(), stack::SipAddrSpecSip);
    EXPECT_EQ(referredBy.getReferrerAddrSpec()->getHost(), nullptr);
    EXPECT_EQ(referTo.getDisplayName(), nullptr);
}

TEST(Refer, ValueConstructorsWithoutUriTraceAndStayValid)
{
    Reports reports;
    CSipReferTo referTo("Carol", nullptr);
    CSipReferredBy referredBy("Bob", nullptr);
    EXPECT_TRUE(referTo.isValid());
    EXPECT_TRUE(referredBy.isValid());
    EXPECT_STREQ(referTo.getDisplayName(), "Carol");
    EXPECT_THAT(
        reports.traces,
        Contains(EndsWith("[CSipReferTo::CSipReferTo(pcAddrSpec)] pcAddrSpec parameter is not valid")));
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipReferredBy::CSipReferredBy(pcszDisplayName, pcReferrerAddrSpec)] "
                                  "pcReferrerAddrSpec parameter is not valid")));
}

TEST(Refer, ValueConstructorsShareTheUri)
{
    auto uri = std::make_unique<CSipAddrSpec>("sip:carol@chicago.example.com");
    CSipReferTo referTo(nullptr, uri.get());
    CSipReferredBy referredBy(nullptr, uri.get());
    uri.reset();
    EXPECT_STREQ(referTo.getAddrSpec()->getHost(), "chicago.example.com");
    EXPECT_STREQ(referredBy.getReferrerAddrSpec()->getHost(), "chicago.example.com");
}

TEST(Refer, ReferToDumpsItsUriAloneAndReferredByItsNameAndBracketedUri)
{
    CSipAddrSpec uri("sip:carol@chicago.example.com");
    EXPECT_EQ(dumpOf(CSipReferTo("Carol", &uri)), "ReferTo: sip:carol@chicago.example.com");
    EXPECT_EQ(dumpOf(CSipReferredBy("Bob", &uri)), "Referred-By: Bob <sip:carol@chicago.example.com>");
    EXPECT_EQ(dumpOf(CSipReferredBy(nullptr, &uri)), "Referred-By: <sip:carol@chicago.example.com>");
}

TEST(Refer, EqualityComparesUrisOnly)
{
    CSipAddrSpec carol("sip:carol@chicago.example.com");
    CSipAddrSpec dave("sip:dave@chicago.example.com");
    EXPECT_TRUE(CSipReferTo("Carol", &carol) == CSipReferTo("C.", &carol));
    EXPECT_TRUE(CSipReferTo("Carol", &carol) != CSipReferTo("Carol", &dave));
    EXPECT_TRUE(CSipReferredBy("Carol", &carol) == CSipReferredBy(nullptr, &carol));
    EXPECT_TRUE(CSipReferredBy(nullptr, &carol) != CSipReferredBy(nullptr, &dave));
}

TEST(Refer, UriHeaderAppendedThroughALiveViewReachesTheRequest)
{
    CSipAddrSpec uri("sip:carol@chicago.example.com");
    CSipReferTo referTo(nullptr, &uri);
    Request request;
    request.with(referTo);
    CSipReferTo view(request.get());
    ASSERT_EQ(view.getAddrSpec()->appendHeader("Replaces=12345%40host%3Bto-tag%3D1%3Bfrom-tag%3D2", 1), 0);
    CSipReferTo second(request.get());
    EXPECT_STREQ(second.getAddrSpec()->getHeadersWithEscapedChars(),
                 "Replaces=12345%40host%3Bto-tag%3D1%3Bfrom-tag%3D2");
}

TEST(Refer, DeepSetterCopiesAndSharedSetterShares)
{
    CSipAddrSpec uri("sip:carol@chicago.example.com");
    CSipReferredBy copied;
    CSipReferredBy shared;
    ASSERT_EQ(copied.setReferrerAddrSpec(uri), 0);
    ASSERT_EQ(shared.setReferrerAddrSpecByRef(uri), 0);
    uri.setHost("atlanta.example.com");
    EXPECT_STREQ(copied.getReferrerAddrSpec()->getHost(), "chicago.example.com");
    EXPECT_STREQ(shared.getReferrerAddrSpec()->getHost(), "atlanta.example.com");

    Reports reports;
    CSipAddrSpec empty(static_cast<char const*>(nullptr));
    EXPECT_EQ(copied.setReferrerAddrSpec(empty), -1);
    EXPECT_STREQ(copied.getReferrerAddrSpec()->getHost(), "chicago.example.com");
    EXPECT_THAT(
        reports.traces,
        Contains(EndsWith("[CSipReferredBy::setReferrerAddrSpec] cReferrerAddrSpec parameter is not valid")));
}

TEST(Refer, WithoutCoreHeaderDumpTheLabelAlone)
{
    Request empty;
    CSipReferTo referTo(empty.get());
    CSipReferredBy referredBy(empty.get());
    EXPECT_EQ(dumpOf(referTo), "ReferTo: ");
    EXPECT_EQ(dumpOf(referredBy), "Referred-By: <>");
    EXPECT_FALSE(referTo == referTo);
}

} // namespace
