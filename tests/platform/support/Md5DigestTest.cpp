/*
 * Checks MD5 and the HTTP digest computed with it, against the examples of the RFCs and against
 * digests put together here by hand. The digest runs in two steps: DigestCalcHA1 makes a hex text
 * from user, realm and password, and DigestCalcResponse joins it with the nonce, the method and
 * the URI. The forms without a published example are compared with md5Hex over the joined text, so
 * those checks rest on the MD5 tests above them.
 */
#include <sip/platform/support/Md5Digest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// RFC 2617, 3.5.
constexpr char const* user = "Mufasa";
constexpr char const* realm = "testrealm@host.com";
constexpr char const* password = "Circle Of Life";
constexpr char const* nonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093";
constexpr char const* cnonce = "0a4f113b";

// Fixes the nonce, method and URI of the RFC's example and leaves the rest to the caller.
// EXPECT_EQ is used because the ASSERT forms return without a value and cannot stand in a function
// that returns a string.
std::string response(char const* ha1, char const* nc, char const* cn, char const* qop,
                     char const* entity = "")
{
    HASHHEX out;
    EXPECT_EQ(DigestCalcResponse(ha1, nonce, nc, cn, qop, "GET", "/dir/index.html", entity, out), 0);
    return out;
}

} // namespace

TEST(Md5, DigestsTextsAsRfc1321Says)
{
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");

    // The reference interface, fed in pieces, started again after a digest.
    MD5Context context;
    MD5Init(&context);
    // This "x" is digested and its result thrown away. If MD5Init left any of it behind, the
    // digest of "abc" below would differ.
    MD5Update(&context, "x", 1);
    unsigned char digest[HASHLEN];
    MD5Final(digest, &context);
    MD5Init(&context);
    MD5Update(&context, "a", 1);
    MD5Update(&context, "bc", 2);
    MD5Final(digest, &context);
    HASHHEX hex;
    CvtHex(digest, hex);
    EXPECT_STREQ(hex, "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5, DigestsTheTestSuiteOfRfc1321)
{
    // RFC 1321, A.5, and a text of many blocks; the lengths span the padding's two cases (a text
    // of more than 55 bytes in its last block takes one block more).
    struct Case
    {
        std::string text;
        char const* digest;
    };
    // The 62 characters leave too little room for the padding in their block. The million is
    // exactly 15625 blocks of 64, so its padding fills a block by itself.
    Case const cases[] = {
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(md5Hex(c.text), c.digest) << c.text.size() << " bytes";
}

TEST(Md5, GivesOneDigestHoweverTheTextIsCut)
{
    // Cut at every place, and a byte at a time: the pieces meet across the 64-byte blocks.
    std::string text;
    // 150 characters make two full blocks and 22 more, so the cuts fall before, on and after both
    // block borders.
    for (int i = 0; i < 150; ++i)
        text += static_cast<char>('!' + i % 90);
    std::string const whole = md5Hex(text);
    // The cuts at 0 and at 150 each make one piece empty, which must change nothing.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        MD5Context context;
        context.init();
        context.update(std::string_view(text).substr(0, cut));
        context.update(std::string_view(text).substr(cut));
        EXPECT_EQ(context.hexDigest(), whole) << "cut at " << cut;
    }
    MD5Context context;
    context.init();
    for (char c : text)
        context.update(&c, 1);
    EXPECT_EQ(context.hexDigest(), whole);
}

TEST(Digest, MatchesTheExampleOfRfc2617)
{
    HASHHEX ha1;
    // The algorithm is written in lower case here and in capitals further down; both must be
    // accepted.
    ASSERT_EQ(DigestCalcHA1("md5", user, realm, password, nonce, cnonce, ha1), 0);
    EXPECT_STREQ(ha1, "939e7578ed9e3c518a452acee763bce9");
    EXPECT_EQ(response(ha1, "00000001", cnonce, "auth"), "6629fae49393a05397450978507c4ef1");
}

TEST(Digest, ComputesTheOtherFormsFromTheirDefinitions)
{
    HASHHEX ha1;
    // A missing algorithm means plain MD5, which needs neither nonce nor cnonce for this step.
    ASSERT_EQ(DigestCalcHA1(nullptr, user, realm, password, nullptr, nullptr, ha1), 0);
    std::string const ha2 = md5Hex("GET:/dir/index.html");
    // Without a qop the older form applies, which leaves out the count and the cnonce. An empty
    // qop must count as none.
    EXPECT_EQ(response(ha1, nullptr, nullptr, nullptr), md5Hex(std::string(ha1) + ":" + nonce + ":" + ha2));
    EXPECT_EQ(response(ha1, nullptr, nullptr, ""), md5Hex(std::string(ha1) + ":" + nonce + ":" + ha2));

    std::string const entity = md5Hex("v=0\r\n");
    std::string const ha2int = md5Hex("GET:/dir/index.html:" + entity);
    // With auth-int the digest of the body becomes part of the second hash, and it is handed over
    // already in hex.
    EXPECT_EQ(response(ha1, "00000001", cnonce, "auth-int", entity.c_str()),
              md5Hex(std::string(ha1) + ":" + nonce + ":00000001:" + cnonce + ":auth-int:" + ha2int));

    HASHHEX session;
    ASSERT_EQ(DigestCalcHA1("MD5-sess", user, realm, password, nonce, cnonce, session), 0);
    // The session form hashes the plain result once more with both nonces, so ha1 from above
    // serves as its first part.
    EXPECT_EQ(std::string(session), md5Hex(std::string(ha1) + ":" + nonce + ":" + cnonce));
}

TEST(Digest, SurvivesMissingTextsAndRefusesUnknownAlgorithms)
{
    HASHHEX out;
    EXPECT_EQ(DigestCalcHA1("MD5-sess", nullptr, nullptr, nullptr, nullptr, nullptr, out), 0);
    // Missing texts still give a digest of full length, so the caller always gets a terminated hex
    // text.
    EXPECT_EQ(std::strlen(out), HASHHEXLEN);
    EXPECT_EQ(DigestCalcResponse(nullptr, nullptr, nullptr, nullptr, "auth", nullptr, nullptr, nullptr, out),
              0);
    EXPECT_EQ(std::strlen(out), HASHHEXLEN);

    EXPECT_EQ(DigestCalcHA1("SHA-256", user, realm, password, nonce, cnonce, out), -1);
    // The output held a digest from the call before; a refusal must empty it, so that the old one
    // cannot pass for a result.
    EXPECT_STREQ(out, "");
    EXPECT_EQ(DigestCalcHA1("MD5", user, realm, password, nonce, cnonce, nullptr), -1);
    EXPECT_EQ(DigestCalcResponse(out, nonce, nullptr, nullptr, nullptr, "GET", "/", nullptr, nullptr), -1);
}
