/*
 * Runs the torture messages of RFC 4475 through the decoder, one test per data file. Valid
 * messages must decode, and the text written from them must decode again and come out the same;
 * invalid ones must be refused with an error. Two single tests look closer at fields read through
 * odd whitespace and at the bytes left after the first message. A missing data file fails a test
 * instead of skipping it.
 */
#include "CoreTestSupport.h"
#include "TortureMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using torture_messages::torture;

// The parameter is the name of a data file.
class ValidTorture : public ::testing::TestWithParam<char const*>
{};

TEST_P(ValidTorture, DecodesAndDecodesAgainFromItsOwnText)
{
    auto text = torture(GetParam());
    if (!text)
        FAIL() << "no test data at " << SIP_TEST_DATA;
    Decoded first;
    decode(*text, first);
    ASSERT_TRUE(first.ok()) << "error " << first.error;
    std::string formed = encode(first.get());
    Decoded second;
    decode(formed, second);
    ASSERT_TRUE(second.ok()) << "error " << second.error << " on\n" << formed;
    // The comparison is with the first written text and not with the file, since writing may tidy
    // up spacing and folding. Writing must be stable from then on.
    EXPECT_EQ(encode(second.get()), formed);
    EXPECT_TRUE(second.remainder.empty());
}

INSTANTIATE_TEST_SUITE_P(Rfc4475, ValidTorture, ::testing::ValuesIn(torture_messages::valid),
                         torture_messages::testName);

// Invalid messages refused here; a bad Date is kept as text, and the two CSeq mismatches are the
// receiving side's to find.
class InvalidTorture : public ::testing::TestWithParam<char const*>
{};

TEST_P(InvalidTorture, IsRefused)
{
    auto text = torture(GetParam());
    if (!text)
        FAIL() << "no test data at " << SIP_TEST_DATA;
    Decoded decoded;
    decode(*text, decoded);
    // The streamed text is evaluated only when the expectation fails, so encode runs only on a
    // message that was wrongly accepted.
    EXPECT_FALSE(decoded.ok()) << encode(decoded.get());
    EXPECT_NE(decoded.error, E_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Rfc4475, InvalidTorture,
                         ::testing::Values("badinv01.dat", "clerr.dat", "ncl.dat", "scalar02.dat",
                                           "scalarlg.dat", "quotbal.dat", "ltgtruri.dat", "lwsruri.dat",
                                           "lwsstart.dat", "trws.dat", "escruri.dat", "regbadct.dat",
                                           "badaspec.dat", "baddn.dat", "badvers.dat", "bigcode.dat"),
                         [](auto const& info) {
                             // Cuts the name at the dot, so badinv01.dat becomes badinv01; test
                             // names may hold only letters, digits and underscores.
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST(Rfc4475, WhitespaceAndFoldingAreReadThrough)
{
    auto text = torture("wsinv.dat");
    if (!text)
        FAIL() << "no test data";
    Decoded decoded;
    decode(*text, decoded);
    ASSERT_TRUE(decoded.ok());
    SipU32bit vias = 0;
    SipError err;
    sip_getHeaderCount(decoded.get(), SipHdrTypeVia, &vias, &err);
    EXPECT_EQ(vias, 3u);
    HeaderOwner view;
    // Index 1 is the second Via. Each header read here has its own HeaderOwner, which stays in
    // scope as long as the body is used.
    auto* via = headerBody<SipViaHeader>(decoded.get(), SipHdrTypeVia, 1, view);
    ASSERT_NE(via, nullptr);
    EXPECT_STREQ(via->pSentProtocol, "SIP/2.0/TCP");
    EXPECT_STREQ(via->pSentBy, "spindle.example.com");
    HeaderOwner toView;
    auto* to = headerBody<SipToHeader>(decoded.get(), SipHdrTypeTo, 0, toView);
    ASSERT_NE(to, nullptr);
    ASSERT_EQ(to->slTag.elements.size(), 1u);
    EXPECT_STREQ(static_cast<char*>(to->slTag.elements[0]), "1918181833n");
    HeaderOwner cseqView;
    auto* cseq = headerBody<SipCseqHeader>(decoded.get(), SipHdrTypeCseq, 0, cseqView);
    ASSERT_NE(cseq, nullptr);
    EXPECT_EQ(cseq->dSeqNum, 9u);
    EXPECT_STREQ(cseq->pMethod, "INVITE");
}

TEST(Rfc4475, SecondMessageOfADatagramIsTheRemainder)
{
    auto text = torture("dblreq.dat");
    if (!text)
        FAIL() << "no test data";
    Decoded decoded;
    decode(*text, decoded);
    ASSERT_TRUE(decoded.ok());
    EXPECT_STREQ(decoded.get()->pRequestLine->pMethod, "REGISTER");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The empty line between the two requests is left in the remainder.
    EXPECT_EQ(decoded.remainder.rfind("\r\nINVITE sip:joe@example.com SIP/2.0\r\n", 0), 0u);
}

} // namespace
