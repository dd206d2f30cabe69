/*
 * Decodes NOTIFY messages whose body is itself a SIP message or a fragment of one, and checks both
 * the decoded tree and the text formed from it. notifyWith wraps a body, decode turns the text
 * into an owned message, firstBody looks into it and formBodies writes its bodies back. An inner
 * message is reached through the outer one, so pointers read from a body last only as long as the
 * outer owner.
 */
#include <sip/platform/parser/MimeMessage.h>
#include <sip/platform/parser/SipCodec.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct MessageRelease
{
    void operator()(SipMessage* message) const { sip_freeSipMessage(message); }
};
using Message = std::unique_ptr<SipMessage, MessageRelease>;

// Returns null when the core refuses the text. Whatever follows the message is dropped here; free
// accepts null, so no check is needed.
Message decode(std::string const& text)
{
    SipMessage* message = nullptr;
    char* remainder = nullptr;
    SipError err;
    bool const ok = sip_decodeMessageWithoutCallback(
        text.data(), &message, 0, static_cast<SipU32bit>(text.size()), &remainder, nullptr, &err);
    free(remainder);
    return ok ? Message(message) : nullptr;
}

std::string notifyWith(std::string const& contentType, std::string const& body)
{
    return "NOTIFY sip:alice@192.0.2.4 SIP/2.0\r\n"
           "Via: SIP/2.0/UDP 192.0.2.5;branch=z9hG4bK-n1\r\n"
           "To: <sip:alice@example.com>;tag=a1\r\n"
           "From: <sip:bob@example.com>;tag=b1\r\n"
           "Call-ID: refer-1\r\n"
           "CSeq: 2 NOTIFY\r\n"
           "Event: refer\r\n"
           "Content-Type: " +
           contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

SipMsgBody const& firstBody(SipMessage const* message)
{
    return *static_cast<SipMsgBody const*>(message->slMessageBody.elements.at(0));
}

std::string formBodies(SipMessage const* message)
{
    std::string buffer(8000, '\0');
    char* cursor = buffer.data();
    SipError err;
    // The core gets the last byte of the buffer as its limit and moves cursor past what it wrote,
    // so the text lies between the start and cursor.
    if (!sip_formMimeBody(buffer.data() + buffer.size() - 1, message, &cursor, &err))
        return "form failed";
    return std::string(buffer.data(), cursor);
}

TEST(SipFragment, AStatusLineAloneIsAResponse)
{
    auto const notify = decode(notifyWith("message/sipfrag;version=2.0", "SIP/2.0 200 OK\r\n"));
    ASSERT_TRUE(notify);
    auto const& body = firstBody(notify.get());
    ASSERT_EQ(body.dType, SipAppSipBody);
    ASSERT_NE(body.u.pSipMessage, nullptr);
    EXPECT_EQ(body.u.pSipMessage->dType, SipMessageResponse);
    EXPECT_EQ(body.u.pSipMessage->pStatusLine->dCodeNum, 200);
    EXPECT_STREQ(body.u.pSipMessage->pStatusLine->pReason, "OK");
    EXPECT_TRUE(formBodies(notify.get()).starts_with("SIP/2.0 200 OK\r\n"));
}

TEST(SipFragment, AWholeRequestAsApplicationSip)
{
    std::string const inner = "BYE sip:bob@192.0.2.5 SIP/2.0\r\n"
                              "Via: SIP/2.0/UDP 192.0.2.4;branch=z9hG4bK-b1\r\n"
                              "To: <sip:bob@example.com>;tag=b1\r\n"
                              "From: <sip:alice@example.com>;tag=a1\r\n"
                              "Call-ID: call-1\r\n"
                              "CSeq: 3 BYE\r\n"
                              "Content-Length: 0\r\n\r\n";
    auto const message = decode(notifyWith("application/sip", inner));
    ASSERT_TRUE(message);
    auto const& body = firstBody(message.get());
    ASSERT_EQ(body.dType, SipAppSipBody);
    EXPECT_EQ(body.u.pSipMessage->dType, SipMessageRequest);
    EXPECT_STREQ(body.u.pSipMessage->pRequestLine->pMethod, "BYE");
    // The formed text goes through a second round and is compared with itself, not with inner, so
    // the writer may lay out headers its own way as long as the result is stable.
    auto const again = decode(notifyWith("application/sip", formBodies(message.get())));
    ASSERT_TRUE(again);
    EXPECT_EQ(formBodies(again.get()), formBodies(message.get()));
}

TEST(SipFragment, AFragmentThatIsNoMessageStaysBytes)
{
    // Without a start line this is neither a request nor a response, so the body keeps its bytes
    // and is written back unchanged.
    std::string const headersOnly = "Via: SIP/2.0/UDP 192.0.2.4\r\n";
    auto const notify = decode(notifyWith("message/sipfrag", headersOnly));
    ASSERT_TRUE(notify);
    auto const& body = firstBody(notify.get());
    ASSERT_EQ(body.dType, SipUnknownBody);
    EXPECT_EQ(std::string(body.u.pUnknownMessage->pBuffer, body.u.pUnknownMessage->dLength), headersOnly);
    EXPECT_EQ(formBodies(notify.get()), headersOnly);
}

TEST(SipFragment, FragmentsInFragmentsAreBounded)
{
    std::string body = "SIP/2.0 180 Ringing\r\n";
    for (int level = 0; level < 12; ++level)
        body = notifyWith("message/sipfrag", body);
    auto const notify = decode(notifyWith("message/sipfrag", body));
    ASSERT_TRUE(notify);
    int depth = 0;
    // Twelve wraps and the outer NOTIFY make 13 messages with a body, so decoding without a limit
    // would give a depth of 13. The walk ends at the first body left as bytes, after counting the
    // message that holds it.
    for (SipMessage const* at = notify.get(); at && !at->slMessageBody.elements.empty(); ++depth) {
        auto const& inner = firstBody(at);
        at = inner.dType == SipAppSipBody ? inner.u.pSipMessage : nullptr;
    }
    EXPECT_GE(depth, 2);
    EXPECT_LE(depth, 5);
}

} // namespace
