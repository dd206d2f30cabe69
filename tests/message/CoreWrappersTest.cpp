// The single-header wrappers of a message: built on first read, kept, set and rebuilt.

#include "MessageTesting.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipContentType.h>
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>

using namespace testing;
using namespace testing_message;

namespace {

// Exercises the cached views that a message keeps over its single headers, such as CSeq, Call-ID,
// From, To and Expires. A getter builds its view on first read and hands out the same pointer
// afterwards; areWrappersBuilt tells whether that build has run. Deleting a header does not touch
// the cache, so the tests call markWrappersStale before they read again. The last argument of a
// setter chooses between leaving the view stale until the next read (0) and rebuilding it at once
// (1).
TEST(SingleWrappers, ViewTheReceivedHeadersOnce)
{
    auto invite = receivedSample("invite.sip");
    CSipCSeq* cseq = invite->getCSeq();
    ASSERT_NE(cseq, nullptr);
    EXPECT_STREQ(cseq->getKey(), "4711 INVITE");
    EXPECT_EQ(invite->getCSeq(), cseq); // the cache, not a new view
    EXPECT_STREQ(invite->getCallId()->getValue(), "5c1e9a7042d84b6f@192.0.2.10");
    EXPECT_STREQ(invite->getFrom()->getTag(), "8f3a61c2");
    EXPECT_EQ(invite->getTo()->getTag(), nullptr);
    EXPECT_NE(invite->getContentType(), nullptr);
    EXPECT_EQ(invite->getExpires(), nullptr);
    // One tag is not enough: From carries a tag here and To has none, so the answer is 0.
    EXPECT_EQ(invite->containsTags(), 0);
    EXPECT_EQ(received<CResponse>(sample("ok.sip"))->containsTags(), 1);

    auto registration = receivedSample("register.sip");
    ASSERT_NE(registration->getExpires(), nullptr); // Expires in seconds, found among both variants
}

TEST(SingleWrappers, ASetterReplacesTheHeaderAndTheViewFollows)
{
    auto bye = received<CRequest>(request("BYE"));
    bye->deleteHeadersInSipMessage(SipHdrTypeCseq);
    bye->markWrappersStale(sip::message::Wrapped::CSeq);
    EXPECT_EQ(bye->getCSeq(), nullptr);
    // Built means that the build has run, not that it found a header: the null view is a cached
    // answer too.
    EXPECT_TRUE(bye->areWrappersBuilt(sip::message::Wrapped::CSeq));

    CSipCSeq cseq(7, stack::BYE, nullptr);
    EXPECT_EQ(bye->setCSeqHeaderInSipMessage(&cseq, 0), 0);
    EXPECT_FALSE(bye->areWrappersBuilt(sip::message::Wrapped::CSeq));
    ASSERT_NE(bye->getCSeq(), nullptr);
    EXPECT_STREQ(bye->getCSeq()->getKey(), "7 BYE");

    CSipCSeq again(8, stack::BYE, nullptr);
    EXPECT_EQ(bye->setCSeqHeaderInSipMessage(&again, 1), 0);
    EXPECT_TRUE(bye->areWrappersBuilt(sip::message::Wrapped::CSeq));
    EXPECT_STREQ(bye->getCSeq()->getKey(), "8 BYE");
    // CSeq 7 and then CSeq 8 were set, yet one header is left, since the setter replaces instead
    // of appending.
    EXPECT_EQ(bye->getHeaderCountFromSipMessage(SipHdrTypeCseq), 1u);
}

TEST(SingleWrappers, AreLiveViewsAndAMissingHeaderIsNoFailure)
{
    Reports reports;
    auto bye = received<CRequest>(request("BYE"));
    ASSERT_NE(bye->getFrom(), nullptr);
    EXPECT_EQ(bye->getFrom()->setTag("77aa"), 0);
    // The header is printed from the message and not through the view, which shows where setTag
    // wrote.
    CBrvStr from;
    ASSERT_EQ(bye->getHeaderAsString(0, SipHdrTypeFrom, from), 0);
    EXPECT_THAT(from.chars(), HasSubstr("tag=77aa")); // the edit reached the message

    bye->deleteHeadersInSipMessage(SipHdrTypeCallId);
    bye->markWrappersStale(sip::message::Wrapped::CallId);
    EXPECT_EQ(bye->getCallId(), nullptr);
    EXPECT_THAT(reports.traces, Not(Contains(HasSubstr("FAILED"))));
    EXPECT_THAT(reports.alarms, IsEmpty());
}

TEST(SingleWrappers, TakeTheirOwnViewAsTheNewHeader)
{
    auto bye = received<CRequest>(request("BYE"));
    EXPECT_EQ(bye->setCallIdHeaderInSipMessage(bye->getCallId(), 1), 0);
    ASSERT_NE(bye->getCallId(), nullptr);
    EXPECT_STREQ(bye->getCallId()->getValue(), "c1@192.0.2.10");
    EXPECT_EQ(bye->getHeaderCountFromSipMessage(SipHdrTypeCallId), 1u);
}

TEST(SingleWrappers, RefuseAnInvalidMessageAndANullHeader)
{
    Reports reports;
    // A null core message makes the request invalid: its getters answer null and its setters -1.
    CRequest invalid(nullptr, &configuration());
    EXPECT_EQ(invalid.getCSeq(), nullptr);
    EXPECT_EQ(invalid.getCSeq(), nullptr); // the failed build is not tried again
    CSipCallID callId("a@b");
    EXPECT_EQ(invalid.setCallIdHeaderInSipMessage(&callId, 1), -1);
    auto bye = received<CRequest>(request("BYE"));
    // This message is valid, so the -1 comes from the null header alone.
    EXPECT_EQ(bye->setExpiresHeaderInSipMessage(nullptr, 1), -1);
    EXPECT_THAT(
        reports.traces,
        IsSupersetOf({HasSubstr("[CMessage::createCSeqWrapperFromMessage] SipMessage is not initialized"),
                      HasSubstr("[CMessage::setCallIdHeaderInSipMessage] SipMessage is not valid"),
                      HasSubstr("[CMessage::setExpiresHeader] pExpires paramater is null ")}));
}

TEST(SingleWrappers, AreGoneWithTheAttributes)
{
    auto bye = received<CRequest>(request("BYE"));
    ASSERT_NE(bye->getTo(), nullptr);
    // The attributes take the headers with them, so the next read answers null and not the pointer
    // it gave before.
    bye->freeAttributes();
    EXPECT_EQ(bye->getTo(), nullptr);
}

} // namespace
