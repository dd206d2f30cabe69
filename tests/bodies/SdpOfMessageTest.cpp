/*
 * Builds CSipSdpMessage objects on received requests and checks which body they find and whether
 * they share it with the request. invite() decodes a text into a CRequest, the tests wrap that
 * request one or more times, and sessionOf() reads back the s= line, the one line in which the two
 * sample descriptions differ. Wrappers of one request work on the same description, so an edit
 * made through one shows in the next.
 */
#include "BodyReports.h"

#include <sip/bodies/CSipSdpMessage.h>
#include <sip/message/CRequest.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/stack/CMngData.h>

#include <memory>
#include <string>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr char sdpA[] = "v=0\r\ns=a\r\nt=0 0\r\n";
constexpr char sdpB[] = "v=0\r\ns=b\r\nt=0 0\r\n";

/// A received INVITE with these headers after the core ones, and this body.
std::unique_ptr<CRequest> invite(CMngData const& mngData, std::string const& contentType,
                                 std::string const& body)
{
    std::string text = "INVITE sip:bob@example.com SIP/2.0\r\n"
                       "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bK1\r\n"
                       "To: <sip:bob@example.com>\r\nFrom: <sip:alice@example.com>;tag=1\r\n"
                       "Call-ID: a@192.0.2.1\r\nCSeq: 1 INVITE\r\nMax-Forwards: 70\r\n";
    if (!contentType.empty())
        text += "Content-Type: " + contentType + "\r\n";
    // The length is counted from the body, so it fits whatever text a test passes: sdpA gives 5 +
    // 5 + 7 = 17 bytes.
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    SipMessage* core = nullptr;
    SipError err;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not compile in
    // a function that returns one.
    EXPECT_TRUE(sip_decodeMessageWithoutCallback(text.c_str(), &core, 0, static_cast<SipU32bit>(text.size()),
                                                 nullptr, nullptr, &err))
        << err;
    return std::make_unique<CRequest>(core, &mngData);
}

std::string sessionOf(CSipSdpMessage const& sdp)
{
    // A std::string must not be built from a null pointer, so an absent name gets a text of its
    // own.
    return sdp.getSession() ? sdp.getSession() : "(none)";
}

class SdpOfMessage : public BodyTest
{
protected:
    CMngData mngData{"/nonexistent/sipvorta.cfg"};
};

TEST_F(SdpOfMessage, SharesTheBodyOfTheMessage)
{
    auto request = invite(mngData, "application/sdp", sdpA);
    {
        // This wrapper is gone before the next one is built, so an edit seen afterwards must live
        // in the message and not in the wrapper.
        CSipSdpMessage sdp(request.get());
        ASSERT_TRUE(sdp.isValid());
        sdp.setSession("edited");
    }
    CSipSdpMessage again(request.get());
    EXPECT_EQ(sessionOf(again), "edited") << "the edit reached the message";
    // Built from a reference this is a clone, so its edit must not show in the request.
    CSipSdpMessage copied(again);
    copied.setSession("copy");
    EXPECT_EQ(sessionOf(CSipSdpMessage(request.get())), "edited");
    CSipSdpMessage(request.get()).copy(CSipSdpMessage(sdpB));
    EXPECT_EQ(sessionOf(CSipSdpMessage(request.get())), "b") << "copy into a live view edits the message";
}

TEST_F(SdpOfMessage, FindsTheFirstSdpPartDepthFirst)
{
    // The first SDP comes only after a plain part and a nested multipart that holds none, so the
    // search has to come back out of the inner level and go on. Of the two SDP parts that follow,
    // the earlier one, with s=a, must win.
    std::string const body = "--outer\r\nContent-Type: text/plain\r\n\r\nhello\r\n"
                             "--outer\r\nContent-Type: multipart/alternative;boundary=inner\r\n\r\n"
                             "--inner\r\nContent-Type: text/plain\r\n\r\nno sdp here\r\n--inner--\r\n"
                             "--outer\r\nContent-Type: application/sdp\r\n\r\n" +
                             std::string(sdpA) + "\r\n--outer\r\nContent-Type: application/sdp\r\n\r\n" +
                             sdpB + "\r\n--outer--\r\n";
    auto request = invite(mngData, "multipart/mixed;boundary=outer", body);
    CSipSdpMessage sdp(request.get());
    EXPECT_EQ(sessionOf(sdp), "a");

    std::string const nested = "--outer\r\nContent-Type: multipart/alternative;boundary=inner\r\n\r\n"
                               "--inner\r\nContent-Type: application/sdp\r\n\r\n" +
                               std::string(sdpB) + "\r\n--inner--\r\n--outer--\r\n";
    auto inner = invite(mngData, "multipart/mixed;boundary=outer", nested);
    // Called between the two lookups so that the traces checked below belong to the nested body.
    forget();
    EXPECT_EQ(sessionOf(CSipSdpMessage(inner.get())), "b");
    // Each level of this body has a single part, so the count is 1 for the outer and the inner one
    // alike.
    EXPECT_TRUE(traced("[CSipSdpMessage::getSdpMessageFromMime] 1 body(ies) found"));
    EXPECT_TRUE(traced("[CSipSdpMessage::getSdpMessageFromMime] sdp found"));
}

TEST_F(SdpOfMessage, MessageWithoutSdpGivesNoneWithoutAlarm)
{
    auto bare = invite(mngData, "", "");
    auto text = invite(mngData, "text/plain", "hello");
    EXPECT_FALSE(CSipSdpMessage(bare.get()).isValid());
    EXPECT_FALSE(CSipSdpMessage(text.get()).isValid());
    // Checked before the null case below, which does raise an alarm.
    EXPECT_THAT(alarms, IsEmpty());
    // The cast selects the constructor, since several of them take a pointer.
    EXPECT_FALSE(CSipSdpMessage(static_cast<CMessage const*>(nullptr)).isValid());
    EXPECT_THAT(alarms, ElementsAre("4 [CSipSdpMessage::CSipSdpMessage] Invalid parameter"));
}

} // namespace
