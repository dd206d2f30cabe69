/*
 * Compares raw addresses to see when the block of a deleted object is used again. These tests are
 * compiled only where SIP_RECYCLE_BLOCKS is on.
 */
#include <sip/platform/support/Recycled.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Large : sip::support::Recycled<Large>
{
    // Virtual, because the tests delete a Larger through a pointer to Large.
    virtual ~Large() = default;
    char bytes[1400] = {};
};

struct Larger : Large
{
    char more[600] = {};
};

} // namespace

#if SIP_RECYCLE_BLOCKS
TEST(Recycled, DeletedObjectsBlockServesTheNextOne)
{
    auto* first = new Large;
    void* const block = first;
    delete first;
    std::unique_ptr<Large> const next(new Large);
    EXPECT_EQ(static_cast<void*>(next.get()), block);
}

TEST(Recycled, LargerDerivedObjectNeverTakesAKeptBlock)
{
    auto* kept = new Large;
    void* const block = kept;
    delete kept; // waits for the next Large
    std::unique_ptr<Large> const larger(new Larger);
    EXPECT_NE(static_cast<void*>(larger.get()), block);
    // The kept block is still there after the Larger was made, so the next Large gets it.
    std::unique_ptr<Large> const large(new Large);
    EXPECT_EQ(static_cast<void*>(large.get()), block);
}
#endif
