// The wrappers of the extension headers: identities, Privacy, answer modes and unknown headers.

#include "MessageTesting.h"

#include <sip/headers/extension/CSipAnswerMode.h>
#include <sip/headers/extension/CSipAssertedId.h>
#include <sip/headers/extension/CSipPrivAnswerMode.h>
#include <sip/headers/extension/CSipPrivacy.h>
#include <sip/headers/extension/CSipUnknownHeader.h>

using namespace testing;
using namespace testing_message;

namespace {

TEST(Identities, TheFirstSipUriIsTheAssertedIdentity)
{
    auto both = received<CRequest>(request(
        "INVITE", "P-Asserted-Identity: <tel:+12025550143>\nP-Asserted-Identity: <sip:ana@example.com>\n"));
    ASSERT_EQ(both->getAssertedIdCount(), 2u);
    EXPECT_EQ(both->getAssertedId(), both->getAssertedIdAtIndex(1));

    auto tel = received<CRequest>(request("INVITE", "P-Asserted-Identity: <tel:+12025550143>\n"));
    EXPECT_EQ(tel->getFirstSipUriAssertedId(), nullptr);
    EXPECT_EQ(tel->getAssertedId(), tel->getAssertedIdAtIndex(0));
    EXPECT_EQ(received<CRequest>(request("INVITE"))->getAssertedId(), nullptr);
}

TEST(Privacy, IsAppendedAndTheFirstIsViewed)
{
    auto invite = received<CRequest>(request("INVITE", "Privacy: id\n"));
    auto other = received<CRequest>(request("INVITE", "Privacy: header\n"));
    CSipPrivacy const added(other->getPrivacy());
    EXPECT_EQ(invite->setPrivacyHeaderInSipMessage(&added, 1), 0);
    EXPECT_EQ(invite->getHeaderCountFromSipMessage(SipHdrTypePrivacy), 2u);
    EXPECT_STREQ(invite->getPrivacy()->getPrivacyValueAtIndexAsString(0), "id");

    Reports reports;
    EXPECT_EQ(invite->setPrivacyHeaderInSipMessage(nullptr, 1), -1);
    EXPECT_THAT(reports.alarms,
                ElementsAre(EndsWith("[CMessage::setPrivacyHeaderInSipMessage] Privacy parameter is NULL")));
}

TEST(AnswerModes, AreCachedApart)
{
    auto invite = received<CRequest>(request("INVITE", "Answer-Mode: Auto\nPriv-Answer-Mode: Manual\n"));
    CSipPrivAnswerMode* priv = invite->getPrivAnswerMode();
    CSipAnswerMode* mode = invite->getAnswerMode();
    ASSERT_NE(priv, nullptr);
    ASSERT_NE(mode, nullptr);
    EXPECT_NE(static_cast<void*>(priv), static_cast<void*>(mode));
    EXPECT_EQ(invite->getPrivAnswerMode(), priv);
}

TEST(UnknownHeaders, AreFoundByEitherNameFromAPosition)
{
    auto invite = received<CRequest>(request("INVITE", "X-Trace: 1\nX-Other: 2\nx-trace: 3\n"));
    CSipUnknownHeader* first = invite->getUnknwonHeaderFromIndex("X-TRACE", nullptr, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, invite->getUnknownHeaderAtIndex(0));
    EXPECT_EQ(invite->getUnknwonHeaderFromIndex("x-trace", nullptr, 1), invite->getUnknownHeaderAtIndex(2));
    EXPECT_EQ(invite->getUnknwonHeaderFromIndex("X-None", "X-Other", 0), invite->getUnknownHeaderAtIndex(1));
    EXPECT_EQ(invite->getUnknwonHeaderFromIndex(nullptr, "X-Other", 0), nullptr);
    EXPECT_EQ(invite->getUnknwonHeaderFromIndex("X-Other", nullptr, 2), nullptr);
}

} // namespace

namespace {

TEST(Identities, TheirBuildTellsHowManyThereAre)
{
    auto invite = receivedSample("invite.sip");
    Reports reports;
    EXPECT_EQ(invite->getAssertedIdCount(), 1u);
    EXPECT_EQ(invite->getAssertedIdCount(), 1u);
    EXPECT_THAT(reports.traces,
                ElementsAre(EndsWith("[CMessage::getAssertedIdCount] need to create the wrapper"),
                            EndsWith("[CMessage::createAssertedIdWrapperFromMessage]"),
                            EndsWith("there is 1 P-Asserted-Identity header in the message")));
}

} // namespace
