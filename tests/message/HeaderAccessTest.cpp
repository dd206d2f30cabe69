// A message's headers by core type: counted, fetched, deleted and printed; Organization as text.

#include "MessageTesting.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>

using namespace testing;
using namespace testing_message;

namespace {

// Reaches a message's headers by core type and index, without the cached wrappers. A fetch hands
// out a shell with its own count on the header, counting and deletion work on the message itself,
// and printing fills a string of the caller. Whoever deletes a header this way must also mark its
// wrapper stale, or the getter keeps answering with the old view. Failures show as null, -1 or a
// count of 0, some of them with a trace that names the method.
TEST(HeaderAccess, HandsOutCountedShellsByKindAndIndex)
{
    auto invite = receivedSample("invite.sip");
    HeaderShell shell(invite->getHeaderAtIndexFromSipMessage(SipHdrTypeVia, 1));
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->dType, SipHdrTypeVia);
    EXPECT_EQ(static_cast<SipCounted*>(shell->pHeader)->dRefCount, 2u); // the message's and the shell's

    Reports reports;
    EXPECT_EQ(invite->getHeaderAtIndexFromSipMessage(SipHdrTypeVia, 5), nullptr);
    // The expected text is made at run time because it begins with the number of this very
    // message. StartsWith leaves open what follows the arrow.
    char expected[120];
    snprintf(expected, sizeof expected,
             "%lX [CMessage::getHeaderAtIndexFromSipMessage(Via, 5)] sip_getHeaderAtIndex FAILED => ",
             invite->getInstNumber());
    EXPECT_THAT(reports.traces, ElementsAre(StartsWith(expected)));
}

TEST(HeaderAccess, CountsAVariantAmongItsKind)
{
    auto registration =
        received<CRequest>(request("REGISTER", "Contact: *\nContact: <sip:ana@192.0.2.10>\n"));
    // The normal and the wildcard type each count their own variant, and the any type counts both:
    // 1 + 1 = 2.
    EXPECT_EQ(registration->getHeaderCountFromSipMessage(SipHdrTypeContactNormal), 1u);
    EXPECT_EQ(registration->getHeaderCountFromSipMessage(SipHdrTypeContactWildCard), 1u);
    EXPECT_EQ(registration->getHeaderCountFromSipMessage(SipHdrTypeContactAny), 2u);
    EXPECT_EQ(registration->getHeaderCountFromSipMessage(SipHdrTypeWarning), 0u);
}

TEST(HeaderAccess, DeletesOnlyWhatIsThere)
{
    auto invite = receivedSample("invite.sip");
    // Index 3 lies beyond the two Vias, yet the answer is 0: deleting what is not there succeeds
    // and changes nothing. The same holds for the absent Warning below.
    EXPECT_EQ(invite->deleteHeaderAtIndexInSipMessage(SipHdrTypeVia, 3), 0);
    EXPECT_EQ(invite->getHeaderCountFromSipMessage(SipHdrTypeVia), 2u);
    EXPECT_EQ(invite->deleteHeaderAtIndexInSipMessage(SipHdrTypeVia, 0), 0);
    EXPECT_EQ(invite->getHeaderCountFromSipMessage(SipHdrTypeVia), 1u);
    EXPECT_EQ(invite->deleteHeadersInSipMessage(SipHdrTypeWarning), 0);

    // The caches are the caller's to mark: a deletion leaves them as they stand.
    ASSERT_NE(invite->getCallId(), nullptr);
    EXPECT_EQ(invite->deleteHeadersInSipMessage(SipHdrTypeCallId), 0);
    EXPECT_NE(invite->getCallId(), nullptr);
    invite->markWrappersStale(sip::message::Wrapped::CallId);
    EXPECT_EQ(invite->getCallId(), nullptr);
}

TEST(HeaderAccess, PrintsOneHeader)
{
    auto invite = receivedSample("invite.sip");
    // Starts with content to show that printing replaces the text and does not append to it.
    CBrvStr text("old");
    EXPECT_EQ(invite->getHeaderAsString(0, SipHdrTypeCseq, text), 0);
    EXPECT_STREQ(text.chars(), "CSeq: 4711 INVITE");

    Reports reports;
    EXPECT_EQ(invite->getHeaderAsString(0, SipHdrTypeWarning, text), -1);
    // A failed print empties the text, so the CSeq line from the call before does not linger.
    EXPECT_STREQ(text.chars(), "");
    EXPECT_THAT(reports.traces,
                ElementsAre(EndsWith("[CMessage::getHeaderAsString(Warning)] Index is not valid")));
}

TEST(HeaderAccess, KeepsOneOrganizationText)
{
    auto invite = receivedSample("invite.sip");
    EXPECT_EQ(invite->getOrganization(), nullptr);
    EXPECT_EQ(invite->setOrganizationHeaderInSipMessage("Example Networks"), 0);
    EXPECT_STREQ(invite->getOrganization(), "Example Networks");
    EXPECT_EQ(invite->setOrganizationHeaderInSipMessage("Another"), 0);
    EXPECT_STREQ(invite->getOrganization(), "Another");
    EXPECT_EQ(invite->getHeaderCountFromSipMessage(SipHdrTypeOrganization), 1u);

    Reports reports;
    EXPECT_EQ(invite->setOrganizationHeaderInSipMessage(nullptr), -1);
    // On an invalid message a deletion can answer -1, but a count has no value for failure: its 0
    // looks the same as that of a valid message without the header.
    CRequest invalid(nullptr, &configuration());
    EXPECT_EQ(invalid.getOrganization(), nullptr);
    EXPECT_EQ(invalid.deleteHeadersInSipMessage(SipHdrTypeVia), -1);
    EXPECT_EQ(invalid.getHeaderCountFromSipMessage(SipHdrTypeVia), 0u);
    EXPECT_THAT(
        reports.traces,
        IsSupersetOf({EndsWith("[CMessage::setOrganizationHeader] pcszOrganization parameter is not valid"),
                      EndsWith("[CMessage::getOrganization] SipMessage is not valid")}));
}

} // namespace
