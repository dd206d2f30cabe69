#include "CoreHost.h"

#include <sip/platform/parser/SdpCodec.h>
#include <sip/platform/parser/SipCodec.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using testing::ElementsAre;

namespace {

struct SdpRelease
{
    void operator()(SdpMessage* sdp) const { sip_freeSdpMessage(sdp); }
};
using Sdp = std::unique_ptr<SdpMessage, SdpRelease>;

Sdp decode(std::string text, SipError* err = nullptr)
{
    SdpMessage* sdp = nullptr;
    SipError ignored;
    if (!sip_decodeSdpMessage(&sdp, text.data(), err ? err : &ignored))
        return nullptr;
    return Sdp(sdp);
}

Sdp decodeLenient(std::string const& text)
{
    SdpMessage* sdp = nullptr;
    SipError err;
    EXPECT_TRUE(sip::body::decodeSdp(text, true, &sdp, &err));
    return Sdp(sdp);
}

std::string form(SdpMessage const* sdp)
{
    char buffer[3000] = {};
    char* cursor = buffer;
    SipError err;
    if (!sip_formSdpBody(buffer + sizeof buffer - 1, sdp, &cursor, &err))
        return "form failed " + std::to_string(err);
    return std::string(buffer, cursor);
}

std::vector<std::string> texts(SipList const& list)
{
    std::vector<std::string> out;
    for (void* text : list.elements)
        out.emplace_back(static_cast<char const*>(text));
    return out;
}

SdpMedia const* media(SdpMessage const* sdp, std::size_t i)
{
    return static_cast<SdpMedia*>(sdp->slMedia.elements[i]);
}
SdpAttr const* attr(SipList const& list, std::size_t i)
{
    return static_cast<SdpAttr*>(list.elements[i]);
}

// The offer of RFC 4317, section 2.1, with a bandwidth, a repeat and a session attribute added.
constexpr char const* offer = "v=0\r\n"
                              "o=alice 2890844526 2890844526 IN IP4 host.atlanta.example.com\r\n"
                              "s=-\r\n"
                              "i=A call\r\n"
                              "e=alice@atlanta.example.com\r\n"
                              "c=IN IP4 host.atlanta.example.com\r\n"
                              "b=AS:128\r\n"
                              "t=0 0\r\n"
                              "r=7d 1h 0 25h\r\n"
                              "a=tool:phone\r\n"
                              "m=audio 49170 RTP/AVP 0 8 97\r\n"
                              "a=rtpmap:0 PCMU/8000\r\n"
                              "a=rtpmap:8 PCMA/8000\r\n"
                              "a=rtpmap:97 iLBC/8000\r\n"
                              "a=sendrecv\r\n"
                              "m=video 51372/2 RTP/AVP 31 32\r\n"
                              "c=IN IP4 192.0.2.10\r\n"
                              "b=TIAS:64000\r\n"
                              "a=rtpmap:31 H261/90000\r\n"
                              "a=rtpmap:32 MPV/90000\r\n";

TEST(SdpDecode, ReadsEveryLineOfAnOffer)
{
    auto const sdp = decode(offer);
    ASSERT_TRUE(sdp);
    EXPECT_STREQ(sdp->pVersion, "0");
    EXPECT_STREQ(sdp->pOrigin->pUser, "alice");
    EXPECT_STREQ(sdp->pOrigin->pSessionId, "2890844526");
    EXPECT_STREQ(sdp->pOrigin->pAddr, "host.atlanta.example.com");
    EXPECT_STREQ(sdp->pSession, "-");
    EXPECT_STREQ(sdp->pInformation, "A call");
    EXPECT_THAT(texts(sdp->slEmail), ElementsAre("alice@atlanta.example.com"));
    EXPECT_STREQ(sdp->pConnection->pAddrType, "IP4");
    EXPECT_THAT(texts(sdp->slBandwidth), ElementsAre("AS:128"));
    ASSERT_EQ(sdp->slTime.elements.size(), 1u);
    auto const* time = static_cast<SdpTime*>(sdp->slTime.elements[0]);
    EXPECT_STREQ(time->pStart, "0");
    EXPECT_THAT(texts(time->slRepeat), ElementsAre("7d 1h 0 25h"));
    EXPECT_STREQ(attr(sdp->slAttr, 0)->pValue, "phone");

    ASSERT_EQ(sdp->slMedia.elements.size(), 2u);
    auto const* audio = media(sdp.get(), 0);
    EXPECT_STREQ(audio->pMediaValue, "audio");
    EXPECT_EQ(audio->dPort, 49170);
    EXPECT_EQ(audio->pPortNum, nullptr);
    EXPECT_STREQ(audio->pProtocol, "RTP/AVP");
    EXPECT_STREQ(audio->pFormat, "0 8 97");
    EXPECT_EQ(audio->slAttr.elements.size(), 4u);
    EXPECT_STREQ(attr(audio->slAttr, 3)->pName, "sendrecv");
    EXPECT_EQ(attr(audio->slAttr, 3)->pValue, nullptr);

    auto const* video = media(sdp.get(), 1);
    ASSERT_NE(video->pPortNum, nullptr);
    EXPECT_EQ(*video->pPortNum, 2u);
    EXPECT_EQ(video->slConnection.elements.size(), 1u);
    EXPECT_THAT(texts(video->slBandwidth), ElementsAre("TIAS:64000"));
    EXPECT_TRUE(sdp->slIncorrectLines.elements.empty());
}

// The answer of RFC 3264, section 10.1: audio accepted, video declined with port 0.
constexpr char const* answer = "v=0\r\n"
                               "o=bob 2808844564 2808844564 IN IP4 host.biloxi.example.com\r\n"
                               "s= \r\n"
                               "c=IN IP4 host.biloxi.example.com\r\n"
                               "t=0 0\r\n"
                               "m=audio 49172 RTP/AVP 0 8\r\n"
                               "a=rtpmap:0 PCMU/8000\r\n"
                               "a=recvonly\r\n"
                               "m=video 0 RTP/AVP 31\r\n";

TEST(SdpDecode, FormsTheSameTextAgain)
{
    for (char const* text : {offer, answer}) {
        auto const sdp = decode(text);
        ASSERT_TRUE(sdp) << text;
        EXPECT_EQ(form(sdp.get()), text);
    }
}

TEST(SdpDecode, TakesBareLineFeedsAndALastLineWithoutEnd)
{
    auto const sdp = decode("v=0\no=- 1 1 IN IP4 192.0.2.1\ns=-\nt=0 0\nm=audio 4000 RTP/AVP 0");
    ASSERT_TRUE(sdp);
    ASSERT_EQ(sdp->slMedia.elements.size(), 1u);
    EXPECT_STREQ(media(sdp.get(), 0)->pFormat, "0");
}

TEST(SdpDecode, ANulOrALoneCarriageReturnBreaksOnlyItsOwnLine)
{
    // A CR that is the body's last byte ends its line as one before LF does.
    EXPECT_TRUE(decode("v=0\r\nt=0 0\r"));
    using namespace std::string_literals;
    std::string const text = "v=0\r\ns=a\0b\r\nt=0 0\r\ni=x\ry\r\nm=audio 4000 RTP/AVP 0\r"s;
    auto const sdp = decodeLenient(text);
    ASSERT_TRUE(sdp);
    EXPECT_THAT(texts(sdp->slIncorrectLines), ElementsAre("s=a", "i=x\ry"));
    ASSERT_EQ(sdp->slMedia.elements.size(), 1u);
    EXPECT_STREQ(media(sdp.get(), 0)->pFormat, "0");
    EXPECT_STREQ(sdp->pSession, nullptr);
}

TEST(SdpDecode, BlanksAtTheEndOfALineOfFieldsAreNoFault)
{
    auto const sdp = decode("v=0 \r\no=- 1 1 IN IP4 192.0.2.1\t\r\ns= \r\nc=IN IP4 192.0.2.1 \r\nt=0 0 \r\n"
                            "m=audio 4000 RTP/AVP 0 8  \r\nb=AS:64 \r\na=sendrecv \r\na=ptime:20 \r\n");
    ASSERT_TRUE(sdp);
    EXPECT_STREQ(sdp->pSession, " ");
    EXPECT_STREQ(media(sdp.get(), 0)->pFormat, "0 8");
    EXPECT_STREQ(attr(media(sdp.get(), 0)->slAttr, 0)->pName, "sendrecv");
    EXPECT_STREQ(attr(media(sdp.get(), 0)->slAttr, 1)->pValue, "20 ");
}

TEST(SdpDecode, LacksOfMandatoryLinesAreNoFault)
{
    auto const sdp = decode("v=0\r\nt=0 0\r\n");
    ASSERT_TRUE(sdp);
    EXPECT_EQ(sdp->pSession, nullptr);
    EXPECT_EQ(sdp->pOrigin, nullptr);
}

TEST(SdpCrypto, KeepsTheSecurityDescriptionsOfAMedia)
{
    // RFC 4568, section 4, with a second key of a plain lifetime and a session parameter.
    auto const sdp =
        decode("v=0\r\nt=0 0\r\n"
               "m=audio 49170 RTP/SAVP 0\r\n"
               "a=crypto:1 AES_CM_128_HMAC_SHA1_80 "
               "inline:PS1uQCVeeCFCanVmcjkpPywjNWhcYD0mXXtxaVBR|2^20|1:4\r\n"
               "a=crypto:2 AES_CM_128_HMAC_SHA1_32 inline:NzB4d1BINUAvLEw6UzF3WSJ+PSdFcGdUJShpX1Zj|1048576 "
               "UNENCRYPTED_SRTCP\r\n"
               "a=crypto:3 F8_128_HMAC_SHA1_80 inline:MTIzNDU2Nzg5QUJDREUwMTIzNDU2Nzg5QUJjZGVm|2^20|1:4;"
               "inline:QUJjZGVmMTIzNDU2Nzg5QUJDREUwMTIzNDU2Nzg5|2^20|2:4\r\n");
    ASSERT_TRUE(sdp);
    auto const* audio = media(sdp.get(), 0);
    ASSERT_EQ(audio->slCrypto.elements.size(), 2u);
    auto const* first = static_cast<SdpCrypto*>(audio->slCrypto.elements[0]);
    EXPECT_EQ(first->dTag, 1);
    EXPECT_STREQ(first->pCryptoSuite, "AES_CM_128_HMAC_SHA1_80");
    EXPECT_STREQ(first->pKeySalt, "PS1uQCVeeCFCanVmcjkpPywjNWhcYD0mXXtxaVBR");
    EXPECT_EQ(first->dLifetime, 20);
    EXPECT_STREQ(first->pMki, "1:4");
    auto const* second = static_cast<SdpCrypto*>(audio->slCrypto.elements[1]);
    EXPECT_EQ(second->dLifetime, 20);
    EXPECT_EQ(second->pMki, nullptr);
    EXPECT_THAT(texts(second->slSessionParam), ElementsAre("UNENCRYPTED_SRTCP"));
    // Two keys do not fit the structure: the line stays, as an attribute.
    ASSERT_EQ(audio->slAttr.elements.size(), 1u);
    EXPECT_STREQ(attr(audio->slAttr, 0)->pName, "crypto");

    EXPECT_EQ(
        form(sdp.get()),
        "v=0\r\nt=0 0\r\n"
        "m=audio 49170 RTP/SAVP 0\r\n"
        "a=crypto:3 F8_128_HMAC_SHA1_80 inline:MTIzNDU2Nzg5QUJDREUwMTIzNDU2Nzg5QUJjZGVm|2^20|1:4;"
        "inline:QUJjZGVmMTIzNDU2Nzg5QUJDREUwMTIzNDU2Nzg5|2^20|2:4\r\n"
        "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:PS1uQCVeeCFCanVmcjkpPywjNWhcYD0mXXtxaVBR|2^20|1:4\r\n"
        "a=crypto:2 AES_CM_128_HMAC_SHA1_32 inline:NzB4d1BINUAvLEw6UzF3WSJ+PSdFcGdUJShpX1Zj|2^20 "
        "UNENCRYPTED_SRTCP\r\n");
}

struct BadLine
{
    char const* line;
    bool inMedia;
};

// Each line breaks RFC 4566 (or a number overflows); it comes after "v=0", "t=0 0" and, when
// inMedia, after an m= line.
BadLine const badLines[] = {
    {"v=zero", false},
    {"o=alice 1 1 IN IP4", false},
    {"c=IN IP4", false},
    {"b=AS", false},
    {"b=AS:12x", false},
    {"t=0", false},
    {"r=7d", false},
    {"z=2882844526", false},
    {"k=secret", false},
    {"a=:nameless", false},
    {"x=unknown type", false},
    {"no equals sign", false},
    {"s=first\r\ns=second", false},
    {"m=audio 65536 RTP/AVP 0", false},
    {"m=audio 4000/4294967296 RTP/AVP 0", false},
    {"m=audio 4000 RTP/AVP", false},
    {"m=audio 4000 RTP//AVP 0", false},
    {"s=a lone\rcarriage return", false},
    {"v=0", true},
    {"t=0 0", true},
    {"c=IN", true},
    {"a=", true},
    {"a=sendrecv\r", true},
};

std::string withBadLine(BadLine const& bad)
{
    return std::string("v=0\r\nt=0 0\r\n") + (bad.inMedia ? "m=audio 4000 RTP/AVP 0\r\n" : "") + bad.line +
           "\r\n";
}

TEST(SdpMalformed, StrictDecodeRefusesTheBody)
{
    for (auto const& bad : badLines) {
        SipError err = E_NO_ERROR;
        EXPECT_FALSE(decode(withBadLine(bad), &err)) << bad.line;
        EXPECT_EQ(err, E_PARSER_ERROR) << bad.line;
    }
}

TEST(SdpMalformed, LenientDecodeKeepsTheLineWhereItCame)
{
    for (auto const& bad : badLines) {
        auto const sdp = decodeLenient(withBadLine(bad));
        ASSERT_TRUE(sdp) << bad.line;
        std::string const last = std::string(bad.line).substr(std::string(bad.line).rfind('\n') + 1);
        if (bad.inMedia) {
            char* line = nullptr;
            SipError err;
            ASSERT_TRUE(sdp_getIncorrectLineAtIndexFromMedia(media(sdp.get(), 0), &line, 0, &err))
                << bad.line;
            EXPECT_EQ(line, last);
            EXPECT_TRUE(sdp->slIncorrectLines.elements.empty());
        } else {
            char* line = nullptr;
            SipError err;
            ASSERT_TRUE(sdp_getIncorrectLineAtIndex(sdp.get(), &line, 0, &err)) << bad.line;
            EXPECT_EQ(line, last);
            EXPECT_FALSE(sdp_getIncorrectLineAtIndex(sdp.get(), &line, 1, &err));
            EXPECT_EQ(err, E_INV_INDEX);
        }
    }
}

TEST(SdpMalformed, ALineThatANulStartsIsRefusedAsAnyOther)
{
    using namespace std::string_view_literals;
    SdpMessage* sdp = nullptr;
    SipError err = E_NO_ERROR;
    EXPECT_FALSE(sip::body::decodeSdp("v=0\r\n\0s=x\r\nt=0 0\r\n"sv, false, &sdp, &err));
    EXPECT_EQ(err, E_PARSER_ERROR);
    EXPECT_EQ(sdp, nullptr);
}

TEST(SdpMalformed, TheHostDecidesWhetherALineIsKept)
{
    std::string const text = "v=0\r\nt=0\r\nm=audio 4000 RTP/AVP 0\r\nc=IN\r\n";
    EXPECT_FALSE(decode(text));
    host().acceptIncorrectSdpLine = 1;
    auto const sdp = decode(text);
    ASSERT_TRUE(sdp);
    EXPECT_THAT(texts(sdp->slIncorrectLines), ElementsAre("t=0"));
    EXPECT_THAT(texts(media(sdp.get(), 0)->slIncorrectLines), ElementsAre("c=IN"));
}

TEST(SdpMalformed, TheHostIsAskedForEveryLineAndMayPassOneOver)
{
    host().declinedSdpType = 'a';
    auto const sdp = decode("v=0\r\ns=x\r\n\r\na=one\r\nt=0 0\nm=audio 4000 RTP/AVP 0\r\na=two");
    ASSERT_TRUE(sdp);
    EXPECT_THAT(host().sdpLines,
                ElementsAre("v=0", "s=x", "a=one", "t=0 0", "m=audio 4000 RTP/AVP 0", "a=two"));
    EXPECT_STREQ(sdp->pSession, "x");
    EXPECT_TRUE(sdp->slAttr.elements.empty());
    EXPECT_TRUE(media(sdp.get(), 0)->slAttr.elements.empty());
}

TEST(SdpMalformed, AnOddCryptoStaysAPlainAttribute)
{
    // A tag of ten digits breaks RFC 4568, not RFC 4566.
    auto const sdp = decode(
        "v=0\r\nm=audio 4000 RTP/AVP 0\r\na=crypto:1234567890 AES_CM_128_HMAC_SHA1_80 inline:abcd\r\n");
    ASSERT_TRUE(sdp);
    EXPECT_TRUE(media(sdp.get(), 0)->slCrypto.elements.empty());
    EXPECT_STREQ(attr(media(sdp.get(), 0)->slAttr, 0)->pName, "crypto");
}

TEST(SdpMalformed, AMessageIsRefusedUnlessDecodedLeniently)
{
    std::string const body = "v=0\r\no=- 1 1 IN IP4 192.0.2.1\r\ns=-\r\nt=0\r\n"
                             "m=audio 4000 RTP/AVP 0\r\nm=video 4002 RTP/AVP 31\r\nb=TIAS\r\n";
    std::string text = "INVITE sip:bob@example.com SIP/2.0\r\n"
                       "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bK-1\r\n"
                       "To: <sip:bob@example.com>\r\nFrom: <sip:alice@example.com>;tag=1\r\n"
                       "Call-ID: bad-sdp\r\nCSeq: 1 INVITE\r\nContent-Type: application/sdp\r\n"
                       "Content-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n" + body;
    SipMessage* message = nullptr;
    char* remainder = nullptr;
    SipError err = E_NO_ERROR;
    auto const length = static_cast<SipU32bit>(text.size());
    EXPECT_FALSE(
        sip_decodeMessageWithoutCallback(text.data(), &message, 0, length, &remainder, nullptr, &err));
    EXPECT_EQ(err, E_PARSER_ERROR);

    // The second decode of a refused message (options 0xa0) keeps the lines to list them.
    ASSERT_TRUE(
        sip_decodeMessageWithoutCallback(text.data(), &message, 0xa0, length, &remainder, nullptr, &err));
    free(remainder);
    auto const* sdp = static_cast<SipMsgBody*>(message->slMessageBody.elements.at(0))->u.pSdpMessage;
    EXPECT_THAT(texts(sdp->slIncorrectLines), ElementsAre("t=0"));
    EXPECT_TRUE(media(sdp, 0)->slIncorrectLines.elements.empty());
    EXPECT_THAT(texts(media(sdp, 1)->slIncorrectLines), ElementsAre("b=TIAS"));
    EXPECT_EQ(message->dEntityErrors, 0u);
    sip_freeSipMessage(message);
}

TEST(SdpForm, FailsInsteadOfCutting)
{
    auto const sdp = decode(offer);
    ASSERT_TRUE(sdp);
    std::size_t const size = std::string_view(offer).size();
    std::vector<char> buffer(size + 1, 'x');
    char* cursor = buffer.data();
    SipError err;
    EXPECT_FALSE(sip_formSdpBody(buffer.data() + size - 1, sdp.get(), &cursor, &err));
    EXPECT_EQ(err, E_BUFFER_OVERFLOW);
    EXPECT_EQ(cursor, buffer.data());
    EXPECT_EQ(buffer[0], 'x');
    // The text fills the buffer up to its last byte, which takes the NUL.
    EXPECT_TRUE(sip_formSdpBody(buffer.data() + size, sdp.get(), &cursor, &err));
    EXPECT_EQ(cursor, buffer.data() + size);
    EXPECT_STREQ(buffer.data(), offer);
}

TEST(SdpForm, BuildsADescriptionFromItsParts)
{
    SdpMessage* sdp = nullptr;
    SipError err;
    ASSERT_TRUE(sip_initSdpMessage(&sdp, &err));
    Sdp held(sdp);
    ASSERT_TRUE(sdp_setVersion(sdp, strdup("0"), &err));
    ASSERT_TRUE(sip_initSdpOrigin(&sdp->pOrigin, &err));
    ASSERT_TRUE(sdp_setAddrInOrigin(sdp->pOrigin, strdup("192.0.2.1"), &err));
    SdpMedia* audio = nullptr;
    ASSERT_TRUE(sip_initSdpMedia(&audio, &err));
    ASSERT_TRUE(sdp_setMvalueInMedia(audio, strdup("audio"), &err));
    ASSERT_TRUE(sdp_setPortInMedia(audio, 5004, &err));
    ASSERT_TRUE(sdp_incrementPortInMedia(audio, &err));
    ASSERT_TRUE(sdp_setNumportInMedia(audio, 2, &err));
    ASSERT_TRUE(sdp_setProtoInMedia(audio, strdup("RTP/AVP"), &err));
    ASSERT_TRUE(sdp_setFormatInMedia(audio, strdup("0"), &err));
    SdpCrypto* crypto = nullptr;
    ASSERT_TRUE(sip_initSdpCrypto(&crypto, &err));
    crypto->dTag = 1;
    crypto->pCryptoSuite = strdup("AES_CM_128_HMAC_SHA1_80");
    crypto->pKeySalt = strdup("PS1uQCVeeCFCanVmcjkpPywjNWhcYD0mXXtxaVBR");
    ASSERT_TRUE(sip_listAppend(&audio->slCrypto, crypto, &err));
    ASSERT_TRUE(sip_listAppend(&sdp->slMedia, audio, &err));
    EXPECT_EQ(form(sdp),
              "v=0\r\no=- - - - - 192.0.2.1\r\nm=audio 5005/2 RTP/AVP 0\r\n"
              "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:PS1uQCVeeCFCanVmcjkpPywjNWhcYD0mXXtxaVBR\r\n");

    // A media without a media type has no m= line to stand under.
    SdpMedia* untyped = nullptr;
    ASSERT_TRUE(sip_initSdpMedia(&untyped, &err));
    ASSERT_TRUE(sip_listAppend(&sdp->slMedia, untyped, &err));
    EXPECT_EQ(form(sdp), "form failed " + std::to_string(E_INV_PARAM));
}

TEST(SdpSetters, RefuseTextsThatWouldAddALine)
{
    SdpMessage* sdp = nullptr;
    SipError err;
    ASSERT_TRUE(sip_initSdpMessage(&sdp, &err));
    Sdp held(sdp);
    ASSERT_TRUE(sdp_setSession(sdp, strdup("talk"), &err));
    char* injected = strdup("x\r\na=injected");
    EXPECT_FALSE(sdp_setSession(sdp, injected, &err));
    EXPECT_EQ(err, E_INV_PARAM);
    free(injected);
    EXPECT_STREQ(sdp->pSession, "talk");
    EXPECT_TRUE(sdp_setSession(sdp, nullptr, &err));
    EXPECT_EQ(sdp->pSession, nullptr);

    SdpMedia* audio = nullptr;
    ASSERT_TRUE(sip_initSdpMedia(&audio, &err));
    ASSERT_TRUE(sdp_setPortInMedia(audio, 65535, &err));
    EXPECT_FALSE(sdp_incrementPortInMedia(audio, &err));
    EXPECT_EQ(err, E_INV_RANGE);
    sip_freeSdpMedia(audio);
}

TEST(SdpForm, LeavesOutLinesThatTextsPutPastTheSettersWouldSplit)
{
    auto const sdp =
        decode("v=0\r\nm=audio 4000 RTP/SAVP 0\r\n"
               "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:PS1uQCVeeCFCanVmcjkpPywjNWhcYD0mXXtxaVBR\r\n"
               "m=video 4002 RTP/AVP 31\r\n");
    ASSERT_TRUE(sdp);
    SipError err;
    ASSERT_TRUE(sip_listAppend(&sdp->slEmail, strdup("a@example.com\r\na=injected"), &err));
    auto* crypto = static_cast<SdpCrypto*>(media(sdp.get(), 0)->slCrypto.elements[0]);
    free(crypto->pCryptoSuite);
    crypto->pCryptoSuite = strdup("AES\nm=audio 1 RTP/AVP 0");
    EXPECT_EQ(form(sdp.get()), "form failed " + std::to_string(E_INV_PARAM));

    sip::core::TextWriter text;
    EXPECT_FALSE(sip::body::formSdp(*sdp, text));
    EXPECT_EQ(text.view(), "v=0\r\nm=audio 4000 RTP/SAVP 0\r\nm=video 4002 RTP/AVP 31\r\n");

    // A media whose m= line cannot be written goes whole: its lines would fall to the one before.
    auto* video = static_cast<SdpMedia*>(sdp->slMedia.elements[1]);
    ASSERT_TRUE(sip_listAppend(&video->slBandwidth, strdup("TIAS:64000"), &err));
    free(video->pProtocol);
    video->pProtocol = strdup("RTP/AVP\r\n");
    sip::core::TextWriter again;
    sip::body::formSdp(*sdp, again);
    EXPECT_EQ(again.view(), "v=0\r\nm=audio 4000 RTP/SAVP 0\r\n");
}

TEST(SdpClone, CopiesDeeplyAndGettersCount)
{
    auto const sdp = decode(offer);
    ASSERT_TRUE(sdp);
    SdpMessage* copy = nullptr;
    SipError err;
    ASSERT_TRUE(sip_initSdpMessage(&copy, &err));
    Sdp held(copy);
    ASSERT_TRUE(sdp_cloneSdpMessage(copy, sdp.get(), &err));
    EXPECT_FALSE(sdp_cloneSdpMessage(copy, nullptr, &err));
    EXPECT_EQ(form(copy), offer);

    SdpMedia* audio = nullptr;
    ASSERT_TRUE(sdp_getMediaAtIndex(copy, &audio, 0, &err));
    EXPECT_EQ(audio->dRefCount, 2u);
    ASSERT_TRUE(sdp_setPortInMedia(audio, 6000, &err));
    sip_freeSdpMedia(audio);
    EXPECT_EQ(media(sdp.get(), 0)->dPort, 49170);
    EXPECT_EQ(media(copy, 0)->dPort, 6000);
    EXPECT_FALSE(sdp_getMediaAtIndex(copy, &audio, 2, &err));
    EXPECT_EQ(err, E_INV_INDEX);
}

} // namespace
