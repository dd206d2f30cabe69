/*
 * Checks the second, lenient decode of a refused message and the warnings drawn from it. Most
 * tests damage the text of a well-formed request, pass it through decodeAgain and faultsOf, and
 * compare the warnings or the bad-Via mark. The rest cover text that cannot be decoded at all, and
 * the escaping and limits that keep a peer's text from growing the answer.
 */
#include "ReceiveTesting.h"

#include <sip/io/MalformedFaults.h>
#include <sip/io/ParserQuestions.h>
#include <sip/io/ReceivedMessage.h>
#include <sip/message/CRequest.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace io_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class MalformedRequest : public ::testing::Test, protected ReceiveRoad
{
protected:
    /// The lenient decode of the text, as the answer to a refused buffer reads it.
    sip::io::Held<CMessage> decodeAgain(std::string text)
    {
        // The text is a by-value copy because the decoder is given a writable pointer. An empty
        // Held means that nothing could be decoded.
        return sip::io::Held<CMessage>(
            ioCom->getMalformedMessage(text.data(), static_cast<int>(text.size())));
    }
    sip::io::MalformedFaults faultsOf(std::string const& text)
    {
        auto const message = decodeAgain(text);
        EXPECT_TRUE(message);
        // A failed EXPECT does not end the test, so null is handled again here: the type reads as
        // -1 and the result is an empty set of faults.
        EXPECT_EQ(message ? message->getMessageType() : -1, 0);
        return message ? sip::io::faultsOf(static_cast<CRequest&>(*message)) : sip::io::MalformedFaults{};
    }
};

TEST_F(MalformedRequest, NamesEveryBadHeaderInOneWarning)
{
    std::string text = request("INVITE", "bad1", "Contact: <sip:a@@>>\r\n");
    // 27 is the length of the whole search text, closing bracket included, so the replacement
    // drops just that bracket.
    text.replace(text.find("From: <sip:alice@127.0.0.1>"), 27, "From: <sip:alice@127.0.0.1");
    sip::io::MalformedFaults const faults = faultsOf(text);
    EXPECT_FALSE(faults.badVia);
    EXPECT_THAT(faults.warnings, ElementsAre("Malformed headers : From Contact "));
}

TEST_F(MalformedRequest, ListsEachMalformedSdpLineOfTheSessionAndOfItsMedia)
{
    // Position decides the wording: b=nonsense comes before the first m= line and belongs to the
    // session, while k=what follows the video line and belongs to that media.
    std::string const sdp = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                            "b=nonsense\r\nm=audio 4000 RTP/AVP 0\r\nm=video 4002 RTP/AVP 31\r\nk=what\r\n";
    sip::io::MalformedFaults const faults =
        faultsOf(request("INVITE", "sdp1", "Content-Type: application/sdp\r\n", sdp));
    EXPECT_THAT(faults.warnings, ElementsAre("Malformed Sdp Line : b=nonsense", "Malformed Media : k=what"));
    // The decode must leave this global flag off, or later ordinary parses would go on keeping
    // malformed SDP lines.
    EXPECT_FALSE(bGetMalformedMessage);
}

TEST_F(MalformedRequest, StopsAtAMalformedVia)
{
    std::string text = request("OPTIONS", "via1", "Contact: <sip:a@@>>\r\n");
    // A length of 0 removes nothing: the stray characters are inserted just before the branch
    // parameter.
    text.replace(text.find(";branch"), 0, ";;=");
    EXPECT_TRUE(faultsOf(text).badVia);
}

TEST_F(MalformedRequest, GivesNothingForTextThatNoDecodeReads)
{
    EXPECT_FALSE(decodeAgain("NOT A SIP MESSAGE\r\n\r\n"));
    EXPECT_FALSE(bGetMalformedMessage);
}

TEST(WarningText, EscapesThePeersTextAndBoundsIt)
{
    // Quote and backslash each gain a backslash; CR and LF each become one space, hence two before
    // the d. A raw line break would end the header that carries the text.
    EXPECT_EQ(sip::io::warningText("a\"b\\c\r\nd"), "a\\\"b\\\\c  d");
    EXPECT_EQ(sip::io::warningText(std::string(1000, 'x')).size(), sip::io::MAX_WARNING_TEXT);
}

TEST_F(MalformedRequest, BoundsTheNumberOfWarnings)
{
    std::string sdp = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n";
    for (int i = 0; i < 40; ++i)
        sdp += "b=nonsense" + std::to_string(i) + "\r\n";
    sip::io::MalformedFaults const faults =
        faultsOf(request("INVITE", "many1", "Content-Type: application/sdp\r\n", sdp));
    EXPECT_EQ(faults.warnings.size(), sip::io::MAX_WARNINGS);
}

} // namespace
