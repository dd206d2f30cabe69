/*
 * Checks a list of untyped pointers: that elements keep their places, that reading past the end
 * gives null, and that erasing hands the pointer back.
 */
#include <sip/platform/support/CBrvList.h>

#include <gtest/gtest.h>

TEST(CBrvList, KeepsOrderAndGivesNullPastTheEnd)
{
    int a = 1, b = 2, c = 3;
    CBrvList list;
    list.push_back(&b);
    list.push_front(&a);
    // Position 99 lies far past the two elements, so the new one lands at the end, at index 2.
    list.insert(99, &c);
    ASSERT_EQ(list.count(), 3u);
    EXPECT_EQ(list.getAt(0), &a);
    EXPECT_EQ(list[1], &b);
    EXPECT_EQ(list.getAs<int>(2), &c);
    EXPECT_EQ(list.getAt(3), nullptr);
    EXPECT_EQ(list[1000], nullptr);
    EXPECT_EQ(list.indexOf(&c), 2);
}

TEST(CBrvList, ErasingHandsBackTheElement)
{
    int a = 1, b = 2;
    CBrvList list;
    list.push_back(&a);
    list.push_back(&b);

    void* taken = nullptr;
    EXPECT_EQ(list.erase(0, &taken), 0);
    EXPECT_EQ(taken, &a);
    EXPECT_EQ(list.remove(&b), 0);
    EXPECT_EQ(list.count(), 0u);

    // A stale pointer is put in first, so the null seen afterwards must come from the failed
    // erase.
    taken = &a;
    EXPECT_EQ(list.erase(0, &taken), -1);
    EXPECT_EQ(taken, nullptr);
    EXPECT_EQ(list.erase(5), -1);
}

TEST(CBrvList, DrainsWithEraseAtZero)
{
    // The owners' idiom: take the first element out until there is none.
    int items[4] = {};
    CBrvList list;
    for (int& item : items) {
        list.push_back(&item);
    }
    int taken = 0;
    for (void* item = nullptr; list.erase(0, &item), item != nullptr;) {
        ++taken;
    }
    EXPECT_EQ(taken, 4);
    EXPECT_EQ(list.empty(), 1);
}
