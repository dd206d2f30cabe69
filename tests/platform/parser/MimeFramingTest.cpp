/*
 * Checks how multipart bodies are split into parts and framed again as text. The helpers wrap a
 * body in a complete MESSAGE request, decode it and form its parts back into a string, so most
 * tests compare bytes that went in with bytes that come out. Each part is read by its own
 * Content-Type into SDP, a message summary, a nested multipart or plain bytes. Other tests cover
 * refused framing, the lenient option, parts built by hand and the reference counts of MIME
 * headers.
 */
#include <sip/platform/parser/MimeMessage.h>

#include <sip/platform/parser/BodyRows.h>

#include <sip/platform/parser/MwiMessage.h>
#include <sip/platform/parser/SdpBody.h>
#include <sip/platform/parser/SdpCodec.h>
#include <sip/platform/parser/SipCodec.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using testing::ElementsAre;

namespace {

// Lets unique_ptr release a message, so that an ASSERT that leaves a test early does not leak it.
struct MessageRelease
{
    void operator()(SipMessage* message) const { sip_freeSipMessage(message); }
};
using Message = std::unique_ptr<SipMessage, MessageRelease>;

// Returns null when decoding fails, with the reason in err if the caller passed one. The options
// default to 0, the strict decode; the lenient test passes SIP_OPT_BADMESSAGE.
Message decode(std::string const& text, SipU32bit options = 0, SipError* err = nullptr)
{
    SipMessage* message = nullptr;
    char* remainder = nullptr;
    SipError ignored;
    bool const ok =
        sip_decodeMessageWithoutCallback(text.data(), &message, options, static_cast<SipU32bit>(text.size()),
                                         &remainder, nullptr, err ? err : &ignored);
    // What follows the message is of no interest here, but it is the caller's to free, whether or
    // not the decode succeeded.
    free(remainder);
    return ok ? Message(message) : nullptr;
}

// The former writes at the cursor and moves it forward, so the text is what lies between the start
// of the buffer and the cursor. A failure comes back as a text with the error code, which then
// shows up in the failed comparison.
std::string formBodies(SipMessage const* message)
{
    std::string buffer(8000, '\0');
    char* cursor = buffer.data();
    SipError err;
    // The limit passed is the last byte of the buffer, not one past it.
    if (!sip_formMimeBody(buffer.data() + buffer.size() - 1, message, &cursor, &err))
        return "form failed " + std::to_string(err);
    return std::string(buffer.data(), cursor);
}

// There is no range check, so the index must be below the number of bodies.
SipMsgBody const& bodyAt(SipMessage const* message, std::size_t i)
{
    return *static_cast<SipMsgBody const*>(message->slMessageBody.elements[i]);
}

// A part without MIME headers or without a Content-Type gives the empty string.
std::string mediaTypeOf(SipMsgBody const& body)
{
    return body.pMimeHeader && body.pMimeHeader->pContentType ? body.pMimeHeader->pContentType->pMediaType
                                                              : "";
}

// Uses the stored length instead of looking for a NUL, as binary parts may contain one. A part
// that was read into a structure gives "not bytes", which makes a comparison with the expected
// content fail.
std::string bytesOf(SipMsgBody const& body)
{
    auto const* unknown = body.u.pUnknownMessage;
    return body.dType == SipUnknownBody && unknown && unknown->pBuffer
               ? std::string(unknown->pBuffer, unknown->dLength)
               : "not bytes";
}

// The list stores untyped pointers; it must be one whose elements are C strings.
std::vector<std::string> lines(SipList const& list)
{
    std::vector<std::string> out;
    for (void* text : list.elements)
        out.emplace_back(static_cast<char const*>(text));
    return out;
}

// Content-Length is computed from the body, so a test may pass broken framing or an empty body and
// still have the whole of it reach the multipart reader.
std::string messageWith(std::string const& contentType, std::string const& body)
{
    return "MESSAGE sip:kumiko@example.org SIP/2.0\r\n"
           "Via: SIP/2.0/UDP 127.0.0.1:5070;branch=z9hG4bK-1\r\n"
           "To: <sip:kumiko@example.org>\r\n"
           "From: <sip:fluffy@example.com>;tag=2fb0dcc9\r\n"
           "Call-ID: 3d9485ad0c49859b\r\n"
           "CSeq: 1 MESSAGE\r\n"
           "Content-Type: " +
           contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Holds a single m= line, which is why one media is expected after decoding, and ends in a CRLF of
// its own.
constexpr char const* sdp = "v=0\r\no=- 1 1 IN IP4 192.0.2.1\r\ns=-\r\nt=0 0\r\nm=audio 4000 RTP/AVP 0\r\n";

TEST(MimeDecode, SplitsTheMultipartOfRfc4475IntoTheMessagesBodies)
{
    auto const path = std::filesystem::path(SIP_TEST_DATA) / "rfc4475" / "mpart01.dat";
    if (!std::filesystem::exists(path))
        FAIL() << "no test data at " << path;
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    auto const message = decode(text.str());
    ASSERT_TRUE(message);
    ASSERT_EQ(message->slMessageBody.elements.size(), 2u);
    auto const& plain = bodyAt(message.get(), 0);
    EXPECT_EQ(mediaTypeOf(plain), "text/plain");
    // The list holds only the headers other than Content-Type, which has its own field.
    EXPECT_THAT(lines(plain.pMimeHeader->slAdditionalMimeHeaders),
                ElementsAre("Content-Transfer-Encoding: binary"));
    EXPECT_EQ(bytesOf(plain), "Hello");
    auto const& binary = bodyAt(message.get(), 1);
    EXPECT_EQ(mediaTypeOf(binary), "application/octet-stream");
    EXPECT_EQ(bytesOf(binary).size(), 342u);

    // The framing written again is the framing received, byte for byte.
    auto const whole = text.str();
    // The first empty line ends the message headers; adding 4 skips its two CRLFs, so the
    // comparison starts at the first delimiter.
    EXPECT_EQ(formBodies(message.get()), whole.substr(whole.find("\r\n\r\n") + 4));
}

// Covers typed parts, a nested multipart and a part with no headers, and checks that text around
// the delimiters and text that merely resembles one is treated correctly.
TEST(MimeDecode, ReadsEachPartByItsOwnContentType)
{
    // The CRLF before a delimiter belongs to the delimiter, not to the part. The SDP ends in its
    // own CRLF, so a second one precedes --outer. The last inner part begins with the empty line
    // straight away, because it has no headers.
    std::string const body = "preamble to ignore\r\n"
                             "--outer\r\n"
                             "Content-Type: application/sdp\r\n"
                             "Content-Disposition: session;handling=required\r\n"
                             "\r\n" +
                             std::string(sdp) +
                             "\r\n--outer\r\n"
                             "Content-Type: multipart/alternative; boundary=\"inner\"\r\n"
                             "\r\n"
                             "--inner\r\n"
                             "Content-Type: application/simple-message-summary\r\n"
                             "\r\n"
                             "Messages-Waiting: yes\r\n"
                             "\r\n--inner\r\n"
                             "\r\n"
                             "--outer is not a delimiter of this part\r\n"
                             "--innerword neither\r\n"
                             "\r\n--inner--\r\n"
                             "\r\n--outer--\r\n"
                             "epilogue to ignore\r\n";
    auto const message = decode(messageWith("multipart/mixed;boundary=outer", body));
    ASSERT_TRUE(message);
    ASSERT_EQ(message->slMessageBody.elements.size(), 2u);
    auto const& offer = bodyAt(message.get(), 0);
    ASSERT_EQ(offer.dType, SipSdpBody);
    EXPECT_EQ(offer.u.pSdpMessage->slMedia.elements.size(), 1u);
    // The disposition is kept as a whole line, parameters included.
    EXPECT_THAT(lines(offer.pMimeHeader->slAdditionalMimeHeaders),
                ElementsAre("Content-Disposition: session;handling=required"));

    auto const& nested = bodyAt(message.get(), 1);
    ASSERT_EQ(nested.dType, SipMultipartMimeBody);
    EXPECT_EQ(mediaTypeOf(nested), "multipart/alternative");
    auto const& inner = nested.u.pMimeMessage->slRecmimeBody.elements;
    ASSERT_EQ(inner.size(), 2u);
    auto const* summary = static_cast<SipMsgBody const*>(inner[0]);
    ASSERT_EQ(summary->dType, SipMessageSummaryBody);
    // The status is held as a number: yes becomes 1.
    EXPECT_EQ(summary->u.pSummaryMessage->dStatus, 1u);
    auto const* untyped = static_cast<SipMsgBody const*>(inner[1]);
    // Without a Content-Type the part is kept as bytes. A line that starts with the enclosing
    // boundary or with a longer word than the boundary does not end it, and one of the two CRLFs
    // before the closing delimiter stays in the content.
    EXPECT_EQ(bytesOf(*untyped), "--outer is not a delimiter of this part\r\n--innerword neither\r\n");

    // Written again without preamble and epilogue, and read again into the same parts.
    auto const again = decode(messageWith("multipart/mixed;boundary=outer", formBodies(message.get())));
    ASSERT_TRUE(again);
    // The first forming drops the ignored text, so the comparison is between two formed texts and
    // not with the received body.
    EXPECT_EQ(formBodies(again.get()), formBodies(message.get()));
}

// Each case must fail the decode of the whole message with E_PARSER_ERROR, even when only one part
// is bad.
TEST(MimeDecode, RefusesBrokenFramingAndDeepNesting)
{
    struct Case
    {
        char const* what;
        std::string body;
    };
    // Six multiparts in one another, the innermost holding a text part.
    std::string deep = "--b6\r\nContent-Type: text/plain\r\n\r\nx\r\n--b6--\r\n";
    // Wraps from the inside out. Level 5 puts the b6 multipart into a part of b5, and level 1 ends
    // with b1 outermost, which is the boundary the loop below declares in the message's
    // Content-Type.
    for (int level = 5; level >= 1; --level) {
        std::string const b = "b" + std::to_string(level);
        deep = "--" + b + "\r\nContent-Type: multipart/mixed;boundary=b" + std::to_string(level + 1) +
               "\r\n\r\n" + deep + "\r\n--" + b + "--\r\n";
    }
    Case const cases[] = {
        {"no delimiter", "just text\r\n"},
        {"no close delimiter", "--b1\r\n\r\nHello\r\n"},
        {"a part header without colon", "--b1\r\nContent-Type application/sdp\r\n\r\nx\r\n--b1--\r\n"},
        {"a lone CR in a part header", "--b1\r\nX-A: 1\r2\r\n\r\nx\r\n--b1--\r\n"},
        {"a bad part Content-Type", "--b1\r\nContent-Type: application\r\n\r\nx\r\n--b1--\r\n"},
        {"a bad SDP part", "--b1\r\nContent-Type: application/sdp\r\n\r\nv=0\r\nm=audio x\r\n--b1--\r\n"},
        {"six levels of nesting", deep},
    };
    for (auto const& c : cases) {
        // Reset for each case, so that a refusal which sets no error is noticed instead of passing
        // on the code of the case before.
        SipError err = E_NO_ERROR;
        EXPECT_FALSE(decode(messageWith("multipart/mixed;boundary=b1", c.body), 0, &err)) << c.what;
        EXPECT_EQ(err, E_PARSER_ERROR) << c.what;
    }
}

// With SIP_OPT_BADMESSAGE a part that does not fit its declared type is counted in dEntityErrors
// and kept as raw bytes. The decode carries on, and the part after it is read as usual.
TEST(MimeDecode, LenientDecodeKeepsAnUnreadablePartAsBytes)
{
    std::string const body =
        "--b1\r\nContent-Type: application/simple-message-summary\r\n\r\nnot a summary\r\n"
        "--b1\r\nContent-Type: text/plain\r\n\r\nabc\r\n--b1--\r\n";
    auto const message = decode(messageWith("multipart/mixed;boundary=b1", body), SIP_OPT_BADMESSAGE);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->dEntityErrors, 1u);
    ASSERT_EQ(message->slMessageBody.elements.size(), 2u);
    // The content stops before the CRLF that leads into the next delimiter.
    EXPECT_EQ(bytesOf(bodyAt(message.get(), 0)), "not a summary");
    EXPECT_EQ(bytesOf(bodyAt(message.get(), 1)), "abc");
}

TEST(MimeForm, FramesThePartsThatServicesAppend)
{
    // An empty multipart body is accepted and leaves a message with no parts, whose Content-Type
    // already names the boundary that forming will use.
    auto const message = decode(messageWith("multipart/mixed;boundary=boundary1", ""));
    ASSERT_TRUE(message);
    SipError err;
    // Builds a body of the given kind with a MIME header that names its media type. The setters
    // take references of their own, so the local ones are dropped before the body is returned; the
    // caller owns the body and still has to put the content in.
    auto part = [&](en_SipMsgBodyType type, char const* mediaType) {
        SipMsgBody* body = nullptr;
        EXPECT_TRUE(sip_initSipMsgBody(&body, type, &err));
        SipHeader* contentType = nullptr;
        EXPECT_TRUE(sip_initSipHeader(&contentType, SipHdrTypeContentType, &err));
        static_cast<SipContentTypeHeader*>(contentType->pHeader)->pMediaType = strdup(mediaType);
        SipMimeHeader* mime = nullptr;
        EXPECT_TRUE(sip_bcpt_initSipMimeHeader(&mime, &err));
        EXPECT_TRUE(sip_bcpt_setContentTypeInMimeHdr(mime, contentType, &err));
        EXPECT_TRUE(sip_bcpt_setMimeHeaderInMsgBody(body, mime, &err));
        sip_bcpt_freeSipMimeHeader(mime);
        sip_freeSipHeader(contentType);
        // sip_freeSipHeader releases what the header holds, but not the SipHeader struct itself,
        // which needs its own free.
        free(contentType);
        return body;
    };
    SdpMessage* offer = nullptr;
    // The decoder takes a pointer to writable text, so it gets a copy of the constant.
    std::string text = sdp;
    ASSERT_TRUE(sip_decodeSdpMessage(&offer, text.data(), &err));
    SipMsgBody* first = part(SipSdpBody, "application/sdp");
    ASSERT_TRUE(sip_setSdpInMsgBody(first, offer, &err));
    // The body holds its own reference by now; the unknown message below is released in the same
    // way.
    sip_freeSdpMessage(offer);
    SipMsgBody* second = part(SipUnknownBody, "text/plain");
    SipUnknownMessage* unknown = nullptr;
    ASSERT_TRUE(sip_initSipUnknownMessage(&unknown, &err));
    // The length is 3, without the terminating NUL, and it is this count that sets how many bytes
    // the part has.
    ASSERT_TRUE(sip_setBufferInUnknownMessage(unknown, strdup("abc"), 3, &err));
    ASSERT_TRUE(sip_setUnknownInMsgBody(second, unknown, &err));
    sip_freeSipUnknownMessage(unknown);
    ASSERT_TRUE(sip_insertMsgBodyAtIndex(message.get(), first, 0, &err));
    ASSERT_TRUE(sip_insertMsgBodyAtIndex(message.get(), second, 1, &err));
    // Both parts live on in the message after this, as the forming below shows.
    sip_freeSipMsgBody(first);
    sip_freeSipMsgBody(second);

    // No CRLF comes before the first delimiter, while each later one starts with its own. After
    // the SDP this gives two in a row: the one that ends its last line and the one of the
    // delimiter.
    auto const expected = "--boundary1\r\nContent-Type: application/sdp\r\n\r\n" + std::string(sdp) +
                          "\r\n--boundary1\r\nContent-Type: text/plain\r\n\r\nabc\r\n--boundary1--\r\n";
    EXPECT_EQ(formBodies(message.get()), expected);

    // The message formed whole carries the same body, which reads back into the same parts.
    std::string buffer(4000, '\0');
    // Carries the capacity in and the number of bytes written out, so the string can be cut to the
    // message.
    SipU32bit length = static_cast<SipU32bit>(buffer.size());
    ASSERT_TRUE(sip_formMessage(message.get(), 0, buffer.data(), &length, &err));
    buffer.resize(length);
    EXPECT_TRUE(buffer.ends_with("\r\n\r\n" + expected)) << buffer;
    auto const again = decode(buffer);
    ASSERT_TRUE(again);
    EXPECT_EQ(bodyAt(again.get(), 0).dType, SipSdpBody);
    EXPECT_EQ(bytesOf(bodyAt(again.get(), 1)), "abc");

    // A copy of the message copies the parts with their MIME headers.
    SipMessage* copy = nullptr;
    ASSERT_TRUE(sip_initSipMessage(&copy, SipMessageRequest, &err));
    // Takes over the copy before it is filled, so that a failing ASSERT below still releases it.
    Message held(copy);
    ASSERT_TRUE(sip_cloneSipMessage(copy, message.get(), &err));
    EXPECT_EQ(formBodies(copy), expected);
    // Equal text would also result from shared headers; the differing pointers show that the copy
    // has MIME headers of its own.
    EXPECT_NE(bodyAt(copy, 0).pMimeHeader, bodyAt(message.get(), 0).pMimeHeader);
}

// The reference count of the content type is followed from 1 to 3 and back. It is 2 once the MIME
// header shares it, 3 when it is also fetched into another SipHeader, and each release takes off
// one.
TEST(MimeHeaders, ShareTheirContentTypeAndRefuseInjectedLines)
{
    SipError err;
    SipMimeHeader* mime = nullptr;
    ASSERT_TRUE(sip_bcpt_initSipMimeHeader(&mime, &err));
    SipHeader* contentType = nullptr;
    ASSERT_TRUE(sip_initSipHeader(&contentType, SipHdrTypeContentType, &err));
    // An empty MIME header has nothing to fetch, and says so with E_NO_EXIST.
    EXPECT_FALSE(sip_bcpt_getContentTypeFromMimeHdr(mime, contentType, &err));
    EXPECT_EQ(err, E_NO_EXIST);
    auto* own = static_cast<SipContentTypeHeader*>(contentType->pHeader);
    own->pMediaType = strdup("text/plain");
    ASSERT_TRUE(sip_bcpt_setContentTypeInMimeHdr(mime, contentType, &err));
    EXPECT_EQ(own->dRefCount, 2u);

    SipHeader* fetched = nullptr;
    ASSERT_TRUE(sip_initSipHeader(&fetched, SipHdrTypeContentType, &err));
    ASSERT_TRUE(sip_bcpt_getContentTypeFromMimeHdr(mime, fetched, &err));
    EXPECT_EQ(fetched->pHeader, own);
    EXPECT_EQ(own->dRefCount, 3u);
    sip_freeSipHeader(fetched);
    free(fetched);

    SipHeader* other = nullptr;
    ASSERT_TRUE(sip_initSipHeader(&other, SipHdrTypeCallId, &err));
    // Only a header of type Content-Type may be set; a Call-ID is turned away before it can take
    // the place of the one already held.
    EXPECT_FALSE(sip_bcpt_setContentTypeInMimeHdr(mime, other, &err));
    EXPECT_EQ(err, E_INV_TYPE);
    sip_freeSipHeader(other);
    free(other);

    // The line break would add a second Content-Type. After the refusal the string still belongs
    // to the test, unlike the accepted one below.
    char* injected = strdup("Content-ID: <a>\r\nContent-Type: text/html");
    EXPECT_FALSE(sip_bcpt_appendMimeHeaderLine(mime, injected, &err));
    free(injected);
    ASSERT_TRUE(sip_bcpt_appendMimeHeaderLine(mime, strdup("Content-ID: <a>"), &err));
    // A line put into the list past the setter is left out when the headers are written.
    ASSERT_TRUE(sip_listAppend(&mime->slAdditionalMimeHeaders, strdup("X: 1\r\n\r\nbody"), &err));
    sip::core::TextWriter lines;
    sip::body::formMimeHeaders(*mime, lines);
    // Content-Type is written first, ahead of the additional lines.
    EXPECT_EQ(lines.view(), "Content-Type: text/plain\r\nContent-ID: <a>\r\n");

    sip_bcpt_freeSipMimeHeader(mime);
    // Fetching and the MIME header have both given back their references, so only contentType
    // still holds it. The count must be read before the next line drops the last one.
    EXPECT_EQ(own->dRefCount, 1u);
    sip_freeSipHeader(contentType);
    free(contentType);
}

} // namespace
