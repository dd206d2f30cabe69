#include <sip/platform/support/LastingBlocks.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// Lasting blocks are cut one after another from regions of their own: each must be aligned and
// whole, whatever its size, also where one region ends and the next begins.

namespace {

using sip::support::lastingBlock;

TEST(LastingBlocks, BlocksTakenOneAfterAnotherAreAlignedWholeAndOfTheirOwn)
{
    // Sizes that are no multiple of the alignment, and in all more than a region's room, so that
    // the blocks run over into new regions.
    std::vector<std::pair<unsigned char*, std::size_t>> taken;
    std::size_t const sizes[] = {1, 15, 16, 17, 100, 16384, 70000, 250000};
    for (int round = 0; round < 8; ++round) {
        for (std::size_t size : sizes) {
            auto* block = static_cast<unsigned char*>(lastingBlock(size));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << "block of " << size;
            std::memset(block, static_cast<int>(taken.size() & 0xff), size);
            taken.emplace_back(block, size);
        }
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        auto [block, size] = taken[i];
        for (std::size_t at = 0; at < size; ++at)
            ASSERT_EQ(block[at], static_cast<unsigned char>(i & 0xff))
                << "block " << i << " of " << size << " at " << at;
    }
}

} // namespace
