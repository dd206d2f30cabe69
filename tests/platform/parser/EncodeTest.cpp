#include "CoreHost.h"
#include "CoreTestSupport.h"

#include <sip/platform/parser/TextWriter.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string const request = "INVITE sip:bob@example.com SIP/2.0\r\n"
                            "v: SIP/2.0/UDP host.example.com;branch=z9hG4bK1\r\n"
                            "Content-Length: 0\r\n"
                            "X-Custom: kept as it came\r\n"
                            "Call-ID: c1\r\n"
                            "\r\n";

TEST(Encode, WritesTheLengthOfTheBodiesAndFullNames)
{
    Decoded decoded;
    decode(request, decoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(encode(decoded.get()), "INVITE sip:bob@example.com SIP/2.0\r\n"
                                     "Via: SIP/2.0/UDP host.example.com;branch=z9hG4bK1\r\n"
                                     "Content-Length: 0\r\n"
                                     "X-Custom: kept as it came\r\n"
                                     "Call-ID: c1\r\n"
                                     "\r\n");
}

TEST(Encode, AddsContentLengthWhenTheMessageHasNone)
{
    MessageOwner message;
    SipError err;
    ASSERT_TRUE(sip_initSipMessage(&message.message, SipMessageResponse, &err));
    SipStatusLine* line = nullptr;
    sip_initSipStatusLine(&line, &err);
    line->dCodeNum = 200;
    line->pReason = strdup("OK");
    sip_setStatusLine(message.message, line, &err);
    sip_freeSipStatusLine(line);
    SipMsgBody* body = nullptr;
    sip_initSipMsgBody(&body, SipUnknownBody, &err);
    SipUnknownMessage* bytes = nullptr;
    sip_initSipUnknownMessage(&bytes, &err);
    sip_setBufferInUnknownMessage(bytes, strdup("abc"), 3, &err);
    sip_setUnknownInMsgBody(body, bytes, &err);
    sip_freeSipUnknownMessage(bytes);
    sip_insertMsgBodyAtIndex(message.message, body, 0, &err);
    sip_freeSipMsgBody(body);
    EXPECT_EQ(encode(message.message), "SIP/2.0 200 OK\r\nContent-Length: 3\r\n\r\nabc");
}

TEST(Encode, RefusesABufferTooSmallInsteadOfCutting)
{
    Decoded decoded;
    decode(request, decoded);
    ASSERT_TRUE(decoded.ok());
    std::string full = encode(decoded.get());
    std::string buffer(full.size(), '#');
    SipU32bit length = static_cast<SipU32bit>(buffer.size()); // no room for the NUL
    SipError err;
    EXPECT_FALSE(sip_formMessage(decoded.get(), 0, buffer.data(), &length, &err));
    EXPECT_EQ(err, E_BUFFER_OVERFLOW);
    EXPECT_EQ(buffer, std::string(full.size(), '#'));
    length = static_cast<SipU32bit>(buffer.size() + 1);
    buffer.resize(full.size() + 1);
    ASSERT_TRUE(sip_formMessage(decoded.get(), 0, buffer.data(), &length, &err));
    EXPECT_EQ(length, full.size());
}

TEST(Send, HandsTheTextToTheNetworkAndReleasesTheContext)
{
    Decoded decoded;
    decode(request, decoded);
    ASSERT_TRUE(decoded.ok());
    SipTranspAddr address{};
    SipError err;
    ASSERT_TRUE(sip_sendMessage(decoded.get(), 0x5d, &address, 6, new SipEventContext{}, &err));
    ASSERT_EQ(host().sent.size(), 1u);
    EXPECT_EQ(host().sent[0], encode(decoded.get()));
    EXPECT_EQ(host().freedContexts, 1);

    host().sendResult = SipFail;
    EXPECT_FALSE(sip_sendMessage(decoded.get(), 0x5d, &address, 6, new SipEventContext{}, &err));
    EXPECT_EQ(err, E_SEND_FAILED);
    EXPECT_EQ(host().freedContexts, 2);
}

TEST(Send, ShorterMessageAfterALongerOneCarriesOnlyItsOwnText)
{
    Decoded decoded;
    decode(request, decoded);
    ASSERT_TRUE(decoded.ok());
    Decoded shorter;
    decode("SIP/2.0 100 Trying\r\n\r\n", shorter);
    ASSERT_TRUE(shorter.ok());
    SipTranspAddr address{};
    SipError err;
    for (SipMessage* message : {decoded.get(), shorter.get(), decoded.get()})
        ASSERT_TRUE(sip_sendMessage(message, 0, &address, 6, nullptr, &err));
    ASSERT_EQ(host().sent.size(), 3u);
    EXPECT_EQ(host().sent[1], "SIP/2.0 100 Trying\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(host().sent[2], host().sent[0]);
}

TEST(Send, MessageLargerThanTheKeptRoomIsSentWholeAndTheNextOneAlone)
{
    // Long enough to outgrow every room the encoder keeps between messages.
    std::string const value(40000, 'x');
    Decoded large;
    decode("OPTIONS sip:bob@example.com SIP/2.0\r\nX-Long: " + value + "\r\n\r\n", large);
    ASSERT_TRUE(large.ok());
    Decoded shorter;
    decode("SIP/2.0 100 Trying\r\n\r\n", shorter);
    ASSERT_TRUE(shorter.ok());
    SipTranspAddr address{};
    SipError err;
    for (SipMessage* message : {large.get(), shorter.get()})
        ASSERT_TRUE(sip_sendMessage(message, 0, &address, 6, nullptr, &err));
    ASSERT_EQ(host().sent.size(), 2u);
    EXPECT_EQ(host().sent[0],
              "OPTIONS sip:bob@example.com SIP/2.0\r\nX-Long: " + value + "\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(host().sent[1], "SIP/2.0 100 Trying\r\nContent-Length: 0\r\n\r\n");
}

SipMessage* nested = nullptr;

TEST(Send, MaySendAgainFromInsideTheNetworkCallback)
{
    Decoded decoded;
    decode(request, decoded);
    ASSERT_TRUE(decoded.ok());
    Decoded other;
    decode("SIP/2.0 100 Trying\r\n\r\n", other);
    ASSERT_TRUE(other.ok());
    nested = other.get();
    host().onSend = [] {
        SipTranspAddr address{};
        SipError err;
        sip_sendMessage(nested, 0, &address, 6, nullptr, &err);
    };
    SipTranspAddr address{};
    SipError err;
    ASSERT_TRUE(sip_sendMessage(decoded.get(), 0, &address, 6, nullptr, &err));
    ASSERT_EQ(host().sent.size(), 2u);
    EXPECT_EQ(host().sent[0], encode(decoded.get()));
    EXPECT_EQ(host().sent[1], "SIP/2.0 100 Trying\r\nContent-Length: 0\r\n\r\n");
}

TEST(Encode, WritesNumbersWithAllTheirDigits)
{
    for (SipU32bit const number : {0u, 7u, 9u, 10u, 99u, 100u, 101u, 999u, 1000u, 5060u, 9999u, 10000u,
                                   65535u, 99999u, 100000u, 999999999u, 1000000000u, 4294967295u}) {
        sip::core::TextWriter text;
        text.append('[').appendNumber(number).append(']');
        EXPECT_EQ(text.view(), "[" + std::to_string(number) + "]");
        // At the end of the writer's first room, the number moves with the text into a larger one.
        std::string const filler(254, 'x');
        sip::core::TextWriter full;
        full.append(filler).appendNumber(number).append(']');
        EXPECT_EQ(full.view(), filler + std::to_string(number) + "]");
    }
}

TEST(Encode, RefusesAStartLineItCannotWrite)
{
    MessageOwner message;
    SipError err;
    ASSERT_TRUE(sip_initSipMessage(&message.message, SipMessageRequest, &err));
    char buffer[256];
    SipU32bit length = sizeof buffer;
    EXPECT_FALSE(sip_formMessage(message.message, 0, buffer, &length, &err));
    EXPECT_EQ(err, E_INV_PARAM);
}

} // namespace
