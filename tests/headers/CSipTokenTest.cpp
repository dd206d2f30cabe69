#include <sip/headers/CSipTokenList.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <string>

using namespace testing;

namespace {

TEST(Token, HoldsATextOfTokenCharactersOnly)
{
    CSipToken token;
    EXPECT_EQ(token.setString("abc"), 1);
    EXPECT_STREQ(token.str(), "abc");
    EXPECT_EQ(token.setString("a"), 1);
    EXPECT_STREQ(token.str(), "a");
    EXPECT_EQ(token.setString("a b"), 0);
    EXPECT_EQ(token.str(), nullptr);
    EXPECT_EQ(token.isValid(), 0);
    EXPECT_EQ(CSipToken("caf\xc3\xa9").isValid(), 0);
}

TEST(Token, KeepsItsTextWhenGivenNothing)
{
    CSipToken token("timer");
    EXPECT_EQ(token.setString(""), 0);
    EXPECT_STREQ(token.str(), "timer");
    EXPECT_EQ(token.isValid(), 0);
}

TEST(Token, ParsedFromAPieceDropsTrailingBlanksAndCommas)
{
    struct Case
    {
        char const* text;
        unsigned int length;
        char const* token;
    };
    for (Case c : {Case{"abc, ", 5, "abc"}, Case{" abc", 4, nullptr}, Case{",", 1, nullptr},
                   Case{"abc,def", 3, "abc"}, Case{"abc", 100, "abc"}}) {
        CSipToken token;
        EXPECT_EQ(token.parseString(c.text, c.length), c.token ? 1 : 0) << c.text;
        if (c.token) {
            EXPECT_STREQ(token.str(), c.token);
        }
    }
    CSipToken kept("x");
    EXPECT_EQ(kept.parseString("y", 0), 0);
    EXPECT_STREQ(kept.str(), "x");
}

TEST(TokenList, SplitsAtCommasAndJoinsWithCommaBlank)
{
    CSipTokenList list;
    EXPECT_EQ(list.addTokensFromString("100rel, timer,  replaces"), 3);
    CBrvStr joined;
    list.getListAsString(joined);
    EXPECT_STREQ(joined.chars(), "100rel, timer, replaces");
}

TEST(TokenList, DropsEmptyAndInvalidElements)
{
    struct Case
    {
        char const* text;
        int added;
        char const* joined;
    };
    for (Case c : {Case{"a,,b", 2, "a, b"}, Case{",a", 0, ""}, Case{"a b,c", 1, "c"}, Case{"", 0, ""},
                   Case{"a,", 1, "a"}}) {
        CSipTokenList list;
        EXPECT_EQ(list.addTokensFromString(c.text), c.added) << c.text;
        CBrvStr joined;
        list.getListAsString(joined);
        EXPECT_STREQ(joined.chars(), c.joined) << c.text;
    }
}

TEST(TokenList, AppendsWithoutEmptyingAndClears)
{
    CSipTokenList list;
    list.addTokensFromString("a");
    list.addTokensFromString("b");
    EXPECT_EQ(list.count(), 2u);
    list.clear();
    EXPECT_EQ(list.count(), 0u);
}

TEST(TokenChars, DumpShowsSixteenLinesAfterTheHeading)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    CSipTokenAuthorizedChars::dump(out);
    fclose(out);
    std::string dumped(text, size);
    free(text);
    EXPECT_EQ(dumped.size(), 17u + 16u * 17u);
    EXPECT_THAT(dumped, StartsWith("Authorized Chars\n"));
    EXPECT_EQ(dumped.substr(17 + 3 * 17, 17), "1111111111000000\n"); // 0x30 to 0x3F
    EXPECT_EQ(dumped.substr(17 + 2 * 17, 17), "0100010100110110\n"); // ! % ' * + - .
}

} // namespace
