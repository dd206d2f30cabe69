/*
 * Checks the calls that read and change single fields of Via and Contact headers and of start
 * lines. A test usually decodes a text, fetches a header, parameter or line from the message,
 * edits it through setters and then writes the message out again. The edit appears in that text
 * although nothing is put back, so what the getters hand out is shared with the message. Fetched
 * objects are released by the test, while strings given to a setter that succeeds are no longer
 * the test's to free.
 */
#include "CoreTestSupport.h"

#include <sip/platform/parser/SipLineFields.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The order matters to the tests, which address parameters by index: branch is 0 and the valueless
// rport is 1 in the Via. The first Contact carries one parameter of each kind read below, the
// second is the wildcard.
std::string const request =
    "REGISTER sip:example.com SIP/2.0\r\n"
    "Via: SIP/2.0/UDP h.example.com:5070;branch=z9hG4bK7;rport\r\n"
    "Contact: \"Al\" <sip:al@h.example.com>;q=0.7;expires=3600;+sip.instance=\"x\"\r\n"
    "Contact: *\r\n"
    "Content-Length: 0\r\n\r\n";

// The list goes from branch, rport to received, branch, rport after the insertion at 0, then to
// received, rport once index 1 is deleted. The written line proves both edits.
TEST(ViaFields, ParametersAreReadInsertedAndDeletedInPlace)
{
    Decoded decoded;
    decode(request, decoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    HeaderOwner via;
    SipError err;
    ASSERT_TRUE(sip_getHeader(decoded.get(), SipHdrTypeVia, via.header, &err));
    char* text = nullptr;
    ASSERT_TRUE(sip_getSentByFromViaHdr(via.header, &text, &err));
    EXPECT_STREQ(text, "h.example.com:5070");
    SipU32bit count = 0;
    sip_getViaParamCountFromViaHdr(via.header, &count, &err);
    EXPECT_EQ(count, 2u);
    SipParam* param = nullptr;
    ASSERT_TRUE(sip_getViaParamAtIndexFromViaHdr(via.header, &param, 1, &err));
    EXPECT_STREQ(param->pName, "rport");
    // A parameter without an equals sign has an empty value list.
    EXPECT_TRUE(param->slValue.elements.empty());
    sip_freeSipParam(param);

    SipParam* received = nullptr;
    sip_initSipParam(&received, &err);
    sip_setNameInSipParam(received, strdup("received"), &err);
    sip_insertValueAtIndexInSipParam(received, strdup("192.0.2.1"), 0, &err);
    ASSERT_TRUE(sip_insertViaParamAtIndexInViaHdr(via.header, received, 0, &err));
    // The test lets go of its parameter before the Via is written, so the line can show it only if
    // the header keeps it alive.
    sip_freeSipParam(received);
    ASSERT_TRUE(sip_deleteViaParamAtIndexInViaHdr(via.header, 1, &err));
    char* line = nullptr;
    ASSERT_TRUE(sip_getHeaderAsStringAtIndex(decoded.get(), SipHdrTypeVia, &line, 0, &err));
    EXPECT_STREQ(line, "Via: SIP/2.0/UDP h.example.com:5070;received=192.0.2.1;rport");
    std::free(line);
}

TEST(ContactFields, ReadTheKindsOfParametersAndTheWildcard)
{
    Decoded decoded;
    decode(request, decoded);
    ASSERT_TRUE(decoded.ok());
    SipError err;
    HeaderOwner first, star;
    ASSERT_TRUE(sip_getHeaderAtIndex(decoded.get(), SipHdrTypeContactAny, first.header, 0, &err));
    ASSERT_TRUE(sip_getHeaderAtIndex(decoded.get(), SipHdrTypeContactAny, star.header, 1, &err));
    en_ContactType type;
    sip_getContactTypeFromContactHdr(star.header, &type, &err);
    EXPECT_EQ(type, SipContactWildCard);
    // The header was asked for as SipHdrTypeContactAny, yet the type it reports back is the
    // narrower wildcard one.
    EXPECT_EQ(star.header->dType, SipHdrTypeContactWildCard);

    SipU32bit count = 0;
    sip_getContactParamsCountFromContactHdr(first.header, &count, &err);
    ASSERT_EQ(count, 3u);
    SipContactParam* param = nullptr;
    char* text = nullptr;
    ASSERT_TRUE(sip_getContactParamAtIndexFromContactHdr(first.header, &param, 0, &err));
    ASSERT_TRUE(sip_getQvalueFromContactParam(param, &text, &err));
    EXPECT_STREQ(text, "0.7");
    sip_freeSipContactParam(param);
    ASSERT_TRUE(sip_getContactParamAtIndexFromContactHdr(first.header, &param, 1, &err));
    SipExpiresStruct* expires = nullptr;
    ASSERT_TRUE(sip_getExpiresFromContactParam(param, &expires, &err));
    SipU32bit seconds = 0;
    ASSERT_TRUE(sip_getSecondsFromExpires(expires, &seconds, &err));
    EXPECT_EQ(seconds, 3600u);
    // Neither the parameter nor the header is set again after this, so expires=60 in the line
    // below shows that the struct is the one the message holds.
    sip_setSecondsInExpires(expires, 60, &err);
    sip_freeSipExpiresStruct(expires);
    sip_freeSipContactParam(param);
    ASSERT_TRUE(sip_getContactParamAtIndexFromContactHdr(first.header, &param, 2, &err));
    ASSERT_TRUE(sip_getExtensionAttrFromContactParam(param, &text, &err));
    // An extension comes back whole, with its name, equals sign and quotes.
    EXPECT_STREQ(text, "+sip.instance=\"x\"");
    sip_freeSipContactParam(param);
    char* line = nullptr;
    ASSERT_TRUE(sip_getHeaderAsStringAtIndex(decoded.get(), SipHdrTypeContactAny, &line, 0, &err));
    EXPECT_STREQ(line, "Contact: \"Al\" <sip:al@h.example.com>;q=0.7;expires=60;+sip.instance=\"x\"");
    std::free(line);
}

TEST(StartLines, AreReadAndWrittenThroughTheirFields)
{
    Decoded decoded;
    decode("SIP/2.0 180 Ringing\r\n\r\n", decoded);
    ASSERT_TRUE(decoded.ok());
    SipError err;
    SipStatusLine* line = nullptr;
    ASSERT_TRUE(sip_getStatusLineFromSipRespMsg(decoded.get(), &line, &err));
    // 700 lies beyond the 1xx to 6xx classes of SIP, but the setter takes it; 183 replaces it
    // before the line is written.
    EXPECT_TRUE(sip_setStatusCodeNumInStatusLine(line, 700, &err)) << "held, but never written";
    ASSERT_TRUE(sip_setStatusCodeNumInStatusLine(line, 183, &err));
    // Written out, this reason would end the status line and start a Via header. The setter
    // refuses it and leaves the string with the caller, who must free it.
    char* reason = strdup("Session\r\nVia: x");
    EXPECT_FALSE(sip_setReasonInStatusLine(line, reason, &err));
    std::free(reason);
    ASSERT_TRUE(sip_setReasonInStatusLine(line, strdup("Session Progress"), &err));
    sip_freeSipStatusLine(line);
    char* text = nullptr;
    ASSERT_TRUE(sip_getStatusLineAsString(decoded.get(), &text, &err));
    EXPECT_STREQ(text, "SIP/2.0 183 Session Progress");
    std::free(text);
    // The message is a response, so asking for its request line fails by type.
    EXPECT_FALSE(sip_getReqLineAsString(decoded.get(), &text, &err));
    EXPECT_EQ(err, E_INV_TYPE);
}

TEST(StartLines, RequestMethodMustBeAToken)
{
    SipReqLine* line = nullptr;
    SipError err;
    sip_initSipReqLine(&line, &err);
    // The spaces and the line end would complete a request line inside the method, so the text is
    // no token.
    char* bad = strdup("INVITE sip:x SIP/2.0\r\n");
    EXPECT_FALSE(sip_setMethodInReqLine(line, bad, &err));
    std::free(bad);
    EXPECT_TRUE(sip_setMethodInReqLine(line, strdup("INFO"), &err));
    sip_freeSipReqLine(line);
}

} // namespace

namespace {

// The fetched parameter is already held by both the list and the test. Setting it at its own index
// must take one reference and drop one, for example 2 to 3 and back to 2; an unmatched step would
// leak it or free it too early.
TEST(ViaFields, SettingAParameterInItsOwnPlaceKeepsOneReference)
{
    Decoded decoded;
    decode(request, decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner via;
    SipError err;
    ASSERT_TRUE(sip_getHeader(decoded.get(), SipHdrTypeVia, via.header, &err));
    SipParam* param = nullptr;
    ASSERT_TRUE(sip_getViaParamAtIndexFromViaHdr(via.header, &param, 0, &err));
    SipU32bit before = param->dRefCount;
    ASSERT_TRUE(sip_setViaParamAtIndexInViaHdr(via.header, param, 0, &err));
    EXPECT_EQ(param->dRefCount, before);
    sip_freeSipParam(param);
}

} // namespace
