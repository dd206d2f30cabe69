/*
 * Parses, edits and forms session descriptions with CSipSdpMessage, without a SIP message around
 * them. Most tests build an object from text, change it through its setters and compare the whole
 * of textOf(), so a line that should have stayed as it was is checked along with the edited ones.
 * An object built from a pointer to another one shares its description, while one built from a
 * reference gets a clone. Objects that hold no description form an empty text, and the fixture's
 * alarms and traces show what was reported on the way.
 */
#include "BodyReports.h"

#include <sip/bodies/CSipMediaDescription.h>
#include <sip/bodies/CSipSdpMessage.h>
#include <sip/bodies/CSipTimeDescription.h>
#include <sip/platform/support/Host.h>

#include <memory>
#include <string>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The offer and answer of RFC 3264, 10.1: one audio and two video streams, the first video refused.
constexpr char offer[] = "v=0\r\n"
                         "o=alice 2890844526 2890844526 IN IP4 host.anywhere.com\r\n"
                         "s= \r\n"
                         "c=IN IP4 host.anywhere.com\r\n"
                         "t=0 0\r\n"
                         "m=audio 49170 RTP/AVP 0\r\n"
                         "a=rtpmap:0 PCMU/8000\r\n"
                         "m=video 51372 RTP/AVP 31\r\n"
                         "a=rtpmap:31 H261/90000\r\n"
                         "m=video 53000 RTP/AVP 32\r\n"
                         "a=rtpmap:32 MPV/90000\r\n";

// Against the offer, o= and c= are replaced, the audio port goes from 49170 to 49920, and the
// first video stream has port 0 and no rtpmap. All three m= lines stay, in the offer's order,
// because an answer's streams are matched to the offer's by position.
constexpr char answer[] = "v=0\r\n"
                          "o=bob 2890844730 2890844730 IN IP4 host.example.com\r\n"
                          "s= \r\n"
                          "c=IN IP4 host.example.com\r\n"
                          "t=0 0\r\n"
                          "m=audio 49920 RTP/AVP 0\r\n"
                          "a=rtpmap:0 PCMU/8000\r\n"
                          "m=video 0 RTP/AVP 31\r\n"
                          "m=video 53000 RTP/AVP 32\r\n"
                          "a=rtpmap:32 MPV/90000\r\n";

std::string textOf(CSipSdpMessage const& sdp)
{
    CBrvStr text;
    // The result is not looked at: where nothing can be formed the text stays empty, and tests
    // below compare with "" for that.
    sdp.getString(text);
    return text.chars();
}

using SdpSession = BodyTest;

TEST_F(SdpSession, ReadsAnOfferAndFormsItAgain)
{
    CSipSdpMessage sdp(offer);
    ASSERT_TRUE(sdp.isValid());
    EXPECT_STREQ(sdp.getUserFromOrigin(), "alice");
    EXPECT_STREQ(sdp.getVersionFromOrigin(), "2890844526");
    EXPECT_STREQ(sdp.getAddressFromConnection(), "host.anywhere.com");
    // ASSERT, since the next line dereferences the entry at index 1. Indices start at 0, so that
    // is the first video stream.
    ASSERT_EQ(sdp.getMediaDescriptionsCount(), 3u);
    EXPECT_EQ(sdp.getMediaDescriptionAtIndex(1)->getMediaType(), stack::SdpVideo);
    EXPECT_STREQ(sdp.getTimeDescriptionAtIndex(0)->getStopTime(), "0");
    EXPECT_EQ(textOf(sdp), offer);
}

TEST_F(SdpSession, EditsAnOfferIntoItsAnswer)
{
    CSipSdpMessage const received(offer);
    CSipSdpMessage reply;
    // Success is 1 here, whereas the setters below return 0. The call brings over the offer's
    // session name in place of the default "-", but no streams: the three appended in the loop are
    // all that the answer ends up with.
    ASSERT_EQ(reply.initializeAnswerWithOffer(received), 1);
    // The two null arguments leave the network and address type to their defaults, formed as IN
    // IP4.
    ASSERT_EQ(reply.setOrigin("bob", "2890844730", "2890844730", "host.example.com", nullptr, nullptr), 0);
    ASSERT_EQ(reply.setConnection("host.example.com", nullptr, nullptr), 0);
    unsigned short const ports[] = {49920, 0, 53000};
    for (unsigned int i = 0; i < received.getMediaDescriptionsCount(); ++i) {
        // A copy, so that the new port and the removed attributes do not reach the offer, which is
        // compared with its original text at the end.
        CSipMediaDescription media(*received.getMediaDescriptionAtIndex(i));
        media.setPort(ports[i]);
        if (ports[i] == 0)
            media.removeAllAttributes(); // a refused stream (RFC 3264, 6)
        // media dies at the end of each turn and the reply is formed after the loop, so the reply
        // must hold an entry of its own.
        ASSERT_EQ(reply.appendMediaDescription(&media), 0);
    }
    EXPECT_EQ(textOf(reply), answer);
    EXPECT_EQ(textOf(received), offer) << "the offer is not touched";
}

TEST_F(SdpSession, NewDescriptionCarriesTheMandatoryLines)
{
    // Fixes the address that the constructor puts into o=, which would otherwise depend on the
    // machine. It is needed during construction only and is reset at once, so that it does not
    // leak into other tests.
    set_host_address("192.0.2.7");
    CSipSdpMessage sdp;
    set_host_address(nullptr);
    // The id differs from run to run, so it is read back from the object. The expected line has it
    // twice, as session id and as version.
    std::string const seconds = sdp.getSessionIdFromOrigin();
    EXPECT_EQ(textOf(sdp), "v=0\r\no=default " + seconds + " " + seconds +
                               " IN IP4 192.0.2.7\r\ns=-\r\nc=IN IP4 0.0.0.0\r\nt=0 0\r\n");
    // Without this check an empty id would match itself in the comparison above.
    EXPECT_FALSE(seconds.empty());
}

TEST_F(SdpSession, DefaultsFillOnlyWhatIsMissing)
{
    CSipSdpMessage sdp("v=1\r\nc=IN IP6 ::1\r\nt=3 4\r\n");
    ASSERT_TRUE(sdp.isValid());
    sdp.setUserInOrigin("u"); // an origin with its other fields unset stays so
    // Only s= is missing by now and gets "-". The version, connection and time from the text stay,
    // and the origin counts as present although just its user is set, so its five other fields are
    // formed as "-".
    ASSERT_EQ(sdp.initializeDefaultValue(), 0);
    EXPECT_EQ(textOf(sdp), "v=1\r\no=u - - - - -\r\ns=-\r\nc=IN IP6 ::1\r\nt=3 4\r\n");
}

TEST_F(SdpSession, BadArgumentsGiveAnObjectThatHoldsNone)
{
    CSipSdpMessage const fromNull(static_cast<char const*>(nullptr));
    CSipSdpMessage const shareNull(static_cast<CSipSdpMessage const*>(nullptr));
    CSipSdpMessage const cloneNull(static_cast<SdpMessage const*>(nullptr));
    for (CSipSdpMessage const* sdp : {&fromNull, &shareNull, &cloneNull}) {
        EXPECT_FALSE(sdp->isValid());
        EXPECT_EQ(textOf(*sdp), "");
        EXPECT_EQ(sdp->getMediaDescriptionAtIndex(0), nullptr);
    }
    // Exactly one alarm for each constructor: reading from the empty objects in the loop has added
    // none.
    EXPECT_THAT(alarms, ElementsAre("4 [CSipSdpMessage::CSipSdpMessage] Invalid parameter",
                                    "4 [CSipSdpMessage::CSipSdpMessage] Invalid parameter",
                                    "4 [CSipSdpMessage::CSipSdpMessage] Invalid parameter"));
    // Unlike the constructors, the factory gives a null pointer on failure, for a null text as
    // well as for one that does not parse.
    EXPECT_EQ(CSipSdpMessage::createSdpFromString(nullptr), nullptr);
    EXPECT_EQ(CSipSdpMessage::createSdpFromString("v=0\r\nm=\r\n"), nullptr);
    EXPECT_TRUE(traced("[CSipSdpMessage::CSipSdpMessage] sip_decodeSdpMessage FAILED => "));
    // The caller owns the object that the factory returns.
    std::unique_ptr<CSipSdpMessage> made(CSipSdpMessage::createSdpFromString(offer));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(textOf(*made), offer);
}

TEST_F(SdpSession, SharedWrapperEditsTheSameDescriptionAndCopyDoesNot)
{
    CSipSdpMessage sdp(offer);
    CSipSdpMessage shared(&sdp);
    CSipSdpMessage copied(sdp);
    shared.setSession("talk");
    EXPECT_STREQ(sdp.getSession(), "talk");
    EXPECT_STREQ(copied.getSession(), " ");
    // Assignment clones into the structure held, so the sharer sees it too.
    shared = copied;
    EXPECT_STREQ(sdp.getSession(), " ");
    CSipSdpMessage none(static_cast<char const*>(nullptr));
    // Assignment copies into a description that is already held. This object holds none, so it
    // stays invalid even though the source is valid.
    none = sdp;
    EXPECT_FALSE(none.isValid());
    // Copying an object onto itself must leave it whole. The session name is back to " " by now,
    // so the text equals the offer again.
    sdp.copy(sdp);
    EXPECT_EQ(textOf(sdp), offer);
}

TEST_F(SdpSession, IncreasesTheOriginVersionModulo32Bits)
{
    struct Case
    {
        char const* version;
        char const* next;
    };
    // 4294967295 is the largest 32-bit value and wraps to 0. 99999999999 is held at that maximum
    // first and then wraps too; reduced modulo 2^32 it would have given 1215752192. Text without
    // leading digits counts as 0, so "abc" gives 1, and in "  7x" the blanks are skipped and
    // reading stops at the x, so 7 gives 8.
    for (Case c : {Case{"41", "42"}, Case{"4294967295", "0"}, Case{"99999999999", "0"}, Case{"abc", "1"},
                   Case{"  7x", "8"}}) {
        CSipSdpMessage sdp;
        sdp.setVersionInOrigin(c.version);
        EXPECT_EQ(sdp.increaseVersionInOrigin(), 0);
        EXPECT_STREQ(sdp.getVersionFromOrigin(), c.next) << c.version;
    }
    // Without an o= line there is no version to increase.
    CSipSdpMessage bare("v=0\r\n");
    EXPECT_EQ(bare.increaseVersionInOrigin(), -1);
}

TEST_F(SdpSession, AnswerKeepsItsVersionWhenTheOffersIsEmptyAndOwnsItsTime)
{
    CSipSdpMessage offerSdp("v=0\r\ns=call\r\nt=10 20\r\n");
    ASSERT_EQ(offerSdp.setProtocolVersion(""), 0);
    CSipSdpMessage reply("v=1\r\nt=0 0\r\nt=5 6\r\n");
    EXPECT_EQ(reply.initializeAnswerWithOffer(offerSdp), 1);
    // Changed after the answer was made: had the answer taken over the offer's time entry itself,
    // 99 would show in its text.
    offerSdp.getTimeDescriptionAtIndex(0)->setStopTime("99");
    // The offer's t=10 20 has replaced the first of the reply's two times and the second stays.
    // v=1 stays because the offer's version is empty.
    EXPECT_EQ(textOf(reply), "v=1\r\ns=call\r\nt=10 20\r\nt=5 6\r\n");
}

TEST_F(SdpSession, TooLongADescriptionFormsNothingAndTheNextOneIsWhole)
{
    CSipSdpMessage big;
    big.setSessionDescription(std::string(3000, 'x').c_str());
    // Drops the earlier reports, so that the list below holds just the alarm raised by forming the
    // text.
    forget();
    EXPECT_EQ(textOf(big), "");
    EXPECT_THAT(alarms, ElementsAre(HasSubstr("3 [CSipSdpMessage::display] sip_formSdpBody FAILED => ")));
    // A failed attempt must leave nothing behind that cuts short or prefixes the next text formed.
    CSipSdpMessage small(offer);
    EXPECT_EQ(textOf(small), offer);
}

} // namespace
