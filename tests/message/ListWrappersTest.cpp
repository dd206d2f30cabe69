// The list wrappers of a message, on its option tags and routes: counted without views, viewed on
// first read, inserted with or without an immediate rebuild.

#include "MessageTesting.h"

#include <sip/headers/core/CSipContact.h>
#include <sip/headers/routing/CSipRecordRoute.h>
#include <sip/headers/routing/CSipRequire.h>
#include <sip/headers/routing/CSipSupported.h>
#include <sip/headers/routing/CSipUserAgent.h>

using namespace testing;
using namespace testing_message;

namespace {

// Covers headers that may occur many times and are viewed as lists, such as Supported, Require,
// Record-Route and Contact, and User-Agent, which is replaced whole. The list setters take a
// position and a refresh flag: the header goes in before that position, or at the end when the
// position equals the count. With flag 0 the old views stay alive until the next read of the same
// kind, so a view pointer must not be used after that read. A failed insertion leaves the message
// as it was.
TEST(ListWrappers, CountAndViewTheReceivedHeaders)
{
    auto invite = receivedSample("invite.sip");
    EXPECT_EQ(invite->getSupportedHeadersCount(), 3u);
    EXPECT_STREQ(invite->getSupportedAtIndex(1)->getOptionTag(), "100rel");
    EXPECT_EQ(invite->getSupportedAtIndex(1), invite->getSupportedAtIndex(1));
    // Three headers have the indices 0 to 2, so 3 is past the end and gives null.
    EXPECT_EQ(invite->getSupportedAtIndex(3), nullptr);
    EXPECT_EQ(invite->getRecordRouteHeadersCount(), 1u);
    EXPECT_EQ(invite->getRequireHeadersCount(), 0u);
}

TEST(ListWrappers, InsertBeforeAnIndexOrAppend)
{
    auto invite = receivedSample("invite.sip");
    CSipRecordRoute* first = invite->getRecordRouteAtIndex(0);
    ASSERT_NE(first, nullptr);

    CSipSupported path("path");
    // Position 3 equals the present count, so path becomes the fourth entry, at index 3.
    EXPECT_EQ(invite->setSupportedHeaderInSipMessage(&path, 3, 0), 0); // appended
    EXPECT_EQ(invite->getSupportedHeadersCount(), 4u);
    EXPECT_STREQ(invite->getSupportedAtIndex(3)->getOptionTag(), "path");

    Reports reports;
    CSipSupported beyond("gruu");
    // With four entries, position 6 is out of range. The call inserts nothing, as the count of 4
    // below shows.
    EXPECT_EQ(invite->setSupportedHeaderInSipMessage(&beyond, 6, 1), -1);
    EXPECT_THAT(reports.traces,
                ElementsAre(EndsWith("[CMessage::setSupportedHeaderInSipMessage] Invalid index")));
    EXPECT_EQ(invite->getHeaderCountFromSipMessage(SipHdrTypeSupported), 4u);

    CSipRequire timer("timer");
    EXPECT_EQ(invite->setRequireHeaderInSipMessage(&timer, 0, 1), 0);
    EXPECT_EQ(invite->isRequire("TIMER"), 1);
}

TEST(ListWrappers, AreKeptUntilTheNextReadAfterASetWithoutRefresh)
{
    auto ok = received<CResponse>(sample("ok.sip"));
    // This pointer is held across the set to show how long a view lives. It is not touched again
    // after getRequireHeadersCount, which is the next Require read.
    CSipRequire* kept = ok->getRequireAtIndex(0);
    ASSERT_NE(kept, nullptr);
    CSipRequire prack("100rel");
    EXPECT_EQ(ok->setRequireHeaderInSipMessage(&prack, 0, 0), 0);
    EXPECT_STREQ(kept->getOptionTag(), "timer"); // still valid until the next Require read
    EXPECT_EQ(ok->getRequireHeadersCount(), 2u);
    // Position 0 puts 100rel in front of timer, which moves to index 1.
    EXPECT_STREQ(ok->getRequireAtIndex(0)->getOptionTag(), "100rel");
}

TEST(ListWrappers, AnInvalidMessageIsToldOnce)
{
    Reports reports;
    CRequest invalid(nullptr, &configuration());
    EXPECT_EQ(invalid.getSupportedHeadersCount(), 0u);
    // The failed build is remembered: the second count answers 0 without trying again, and so the
    // trace appears exactly once.
    EXPECT_EQ(invalid.getSupportedHeadersCount(), 0u);
    EXPECT_THAT(reports.traces,
                Contains(HasSubstr("[CMessage::createSupportedWrappersFromMessage] SipMessage is "
                                   "not initialized"))
                    .Times(1));
}

TEST(OptionTags, AreFoundInAnyCase)
{
    auto invite = receivedSample("invite.sip");
    EXPECT_EQ(invite->isSupported("TIMER"), 1);
    EXPECT_EQ(invite->isSupported("path"), 0);
    EXPECT_EQ(invite->isSupported(nullptr), 0);
    // Supported and Require are searched apart: timer is supported by this INVITE but not required
    // by it.
    EXPECT_EQ(invite->isRequire("timer"), 0);
    EXPECT_EQ(received<CResponse>(sample("ok.sip"))->isRequire("timer"), 1);
}

TEST(RecordRoute, IsAskedOfTheCore)
{
    auto invite = receivedSample("invite.sip");
    // A yes or no is answered from the message itself, so asking leaves the wrapper cache as it
    // was.
    EXPECT_EQ(invite->hasRecordRouteHeader(), 1); // no wrapper built
    EXPECT_FALSE(invite->areWrappersBuilt(sip::message::Wrapped::RecordRoute));
    EXPECT_EQ(receivedSample("register.sip")->hasRecordRouteHeader(), 0);
}

TEST(UserAgent, IsReplacedWhole)
{
    auto registration = receivedSample("register.sip");
    CSipUserAgent one("Phone/1"), two("Phone/2");
    registration->setUserAgentHeaderInSipMessage(&one, 0);
    registration->setUserAgentHeaderInSipMessage(&two, 1);
    // The sample already had a User-Agent before the two sets. Appending would leave three headers
    // here, and replacing leaves one.
    EXPECT_EQ(registration->getHeaderCountFromSipMessage(SipHdrTypeUserAgent), 1u);
    EXPECT_STREQ(registration->getUserAgent()->getValue(), "Phone/2");
}

} // namespace

namespace {

TEST(PrivateUserAgent, ReplacesEveryOtherAndIsRecognisedExactly)
{
    auto registration = receivedSample("register.sip");
    EXPECT_EQ(registration->hasPrivateUserAgentHeader("ExamplePhone/4.2"), 1);
    EXPECT_EQ(registration->addPrivateUserAgentHeader("Stack/1"), 0);
    EXPECT_EQ(registration->hasPrivateUserAgentHeader("Stack/1"), 1);
    // Upper and lower case count in this comparison, unlike in the search for option tags.
    EXPECT_EQ(registration->hasPrivateUserAgentHeader("stack/1"), 0);
    EXPECT_EQ(registration->hasPrivateUserAgentHeader(nullptr), 0);
    EXPECT_EQ(registration->addPrivateUserAgentHeader(nullptr), -1);
    // The refused null must not have cost the message the value it had, so Stack/1 is still there.
    EXPECT_EQ(registration->hasPrivateUserAgentHeader("Stack/1"), 1);
    EXPECT_EQ(registration->getHeaderCountFromSipMessage(SipHdrTypeUserAgent), 1u);
    EXPECT_TRUE(registration->isHeaderSet(sip::message::Wrapped::UserAgent));
}

} // namespace

namespace {

TEST(FirstSipContact, SkipsStarsAndOtherUris)
{
    auto both = received<CRequest>(
        request("REGISTER", "Contact: <tel:+12025550143>\nContact: <sips:ana@192.0.2.10>\n"));
    ASSERT_EQ(both->getContactHeadersCount(), 2u);
    // A sips URI counts as a SIP contact and a tel URI does not, so the entry at index 1 is the
    // answer.
    EXPECT_EQ(both->getFirstSipContact(), both->getContactAtIndex(1));

    auto star = received<CRequest>(request("REGISTER", "Contact: *\nExpires: 0\n"));
    // The star counts as a Contact header but carries no URI. A caller must therefore expect null
    // from getFirstSipContact even when the count is not 0.
    EXPECT_EQ(star->getContactHeadersCount(), 1u);
    EXPECT_EQ(star->getFirstSipContact(), nullptr);
}

} // namespace
