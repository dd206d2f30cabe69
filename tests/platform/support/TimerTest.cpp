/*
 * Tests CTimer in two settings. With a CTestClock alive, time moves only through advance, which
 * runs due callbacks at their own moments, so exact times can be compared. Without one, the timers
 * run in real time from passes of the Tcl event loop. In both, the pending timers form one queue
 * ordered by deadline and then by start, and many tests check what callbacks may do to that queue
 * or to their own timer while it fires.
 */
#include <sip/platform/support/Timer.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <tcl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

// The timers are locals of the test bodies and so die before this fixture, which keeps the pointer
// held by their callbacks valid.
class Timers : public ::testing::Test
{
protected:
    CTestClock clock;
    std::vector<std::chrono::milliseconds> firedAt;
    std::vector<int> order;

    // Makes a callback that notes the moment on the test clock and the given id. Both lists grow
    // together, so an id and its time share an index unless a test pushes to order by itself.
    CTimer::Callback record(int id)
    {
        return [this, id] {
            firedAt.push_back(clock.now());
            order.push_back(id);
        };
    }
};

} // namespace

TEST_F(Timers, FireOnceAtTheirDeadline)
{
    CTimer timer(record(1));
    timer.start(500ms);
    // One millisecond short of the deadline nothing may fire; the next one reaches it. The 10s
    // after that would show a second firing.
    clock.advance(499ms);
    EXPECT_TRUE(firedAt.empty());
    clock.advance(1ms);
    clock.advance(10s);
    EXPECT_THAT(firedAt, ElementsAre(500ms));
    EXPECT_FALSE(timer.isPending());
}

TEST_F(Timers, EqualDeadlinesFireInStartOrder)
{
    CTimer a(record(1)), b(record(2)), c(record(3)), d(record(4));
    // Started as c, a, d, b with deadlines of 100, 200, 100 and 200ms, they fire as 3, 4, 1, 2.
    // The order of construction plays no part.
    c.start(100ms);
    a.start(200ms);
    d.start(100ms);
    b.start(200ms);
    clock.advance(1s);
    EXPECT_THAT(order, ElementsAre(3, 4, 1, 2));
}

TEST_F(Timers, StoppedByStopAndByTheDestructor)
{
    CTimer kept(record(1));
    kept.start(100ms);
    {
        // Leaves its scope with 50ms to go. Its destructor must take it out of the queue, or the
        // later advance would reach a dead object.
        CTimer owned(record(2));
        owned.start(50ms);
    }
    CTimer stopped(record(3));
    stopped.start(10ms);
    stopped.stop();
    stopped.stop(); // harmless, as is stopping a timer that already fired
    clock.advance(1s);
    kept.stop();
    EXPECT_THAT(order, ElementsAre(1));
    EXPECT_EQ(CTimer::pendingCount(), 0u);
}

TEST_F(Timers, RestartingMovesTheDeadline)
{
    CTimer timer(record(1));
    timer.start(100ms);
    clock.advance(80ms);
    // At 80ms the timer starts again for 100ms, so it fires at 180ms, and the deadline at 100ms
    // has to vanish.
    timer.start(100ms);
    EXPECT_EQ(timer.remaining(), 100ms);
    clock.advance(1s);
    EXPECT_THAT(firedAt, ElementsAre(180ms));
}

TEST_F(Timers, TakeDelaysBeyond32Bits)
{
    CTimer timer(record(1));
    // Cut to 32 bits, this delay would be 705,032,704ms and the timer would fire during the first
    // advance.
    timer.start(std::chrono::milliseconds(5'000'000'000LL));
    clock.advance(std::chrono::milliseconds(4'999'999'999LL));
    EXPECT_TRUE(order.empty());
    clock.advance(1ms);
    EXPECT_THAT(order, ElementsAre(1));
}

TEST_F(Timers, CallbacksStartAndStopOtherTimers)
{
    CTimer second(record(2)), victim(record(3));
    // Runs at 100ms, sets second for 150ms and stops victim before its 120ms. The advance must
    // therefore look at the queue afresh after a callback. Only record fills firedAt, so the list
    // holds just 150ms.
    CTimer first([&] {
        order.push_back(1);
        second.start(50ms); // fires later within the same advance, at its own moment
        victim.stop();
    });
    first.start(100ms);
    victim.start(120ms);
    clock.advance(1s);
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_THAT(firedAt, ElementsAre(150ms));
}

TEST_F(Timers, CallbackMayDestroyTheOwnerOfItsTimer)
{
    struct Owner
    {
        CTimer timer;
    };
    auto owner = std::make_unique<Owner>();
    CTimer after(record(2));
    // The callback destroys the very timer that is firing, so the code that called it must not
    // touch that timer afterwards. The timer named after, due at the same moment, shows that the
    // queue carries on.
    owner->timer.start(10ms, [&] { owner.reset(); });
    after.start(10ms);
    clock.advance(20ms);
    EXPECT_EQ(owner, nullptr);
    EXPECT_THAT(order, ElementsAre(2));
}

TEST_F(Timers, CallbackMayRestartItsOwnTimer)
{
    int fired = 0;
    CTimer periodic;
    periodic.start(3000ms, [&] {
        ++fired;
        // Started without a callback, the timer keeps the one it has. It fires at 3, 6 and 9s; at
        // 10s the next deadline, 12s, is 2000ms away.
        periodic.start(3000ms);
    });
    clock.advance(10s);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(periodic.remaining(), 2000ms);
}

TEST_F(Timers, CallbackMayReplaceItselfAndTheLastOneStays)
{
    CTimer timer;
    // The first callback runs at 10ms and installs record(2), which runs at 20ms. The later start
    // without a callback runs record(2) again, so the firing code must not put the old callback
    // back once it returns.
    timer.start(10ms, [&] {
        order.push_back(1);
        timer.start(10ms, record(2)); // while the one that fires still runs
    });
    clock.advance(1s);
    timer.start(10ms);
    clock.advance(1s);
    EXPECT_THAT(order, ElementsAre(1, 2, 2));
}

TEST_F(Timers, TimerDestroyedWhileItsCallbackRunsIsLeftAlone)
{
    struct Owner
    {
        CTimer timer;
    };
    auto owner = std::make_unique<Owner>();
    CTimer destroyer([&] { owner.reset(); });
    // The nested advance runs the destroyer, which deletes this timer while this callback is still
    // on the stack. The push to order afterwards reads the lambda's captures, so the callable must
    // live until it returns, even though its timer is gone.
    owner->timer.start(10ms, [&] {
        destroyer.start(5ms);
        clock.advance(5ms); // the destroyer fires within this callback
        order.push_back(1);
    });
    clock.advance(10ms);
    EXPECT_EQ(owner, nullptr);
    EXPECT_THAT(order, ElementsAre(1));
    EXPECT_EQ(CTimer::pendingCount(), 0u);
}

TEST_F(Timers, TakeTclCallbacks)
{
    int hits = 0;
    CTimer timer;
    // This overload takes plain milliseconds, a function pointer and its data, the shape of a Tcl
    // timer callback. A lambda without captures converts to such a pointer.
    timer.start(
        32000, [](void* data) { ++*static_cast<int*>(data); }, &hits);
    clock.advance(32s);
    EXPECT_EQ(hits, 1);
}

TEST_F(Timers, TclCallbackMayRestartOrReplaceItsOwnTimer)
{
    struct Periodic
    {
        CTimer timer;
        int fired = 0;
        int replaced = 0;
        // Fires at 3, 6 and 9s. The first two runs start the timer again with the same callback;
        // the third installs replace, which runs once at 10s and starts nothing, so the timer is
        // idle at 20s.
        static void restart(void* data)
        {
            auto* self = static_cast<Periodic*>(data);
            if (++self->fired == 3) {
                self->timer.start(1000, replace, self);
                return;
            }
            self->timer.start(std::chrono::milliseconds(3000)); // with the callback that fired
        }
        static void replace(void* data) { ++static_cast<Periodic*>(data)->replaced; }
    } periodic;
    periodic.timer.start(3000, Periodic::restart, &periodic);
    clock.advance(20s);
    EXPECT_EQ(periodic.fired, 3);
    EXPECT_EQ(periodic.replaced, 1);
    EXPECT_FALSE(periodic.timer.isPending());
    periodic.timer.start(std::chrono::milliseconds(10)); // the last callback stays the timer's
    clock.advance(10ms);
    EXPECT_EQ(periodic.replaced, 2);
}

// Creates no CTestClock, so the timers of these tests wait for real time to pass and for the event
// loop to serve them.
class TimersOnTheEventLoop : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Tcl_FindExecutable(nullptr); } // as every Tcl host does first
};

TEST_F(TimersOnTheEventLoop, FireFromTclInOrder)
{
    std::vector<int> order;
    CTimer late([&] { order.push_back(2); });
    CTimer early([&] { order.push_back(1); });
    CTimer stopped([&] { order.push_back(3); });
    early.start(0ms);
    late.start(2ms);
    stopped.start(0ms);
    stopped.stop();
    // The deadlines are 2ms apart, so one pass may serve only the first. The limit on turns lets
    // the test fail when a timer does not come.
    for (int turn = 0; turn < 1000 && order.size() < 2; ++turn) {
        Tcl_DoOneEvent(TCL_TIMER_EVENTS);
    }
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_EQ(CTimer::pendingCount(), 0u);
}

TEST_F(TimersOnTheEventLoop, ZeroDelayRestartWaitsForTheNextPass)
{
    // A callback that restarts itself at once must not keep one pass of the event loop forever.
    int fired = 0;
    CTimer spinning;
    spinning.start(0ms, [&] {
        ++fired;
        spinning.start(0ms);
    });
    // The restart is due at once, yet it is left to the second pass.
    Tcl_DoOneEvent(TCL_TIMER_EVENTS);
    EXPECT_EQ(fired, 1);
    Tcl_DoOneEvent(TCL_TIMER_EVENTS);
    EXPECT_EQ(fired, 2);
    spinning.stop();
}

TEST_F(TimersOnTheEventLoop, ZeroDelayFromADescriptorsHandlerWaitsForTheNextPass)
{
    struct Handler
    {
        int pipe[2];
        CTimer timer;
        std::vector<std::string> seen;
    } handler;
    ASSERT_EQ(pipe(handler.pipe), 0);
    Tcl_CreateFileHandler(
        handler.pipe[0], TCL_READABLE,
        [](void* data, int) {
            auto* self = static_cast<Handler*>(data);
            char byte = 0;
            EXPECT_EQ(read(self->pipe[0], &byte, 1), 1);
            self->seen.push_back("readable");
            // Starts a timer that is due at once from inside a pass that is serving a descriptor.
            self->timer.start(0ms, [self] { self->seen.push_back("timer"); });
        },
        &handler);
    ASSERT_EQ(write(handler.pipe[1], "x", 1), 1);
    // Stops right after the pass that read the byte, so the check below sees what that single pass
    // did: the handler ran and the timer did not.
    for (int turn = 0; turn < 1000 && handler.seen.empty(); ++turn) {
        Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT);
    }
    EXPECT_THAT(handler.seen, ElementsAre("readable"));
    Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT);
    EXPECT_THAT(handler.seen, ElementsAre("readable", "timer"));
    // The handler goes before its descriptor is closed, so that Tcl does not go on watching a
    // closed number. It also holds a pointer to the local handler object.
    Tcl_DeleteFileHandler(handler.pipe[0]);
    close(handler.pipe[0]);
    close(handler.pipe[1]);
}

TEST_F(TimersOnTheEventLoop, NeverFireBeforeTheirDeadline)
{
    std::vector<std::chrono::milliseconds> late;
    // Read before the timers start, so their deadlines are no earlier than start plus 3ms and
    // start plus 7ms. Each callback notes how far past that moment it ran; a negative value means
    // too early.
    std::chrono::milliseconds const start = CTimer::now();
    CTimer first([&] { late.push_back(CTimer::now() - start - 3ms); });
    CTimer second([&] { late.push_back(CTimer::now() - start - 7ms); });
    // The later deadline is started first, so the order of starting cannot pass for the order of
    // deadlines.
    second.start(7ms);
    first.start(3ms);
    for (int turn = 0; turn < 100000 && late.size() < 2; ++turn) {
        Tcl_DoOneEvent(TCL_TIMER_EVENTS);
    }
    ASSERT_EQ(late.size(), 2u);
    EXPECT_GE(late[0], 0ms);
    EXPECT_GE(late[1], 0ms);
}

TEST_F(TimersOnTheEventLoop, WaitForAPassThatServesTimers)
{
    int fired = 0;
    CTimer due([&] { ++fired; });
    due.start(0ms);
    // These passes ask for file events only, so the timer stays pending although it is due.
    // TCL_DONT_WAIT keeps them from blocking when there is nothing to read.
    for (int turn = 0; turn < 3; ++turn) {
        Tcl_DoOneEvent(TCL_FILE_EVENTS | TCL_DONT_WAIT);
    }
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(due.isPending());
    for (int turn = 0; turn < 1000 && fired == 0; ++turn) {
        Tcl_DoOneEvent(TCL_TIMER_EVENTS);
    }
    EXPECT_EQ(fired, 1);
}

TEST_F(Timers, ManyPendingFireInDeadlineOrder)
{
    // Thousands of timers with clashing deadlines, a third of them stopped or restarted on the way.
    constexpr int count = 3000;
    std::vector<std::unique_ptr<CTimer>> timers;
    // The deadline expected for each id; -1 marks a stopped timer. The clock stands at zero while
    // timers are started, so a delay is also its deadline.
    std::vector<std::int64_t> deadlineOf(count, -1);
    // A fixed seed repeats the same sequence in each run. The generator returns the upper 16 bits,
    // as the low bits of such a generator repeat after short periods.
    unsigned int seed = 7;
    auto next = [&seed] {
        return (seed = seed * 1103515245u + 12345u) >> 16;
    };
    std::vector<int> startOrder(count);
    int started = 0;
    for (int id = 0; id < count; ++id) {
        timers.push_back(std::make_unique<CTimer>(record(id)));
        // 3000 timers share 500 possible deadlines, about six to each, so ties are common.
        std::int64_t const delay = next() % 500;
        timers.back()->start(std::chrono::milliseconds(delay));
        deadlineOf[id] = delay;
        startOrder[id] = started++;
    }
    for (int id = 0; id < count; id += 3) {
        if (next() % 2 == 0) {
            timers[id]->stop();
            deadlineOf[id] = -1;
        } else {
            std::int64_t const delay = next() % 500;
            timers[id]->start(std::chrono::milliseconds(delay));
            deadlineOf[id] = delay;
            // A restart takes a new number, because it puts the timer behind those already waiting
            // for the same deadline.
            startOrder[id] = started++;
        }
    }
    std::vector<std::tuple<std::int64_t, int, int>> survivors;
    for (int id = 0; id < count; ++id) {
        if (deadlineOf[id] >= 0) {
            survivors.emplace_back(deadlineOf[id], startOrder[id], id);
        }
    }
    // Tuples compare by deadline and then by start number. Start numbers are unique, so the id
    // never decides.
    std::sort(survivors.begin(), survivors.end());
    std::vector<int> expectedOrder;
    for (auto const& [deadline, order, id] : survivors) {
        expectedOrder.push_back(id);
    }
    EXPECT_EQ(CTimer::pendingCount(), survivors.size());
    clock.advance(1s);
    EXPECT_EQ(order, expectedOrder);
    EXPECT_TRUE(std::is_sorted(firedAt.begin(), firedAt.end()));
}

TEST_F(Timers, StreamsOfEqualDelaysFireInDeadlineOrder)
{
    // As a busy stack starts them: at each step of the clock, timers of a few recurring delays (more
    // kinds than the queue keeps runs for), while earlier ones stop or start again.
    constexpr std::int64_t delays[] = {32000, 100, 0, 500, 3000, 64, 32000, 7, 250};
    // Must equal the number of delays, since id % kinds picks one: timer 10 gets 100ms. The delay
    // of 32000 stands there twice, so each step starts two timers with the same deadline.
    constexpr int kinds = 9;
    std::vector<std::unique_ptr<CTimer>> timers;
    std::vector<std::tuple<std::int64_t, int, int>> firings; // deadline, start, id
    // Index into firings of the latest start of each timer.
    std::vector<std::size_t> pendingFiring;                  // of each timer
    unsigned int seed = 11;
    auto next = [&seed] {
        return (seed = seed * 1103515245u + 12345u) >> 16;
    };
    int started = 0;
    auto start = [&](int id) {
        timers[id]->start(std::chrono::milliseconds(delays[id % kinds]));
        pendingFiring[id] = firings.size();
        firings.emplace_back(clock.now().count() + delays[id % kinds], started++, id);
    };
    // Cancels the expected firing of a timer that is about to be stopped or restarted. It has to
    // run before that call, while isPending still tells whether the last start has fired; a firing
    // that took place stays expected.
    auto forget = [&](int id) {
        if (timers[id]->isPending()) {
            std::get<0>(firings[pendingFiring[id]]) = -1;
        }
    };
    for (int step = 0; step < 400; ++step) {
        for (int kind = 0; kind < kinds; ++kind) {
            timers.push_back(std::make_unique<CTimer>(record(static_cast<int>(timers.size()))));
            // The slot must exist before start writes to it.
            pendingFiring.push_back(0);
            start(static_cast<int>(timers.size()) - 1);
        }
        int const stopped = static_cast<int>(next() % timers.size());
        forget(stopped);
        timers[stopped]->stop();
        // May pick the timer just stopped. Then forget changes nothing, and start adds a new
        // firing.
        int const restarted = static_cast<int>(next() % timers.size());
        forget(restarted);
        start(restarted);
        // Moves by 0, 1 or 2ms, so timers of different steps can share a deadline too.
        clock.advance(std::chrono::milliseconds(next() % 3));
    }
    // Longer than the largest delay of 32s, so what is still pending fires.
    clock.advance(40s);
    std::erase_if(firings, [](auto const& firing) { return std::get<0>(firing) < 0; });
    std::sort(firings.begin(), firings.end());
    std::vector<int> expectedOrder;
    for (auto const& [deadline, order, id] : firings) {
        expectedOrder.push_back(id);
    }
    EXPECT_EQ(order, expectedOrder);
    EXPECT_TRUE(std::is_sorted(firedAt.begin(), firedAt.end()));
    EXPECT_EQ(CTimer::pendingCount(), 0u);
}

#ifndef __SANITIZE_ADDRESS__ // the sanitizer brings its own allocator

TEST_F(Timers, HoldRoomForThosePendingNotForThoseStoppedBehindAnOldOne)
{
    // An old timer waits while two others of its delay start and stop by turns, as the calls of a
    // busy stack do behind one long call: the queue's room follows the three pending.
    auto bytesInUse = [] {
        struct mallinfo2 const now = mallinfo2();
        // Adds the blocks that the allocator mapped separately, so that a queue grown large enough
        // to be mapped is counted as well.
        return now.uordblks + now.hblkhd;
    };
    CTimer old(record(0)), a(record(1)), b(record(2));
    old.start(1h);
    a.start(1h);
    std::size_t const before = bytesInUse();
    // Each turn starts one timer before it stops the other, so three are pending for a moment. If
    // a stopped start left even 8 bytes behind, 500,000 turns would hold 4,000,000 bytes, far
    // above the limit. The last turn is odd: it starts a and stops b, which leaves old and a.
    for (int i = 0; i < 500000; ++i) {
        (i % 2 ? a : b).start(1h);
        (i % 2 ? b : a).stop();
    }
    EXPECT_LT(bytesInUse(), before + 1000 * 1000);
    EXPECT_EQ(CTimer::pendingCount(), 2u);
    clock.advance(1h);
    EXPECT_THAT(order, ElementsAre(0, 1));
}

#endif

TEST(TestClock, StopsWhatIsStillPendingWhenItEnds)
{
    int fired = 0;
    // Declared outside the block so that it outlives the clock and can be asked afterwards.
    CTimer timer([&fired] { ++fired; });
    {
        // When this clock ends, the timer with 31s to go is dropped from the queue without its
        // callback being run.
        CTestClock clock;
        timer.start(32s);
        clock.advance(1s);
        EXPECT_EQ(timer.remaining(), 31s);
    }
    EXPECT_FALSE(timer.isPending());
    EXPECT_EQ(CTimer::pendingCount(), 0u);
    EXPECT_EQ(fired, 0);
}
