#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace sip::support {
class TimerQueue;
} // namespace sip::support

/// A one-shot timer of the Tcl event loop: the stack's only timer.
///
/// Every pending timer waits in one queue, ordered by deadline and, for equal deadlines, by the
/// order in which they were started; the queue is one event source of the Tcl event loop that wakes
/// it for the earliest, so starting or stopping costs O(log n) whatever the number pending, and O(1)
/// for a timer of a delay that other timers started just before it also have. The callbacks run
/// from the Tcl event loop.
///
/// The timer is stopped by its destructor, so an owner that holds it as a member never leaves a
/// timer behind. A callback may start or stop any timer (its own included: restarting it re-arms
/// it) and may destroy the owner of the timer that fires. A timer started by a callback with a zero
/// delay fires on the next pass of the event loop, as a Tcl timer does, and a pass of the loop that
/// serves no timer events (`Tcl_DoOneEvent` without `TCL_TIMER_EVENTS`) fires none.
///
/// Outside a test clock the host must have initialised Tcl (`Tcl_FindExecutable`) first.
class CTimer
{
public:
    using Callback = std::function<void()>;
    /// The callback form of Tcl's timers: a function and the one pointer that it receives.
    using Proc = void (*)(void* clientData);

    CTimer() = default;
    explicit CTimer(Callback onFire) { setCallback(std::move(onFire)); }
    ~CTimer()
    {
        if (m_firings != 0) {
            markDestroyed();
        }
        stop();
        if (m_ownsCallback) {
            dropCallback();
        }
    }
    CTimer(CTimer const&) = delete;
    CTimer& operator=(CTimer const&) = delete;

    /// Starts the timer with its callback, `delay` from now (a negative delay counts as 0). A
    /// pending timer starts again from now.
    void start(std::chrono::milliseconds delay);
    /// Sets the callback and starts the timer.
    void start(std::chrono::milliseconds delay, Callback onFire);
    /// Starts the timer with Tcl's callback form; a null `proc` only stops it.
    void start(std::int64_t delayMs, Proc proc, void* clientData);
    /// Stops the timer; nothing happens when it is not pending (it fired, or never started).
    void stop()
    {
        if (isPending()) {
            unqueue();
        }
    }

    bool isPending() const { return m_queue != NOT_QUEUED; }
    /// The time left until a pending timer fires (0 when it is due or not pending).
    std::chrono::milliseconds remaining() const;

    /// The timers' clock: steady time, or the test clock while a `CTestClock` lives.
    static std::chrono::milliseconds now();
    /// The number of pending timers of the process.
    static std::size_t pendingCount();

private:
    friend class sip::support::TimerQueue;
    /// A firing under way, the innermost first: a timer that a callback destroys marks the
    /// firings of its own, which then leave it alone.
    struct Firing
    {
        CTimer const* timer;
        bool destroyed;
        Firing* outer;
    };

    void fire();
    void unqueue();
    void markDestroyed() const;
    /// The function that stands for a callback of the std::function form, which the timer owns
    /// on the heap as its argument (`m_ownsCallback`): a timer stays as small as one with Tcl's
    /// form, which the stack's own timers take.
    static void runCallback(void* callback);
    void setCallback(Callback onFire);
    void dropCallback();

    static constexpr std::uint8_t NOT_QUEUED = 0;

    static inline constinit Firing* s_firing = nullptr;

    Proc m_proc = nullptr;
    void* m_clientData = nullptr;
    std::int64_t m_deadline = 0;
    std::uint64_t m_order = 0;
    std::uint32_t m_place = 0;   ///< the slot of a pending timer in its part of the queue
    std::uint16_t m_firings = 0; ///< firings of this timer under way, in `s_firing`
    bool m_ownsCallback = false;
    std::uint8_t m_queue = NOT_QUEUED; ///< which part of the queue holds the pending timer
};

/// A clock for tests: while one lives, the timers' time stands still until `advance` moves it, and
/// the event loop fires none. It starts at 0; timers pending before keep the time they had left. Timers
/// still pending when it ends are stopped, so no test leaves one to the next.
class CTestClock
{
public:
    CTestClock();
    ~CTestClock();
    CTestClock(CTestClock const&) = delete;
    CTestClock& operator=(CTestClock const&) = delete;

    /// Moves time forward by `by`, firing each timer that falls due on the way at its own moment,
    /// in order, timers started by those callbacks included.
    void advance(std::chrono::milliseconds by);
    std::chrono::milliseconds now() const { return CTimer::now(); }
};
