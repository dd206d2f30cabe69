// The wrappers of the extension headers: identities, Privacy, answer modes and unknown headers.

#include "MessageTesting.h"

#include <cstdio>

#include <sip/headers/extension/CSipAnswerMode.h>
#include <sip/headers/extension/CSipAssertedId.h>
#include <sip/headers/extension/CSipPAccessNetworkInfo.h>
#include <sip/headers/extension/CSipPrivAnswerMode.h>
#include <sip/headers/extension/CSipPrivacy.h>
#include <sip/headers/extension/CSipUnknownHeader.h>

using namespace testing;
using namespace testing_message;

namespace {

// Exercises the cached views over P-Asserted-Identity, Privacy, the two answer modes,
// P-Access-Network-Info and headers of unknown name. A first read builds the views from the
// message and later reads hand out the same ones. Several tests compare the complete list of
// traces, so the number and order of the traces made by getters and builders are fixed here too. A
// Reports gathers what is traced after its own construction, which is why it often stands below
// the preparing steps.
TEST(Identities, TheFirstSipUriIsTheAssertedIdentity)
{
    auto both = received<CRequest>(request(
        "INVITE", "P-Asserted-Identity: <tel:+12025550143>\nP-Asserted-Identity: <sip:ana@example.com>\n"));
    ASSERT_EQ(both->getAssertedIdCount(), 2u);
    // The tel URI at index 0 is passed over in favour of the SIP URI at index 1.
    EXPECT_EQ(both->getAssertedId(), both->getAssertedIdAtIndex(1));

    auto tel = received<CRequest>(request("INVITE", "P-Asserted-Identity: <tel:+12025550143>\n"));
    // Without a SIP URI the strict getter answers null, while getAssertedId falls back to the
    // entry at index 0. With no such header at all, the fallback is null as well.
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
    // Privacy is added to and not replaced, unlike CSeq or Call-ID: the message now holds id and
    // header, and the view still shows id.
    EXPECT_EQ(invite->getHeaderCountFromSipMessage(SipHdrTypePrivacy), 2u);
    EXPECT_STREQ(invite->getPrivacy()->getPrivacyValueAtIndexAsString(0), "id");

    // Starts after the successful set, so the one alarm expected belongs to the null header.
    Reports reports;
    EXPECT_EQ(invite->setPrivacyHeaderInSipMessage(nullptr, 1), -1);
    EXPECT_THAT(reports.alarms,
                ElementsAre(EndsWith("[CMessage::setPrivacyHeaderInSipMessage] Privacy parameter is NULL")));
}

TEST(AnswerModes, AreCachedApart)
{
    auto invite = received<CRequest>(request("INVITE", "Answer-Mode: Auto\nPriv-Answer-Mode: Manual\n"));
    // Priv-Answer-Mode is read first and asked for again after Answer-Mode. If the two shared one
    // cache, the second read would have replaced the first view and the last pointer comparison
    // would fail.
    CSipPrivAnswerMode* priv = invite->getPrivAnswerMode();
    CSipAnswerMode* mode = invite->getAnswerMode();
    ASSERT_NE(priv, nullptr);
    ASSERT_NE(mode, nullptr);
    // The two classes are compared purely as addresses, hence the casts.
    EXPECT_NE(static_cast<void*>(priv), static_cast<void*>(mode));
    EXPECT_EQ(invite->getPrivAnswerMode(), priv);
}

TEST(UnknownHeaders, AreFoundByEitherNameFromAPosition)
{
    auto invite = received<CRequest>(request("INVITE", "X-Trace: 1\nX-Other: 2\nx-trace: 3\n"));
    // The first two arguments are alternative names, matched without regard to case, and the last
    // is the position at which the search starts.
    CSipUnknownHeader* first = invite->getUnknwonHeaderFromIndex("X-TRACE", nullptr, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, invite->getUnknownHeaderAtIndex(0));
    // Starting at position 1 passes over X-Trace at 0, so the match is x-trace at 2.
    EXPECT_EQ(invite->getUnknwonHeaderFromIndex("x-trace", nullptr, 1), invite->getUnknownHeaderAtIndex(2));
    EXPECT_EQ(invite->getUnknwonHeaderFromIndex("X-None", "X-Other", 0), invite->getUnknownHeaderAtIndex(1));
    // The first name is required: with null there the answer is null, although X-Other is in the
    // message.
    EXPECT_EQ(invite->getUnknwonHeaderFromIndex(nullptr, "X-Other", 0), nullptr);
    // X-Other stands at position 1, before the start at 2, and is not found.
    EXPECT_EQ(invite->getUnknwonHeaderFromIndex("X-Other", nullptr, 2), nullptr);
}

} // namespace

namespace {

TEST(Identities, TheirBuildTellsHowManyThereAre)
{
    auto invite = receivedSample("invite.sip");
    Reports reports;
    EXPECT_EQ(invite->getAssertedIdCount(), 1u);
    // The second count must come from the list already built. ElementsAre names every trace, so a
    // second build would add lines and fail the comparison.
    EXPECT_EQ(invite->getAssertedIdCount(), 1u);
    EXPECT_THAT(reports.traces,
                ElementsAre(EndsWith("[CMessage::getAssertedIdCount] need to create the wrapper"),
                            EndsWith("[CMessage::createAssertedIdWrapperFromMessage]"),
                            EndsWith("there is 1 P-Asserted-Identity header in the message")));
}

TEST(Identities, ARebuildSaysItEmptiesTheOldList)
{
    auto invite = receivedSample("invite.sip");
    // Builds the list before the traces are gathered, which makes the explicit create call below a
    // rebuild.
    EXPECT_EQ(invite->getAssertedIdCount(), 1u);
    Reports reports;
    EXPECT_EQ(invite->createAssertedIdWrapperFromMessage(), 0);
    EXPECT_THAT(
        reports.traces,
        ElementsAre(EndsWith("[CMessage::createAssertedIdWrapperFromMessage]"),
                    EndsWith("[CMessage::createAssertedIdWrapperFromMessage] deleting the old m_pAssertedId"),
                    EndsWith("there is 1 P-Asserted-Identity header in the message")));

    // A list built empty was made all the same.
    auto bye = received<CRequest>(request("BYE"));
    EXPECT_EQ(bye->getAssertedIdCount(), 0u);
    Reports again;
    EXPECT_EQ(bye->createAssertedIdWrapperFromMessage(), 0);
    EXPECT_THAT(
        again.traces,
        Contains(EndsWith("[CMessage::createAssertedIdWrapperFromMessage] deleting the old m_pAssertedId")));
}

TEST(AccessNetworkInfo, ReadsTraceEachCallAndEachBuild)
{
    // The header is set with a last argument of 0, so the views are left unbuilt and the first
    // read of each test message has to build them.
    auto const withAccessInfo = [] {
        auto invite = received<CRequest>(request("INVITE"));
        CSipPAccessNetworkInfo const info("3GPP-UTRAN-TDD");
        EXPECT_EQ(invite->setPAccessNetworkInfoHeaderInSipMessage(&info, 0, 0), 0);
        return invite;
    };
    // Puts the instance number in upper-case hexadecimal before the text: 26 and "
    // GetPAccessNetwork11" give "1A GetPAccessNetwork11". The buffer has room for the 16 digits of
    // a 64-bit number and the terminator.
    auto const numbered = [](std::string const& text, unsigned long number) {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%lX", number);
        return digits + text;
    };
    auto invite = withAccessInfo();
    unsigned long const number = invite->getInstNumber();
    struct Read
    {
        char const* what;
        bool byIndex;
        std::vector<std::string> traces;
    };
    // The rows depend on their order, because they all read the same message. Only the first finds
    // no views and gets four traces; the two after it find them built and get one each.
    Read const reads[] = {
        {"a first count builds",
         false,
         {numbered(" GetPAccessNetwork11", number), numbered(" GetPAccessNetwork", number),
          numbered(" GetPAccessNetworkaa", number), numbered(" GetPAccessNetworkbb", number)}},
        {"a later count does not", false, {numbered(" GetPAccessNetwork11", number)}},
        {"nor does a read by index", true, {numbered(" GetPAccessNetwork22", number)}},
    };
    for (Read const& read : reads) {
        // A new Reports for each row keeps the traces of one read out of the next comparison.
        Reports reports;
        if (read.byIndex)
            EXPECT_NE(invite->getPAccessNetworkInfoAtIndex(0), nullptr) << read.what;
        else
            EXPECT_EQ(invite->getPAccessNetworkInfoHeadersCount(), 1u) << read.what;
        EXPECT_EQ(reports.traces, read.traces) << read.what;
    }

    // A read by index that builds names the message with no blank after its number.
    auto fresh = withAccessInfo();
    // The second message has a number of its own, so the prefix has to be taken from it and not
    // from the first.
    unsigned long const other = fresh->getInstNumber();
    Reports reports;
    EXPECT_NE(fresh->getPAccessNetworkInfoAtIndex(0), nullptr);
    EXPECT_THAT(reports.traces, ElementsAre(numbered(" GetPAccessNetwork22", other),
                                            numbered("GetPAccessNetworkatindex", other),
                                            numbered(" GetPAccessNetworkcc", other)));
}

} // namespace
