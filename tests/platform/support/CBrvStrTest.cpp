/*
 * Checks a growing text: how it is built, appended to, searched, cut, compared and copied. Null
 * texts run through several of the tests, since each operation has its own answer to them:
 * appending ignores them, assigning or constructing gives an empty text, and comparing gives
 * false.
 */
#include <sip/platform/support/CBrvStr.h>

#include <gtest/gtest.h>

#include <string>

TEST(CBrvStr, TakesRoomNotLengthAndIgnoresNullTexts)
{
    // The 4 is only the room to begin with: all 16 characters are kept.
    CBrvStr text("Via: SIP/2.0/UDP", 4);
    EXPECT_STREQ(text.chars(), "Via: SIP/2.0/UDP");

    text += static_cast<char const*>(nullptr);
    text << static_cast<char const*>(nullptr);
    EXPECT_STREQ(text.chars(), "Via: SIP/2.0/UDP");

    text = static_cast<char const*>(nullptr);
    EXPECT_STREQ(text.chars(), "");
    EXPECT_EQ(text.empty(), 1);
    EXPECT_STREQ(CBrvStr(static_cast<char const*>(nullptr)).chars(), "");
}

TEST(CBrvStr, AppendsTextsCharactersAndNumbers)
{
    CBrvStr out;
    out << "CSeq: " << 5 << ' ' << "INVITE"
        << ", " << -3 << ' ' << 4000000000u << ' ' << -9000000000L << ' '
        << static_cast<unsigned short>(65535);
    out += CBrvStr("!");
    EXPECT_STREQ(out.chars(), "CSeq: 5 INVITE, -3 4000000000 -9000000000 65535!");
    EXPECT_EQ(out.length(), 48u);
}

TEST(CBrvStr, FormatsTextsOfAnyLength)
{
    std::string const longText(5000, 'x');
    CBrvStr out("[");
    // Four hex digits fill the %4x exactly, so no blank pads it, and the 5000 characters must come
    // through without a cut.
    out.appendFormat("%4x %s", 0x7301, longText.c_str());
    EXPECT_EQ(out.length(), 1 + 4 + 1 + 5000u);
    EXPECT_EQ(out.view().substr(0, 6), "[7301 ");
}

TEST(CBrvStr, FindsAndCutsWithinBounds)
{
    CBrvStr const text("Route: <sip:a>, <sip:b>,");
    EXPECT_EQ(text.index(","), 14);
    EXPECT_EQ(text.index(",", 15), 23);
    // The text has 24 characters, so a search from 24 starts right at its end and finds nothing,
    // like one from 99.
    EXPECT_EQ(text.index(",", 24), -1);
    EXPECT_EQ(text.index(",", 99), -1);
    EXPECT_EQ(text.index(nullptr), -1);

    EXPECT_STREQ(text.before(23).chars(), "Route: <sip:a>, <sip:b>");
    // A position of -1, which index gives when nothing is found, yields the whole text, so the
    // result of index can be passed on unchecked.
    EXPECT_STREQ(text.before(-1).chars(), text.chars());
    EXPECT_STREQ(text.before(99).chars(), text.chars());
    EXPECT_STREQ(text.from(16).chars(), "<sip:b>,");
    EXPECT_STREQ(text.from(99).chars(), "");
    EXPECT_EQ(text[text.length() - 1], ',');
}

TEST(CBrvStr, ComparesAndChangesCase)
{
    CBrvStr text("SIP:Alice@Example.COM");
    // The change is made in the text itself, as the comparisons that follow rely on.
    EXPECT_STREQ(text.downcase().chars(), "sip:alice@example.com");
    EXPECT_TRUE(text == "sip:alice@example.com");
    EXPECT_TRUE(text == CBrvStr("sip:alice@example.com"));
    EXPECT_TRUE(text != "sip:bob@example.com");
    EXPECT_FALSE(text == nullptr);
    EXPECT_STREQ(text.upcase().chars(), "SIP:ALICE@EXAMPLE.COM");
}

TEST(CBrvStr, CopiesAreIndependent)
{
    CBrvStr original("a");
    CBrvStr copy(original);
    copy << "b";
    original = copy;
    original << "c";
    EXPECT_STREQ(copy.chars(), "ab");
    EXPECT_STREQ(original.chars(), "abc");
}
