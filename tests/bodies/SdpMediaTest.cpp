/*
 * Checks a single media description: its m= line, its lists and its crypto attributes. The wrapper
 * keeps a split list of formats beside the format text in the core structure, so both are checked
 * after edits. Structures are counted by reference and may have several wrappers; the tests show
 * which operations share one and which make a new one. Crypto objects are numbered from a counter
 * common to the whole class, so the numbering test first brings it to a known value.
 */
#include "BodyReports.h"

#include <sip/bodies/CSipMediaDescription.h>
#include <sip/bodies/CSipSdpMediaCrypto.h>
#include <sip/bodies/CSipSdpMessage.h>

#include <string>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// display ends its lines with LF alone, unlike the session's getString with CR LF, so expected
// strings cannot be moved between the two.
std::string shown(CSipMediaDescription const& media)
{
    CBrvStr text;
    media.display(text);
    return text.chars();
}

// Joins the wrapper's split formats with commas, which shows the token borders that the
// blank-separated core text would hide.
std::string formats(CSipMediaDescription const& media)
{
    std::string out;
    for (unsigned int i = 0; i < media.getFormatsCount(); ++i) {
        char* format = nullptr;
        media.getFormatAtIndex(i, format);
        // A std::string must not be built from a null pointer; the loop bound keeps the index
        // within the list, so a token is there.
        out += (out.empty() ? "" : ",") + std::string(format);
    }
    return out;
}

// RFC 4566, 5: the media of its example session.
constexpr char session[] = "v=0\r\n"
                           "o=jdoe 2890844526 2890842807 IN IP4 10.47.16.5\r\n"
                           "s=SDP Seminar\r\n"
                           "c=IN IP4 224.2.17.12/127\r\n"
                           "t=2873397496 2873404696\r\n"
                           "a=recvonly\r\n"
                           "m=audio 49170 RTP/AVP 0\r\n"
                           "m=video 51372 RTP/AVP 99\r\n"
                           "a=rtpmap:99 h263-1998/90000\r\n";

using SdpMediaLines = BodyTest;

TEST_F(SdpMediaLines, NewOneIsBuiltIntoAnMLine)
{
    CSipMediaDescription media;
    EXPECT_STREQ(media.getTransport(), "RTP/AVP");
    EXPECT_EQ(media.getFormatsCount(), 0u);
    EXPECT_EQ(shown(media), "") << "no m= line without a media type";
    // With no formats there is nothing to write: the call returns -1 and raises an alarm, while
    // display above just gave an empty text.
    EXPECT_EQ(media.writeFormatString(), -1);
    EXPECT_THAT(
        alarms,
        ElementsAre("3 [CSipMediaDescription::writeFormatString] Nothing to write, format list is empty!"));
    media.setMediaType(stack::SdpAudio, nullptr);
    media.setPort(500);
    media.appendFormat("0");
    media.appendFormat("8");
    EXPECT_EQ(shown(media), "m=audio 500 RTP/AVP 0 8\n");
    // This is the number of ports, written after a slash as "500/2"; the port itself stays 500.
    media.setPortNumber(2);
    unsigned int ports = 0;
    EXPECT_EQ(media.getPortNumber(ports), 0);
    EXPECT_EQ(ports, 2u);
    EXPECT_EQ(shown(media), "m=audio 500/2 RTP/AVP 0 8\n");
    // Steps the port by one, from 500 to 501, even though the port count is 2.
    EXPECT_EQ(media.incrementPort(), 0);
    unsigned short port = 0;
    media.getPort(port);
    EXPECT_EQ(port, 501);
}

TEST_F(SdpMediaLines, MediaTypeIsReadByItsTextInAnyCase)
{
    CSipMediaDescription media;
    // The text counts only together with SdpMediaNone. "AUDIO" matches a known type in any letter
    // case and reads as SdpAudio; "application" matches none, so the type stays SdpMediaNone and
    // the text is kept.
    media.setMediaType(stack::SdpMediaNone, "AUDIO");
    EXPECT_EQ(media.getMediaType(), stack::SdpAudio);
    media.setMediaType(stack::SdpMediaNone, "application");
    EXPECT_EQ(media.getMediaType(), stack::SdpMediaNone);
    EXPECT_STREQ(media.getMediaTypeAsString(), "application");
    EXPECT_EQ(media.setMediaType(stack::SdpVideo, "ignored"), 0);
    EXPECT_STREQ(media.getMediaTypeAsString(), "video");
    // Neither a type nor a text: the call returns 0 and the old "video" stays.
    EXPECT_EQ(media.setMediaType(stack::SdpMediaNone, nullptr), 0);
    EXPECT_STREQ(media.getMediaTypeAsString(), "video");
    // A type out of range is refused even though a text comes with it.
    EXPECT_EQ(media.setMediaType(static_cast<stack::SdpMediaType>(10), "x"), -1);
    EXPECT_EQ(media.setMediaType(stack::SdpMediaNone, media.getMediaTypeAsString()), 0) << "its own text";
    EXPECT_STREQ(media.getMediaTypeAsString(), "video");
}

TEST_F(SdpMediaLines, FormatsAreSplitAtBlanksAndWrittenBackWhole)
{
    SdpMedia* core = nullptr;
    SipError err;
    sip_initSdpMedia(&core, &err);
    sdp_setMvalueInMedia(core, strdup("audio"), &err);
    // The double blank and the trailing blank must not give empty tokens: "0  8 101 " splits into
    // 0, 8 and 101.
    sdp_setFormatInMedia(core, strdup("0  8 101 "), &err);
    CSipMediaDescription media(core);
    // The wrapper holds its own reference, so the test can give up the one it got from the
    // initialisation and go on using media.
    sip_freeSdpMedia(core);
    EXPECT_EQ(formats(media), "0,8,101");
    EXPECT_TRUE(traced("[CSipMediaDescription::parseFormatString] Got 3 format(s) from string 0  8 101 "));
    EXPECT_EQ(media.setFormatAtIndex(1, "9"), 0);
    // Traced: 0,8,101 becomes 0,9,101 and then 0,9,101,13. The core text is written anew with
    // single blanks.
    EXPECT_EQ(media.setFormatAtIndex(5, "13"), 0) << "past the end appends";
    char* own = nullptr;
    // Yields a pointer to the wrapper's own token, which the next call passes back in as the new
    // value.
    media.getFormatAtIndex(0, own);
    EXPECT_EQ(media.setFormatAtIndex(0, own), 0) << "its own token handed back";
    EXPECT_STREQ(media.getCoreSdpMedia()->pFormat, "0 9 101 13");
    EXPECT_EQ(media.appendFormat("x\r\na=evil"), -1);
    // An empty token would vanish from the line and leave the count one too high.
    EXPECT_EQ(media.appendFormat(""), -1);
    EXPECT_EQ(media.setFormatAtIndex(1, ""), -1);
    // Index 4 is just past the four formats, where a set would append; an empty format is refused
    // there as well.
    EXPECT_EQ(media.setFormatAtIndex(4, ""), -1);
    EXPECT_EQ(media.getFormatsCount(), 4u);
    EXPECT_STREQ(media.getCoreSdpMedia()->pFormat, "0 9 101 13");
    EXPECT_TRUE(media.isValid()) << "a refused format leaves the wrapper as it was";
    EXPECT_EQ(media.removeAllFormats(), 0);
    EXPECT_EQ(media.getFormatsCount(), 0u);
    EXPECT_EQ(media.getCoreSdpMedia()->pFormat, nullptr);
    unsigned int count = 0;
    // No port count was ever set, which is reported by -1 rather than by a count of zero.
    EXPECT_EQ(media.getPortNumber(count), -1) << "no port count";
}

TEST_F(SdpMediaLines, TwoWrappersOfOneStructureHaveTheirOwnFormatLists)
{
    CSipSdpMessage sdp(session);
    CSipMediaDescription view(&sdp, 1);
    CSipMediaDescription shared(&view);
    // The append updates the shared structure, so the other wrapper displays "99 100". Its own
    // split list dates from its construction and still counts one format.
    view.appendFormat("100");
    EXPECT_EQ(shown(shared), "m=video 51372 RTP/AVP 99 100\na=rtpmap:99 h263-1998/90000\n");
    EXPECT_EQ(shared.getFormatsCount(), 1u);
}

TEST_F(SdpMediaLines, ListsAreEditedByIndex)
{
    CSipSdpMessage sdp(session);
    // A reference into the session, so the edits below also show in the session's text at the end.
    CSipMediaDescription& media = *sdp.getMediaDescriptionAtIndex(0);
    EXPECT_EQ(media.appendConnection("IN", "IP4", "192.0.2.1"), 0);
    // There is one connection, so index 3 appends the IP6 one as the second; index 0 then replaces
    // the first.
    EXPECT_EQ(media.setConnectionAtIndex(3, "IN", "IP6", "2001:db8::1"), 0);
    EXPECT_EQ(media.setConnectionAtIndex(0, "IN", "IP4", "192.0.2.2"), 0);
    EXPECT_EQ(media.appendBandwidth("AS:64"), 0);
    EXPECT_EQ(media.appendBandwidth("AS:1\r\na=x"), -1);
    EXPECT_EQ(media.setInformation("voice"), 0);
    EXPECT_EQ(media.setEncryptionKey("prompt"), 0);
    EXPECT_EQ(media.appendAttribute("ptime", "20"), 0);
    EXPECT_EQ(media.appendAttribute("rtcp-mux", nullptr), 0);
    char* a = nullptr;
    char* b = nullptr;
    char* c = nullptr;
    EXPECT_EQ(media.getConnectionAtIndex(1, a, b, c), 0);
    EXPECT_STREQ(c, "2001:db8::1");
    EXPECT_EQ(media.getConnectionAtIndex(2, a, b, c), -1);
    // Runs four remove functions through a pointer to member. Index 7 is past the end of each
    // list, including the crypto list, which is empty.
    for (int (CSipMediaDescription::*remove)(unsigned int) :
         {&CSipMediaDescription::removeConnection, &CSipMediaDescription::removeBandwidth,
          &CSipMediaDescription::removeAttribute, &CSipMediaDescription::removeCrypto})
        EXPECT_EQ((media.*remove)(7), 0) << "past the end removes nothing";
    // The lines come out in the order i=, c=, b=, k=, a=, whatever order the calls were made in.
    EXPECT_EQ(shown(media), "m=audio 49170 RTP/AVP 0\ni=voice\nc=IN IP4 192.0.2.2\nc=IN IP6 2001:db8::1\n"
                            "b=AS:64\nk=prompt\na=ptime:20\na=rtcp-mux\n");
    char* value = nullptr;
    // Returns 1 when found and 0 when not, unlike the 0 and -1 of the other calls. The name is
    // matched in any letter case.
    EXPECT_EQ(media.findAttribute("PTIME", value), 1);
    EXPECT_STREQ(value, "20");
    EXPECT_EQ(media.findAttribute("rtpmap", value), 0);
    EXPECT_EQ(media.removeConnection(0), 0);
    EXPECT_EQ(media.removeAllBandwidth(), 0);
    EXPECT_EQ(media.removeAllAttributes(), 0);
    CBrvStr text;
    sdp.getString(text);
    EXPECT_THAT(text.chars(),
                ::testing::HasSubstr("m=audio 49170 RTP/AVP 0\r\ni=voice\r\nc=IN IP6 2001:db8::1\r\n"
                                     "k=prompt\r\nm=video"));
    EXPECT_THAT(alarms, IsEmpty());
}

TEST_F(SdpMediaLines, CopyOfItselfOrOfAnEmptyWrapperChangesNothing)
{
    CSipMediaDescription media;
    media.setMediaType(stack::SdpAudio, nullptr);
    media.appendFormat("0");
    EXPECT_EQ(media.copy(media), 0);
    EXPECT_TRUE(media.isValid());
    EXPECT_EQ(shown(media), "m=audio 0 RTP/AVP 0\n");
    CSipMediaDescription const empty(static_cast<SdpMedia const*>(nullptr));
    EXPECT_EQ(media.copy(empty), -1);
    // The copy has a structure of its own: its port becomes 7 while the source keeps 0.
    CSipMediaDescription copied(media);
    EXPECT_EQ(formats(copied), "0");
    copied.setPort(7);
    EXPECT_EQ(shown(media), "m=audio 0 RTP/AVP 0\n");
}

// Crypto attributes (RFC 4568) inside a media description.

using SdpCryptoAttribute = BodyTest;

// Fills in each part that dump writes, so every piece of the a=crypto line has a known value. The
// lifetime is an exponent: 20 is written as 2^20.
CSipSdpMediaCrypto makeCrypto()
{
    CSipSdpMediaCrypto crypto;
    crypto.setTag(1);
    crypto.setCryptoSuite("AES_CM_128_HMAC_SHA1_80");
    crypto.setKeySalt("PS1uQCVeeCFCanVmcjkpPywjNWhcYD0mXXtxaVBR");
    crypto.setLifetime(20);
    crypto.setMki("1:4");
    return crypto;
}

TEST_F(SdpCryptoAttribute, IsSharedWithItsMediaDescription)
{
    CSipMediaDescription media;
    media.setMediaType(stack::SdpAudio, nullptr);
    media.setPort(49170);
    media.setTransport("RTP/SAVP");
    media.appendFormat("0");
    CSipSdpMediaCrypto crypto = makeCrypto();
    ASSERT_EQ(media.appendCrypto(&crypto), 0);
    // Changed after the append, and the media text shows tag 2, because both hold the same
    // structure.
    crypto.setTag(2);
    EXPECT_EQ(
        shown(media),
        "m=audio 49170 RTP/SAVP 0\n"
        "a=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:PS1uQCVeeCFCanVmcjkpPywjNWhcYD0mXXtxaVBR|2^20|1:4\n");
    SdpCrypto* core = crypto.getCoreSdpCrypto();
    // Taken as a base value, so the later checks depend on the change in the count and not on its
    // size.
    unsigned int const references = core->dRefCount;
    {
        CSipSdpMediaCrypto view(&media, 0);
        EXPECT_EQ(view.getCoreSdpCrypto(), core);
        // Assignment to a crypto view detaches it and leaves the media's attribute alone.
        // Assigning to a media description works the other way and writes into the shared
        // structure.
        view = makeCrypto(); // the view takes a structure of its own
        EXPECT_NE(view.getCoreSdpCrypto(), core);
    }
    EXPECT_EQ(core->dRefCount, references);
    EXPECT_EQ(media.getCryptoCount(), 1u);
    EXPECT_EQ(media.appendCrypto(nullptr), -1);
    // The media gives up its reference, so the count drops by one. The core pointer may still be
    // read because the crypto object holds another.
    EXPECT_EQ(media.removeAllCryptos(), 0);
    EXPECT_EQ(core->dRefCount, references - 1);
}

TEST_F(SdpCryptoAttribute, DumpLeavesOutWhatIsAbsentAndTracesNoKey)
{
    CSipSdpMediaCrypto crypto = makeCrypto();
    CBrvStr text;
    crypto.dump(&text);
    EXPECT_STREQ(
        text.chars(),
        "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:PS1uQCVeeCFCanVmcjkpPywjNWhcYD0mXXtxaVBR|2^20|1:4");
    // Zero is a real lifetime and is written as "2^0"; only -1 stands for none. An empty MKI takes
    // that part off the line. The text shows that dump replaces the string's former content.
    crypto.setLifetime(0);
    crypto.setMki("");
    crypto.dump(&text);
    EXPECT_STREQ(text.chars(),
                 "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:PS1uQCVeeCFCanVmcjkpPywjNWhcYD0mXXtxaVBR|2^0");
    crypto.setLifetime(-1);
    forget();
    // Given no string, dump writes to the trace instead and leaves out the key, while the string
    // form above contains it.
    crypto.dump(nullptr);
    EXPECT_TRUE(traced("[CSipSdpMediaCrypto::dump] a=crypto:1 AES_CM_128_HMAC_SHA1_80"));
    for (auto const& trace : traces)
        EXPECT_EQ(trace.find("PS1uQ"), std::string::npos) << trace;
}

TEST_F(SdpCryptoAttribute, ComparesAllButTheSessionParameters)
{
    CSipSdpMediaCrypto a = makeCrypto();
    CSipSdpMediaCrypto b(a);
    // Each call adds a parameter, so two calls give two entries. The copy was made earlier and has
    // none, yet both still compare equal.
    EXPECT_EQ(a.setUnauthenticatedSrtp(), 0);
    EXPECT_EQ(a.setUnauthenticatedSrtp(), 0);
    EXPECT_EQ(a.getCoreSdpCrypto()->slSessionParam.elements.size(), 2u);
    EXPECT_TRUE(a == b);
    // The suite is compared with regard to letter case, so the lower-case name makes the two
    // unequal.
    b.setCryptoSuite("aes_cm_128_hmac_sha1_80");
    EXPECT_TRUE(a != b);
    b.setCryptoSuite(b.getCryptoSuite()); // its own text
    EXPECT_STREQ(b.getCryptoSuite(), "aes_cm_128_hmac_sha1_80");
    EXPECT_EQ(b.setKeySalt("x\r\na=evil"), -1);
    EXPECT_STREQ(b.getKeySalt(), "PS1uQCVeeCFCanVmcjkpPywjNWhcYD0mXXtxaVBR");
    a.copy(a);
    EXPECT_EQ(a.getTag(), 1);
}

TEST_F(SdpCryptoAttribute, WithoutStructureTouchesNone)
{
    CSipSdpMediaCrypto none(static_cast<SdpCrypto*>(nullptr));
    EXPECT_EQ(none.getCoreSdpCrypto(), nullptr);
    EXPECT_EQ(none.setTag(3), -1);
    EXPECT_EQ(none.setMki("1:4"), -1);
    EXPECT_EQ(none.appendSessionParam("FEC_ORDER=FEC_SRTP"), -1);
    CBrvStr text;
    none.dump(&text);
    EXPECT_STREQ(text.chars(), "a=crypto:0 ");
    // Two objects without a structure compare equal.
    EXPECT_TRUE(none == CSipSdpMediaCrypto(static_cast<CSipSdpMediaCrypto const*>(nullptr)));
    // Copying an object without a structure gives one with a new, empty structure, whose lifetime
    // is -1.
    CSipSdpMediaCrypto copied(none);
    ASSERT_NE(copied.getCoreSdpCrypto(), nullptr) << "a new, empty structure";
    EXPECT_EQ(copied.getLifetime(), -1);
    CSipMediaDescription media;
    CSipSdpMediaCrypto missing(&media, 0);
    EXPECT_EQ(missing.getCoreSdpCrypto(), nullptr);
    EXPECT_EQ(media.appendCrypto(&none), -1);
}

TEST_F(SdpCryptoAttribute, NumbersItsObjectsFromOneTo256ThenZero)
{
    // Other tests also create numbered objects, so the counter's start is unknown. It comes round
    // to 0 again, which ends this loop.
    while (CSipSdpMediaCrypto::updateInstCount() != 0) {
    }
    CSipSdpMediaCrypto first;
    EXPECT_EQ(first.getInstNumber(), 1);
    // The first object took 1, and these 254 calls bring the counter to 255. The next object gets
    // 256, which the trace shows in hexadecimal as 100, and the one after that starts again at 0.
    for (int i = 2; i < 256; ++i)
        CSipSdpMediaCrypto::updateInstCount();
    CSipSdpMediaCrypto last;
    EXPECT_EQ(last.getInstNumber(), 256);
    EXPECT_TRUE(traced(" 100 [CSipSdpMediaCrypto::CSipSdpMediaCrypto]"));
    CSipSdpMediaCrypto wrapped;
    EXPECT_EQ(wrapped.getInstNumber(), 0);
}

} // namespace
