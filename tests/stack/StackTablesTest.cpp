/*
 * Checks the stack's lookup tables and the functions that read them: response codes to phrases,
 * core error codes to texts, and request methods to names, bit masks and flag arrays. The text
 * lookups run over local case tables that mix known keys with keys beyond the range, where empty
 * text is expected and not a null pointer. The flag tests share a fixture whose array starts out
 * dirty, so a flag left unwritten shows up. The last test looks at the two global message
 * registries.
 */
#include <sip/stack/StackTables.h>

#include <sip/platform/support/CBrvMapByStr.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <string_view>

using ::testing::Each;
using ::testing::ElementsAreArray;
using namespace std::string_view_literals;

TEST(ReasonPhrases, GiveTheDefaultPhraseOfKnownCodesAndEmptyTextOtherwise)
{
    struct Case
    {
        int code;
        std::string_view phrase;
    };
    constexpr Case cases[] = {
        {100, "Trying"},
        {183, "Session Progress"},
        {303, "See other"},
        {481, "Call Leg/Transaction Does Not Exist"},
        {504, "Gateway Time-out"},
        {606, "Not Acceptable"},
        {101, ""},
        {698, ""},
        {699, ""},
        {0, ""},
        {-1, ""},
        {700, ""},
        {100000, ""},
    };
    for (auto const& c : cases) {
        char const* phrase = stack::getResponseValueAsString(c.code);
        // A null phrase has to stop the test here, because the next comparison builds a
        // string_view from the pointer, which is undefined for null.
        ASSERT_NE(phrase, nullptr) << c.code;
        EXPECT_EQ(phrase, c.phrase) << c.code;
    }
}

TEST(ReasonPhrases, TableHoldsFiftySevenPhrasesAndNoNullEntry)
{
    int phrases = 0;
    for (char const* text : stack::SipResponseValueChars) {
        ASSERT_NE(text, nullptr);
        // Adds 1 for a phrase and 0 for empty text, so the gaps between known codes must be empty
        // strings; a null there would be dereferenced.
        phrases += *text != '\0';
    }
    EXPECT_EQ(phrases, 57);
}

TEST(CoreErrorTexts, NameTheCoresCodesFrom2001To2033)
{
    struct Case
    {
        int code;
        std::string_view text;
    };
    constexpr Case cases[] = {
        {2001, "ZUR ERROR Invalid index"},
        {2002, "ZUR ERROR No memory"},
        {2016, "ZUR ERROR No error"},
        {2017, "ZUR ERROR Parser error"},
        {2033, "ZUR ERROR Buffer overflow"},
        {2000, ""},
        {1999, ""},
        {0, ""},
        {-2016, ""},
        {2034, ""},
    };
    for (auto const& c : cases) {
        char const* text = stack::getVoziruErrorAsString(static_cast<SipError>(c.code));
        ASSERT_NE(text, nullptr) << c.code;
        EXPECT_EQ(text, c.text) << c.code;
    }
}

class MethodFlags : public ::testing::Test
{
protected:
    std::array<char, 16> flags;
    MethodFlags() { flags.fill(7); } // stale contents that getMethods must clear
};

TEST_F(MethodFlags, AllMethodsSetEveryFlagButNotValid)
{
    stack::getMethods(stack::SRMB_ALL, flags.data());
    EXPECT_THAT(flags, ElementsAreArray({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
}

TEST_F(MethodFlags, AllButRegisterLeavesTheRegisterListOut)
{
    stack::getMethods(stack::SRMB_NOT_REGISTER, flags.data());
    // 0x7fbf is 0x7fff without 0x40, which is bit 6, so the flag at index 6 is the one that drops
    // to 0.
    EXPECT_THAT(flags, ElementsAreArray({1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
}

TEST_F(MethodFlags, BitsAboveUpdateAreIgnored)
{
    // Sets bit 15 and the bits above it while the low 15 stay clear, so all 16 stale sevens must
    // become 0.
    stack::getMethods(0x8000 | ~0xffff, flags.data());
    EXPECT_THAT(flags, Each(0));
}

TEST_F(MethodFlags, SingleMethodsReachTheirOwnFlag)
{
    stack::getMethods(stack::SRMB_INVITE | stack::SRMB_UPDATE, flags.data());
    EXPECT_THAT(flags, ElementsAreArray({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
}

TEST_F(MethodFlags, NullFlagsAreIgnored)
{
    stack::getMethods(stack::SRMB_ALL, nullptr);
}

TEST(MethodTables, NameAndMaskEachMethodInOrder)
{
    EXPECT_EQ(stack::SipRequestMethodChars[stack::UNKNOWN_METHOD], ""sv);
    EXPECT_EQ(stack::SipRequestMethodChars[stack::INVITE], "INVITE"sv);
    EXPECT_EQ(stack::SipRequestMethodChars[stack::UPDATE], "UPDATE"sv);
    EXPECT_EQ(stack::SipRequestMethodChars[stack::NOT_VALID], "NOT_VALID"sv);
    // The enumerator serves as table index and as bit number at once: UPDATE stands at 14, and 1
    // << 14 is 0x4000. NOT_VALID ends the range and has no bit.
    for (int method = stack::UNKNOWN_METHOD; method < stack::NOT_VALID; ++method) {
        EXPECT_EQ(stack::SipRequestMethodBytes[method], 1u << method) << method;
    }
    EXPECT_EQ(stack::SipRequestMethodBytes[stack::NOT_VALID], 0u);
    EXPECT_EQ(stack::SRMB_ALL, 0x7fff);
    EXPECT_EQ(stack::SRMB_NOT_REGISTER, 0x7fbf);
    EXPECT_EQ(stack::SRMB_UPDATE, 0x4000);
}

TEST(MethodTables, NameOfEachMethodReadsBackInAnyCaseAndNothingElseDoes)
{
    // Starts at ACK because the name of UNKNOWN_METHOD is empty, and name.substr(1) would throw on
    // it.
    for (int method = stack::ACK; method <= stack::NOT_VALID; ++method) {
        std::string name = stack::SipRequestMethodChars[method];
        SCOPED_TRACE(name);
        EXPECT_EQ(stack::methodNamed(name.c_str()), method);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(stack::methodNamed(name.c_str()), method);
        // The near misses come from the name already in lower case: "invite" gives "nvite",
        // "invit", "inviteS" and "Xinvite".
        for (std::string const& other :
             {name.substr(1), name.substr(0, name.size() - 1), name + "S", "X" + name})
            EXPECT_EQ(stack::methodNamed(other.c_str()), stack::UNKNOWN_METHOD) << other;
    }
    for (char const* text : {"", "INVITE ", "inv1te", "PUBLISH", "I"})
        EXPECT_EQ(stack::methodNamed(text), stack::UNKNOWN_METHOD) << text;
    // A null pointer has a result of its own, distinct from that of a text that names no method.
    EXPECT_EQ(stack::methodNamed(nullptr), stack::NO_METHOD);
}

TEST(MessageRegistries, ExistEmptyBeforeAnyEntryPointRuns)
{
    ASSERT_NE(stack::m_pRequests, nullptr);
    ASSERT_NE(stack::m_pResponses, nullptr);
    EXPECT_NE(stack::m_pRequests, stack::m_pResponses);
    // The registries are global, so an entry left behind by an earlier test in the same process
    // would make these counts fail.
    EXPECT_EQ(stack::m_pRequests->count(), 0u);
    EXPECT_EQ(stack::m_pResponses->count(), 0u);
}
