// The bodies of a message as the stack reads them: SDP, a carried SIP message, bytes of other
// kinds, the multipart Content-Type and the Content-Length.

#include "MessageTesting.h"

#include <sip/bodies/CSipBulkRegisterMessage.h>
#include <sip/bodies/CSipMsgSummary.h>
#include <sip/bodies/CSipSdpMessage.h>
#include <sip/headers/core/CSipContentType.h>

using namespace testing;
using namespace testing_message;

namespace {

// Cuts the sample request at its Content-Length and puts the real length and the body there.
// Whatever follows that header is lost, so it has to be the last one, and erase throws if it is
// absent. The length is taken from the wire form, where each LF is a CRLF:
// "Signal=5\nDuration=160\n" has 22 characters here and counts as 24.
std::string withBody(std::string const& method, std::string const& type, std::string const& body)
{
    std::string text = request(method, "Content-Type: " + type + "\n");
    text.erase(text.find("Content-Length: 0"));
    return text + "Content-Length: " + std::to_string(onTheWire(body).size()) + "\n\n" + body;
}

TEST(Bodies, SdpIsParsedOnceAndKept)
{
    auto invite = receivedSample("invite.sip");
    CSipSdpMessage* sdp = invite->getSdpMessage();
    ASSERT_NE(sdp, nullptr);
    // The same pointer comes back, so the message keeps the parsed body and the caller must not
    // free it.
    EXPECT_EQ(invite->getSdpMessage(), sdp);
    unsigned int length = 0;
    EXPECT_EQ(invite->getContentLength(length), 0);
    EXPECT_EQ(length, 272u);
}

TEST(Bodies, AMessageWithoutBodyHasNoneOfThem)
{
    auto bye = received<CRequest>(request("BYE"));
    EXPECT_EQ(bye->getSdpMessage(), nullptr);
    EXPECT_EQ(bye->getMessageSummary(), nullptr);
    EXPECT_EQ(bye->getAppSipMessageBody(), nullptr);
    EXPECT_EQ(bye->getBulkRegistrationBody(), nullptr);
    // Compared with the whole mask, because a plain test for non-zero would pass with one of the
    // four bits. A body that was not found is marked too, which tells "looked for and absent" from
    // "not looked for yet".
    EXPECT_EQ(bye->m_ulWrappersBuilt & 0x8812000u, 0x8812000u); // all four marked built
    CBrvStr text("kept");
    // On -1 the caller's text is left as it was and not emptied.
    EXPECT_EQ(bye->getUnknownBody(text), -1);
    EXPECT_STREQ(text.chars(), "kept");
}

TEST(Bodies, ACarriedResponseIsWrappedWithItsOwnReference)
{
    auto notify = received<CRequest>(withBody("NOTIFY", "message/sipfrag", "SIP/2.0 180 Ringing\n"));
    CMessage* carried = notify->getAppSipMessageBody();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->getMessageType(), 1);
    EXPECT_EQ(carried->getRef(), 1);
    // The message below and its wrapper are counted apart. The wrapper starts at 1, held by the
    // NOTIFY, and incrRef makes it 2. Destroying the NOTIFY takes one from each count, so the
    // wrapper and its SIP message live on with 1 each. Without incrRef, carried would dangle after
    // the reset.
    EXPECT_EQ(carried->getSipMessage()->dRefCount, 2u); // the body's and the wrapper's
    carried->incrRef();                                 // an application keeps it past the message
    notify.reset();
    EXPECT_EQ(carried->getSipMessage()->dRefCount, 1u);
    // Gives back the reference taken by incrRef, the last one.
    CMessage::release(carried);
}

TEST(Bodies, UnknownBytesAreGivenAsText)
{
    auto info = received<CRequest>(withBody("INFO", "application/dtmf-relay", "Signal=5\nDuration=160\n"));
    CBrvStr text;
    EXPECT_EQ(info->getUnknownBody(text), 0);
    EXPECT_STREQ(text.chars(), "Signal=5\r\nDuration=160\r\n");

    auto invite = receivedSample("invite.sip"); // its only body is SDP
    // A body of a kind the stack knows is not handed out as unknown bytes, so the result is -1
    // although there is a body.
    EXPECT_EQ(invite->getUnknownBody(text), -1);
}

TEST(Bodies, AMultipartTypeIsGivenOnlyWhereNoneIs)
{
    auto bye = received<CRequest>(request("BYE"));
    // This first question finds no header. The later one must not repeat that null, so setting the
    // header has to renew what the message remembers.
    EXPECT_EQ(bye->getContentType(), nullptr);
    EXPECT_EQ(bye->setMimeMultipartMixedContentTypeHeaderInSipMessage(), 0);
    CBrvStr text;
    bye->getHeaderAsString(0, SipHdrTypeContentType, text);
    EXPECT_STREQ(text.chars(), "Content-Type: multipart/mixed;boundary=boundary1");
    EXPECT_NE(bye->getContentType(), nullptr); // the cached view follows the new header
    EXPECT_TRUE(bye->m_ulHeadersSet & 0x1000u);
    // A second call succeeds too, as the type is already multipart. On the INVITE, whose type is
    // application/sdp, it gives -1 and the header stays as it is.
    EXPECT_EQ(bye->setMimeMultipartMixedContentTypeHeaderInSipMessage(), 0);

    auto invite = receivedSample("invite.sip");
    EXPECT_EQ(invite->setMimeMultipartMixedContentTypeHeaderInSipMessage(), -1);
    invite->getHeaderAsString(0, SipHdrTypeContentType, text);
    EXPECT_STREQ(text.chars(), "Content-Type: application/sdp");
}

TEST(Bodies, ContentLengthIsAbsentWithoutItsHeader)
{
    auto bye = received<CRequest>(request("BYE"));
    bye->deleteHeadersInSipMessage(SipHdrTypeContentLength);
    // Any value other than a likely length serves here: 99 is still there afterwards, so a caller
    // must look at the result before using the length.
    unsigned int length = 99;
    EXPECT_EQ(bye->getContentLength(length), -1);
    EXPECT_EQ(length, 99u);
}

// A message built on a null SipMessage is still an object that can be called: each creator reports
// the missing message and returns -1 before touching it.
TEST(Bodies, AnInvalidMessageIsRefused)
{
    Reports reports;
    CRequest invalid(nullptr, &configuration());
    EXPECT_EQ(invalid.createSdpMessageWrapperFromMessage(), -1);
    EXPECT_EQ(invalid.createBulkRegMsgFromMessage(), -1);
    // A superset is asked for, since other traces may be written in the same stretch, such as the
    // constructor's own about the null message.
    EXPECT_THAT(reports.traces,
                IsSupersetOf(
                    {EndsWith("[CMessage::createSdpMessageWrapperFromMessage] SipMessage is not initialized"),
                     EndsWith("[CMessage::createBulkMsgFromMessage] SipMessage is not initialized")}));
}

} // namespace
