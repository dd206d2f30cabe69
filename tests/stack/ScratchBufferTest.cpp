#include <sip/stack/ScratchBuffer.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Stands for an encoder of the parser core: writes its text at the cursor, never past the limit.
auto writing(std::string text)
{
    return [text](char* limit, char** cursor) {
        if (*cursor + text.size() > limit) {
            return 0;
        }
        std::memcpy(*cursor, text.data(), text.size());
        *cursor += text.size();
        return 1;
    };
}

} // namespace

TEST(ScratchBuffer, EachUserSeesOnlyItsOwnTextAndTheBufferReturnsToItsStart)
{
    auto first = stack::formInScratchBuffer(writing("sip:alice@example.com;transport=tcp"));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "sip:alice@example.com;transport=tcp");
    char* const start = stack::m_pszBuffer;
    EXPECT_EQ(first->data(), start);

    auto second = stack::formInScratchBuffer(writing("v=0"));
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, "v=0");
    EXPECT_STREQ(start, "v=0"); // terminated where the text ends
    EXPECT_EQ(stack::m_pszBuffer, start);
}

TEST(ScratchBuffer, AFailedOrOverlongEncodingGivesNothingAndLeavesTheBufferAtItsStart)
{
    char* const start = stack::scratchBuffer();
    ASSERT_NE(start, nullptr);

    EXPECT_FALSE(stack::formInScratchBuffer([](char*, char** cursor) {
        *cursor += 10;
        return 0;
    }));
    EXPECT_EQ(stack::m_pszBuffer, start);

    EXPECT_FALSE(stack::formInScratchBuffer(writing(std::string(stack::SCRATCH_BUFFER_SIZE, 'x'))));
    EXPECT_EQ(stack::m_pszBuffer, start);

    // Up to the last byte but one: the last holds the terminator.
    auto longest = stack::formInScratchBuffer(writing(std::string(stack::SCRATCH_BUFFER_SIZE - 1, 'y')));
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->size(), stack::SCRATCH_BUFFER_SIZE - 1);
}
