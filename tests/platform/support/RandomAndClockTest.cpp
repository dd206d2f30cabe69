/*
 * Exercises the random source, the wall clock and the pool allocator through their public calls.
 * The fork test sends the child's numbers to the parent through a pipe and compares both
 * sequences.
 */
#include <sip/platform/support/Clock.h>
#include <sip/platform/support/MemPool.h>
#include <sip/platform/support/Random.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <set>

TEST(BrvRandom, StaysWithin31BitsAndVaries)
{
    std::set<long> seen;
    for (int i = 0; i < 1000; ++i) {
        long const value = BrvRandom();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 0x7fffffffL);
        seen.insert(value);
    }
    // Among 1000 draws from 2^31 values even one repeat is rare, so 990 distinct ones leave ample
    // room.
    EXPECT_GT(seen.size(), 990u);
}

TEST(BrvRandom, ForkedChildDrawsOtherNumbersThanItsParent)
{
    BrvRandom(); // the parent holds numbers drawn ahead
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long numbers[4];
        for (long& number : numbers)
            number = BrvRandom();
        // _exit leaves without running the exit handlers that the child inherited from the test
        // program.
        _exit(write(fds[1], numbers, sizeof numbers) == sizeof numbers ? 0 : 1);
    }
    long theirs[4] = {};
    ASSERT_EQ(read(fds[0], theirs, sizeof theirs), static_cast<ssize_t>(sizeof theirs));
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    close(fds[1]);
    long ours[4];
    // If the child had used the numbers inherited at the fork, the parent would now draw the same
    // four.
    for (long& number : ours)
        number = BrvRandom();
    EXPECT_NE(std::memcmp(ours, theirs, sizeof ours), 0);
}

TEST(Clock, GivesWallClockTime)
{
    long const before = static_cast<long>(std::time(nullptr));
    BrvTime const now = GetTime();
    EXPECT_GE(now.seconds, before);
    // The second may change between the two readings, hence the allowance of one.
    EXPECT_LE(now.seconds, before + 1);
    EXPECT_GE(now.microseconds, 0);
    EXPECT_LT(now.microseconds, 1000000);
    EXPECT_GE(static_cast<long>(GetSeconds()), before);
}

TEST(MemPool, GivesBlocksAndReportsExhaustion)
{
    int error = 0;
    auto* const buffer = static_cast<char*>(fast_memget(3, 3000, &error));
    ASSERT_NE(buffer, nullptr);
    std::memset(buffer, 0, 3000);
    fast_memfree(3, buffer, 0);
    fast_memfree(5, nullptr, 0);
    EXPECT_EQ(error, 0);

#ifndef __SANITIZE_ADDRESS__ // the sanitizer stops the program on such a request
    // Half the range of size_t is more than an allocator can give, so the result is null and error
    // is set.
    EXPECT_EQ(fast_memget(5, static_cast<std::size_t>(-1) / 2, &error), nullptr);
    EXPECT_EQ(error, 2002);
#endif
}
