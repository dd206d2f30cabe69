// The dump of a request or a response: its main headers in a fixed order, one line each, whatever
// order the message carries them in.

#include "MessageTesting.h"

using namespace testing_message;

namespace {

// Parses requests and responses from text, dumps them and compares the result with a complete
// expected text. The dump keeps an order of its own: start line, From, To, Call-ID and CSeq, then
// the optional headers, then the body. The wire texts of the fuller cases carry their headers in
// another order to show this. With a null output the dump goes to the traces, and there the SRTP
// keys of the body must be masked.
struct Dumped
{
    // Becomes the name of the case through the lambda that ends each INSTANTIATE_TEST_SUITE_P.
    // GoogleTest therefore needs it to be unique within its suite and free of blanks and
    // punctuation.
    char const* what;
    std::string wire;
    // Compared for equality as a whole, so a missing line, an additional header or a different
    // line end fails the case.
    std::string dump;
};

// The body of the cases that have one. Content-Length and the expected dump are both made from
// onTheWire(sdp), the form the body has in the message, because its size may differ from that of
// this literal.
std::string const sdp = "v=0\n"
                        "o=ana 1 1 IN IP4 192.0.2.10\n"
                        "s=-\n"
                        "c=IN IP4 192.0.2.10\n"
                        "t=0 0\n"
                        "m=audio 4000 RTP/AVP 0\n";

// M is CRequest or CResponse. The text is not empty at the start, so a dump that appended instead
// of replacing would fail every case.
template <class M> std::string dumpOf(std::string const& wire)
{
    auto message = received<M>(wire);
    CBrvStr text("left over");
    message->dump(&text);
    return text.chars();
}

// Requests and responses have a fixture each, though both are empty. A parameterized test runs
// with all the values given to its fixture, and a request text must not reach the test that parses
// a CResponse.
class RequestDump : public ::testing::TestWithParam<Dumped>
{};

class ResponseDump : public ::testing::TestWithParam<Dumped>
{};

} // namespace

TEST_P(RequestDump, ListsTheMainHeadersInItsOwnOrder)
{
    Reports reports;
    EXPECT_EQ(dumpOf<CRequest>(GetParam().wire), GetParam().dump);
}

// Minimal shows that an absent header leaves no line. In Everything the three scattered Via
// headers are joined into one line in the order received, while each Contact header keeps a line
// of its own. A bare contact loses its angle brackets, and the one with a display name and q keeps
// them. Max-Forwards and Content-Length are not printed. The labels ProxyRequire and ReferTo
// belong to the dump, so its text is not the message as sent.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestDump,
    ::testing::Values(
        Dumped{"Minimal", request("OPTIONS"),
               "OPTIONS sip:bob@example.net SIP/2.0\n"
               "From: <sip:ana@example.com>;tag=a1\n"
               "To: <sip:bob@example.net>\n"
               "Call-ID: c1@192.0.2.10\n"
               "CSeq: 1 OPTIONS\n"
               "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"},
        Dumped{"Everything",
               "INVITE sip:bob@example.net SIP/2.0\n"
               "Content-Type: application/sdp\n"
               "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK3\n"
               "Allow: INVITE, ACK\n"
               "Via: SIP/2.0/TCP 192.0.2.11;branch=z9hG4bK2\n"
               "Proxy-Require: foo, bar\n"
               "Expires: 30\n"
               "Contact: <sip:ana@192.0.2.10>\n"
               "Contact: \"Ana\" <sip:ana@192.0.2.12>;q=0.5\n"
               "Via: SIP/2.0/UDP 192.0.2.12;branch=z9hG4bK1\n"
               "Organization: Example\n"
               "CSeq: 7 INVITE\n"
               "Call-ID: c1@192.0.2.10\n"
               "To: <sip:bob@example.net>\n"
               "From: \"Ana\" <sip:ana@example.com>;tag=a1\n"
               "Max-Forwards: 70\n"
               "Content-Length: " +
                   std::to_string(onTheWire(sdp).size()) + "\n\n" + sdp,
               "INVITE sip:bob@example.net SIP/2.0\n"
               "From: \"Ana\" <sip:ana@example.com>;tag=a1\n"
               "To: <sip:bob@example.net>\n"
               "Call-ID: c1@192.0.2.10\n"
               "CSeq: 7 INVITE\n"
               "Organization: Example\n"
               "Contact: sip:ana@192.0.2.10\n"
               "Contact: \"Ana\" <sip:ana@192.0.2.12>;q=0.5\n"
               "Expires: 30\n"
               "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK3, SIP/2.0/TCP 192.0.2.11;branch=z9hG4bK2, "
               "SIP/2.0/UDP 192.0.2.12;branch=z9hG4bK1\n"
               "Allow: INVITE, ACK\n"
               "ProxyRequire: foo, bar\n"
               "Content-Type: application/sdp\n" +
                   onTheWire(sdp) + "\n"},
        Dumped{"Transfer",
               request("REFER", "Referred-By: <sip:ana@example.com>\n"
                                "Refer-To: <sip:carol@example.org>\n"),
               "REFER sip:bob@example.net SIP/2.0\n"
               "From: <sip:ana@example.com>;tag=a1\n"
               "To: <sip:bob@example.net>\n"
               "Call-ID: c1@192.0.2.10\n"
               "CSeq: 1 REFER\n"
               "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
               "ReferTo: sip:carol@example.org\n"
               "Referred-By: <sip:ana@example.com>\n"}),
    [](auto const& info) { return info.param.what; });

TEST_P(ResponseDump, ListsTheMainHeadersInItsOwnOrder)
{
    Reports reports;
    EXPECT_EQ(dumpOf<CResponse>(GetParam().wire), GetParam().dump);
}

INSTANTIATE_TEST_SUITE_P(
    Responses, ResponseDump,
    ::testing::Values(
        Dumped{"Trying",
               "SIP/2.0 100 Trying\n"
               "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
               "From: <sip:ana@example.com>;tag=a1\n"
               "To: <sip:bob@example.net>\n"
               "Call-ID: c1@192.0.2.10\n"
               "CSeq: 1 INVITE\n"
               "Content-Length: 0\n\n",
               "SIP/2.0 100 Trying\n"
               "From: <sip:ana@example.com>;tag=a1\n"
               "To: <sip:bob@example.net>\n"
               "Call-ID: c1@192.0.2.10\n"
               "CSeq: 1 INVITE\n"
               "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"},
        Dumped{"Everything",
               "SIP/2.0 200 OK\n"
               "Content-Type: application/sdp\n"
               "Allow: INVITE, BYE\n"
               "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bK2\n"
               "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
               "Expires: 60\n"
               "Contact: <sip:bob@192.0.2.20>, <sip:bob@192.0.2.21>\n"
               "Organization: Example\n"
               "Proxy-Require: foo\n"
               "CSeq: 1 INVITE\n"
               "Call-ID: c1@192.0.2.10\n"
               "To: <sip:bob@example.net>;tag=b1\n"
               "From: <sip:ana@example.com>;tag=a1\n"
               "Content-Length: " +
                   std::to_string(onTheWire(sdp).size()) + "\n\n" + sdp,
               "SIP/2.0 200 OK\n"
               "From: <sip:ana@example.com>;tag=a1\n"
               "To: <sip:bob@example.net>;tag=b1\n"
               "Call-ID: c1@192.0.2.10\n"
               "CSeq: 1 INVITE\n"
               "Organization: Example\n"
               "Contact: sip:bob@192.0.2.20, sip:bob@192.0.2.21\n"
               "Expires: 60\n"
               "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bK2, SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
               "Allow: INVITE, BYE\n"
               "Content-Type: application/sdp\n" +
                   onTheWire(sdp) + "\n"}),
    [](auto const& info) { return info.param.what; });

TEST(MessageDump, OfAResponseWithoutHeadersIsEmpty)
{
    Reports reports;
    // Built from neither a request nor a text, the response has nothing to print, not even a
    // status line. The dump still clears the caller's string and raises no alarm.
    CResponse empty(static_cast<CRequest*>(nullptr), static_cast<CTransaction*>(nullptr), &configuration());
    CBrvStr text("left over");
    empty.dump(&text);
    EXPECT_STREQ(text.chars(), "");
    EXPECT_THAT(reports.alarms, ::testing::IsEmpty());
}

TEST(MessageDump, WithoutOutputIsOneTraceOfTheMessage)
{
    // The reference text comes from a dump into a string. The traced message is parsed from the
    // same wire text, so the two dumps have to agree.
    std::string const expected = dumpOf<CRequest>(request("OPTIONS"));
    auto options = received<CRequest>(request("OPTIONS"));
    Reports reports;
    options->dump(nullptr);
    char head[32];
    // The trace begins with the instance number in upper-case hexadecimal, a blank and a line end:
    // number 31 gives "1F " on a line of its own, with the dump starting on the next. The 32
    // characters are enough for the 16 digits of a 64-bit number.
    std::snprintf(head, sizeof head, "%lX \n", options->getInstNumber());
    EXPECT_THAT(reports.traces, ::testing::Contains(::testing::StartsWith(head)).Times(1));
    // The whole dump has to be in that one trace, directly after the head, and not spread over
    // several.
    EXPECT_THAT(reports.traces, ::testing::Contains(head + expected));
}

// Every trace of a message or of its body masks its SRTP keys, the application's or not.
TEST(MessageDump, AndTheDigestOfTheBodyTraceNoSrtpKey)
{
    // The body carries key material in two places, the k= line of the session and the crypto
    // attribute of the audio stream, which are masked in different forms.
    std::string const keyed =
        "v=0\n"
        "o=ana 1 1 IN IP4 192.0.2.10\n"
        "s=-\n"
        "c=IN IP4 192.0.2.10\n"
        "t=0 0\n"
        "k=base64:c2VjcmV0a2V5\n"
        "m=audio 4000 RTP/SAVP 0\n"
        "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:WVNfX19zZW1jdGwgKCkgewkyMjA7fQp9CnVubGVz|2^20\n";
    // Shared by the request and the response, which differ only in the start line put in front, so
    // both dumps meet the same body.
    std::string const headers = "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
                                "From: <sip:ana@example.com>;tag=a1\n"
                                "To: <sip:bob@example.net>;tag=b1\n"
                                "Call-ID: c1@192.0.2.10\n"
                                "CSeq: 1 INVITE\n"
                                "Content-Type: application/sdp\n"
                                "Content-Length: " +
                                std::to_string(onTheWire(keyed).size()) + "\n\n" + keyed;
    auto invite = received<CRequest>("INVITE sip:bob@example.net SIP/2.0\n" + headers);
    auto ok = received<CResponse>("SIP/2.0 200 OK\n" + headers);
    // Starts after both messages are parsed, so the traces examined are those of the two dumps and
    // of the digest.
    Reports reports;
    invite->dump(nullptr);
    ok->dump(nullptr);
    char hash[33];
    EXPECT_EQ(invite->getHashEntityBody(hash), 0);
    // The masked forms and the digest's own trace must be present first. Without them the loop
    // below could succeed merely because the body was not traced at all.
    ASSERT_TRUE(reports.traced("inline:****"));
    ASSERT_TRUE(reports.traced("k=base64:************"));
    ASSERT_TRUE(reports.traced("[CRequest::getHashEntityBody]"));
    for (std::string const& trace : reports.traces) {
        // The beginning of a key is enough to look for: a trace that holds the whole key, or only
        // this part of it, fails here.
        EXPECT_THAT(trace, ::testing::Not(::testing::HasSubstr("WVNfX19zZW1jdGwg")));
        EXPECT_THAT(trace, ::testing::Not(::testing::HasSubstr("c2VjcmV0a2V5")));
    }
}
