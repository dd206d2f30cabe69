/*
 * Feeds SIP texts to the parser core and checks what comes out: the callback chosen, the headers
 * and bodies, the error for refused text and what is left over. There are two ways in:
 * sip_decodeMessage hands the message to the recording host, while decode returns it to the test
 * in an owner. The answers and records of host() are shared state, fresh for each test but not for
 * each pass of a loop within one.
 */
#include "CoreHost.h"
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Eight headers and a body of exactly 5 bytes. Other tests cut this text, append to it and count
// its headers, so a change here shifts their numbers.
std::string const invite = "INVITE sip:bob@example.com SIP/2.0\r\n"
                           "Via: SIP/2.0/UDP host.example.com;branch=z9hG4bK1\r\n"
                           "To: <sip:bob@example.com>\r\n"
                           "From: \"Al\" <sip:al@example.com>;tag=a1\r\n"
                           "Call-ID: c1@example.com\r\n"
                           "CSeq: 1 INVITE\r\n"
                           "Max-Forwards: 70\r\n"
                           "Content-Type: text/plain\r\n"
                           "Content-Length: 5\r\n"
                           "\r\n"
                           "hello";

SipU32bit countOf(SipMessage const* message, en_HeaderType kind)
{
    SipU32bit count = 0;
    SipError err;
    sip_getHeaderCount(message, kind, &count, &err);
    return count;
}

TEST(HeaderNames, EveryKindIsFoundByItsNameInAnyCaseAndByItsCompactForm)
{
    using sip::core::headerKind;
    using sip::core::headerKindOfName;
    for (int k = 0; k < SipHdrTypeAny; ++k) {
        auto const& row = headerKind(static_cast<en_HeaderType>(k));
        // A row without a name can't be looked up. Below, the expected result is the row's
        // decodeAs rather than k, because a name needn't decode as the kind whose row it stands
        // in.
        if (!*row.name)
            continue;
        std::string upper = row.name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(headerKindOfName(row.name), row.decodeAs) << row.name;
        EXPECT_EQ(headerKindOfName(upper), row.decodeAs) << upper;
        // Every byte of the name counts.
        for (std::size_t at = 0; at < upper.size(); ++at) {
            // One byte at a time is spoiled, such as #IA, V#A and VI# for Via, so a lookup that
            // compares only some positions is caught.
            std::string other = upper;
            other[at] = '#';
            EXPECT_EQ(headerKindOfName(other), SipHdrTypeUnknown) << other;
        }
        if (row.compact) {
            EXPECT_EQ(headerKindOfName(std::string(1, row.compact)), row.decodeAs) << row.compact;
            EXPECT_EQ(headerKindOfName(std::string(1, static_cast<char>(std::toupper(row.compact)))),
                      row.decodeAs);
        }
    }
    // Near misses: a known name at the end of a longer one, one wrong last letter, and a single
    // letter that is no compact form.
    EXPECT_EQ(headerKindOfName("X-Call-ID"), SipHdrTypeUnknown);
    EXPECT_EQ(headerKindOfName("Call-IE"), SipHdrTypeUnknown);
    EXPECT_EQ(headerKindOfName("q"), SipHdrTypeUnknown);
}

TEST(Decode, IndicatesEachMessageByItsMethodOrClass)
{
    // PUBLISH has no indication of its own and goes to the one for unknown requests. Of the
    // responses, 180 counts as informational and 486 as final.
    struct Case
    {
        std::string startLine;
        char const* indication;
    } const cases[] = {
        {"INVITE sip:a@b SIP/2.0", "sip_indicateInvite"},
        {"ACK sip:a@b SIP/2.0", "sip_indicateAck"},
        {"SUBSCRIBE sip:a@b SIP/2.0", "sip_indicateSubscribe"},
        {"PUBLISH sip:a@b SIP/2.0", "sip_indicateUnknownRequest"},
        {"SIP/2.0 180 Ringing", "sip_indicateInformational"},
        {"SIP/2.0 486 Busy Here", "sip_indicateFinalResponse"},
    };
    for (Case const& c : cases) {
        std::string text = c.startLine + "\r\nCall-ID: x\r\nContent-Length: 0\r\n\r\n";
        SipError err;
        char* remainder = nullptr;
        SipEventContext context{};
        ASSERT_TRUE(sip_decodeMessage(text.data(), 0, static_cast<SipU32bit>(text.size()), &remainder,
                                      &context, &err))
            << c.startLine;
        EXPECT_EQ(remainder, nullptr);
        ASSERT_EQ(host().indications.size(), 1u);
        EXPECT_EQ(host().indications[0].function, c.indication);
        // The listener clears the host only between tests. Without this the second pass would find
        // two indications and fail the size check.
        host().reset();
    }
}

TEST(Decode, HandsBackWhatFollowsTheMessage)
{
    // The Content-Length of 5 ends the first message after hello, so the rest is handed back: 21
    // characters and a line end, 23 bytes. It is a separate allocation that the caller frees.
    std::string text = invite + "OPTIONS sip:x SIP/2.0\r\n";
    char* remainder = nullptr;
    SipEventContext context{};
    SipError err;
    ASSERT_TRUE(
        sip_decodeMessage(text.data(), 0, static_cast<SipU32bit>(text.size()), &remainder, &context, &err));
    ASSERT_NE(remainder, nullptr);
    EXPECT_STREQ(remainder, "OPTIONS sip:x SIP/2.0\r\n");
    EXPECT_EQ(context.dRemainingLength, 23u);
    std::free(remainder);
}

TEST(Decode, TellsIncompleteInputFromBadSyntax)
{
    // The first cut, 40 characters, keeps the 36 of the request line and Via: after it; the second
    // leaves hel of the 5 announced bytes, which gets an error of its own. 99999999999 doesn't fit
    // 32 bits. The texts with a NUL state their length, 28 and 19, because a string built from the
    // literal alone would end at the NUL.
    struct Case
    {
        std::string text;
        SipError error;
    } const cases[] = {
        {invite.substr(0, 40), E_INCOMPLETE},                      // headers not ended
        {invite.substr(0, invite.size() - 2), E_MAYBE_INCOMPLETE}, // body shorter than its length
        {"INVITE sip:bob@example.com\r\n\r\n", E_PARSER_ERROR},    // no version
        {"INVITE sip:a@b SIP/2.0\r\nNo colon here\r\n\r\n", E_PARSER_ERROR},
        {"INVITE sip:a@b SIP/2.0\r\nContent-Length: 99999999999\r\n\r\n", E_PARSER_ERROR},
        {"INVITE sip:a@b SIP/2.0\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", E_PARSER_ERROR},
        {"SIP/2.0 99 Low\r\n\r\n", E_PARSER_ERROR},
        {std::string("OPTIONS sip:a@b SIP/2.0\0\r\n\r\n", 28), E_PARSER_ERROR}, // NUL in the start line
        {std::string("SIP/2.0 200 O\0K\r\n\r\n", 19), E_PARSER_ERROR},
        {"", E_INCOMPLETE},
    };
    for (Case const& c : cases) {
        Decoded decoded;
        decode(c.text, decoded);
        EXPECT_FALSE(decoded.ok()) << c.text;
        EXPECT_EQ(decoded.error, c.error) << c.text;
    }
}

TEST(Decode, FoldsCompactNamesAndCommaListsIntoOneHeaderPerValue)
{
    // Three rules meet here: v, m and l are compact names; a line that begins with a blank
    // continues the one before it; a comma splits values, but not inside quotes. So the m line
    // gives two contacts, not three.
    std::string text = "OPTIONS sip:a@b SIP/2.0\r\n"
                       "v: SIP/2.0/UDP one.example.com;branch=z9hG4bK1,\r\n"
                       " SIP/2.0/TCP two.example.com\r\n"
                       "m: \"a, b\" <sip:a@b;x=1>, <sip:c@d>\r\n"
                       "l: 0\r\n\r\n";
    Decoded decoded;
    decode(text, decoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(countOf(decoded.get(), SipHdrTypeVia), 2u);
    EXPECT_EQ(countOf(decoded.get(), SipHdrTypeContactAny), 2u);
    EXPECT_EQ(countOf(decoded.get(), SipHdrTypeContactNormal), 2u);
    HeaderOwner view;
    auto* contact = headerBody<SipContactHeader>(decoded.get(), SipHdrTypeContactAny, 0, view);
    ASSERT_NE(contact, nullptr);
    EXPECT_STREQ(contact->pDispName, "\"a, b\"");
}

TEST(Decode, KindsOutsideTheContextTableStayText)
{
    // The table is indexed by header kind, and a kind whose entry is 0 isn't parsed. Only Call-ID
    // is set, so seven of the eight headers in invite stay unknown text.
    int table[SipHeaderKindCount] = {};
    table[SipHdrTypeCallId] = 1;
    SipEventContext context{};
    context.pList = table;
    Decoded decoded;
    decode(invite, decoded, 0, &context);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(countOf(decoded.get(), SipHdrTypeCallId), 1u);
    EXPECT_EQ(countOf(decoded.get(), SipHdrTypeVia), 0u);
    EXPECT_EQ(countOf(decoded.get(), SipHdrTypeUnknown), 7u);
    // Written again as they came, but for the length, which is the body's.
    std::string text = encode(decoded.get());
    EXPECT_NE(text.find("\r\nVia: SIP/2.0/UDP host.example.com;branch=z9hG4bK1\r\n"), std::string::npos);
    // First and last place agree, so the length isn't written twice, once as kept text and once
    // computed from the body.
    EXPECT_EQ(text.find("Content-Length"), text.rfind("Content-Length"));
}

TEST(Decode, RefusesABadHeaderUnlessTheHostKeepsIt)
{
    std::string text = "INVITE sip:a@b SIP/2.0\r\nMax-Forwards: many\r\nCall-ID: x\r\n\r\n";
    Decoded refused;
    decode(text, refused);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error, E_PARSER_ERROR);
    // The host is asked once, with the kind that failed to parse, and its default answer of 0
    // makes the whole message fail.
    ASSERT_EQ(host().incorrectHeaders.size(), 1u);
    EXPECT_EQ(host().incorrectHeaders[0], SipHdrTypeMaxforwards);

    // With 1 the header survives, but as unknown text: many is no number, so it isn't counted as
    // Max-Forwards.
    host().acceptIncorrectHeader = 1;
    Decoded kept;
    decode(text, kept);
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(countOf(kept.get(), SipHdrTypeMaxforwards), 0u);
    EXPECT_EQ(countOf(kept.get(), SipHdrTypeUnknown), 1u);
}

TEST(Decode, LenientModeListsBadHeadersByTheirFullName)
{
    // The Via has no host and the From lacks its closing bracket. Both names are sent compact, yet
    // listed in full.
    std::string text = "INVITE sip:a@b SIP/2.0\r\n"
                       "v: SIP/2.0/UDP\r\n"
                       "f: <sip:a@b\r\n"
                       "Call-ID: x\r\n\r\n";
    Decoded decoded;
    decode(text, decoded, SIP_OPT_BADMESSAGE);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    SipU32bit count = 0;
    SipError err;
    ASSERT_TRUE(sip_getBadHeaderCount(decoded.get(), &count, &err));
    ASSERT_EQ(count, 2u);
    SipBadHeader* bad = nullptr;
    ASSERT_TRUE(sip_getBadHeaderAtIndex(decoded.get(), &bad, 0, &err));
    EXPECT_STREQ(bad->pName, "Via");
    sip_freeSipBadHeader(bad);
    ASSERT_TRUE(sip_getBadHeaderAtIndex(decoded.get(), &bad, 1, &err));
    EXPECT_STREQ(bad->pName, "From");
    sip_freeSipBadHeader(bad);
    // In this mode the list replaces the question to the host, which isn't asked.
    EXPECT_TRUE(host().incorrectHeaders.empty());
}

TEST(Decode, LenientModeReadsWhatTheStrictOneRefusesSoThatItCanBeAnswered)
{
    // Bad headers and entity errors are counted apart. A length of -9 can't be read, so the header
    // is bad; 99 reads well, but only 2 bytes follow, so the fault lies with the body. The first
    // three texts are odd only in the request line and count as neither.
    struct Case
    {
        std::string text;
        SipU32bit badHeaders;
        SipU32bit entityErrors;
    };
    std::string const head = "Call-ID: x\r\nContent-Type: text/plain\r\n";
    Case const cases[] = {
        {"INVITE  sip:a@b  SIP/2.0\r\n" + head + "\r\n", 0, 0},                       // blanks around the URI
        {"OPTIONS sip:a@b SIP/2.0  \r\n" + head + "\r\n", 0, 0},                      // trailing blanks
        {"INVITE sip:a@b?Route=%3Csip:c%3E SIP/2.0\r\n" + head + "\r\n", 0, 0},       // headers in the URI
        {"INVITE sip:a@b SIP/2.0\r\n" + head + "Content-Length: -9\r\n\r\nab", 1, 0}, // negative length
        {"INVITE sip:a@b SIP/2.0\r\n" + head + "Content-Length: 99\r\n\r\nab", 0, 1}, // beyond the text
    };
    for (Case const& c : cases) {
        Decoded strict;
        decode(c.text, strict);
        EXPECT_FALSE(strict.ok()) << c.text;
        Decoded lenient;
        decode(c.text, lenient, SIP_OPT_BADMESSAGE);
        ASSERT_TRUE(lenient.ok()) << c.text << lenient.error;
        SipU32bit count = 0;
        SipError err;
        ASSERT_TRUE(sip_getBadHeaderCount(lenient.get(), &count, &err));
        EXPECT_EQ(count, c.badHeaders) << c.text;
        EXPECT_EQ(lenient.get()->dEntityErrors, c.entityErrors) << c.text;
    }
}

TEST(Decode, FramingHeadersHoldTheLengthAndMediaTypeTheyWrite)
{
    // Blanks around the slash vanish and the parameter stays out of the media type, so text /
    // plain ;x=1 gives text/plain. The body type follows the media type: application/sdp yields an
    // SDP body, text/plain an unknown one.
    struct Case
    {
        std::string contentType;
        char const* mediaType;
        en_SipMsgBodyType body;
    } const cases[] = {
        {"Content-Type: application/sdp", "application/sdp", SipSdpBody},
        {"c: text / plain ;x=1", "text/plain", SipUnknownBody},
        {"Content-Type:\r\n application/sdp", "application/sdp", SipSdpBody}, // folded: unfolded apart
        {"Content-Type: text/plain", "text/plain", SipUnknownBody},
    };
    std::string const sdp = "v=0\r\n";
    for (Case const& c : cases) {
        // The length has blanks on both sides and must still read as 5, the size of v=0 and its
        // line end.
        std::string const text = "MESSAGE sip:a@b SIP/2.0\r\n" + c.contentType +
                                 "\r\nl:  " + std::to_string(sdp.size()) + " \r\nCall-ID: x\r\n\r\n" + sdp;
        Decoded decoded;
        decode(text, decoded);
        ASSERT_TRUE(decoded.ok()) << c.contentType << decoded.error;
        HeaderOwner lengthView, typeView;
        auto* length =
            headerBody<SipContentLengthHeader>(decoded.get(), SipHdrTypeContentLength, 0, lengthView);
        ASSERT_NE(length, nullptr);
        EXPECT_EQ(length->dLength, sdp.size());
        auto* type = headerBody<SipContentTypeHeader>(decoded.get(), SipHdrTypeContentType, 0, typeView);
        ASSERT_NE(type, nullptr);
        EXPECT_STREQ(type->pMediaType, c.mediaType) << c.contentType;
        SipMsgBody* body = nullptr;
        SipError err;
        ASSERT_TRUE(sip_getMsgBodyAtIndex(decoded.get(), &body, 0, &err)) << c.contentType;
        EXPECT_EQ(body->dType, c.body) << c.contentType;
        sip_freeSipMsgBody(body);
    }
}

// Decoding judges syntax; whether mandatory headers are present is left to the caller, as with
// this BYE that has none.
TEST(Decode, MissingMandatoryHeadersStillDecode)
{
    Decoded decoded;
    decode("BYE sip:a@b SIP/2.0\r\n\r\n", decoded);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(countOf(decoded.get(), SipHdrTypeCallId), 0u);
}

TEST(Decode, BodyIsBytesWithALength)
{
    std::string text = "MESSAGE sip:a@b SIP/2.0\r\nContent-Type: application/octet-stream\r\n"
                       "Content-Length: 5\r\n\r\n";
    // The length is passed because the bytes contain a NUL: a, NUL, b, CR and LF make 5. The check
    // below uses memcmp for the same reason.
    text.append("a\0b\r\n", 5);
    Decoded decoded;
    decode(text, decoded);
    ASSERT_TRUE(decoded.ok());
    SipMsgBody* body = nullptr;
    SipError err;
    ASSERT_TRUE(sip_getMsgBodyAtIndex(decoded.get(), &body, 0, &err));
    ASSERT_EQ(body->dType, SipUnknownBody);
    ASSERT_EQ(body->u.pUnknownMessage->dLength, 5u);
    EXPECT_EQ(std::memcmp(body->u.pUnknownMessage->pBuffer, "a\0b\r\n", 5), 0);
    sip_freeSipMsgBody(body);
}

TEST(Decode, DropsAnEscapedNulOfAQuotedString)
{
    std::string text = "OPTIONS sip:a@b SIP/2.0\r\nTo: \"x\\?y\" <sip:a@b>\r\n\r\n";
    // The question mark only holds the place, as a NUL in the literal would cut the text short.
    // Backslash and NUL are dropped together; had the NUL been kept, pDispName would end after x.
    text[text.find('?')] = '\0';
    Decoded decoded;
    decode(text, decoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    HeaderOwner view;
    auto* to = headerBody<SipToHeader>(decoded.get(), SipHdrTypeTo, 0, view);
    ASSERT_NE(to, nullptr);
    EXPECT_STREQ(to->pDispName, "\"xy\"");
}

TEST(Decode, ReadsAnIpv6ReceivedWithOrWithoutBracketsAndRefusesWhatIsNoAddress)
{
    struct Case
    {
        char const* received;
        bool read;
    };
    // 1:2 has too few groups for an IPv6 address, and ::1x has a character left over. Where the
    // address is read, the whole Via line must come out as it came, with brackets only if they
    // were sent.
    for (Case const c : {Case{"::1", true}, Case{"[::1]", true}, Case{"2001:db8::7", true},
                         Case{"::ffff:192.0.2.1", true}, Case{"1:2", false}, Case{"::1x", false}}) {
        SCOPED_TRACE(c.received);
        std::string const via = std::string("Via: SIP/2.0/UDP [::1]:5070;branch=z9hG4bK1;received=") +
                                c.received + ";rport=5070\r\n";
        Decoded decoded;
        decode("SIP/2.0 180 Ringing\r\n" + via + "Call-ID: c1\r\n\r\n", decoded);
        ASSERT_EQ(decoded.ok(), c.read) << decoded.error;
        if (c.read) {
            EXPECT_NE(encode(decoded.get()).find(via), std::string::npos);
        }
    }
}

TEST(Decode, KeepsTheTagsOfToAndFromApartFromTheirOtherParametersInTheOrderTheyCame)
{
    // Parameter names ignore case, so TAG=t1 is a tag, and the second tag with a quoted value is
    // kept next to it. The bare tag has no value and stays among the other parameters, between lr
    // and x. For Reply-To a tag has no special meaning, so tag=r1 is an ordinary parameter.
    std::string const text = "OPTIONS sip:a@b SIP/2.0\r\n"
                             "From: <sip:al@example.com>;TAG=t1;lr;tag=\"t 2\";tag;x=[::1]\r\n"
                             "Reply-To: <sip:al@example.com>;tag=r1\r\n"
                             "\r\n";
    Decoded decoded;
    decode(text, decoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    auto texts = [](SipList const& list) {
        std::vector<std::string> out;
        for (void* element : list.elements)
            out.emplace_back(static_cast<char const*>(element));
        return out;
    };
    auto params = [&](SipList const& list) {
        std::vector<std::string> out;
        for (void* element : list.elements) {
            auto const* param = static_cast<SipParam const*>(element);
            std::string text = param->pName;
            for (std::string const& value : texts(param->slValue))
                text += "=" + value;
            out.push_back(text);
        }
        return out;
    };
    HeaderOwner fromView, replyView;
    auto* from = headerBody<SipFromHeader>(decoded.get(), SipHdrTypeFrom, 0, fromView);
    auto* reply = headerBody<SipNameAddrHeader>(decoded.get(), SipHdrTypeReplyTo, 0, replyView);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(texts(from->slTag), (std::vector<std::string>{"t1", "\"t 2\""}));
    EXPECT_EQ(params(from->slParam), (std::vector<std::string>{"lr", "tag", "x=[::1]"}));
    EXPECT_TRUE(reply->slTag.elements.empty());
    EXPECT_EQ(params(reply->slParam), (std::vector<std::string>{"tag=r1"}));
}

} // namespace
