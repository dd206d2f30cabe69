#include <sip/platform/parser/SipCore.h>
#include <sip/platform/parser/SipPool.h>
#include <sip/platform/parser/SipText.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Texts and header shells of the core are malloc memory that their holder may give to free, while
// the core hands out again those it releases itself. Whatever way a block goes, the next ones
// must be whole and of their own.

namespace {

using sip::core::copyText;
using sip::core::heapBlock;
using sip::core::releaseHeapBlock;

// Blocks of every size up to `largest` are made with `make` and go back with `release`, then
// blocks of every size are taken with `take` and filled to the last byte: a block short of room
// would overrun into its neighbour, which is checked.
template <class Make, class Take, class Release>
void expectRoomAfterReturns(std::size_t largest, Make make, Take take, Release release)
{
    std::vector<std::pair<void*, std::size_t>> given;
    for (std::size_t size = 1; size <= largest; ++size)
        given.emplace_back(make(size), size);
    for (auto [block, size] : given)
        release(block, size);
    std::vector<std::pair<char*, std::size_t>> taken;
    for (std::size_t size = largest; size >= 1; --size) {
        auto* block = static_cast<char*>(take(size));
        ASSERT_NE(block, nullptr);
        std::memset(block, static_cast<int>(size & 0x7f), size);
        taken.emplace_back(block, size);
    }
    for (auto [block, size] : taken) {
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(block[i], static_cast<char>(size & 0x7f)) << "block of " << size << " at " << i;
        release(block, size);
    }
}

TEST(HeapBlocks, AHandedOutBlockHasTheRoomAskedForWhatEverWasGivenBackBefore)
{
    // The blocks given back are plain malloc blocks, as a caller's text would be.
    expectRoomAfterReturns(
        300, [](std::size_t size) { return std::malloc(size); }, &heapBlock,
        [](void* block, std::size_t) { releaseHeapBlock(block); });
}

TEST(HeapBlocks, APoolBlockHasTheRoomAskedForWhatEverWasGivenBackBefore)
{
    // Across the pool's classes and past its largest one.
    expectRoomAfterReturns(700, &sip::core::poolAllocate, &sip::core::poolAllocate, &sip::core::poolRelease);
}

TEST(HeapBlocks, PoolBlocksTakenOneAfterAnotherAreEachWholeAndOfTheirOwn)
{
    // More blocks of each class than one refill of the class cuts, none given back in between.
    for (std::size_t size = 16; size <= 512; size += 16) {
        std::vector<char*> taken;
        for (int i = 0; i < 40; ++i) {
            auto* block = static_cast<char*>(sip::core::poolAllocate(size));
            ASSERT_NE(block, nullptr);
            std::memset(block, i, size);
            taken.push_back(block);
        }
        for (std::size_t i = 0; i < taken.size(); ++i) {
            for (std::size_t at = 0; at < size; ++at)
                ASSERT_EQ(taken[i][at], static_cast<char>(i))
                    << "block " << i << " of " << size << " at " << at;
            sip::core::poolRelease(taken[i], size);
        }
    }
}

TEST(HeapBlocks, ACopiedTextHoldsEveryByteOfItsViewAndANulAfterThem)
{
    // Each view has a heap block of its own exact size, so that the sanitizers see a read past it.
    for (std::size_t size = 0; size <= 70; ++size) {
        std::vector<char> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('!' + i);
        char* text = copyText(std::string_view(bytes.data(), size));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string_view(text, size), std::string_view(bytes.data(), size)) << size;
        EXPECT_EQ(text[size], '\0') << size;
        releaseHeapBlock(text);
    }
}

TEST(HeapBlocks, ACoreTextMayBeFreedByItsHolderAndACallersTextReleasedByTheCore)
{
    char* text = copyText(std::string_view("a text of the core"));
    EXPECT_STREQ(text, "a text of the core");
    std::free(text);

    SipParam* param = nullptr;
    SipError err;
    ASSERT_TRUE(sip_initSipParam(&param, &err));
    ASSERT_TRUE(sip_setNameInSipParam(param, strdup("lr"), &err));
    ASSERT_TRUE(sip_setNameInSipParam(param, copyText(std::string_view("maddr")), &err));
    ASSERT_TRUE(sip_insertValueAtIndexInSipParam(param, strdup("a value of the caller"), 0, &err));
    SipParam* copy = nullptr;
    ASSERT_TRUE(sip_initSipParam(&copy, &err));
    ASSERT_TRUE(sip_cloneSipParam(copy, param, &err));
    sip_freeSipParam(param);
    char* name = nullptr;
    char* value = nullptr;
    ASSERT_TRUE(sip_getNameFromSipParam(copy, &name, &err));
    ASSERT_TRUE(sip_getValueAtIndexFromSipParam(copy, &value, 0, &err));
    EXPECT_STREQ(name, "maddr");
    EXPECT_STREQ(value, "a value of the caller");
    sip_freeSipParam(copy);
}

TEST(HeapBlocks, AShellLetGoOfEitherWayLeavesTheBodyToItsOtherHolders)
{
    SipHeader* first = nullptr;
    SipError err;
    ASSERT_TRUE(sip_initSipHeader(&first, SipHdrTypeCallId, &err));
    ASSERT_TRUE(sip_setValueInCallIdHdr(first, copyText(std::string_view("c1@host")), &err));
    SipHeader* second = nullptr;
    ASSERT_TRUE(sip_initSipHeader(&second, SipHdrTypeAny, &err));
    *second = *first;
    ASSERT_TRUE(sip_retainHeaderBody(second, &err));

    sip_deleteSipHeader(first);
    SipHeader* third = nullptr;
    ASSERT_TRUE(sip_initSipHeader(&third, SipHdrTypeCallId, &err));
    ASSERT_TRUE(sip_setValueInCallIdHdr(third, copyText(std::string_view("c2@host")), &err));

    char* value = nullptr;
    ASSERT_TRUE(sip_getValueFromCallIdHdr(second, &value, &err));
    EXPECT_STREQ(value, "c1@host");
    ASSERT_TRUE(sip_getValueFromCallIdHdr(third, &value, &err));
    EXPECT_STREQ(value, "c2@host");
    sip_freeSipHeader(second);
    std::free(second);
    sip_deleteSipHeader(third);
    sip_deleteSipHeader(nullptr);
}

} // namespace
