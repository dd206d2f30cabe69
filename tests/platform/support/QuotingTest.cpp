/*
 * Checks two string helpers against a table of inputs and then as a round trip. Each result is a
 * heap string that the caller must release with std::free, which the taken helper does while it
 * copies the text.
 */
#include <sip/platform/support/Quoting.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Takes ownership of the text. A null result becomes "<null>", since building a std::string from a
// null pointer is undefined.
std::string taken(char* text)
{
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return owned ? std::string(owned.get()) : std::string("<null>");
}

struct Case
{
    char const* text;
    char const* quoted;
    char const* unquoted;
};

} // namespace

TEST(Quoting, QuotesAndUnquotesSymmetrically)
{
    // In the last row the final quote is escaped, so it closes nothing: the text counts as
    // unquoted, and unquoting returns it unchanged.
    Case const cases[] = {
        // text                 getQuotedString            getUnquotedString
        {nullptr, "", ""},
        {"", "\"\"", ""},
        {"realm", "\"realm\"", "realm"},
        {"\"realm\"", "\"realm\"", "realm"},
        {"say \"hi\"", "\"say \\\"hi\\\"\"", "say \"hi\""},
        {"a\\b", "\"a\\\\b\"", "a\\b"},
        {"\"a\\\"b\"", "\"a\\\"b\"", "a\"b"},
        {"\"a\" and \"b\"", "\"\\\"a\\\" and \\\"b\\\"\"", "\"a\" and \"b\""},
        {"\"open", "\"\\\"open\"", "\"open"},
        {"\"", "\"\\\"\"", "\""},
        {"\"ends\\\"", "\"\\\"ends\\\\\\\"\"", "\"ends\\\""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "<null>");
        EXPECT_EQ(taken(getQuotedString(c.text)), c.quoted);
        EXPECT_EQ(taken(getUnquotedString(c.text)), c.unquoted);
    }
}

TEST(Quoting, UnquotingReversesQuoting)
{
    for (char const* text : {"plain", "with \"quotes\"", "back\\slash", "\\", "\"\"x"}) {
        char* const quoted = getQuotedString(text);
        EXPECT_EQ(taken(getUnquotedString(quoted)), text);
        std::free(quoted);
    }
}
