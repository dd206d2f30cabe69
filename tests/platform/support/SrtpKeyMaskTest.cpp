/*
 * Feeds session descriptions and a header line to maskSrtpKeys and compares the whole result. Each
 * key character becomes one asterisk, so the length of the text stays the same.
 */
#include <sip/platform/support/SrtpKeyMask.h>

#include <gtest/gtest.h>

namespace {

TEST(SrtpKeyMask, HidesTheKeysOfCryptoAttributesAndKeyLinesOnly)
{
    struct Case
    {
        char const* text;
        char const* masked;
    };
    // A key ends at "|", at ";", at the line end or at the end of the text: "inline:MTIz|2^20"
    // becomes "inline:****|2^20". The word inline counts only in a crypto attribute, and "k=" only
    // at the start of a line, so the Subject and Risk rows come back unchanged.
    Case const cases[] = {
        {"a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:PS1uQCVeeCFCanVmcjkpPywjNWhcYD0mXXtxaVBR|2^20|1:32\r\n",
         "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:****************************************|2^20|1:32\r\n"},
        {"a=crypto:2 F8_128_HMAC_SHA1_80 inline:MTIz|2^20 inline:NDU2;kdr=4\r\na=rtpmap:0 PCMU/8000\r\n",
         "a=crypto:2 F8_128_HMAC_SHA1_80 inline:****|2^20 inline:****;kdr=4\r\na=rtpmap:0 PCMU/8000\r\n"},
        {"Subject: inline:secret\r\n", "Subject: inline:secret\r\n"},
        {"a=crypto:1 AES_CM_128_HMAC_SHA1_32 inline:abc", "a=crypto:1 AES_CM_128_HMAC_SHA1_32 inline:***"},
        // The key of an encryption key line, whatever its method; a line that only prompts has none.
        {"c=IN IP4 192.0.2.10\r\nk=clear:s3cr3t\r\nm=audio 4000 RTP/AVP 0\r\n",
         "c=IN IP4 192.0.2.10\r\nk=clear:******\r\nm=audio 4000 RTP/AVP 0\r\n"},
        {"m=audio 4000 RTP/AVP 0\nk=base64:MTIzNDU2\n", "m=audio 4000 RTP/AVP 0\nk=base64:********\n"},
        {"k=uri:https://keys.example.com/k1", "k=uri:***************************"},
        {"k=prompt\r\nv=0\r\n", "k=prompt\r\nv=0\r\n"},
        {"Risk=clear:abc\r\n", "Risk=clear:abc\r\n"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(sip::support::maskSrtpKeys(c.text), c.masked) << c.text;
}

} // namespace
