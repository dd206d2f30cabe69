// What the stack creates by the thousand and mostly leaves empty must cost no allocation.

#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/CBrvMapByStr.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Timer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <new>

#ifndef __SANITIZE_ADDRESS__ // the sanitizer brings its own allocator

namespace {
// Only what is allocated while this is true counts, which keeps out the test framework's own
// allocations between measurements.
bool counting = false;
int allocations = 0;
} // namespace

void* operator new(std::size_t size)
{
    if (counting) {
        ++allocations;
    }
    // malloc may answer a size of 0 with null, which would look like a lack of memory, so one byte
    // is asked for instead.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {

// Takes the action as a template parameter, since wrapping it in a std::function could itself
// allocate. Objects local to the action are also destroyed while counting is on.
template <class Action> int allocationsOf(Action action)
{
    allocations = 0;
    counting = true;
    action();
    counting = false;
    return allocations;
}

} // namespace

TEST(NoAllocation, WhileMapsListsAndStringsAreEmptyOrShort)
{
    EXPECT_EQ(allocationsOf([] {
                  CBrvMapByStr map;
                  CBrvList list;
                  CBrvStr text;
                  text << "Call-ID";
                  EXPECT_EQ(map.find("call@host"), nullptr);
                  EXPECT_EQ(map.find(7), nullptr);
                  EXPECT_EQ(map.erase("call@host"), -1);
                  EXPECT_EQ(map.getFirst(), nullptr);
                  EXPECT_EQ(list.getAt(0), nullptr);
              }),
              0);
}

TEST(NoAllocation, ToStartAndStopATimer)
{
    using namespace std::chrono_literals;
    CTestClock clock;
    int fired = 0;
    // Starts a first timer outside the measurement, so that anything set up once on first use is
    // not counted.
    CTimer warmUp;
    warmUp.start(1ms, [] {});
    warmUp.stop();
    CTimer timer([&fired] { ++fired; });
    EXPECT_EQ(allocationsOf([&] {
                  timer.start(100ms);
                  timer.stop();
                  // The timer stopped before its 100 ms must not fire. This start comes due
                  // exactly at the 32 s advanced below, so fired ends at 1.
                  timer.start(32000ms);
                  clock.advance(32s);
              }),
              0);
    EXPECT_EQ(fired, 1);
}

#endif
