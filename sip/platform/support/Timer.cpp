#include <sip/platform/support/Timer.h>

#include <tcl.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <utility>
#include <vector>

namespace sip::support {

// The pending timers are ordered by (deadline, start order), in two kinds of parts. Timers of one
// delay started one after the other have deadlines that never go down: such a run waits in a ring
// in the order of its starts, so that starting one, stopping one and firing the first cost O(1) and
// touch no other timer. A few runs are kept, each for the delay of the timer that last joined it
// (a busy program starts most of its timers with a handful of delays); a timer that joins none
// waits in a heap of four children to a slot, keyed by (deadline, start order). Each slot holds its
// timer's key, so that a sift reads no timer, and each timer knows its slot, so that stopping one
// is O(log n) too. A heap this wide is half as deep as a binary one.
class TimerQueue
{
public:
    static TimerQueue& instance()
    {
        // Never destroyed: timers that are static objects may stop after the other statics are gone.
        static TimerQueue* queue = new TimerQueue;
        return *queue;
    }

    std::int64_t now() const
    {
        if (m_testClock) {
            return m_testNow;
        }
        return steadyNow();
    }

    static std::int64_t steadyNow()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    std::size_t size() const { return m_heap.size() + m_inRuns; }

    void add(CTimer* timer, std::int64_t delay)
    {
        std::int64_t const start = now();
        delay = std::max<std::int64_t>(delay, 0);
        timer->m_deadline = delay > std::numeric_limits<std::int64_t>::max() - start
                                ? std::numeric_limits<std::int64_t>::max()
                                : start + delay;
        timer->m_order = m_nextOrder++;
        Slot const slot{timer->m_deadline, timer->m_order, timer};
        if (Run* const run = runFor(delay, slot.deadline)) {
            run->push(slot);
            ++m_inRuns;
        } else {
            timer->m_queue = IN_HEAP;
            timer->m_place = static_cast<std::uint32_t>(m_heap.size());
            m_heap.push_back(slot);
            siftUp(timer->m_place);
        }
        arm();
        // Due at once and started outside a pass of the queue's own (by a socket's handler, say):
        // the next pass serves it at its start, with no wait on the descriptors before it. A timer
        // that a firing starts at once waits for the pass after the descriptors were looked at, so
        // that it cannot keep the loop from them.
        if (delay == 0 && !m_firing && !m_testClock) {
            queueEvent();
        }
    }

    void remove(CTimer* timer)
    {
        std::uint8_t const queue = timer->m_queue;
        timer->m_queue = CTimer::NOT_QUEUED;
        if (queue != IN_HEAP) {
            m_runs[queue - FIRST_RUN].drop(timer->m_place);
            --m_inRuns;
            return;
        }
        std::size_t const slot = timer->m_place;
        Slot const last = m_heap.back();
        m_heap.pop_back();
        if (last.timer != timer) {
            place(slot, last);
            siftDown(slot);
            siftUp(last.timer->m_place);
        }
    }

    // Fires, in order, the timers due at `until` that were started before this pass began.
    void fireDue(std::int64_t until, std::uint64_t startedBefore)
    {
        while (Slot const* first = earliest()) {
            if (first->deadline > until || first->order >= startedBefore) {
                break;
            }
            CTimer* const timer = first->timer;
            remove(timer);
            timer->fire();
        }
    }

    void advanceTestClock(std::int64_t by)
    {
        if (!m_testClock) {
            return;
        }
        std::int64_t const target = m_testNow + std::max<std::int64_t>(by, 0);
        for (Slot const* first = earliest(); first != nullptr && first->deadline <= target;
             first = earliest()) {
            CTimer* const timer = first->timer;
            m_testNow = std::max(m_testNow, timer->m_deadline);
            remove(timer);
            timer->fire();
        }
        m_testNow = std::max(m_testNow, target);
    }

    void startTestClock()
    {
        if (m_testClock) {
            return;
        }
        // Pending timers keep the time they have left.
        std::int64_t const from = now();
        m_testClock = true;
        m_testNow = 0;
        forEachSlot([from](Slot& slot) {
            slot.deadline -= from;
            if (slot.timer != nullptr) {
                slot.timer->m_deadline = slot.deadline;
            }
        });
    }

    void endTestClock()
    {
        if (!m_testClock) {
            return;
        }
        // What is still pending belongs to the test's time, which has ended.
        forEachSlot([](Slot& slot) {
            if (slot.timer != nullptr) {
                slot.timer->m_queue = CTimer::NOT_QUEUED;
            }
        });
        m_heap.clear();
        for (Run& run : m_runs) {
            run.clear();
        }
        m_inRuns = 0;
        m_testClock = false;
        m_testNow = 0;
    }

private:
    /// A pending timer with its key; in a run, a stopped timer leaves its slot with no timer.
    struct Slot
    {
        std::int64_t deadline;
        std::uint64_t order;
        CTimer* timer;
    };
    static constexpr std::size_t WIDTH = 4;
    static constexpr std::uint8_t IN_HEAP = 1;
    static constexpr std::uint8_t FIRST_RUN = 2;
    static constexpr std::size_t RUNS = 6;
    static constexpr std::int64_t NO_DELAY = -1;

    /// Timers in the order of their starts, with deadlines that never go down. The slots between
    /// `head` and `tail` (numbers that wrap) are kept in a ring; the first and the last hold a
    /// timer, or the run is empty.
    struct Run
    {
        std::vector<Slot> ring; // a power of two of slots, or none
        std::uint32_t head = 0;
        std::uint32_t tail = 0;
        std::uint32_t pending = 0; // the slots that hold a timer
        std::int64_t lastDelay = NO_DELAY;
        std::uint8_t id = 0;

        bool empty() const { return head == tail; }
        Slot& at(std::uint32_t number) { return ring[number & (ring.size() - 1)]; }
        Slot const& front() const { return ring[head & (ring.size() - 1)]; }
        Slot const& back() const { return ring[(tail - 1) & (ring.size() - 1)]; }

        void push(Slot const& slot)
        {
            if (tail - head == ring.size()) {
                // Stopped timers leave their slots empty behind the first: a ring that is at most
                // half full of timers is closed up instead, so that its room follows the timers
                // pending and not those started since the first.
                if (pending > ring.size() / 2 || ring.empty()) {
                    grow();
                } else {
                    closeUp();
                }
            }
            at(tail) = slot;
            slot.timer->m_queue = id;
            slot.timer->m_place = tail++;
            ++pending;
        }

        void drop(std::uint32_t number)
        {
            at(number).timer = nullptr;
            --pending;
            while (!empty() && at(head).timer == nullptr) {
                ++head;
            }
            while (!empty() && at(tail - 1).timer == nullptr) {
                --tail;
            }
        }

        void grow()
        {
            std::vector<Slot> wider(std::max<std::size_t>(ring.size() * 2, 16));
            for (std::uint32_t number = head; number != tail; ++number) {
                wider[number & (wider.size() - 1)] = at(number);
            }
            ring.swap(wider);
        }

        /// Moves the timers to the front of the ring, in their order.
        void closeUp()
        {
            std::uint32_t to = head;
            for (std::uint32_t number = head; number != tail; ++number) {
                Slot const slot = at(number);
                if (slot.timer != nullptr) {
                    slot.timer->m_place = to;
                    at(to++) = slot;
                }
            }
            tail = to;
        }

        void clear()
        {
            head = tail = pending = 0;
            lastDelay = NO_DELAY;
        }
    };

    // The run that a timer of this delay and deadline joins at its end: the one that took the
    // last timer of the same delay, else one that is empty; none when all are taken by others, or
    // when the deadline would come before the last of the run.
    Run* runFor(std::int64_t delay, std::int64_t deadline)
    {
        Run* free = nullptr;
        for (Run& run : m_runs) {
            if (run.empty()) {
                if (free == nullptr) {
                    free = &run;
                }
            } else if (run.lastDelay == delay) {
                if (run.back().deadline > deadline) {
                    return nullptr;
                }
                return &run;
            }
        }
        if (free != nullptr) {
            free->lastDelay = delay;
        }
        return free;
    }

    // The first of the timers to fire, or null when none is pending.
    Slot const* earliest() const
    {
        Slot const* first = m_heap.empty() ? nullptr : &m_heap.front();
        for (Run const& run : m_runs) {
            if (!run.empty() && (first == nullptr || earlier(run.front(), *first))) {
                first = &run.front();
            }
        }
        return first;
    }

    template <typename Visit> void forEachSlot(Visit visit)
    {
        for (Slot& slot : m_heap) {
            visit(slot);
        }
        for (Run& run : m_runs) {
            for (std::uint32_t number = run.head; number != run.tail; ++number) {
                visit(run.at(number));
            }
        }
    }

    static bool earlier(Slot const& a, Slot const& b)
    {
        return a.deadline != b.deadline ? a.deadline < b.deadline : a.order < b.order;
    }

    void place(std::size_t at, Slot const& slot)
    {
        m_heap[at] = slot;
        slot.timer->m_place = static_cast<std::uint32_t>(at);
    }

    void siftUp(std::size_t at)
    {
        Slot const moving = m_heap[at];
        while (at > 0) {
            std::size_t const parent = (at - 1) / WIDTH;
            if (!earlier(moving, m_heap[parent])) {
                break;
            }
            place(at, m_heap[parent]);
            at = parent;
        }
        place(at, moving);
    }

    void siftDown(std::size_t at)
    {
        Slot const moving = m_heap[at];
        std::size_t const count = m_heap.size();
        for (;;) {
            std::size_t const first = WIDTH * at + 1;
            if (first >= count) {
                break;
            }
            std::size_t const end = std::min(first + WIDTH, count);
            std::size_t child = first;
            for (std::size_t other = first + 1; other < end; ++other) {
                if (earlier(m_heap[other], m_heap[child])) {
                    child = other;
                }
            }
            if (!earlier(m_heap[child], moving)) {
                break;
            }
            place(at, m_heap[child]);
            at = child;
        }
        place(at, moving);
    }

    // The queue is an event source of the Tcl event loop: before each wait it bounds the wait by
    // the earliest deadline, and after it queues one event when that deadline has come. Starting or
    // stopping a timer then touches no Tcl timer, and a pass serves what is due with one event.
    void arm()
    {
        if (m_sourceMade || m_testClock) {
            return;
        }
        m_sourceMade = true;
        Tcl_CreateEventSource(&TimerQueue::onTclSetup, &TimerQueue::onTclCheck, this);
    }

    static constexpr std::int64_t MICROS_PER_MS = 1000;
    // Longer waits are cut to this: the source bounds the next wait again after each.
    static constexpr std::int64_t LONGEST_WAIT_MS = std::int64_t{INT_MAX};

    static std::int64_t steadyMicros()
    {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }

    // Whether the loop serves timers in this pass, and has some of ours to serve.
    bool watches(int flags) const { return (flags & TCL_TIMER_EVENTS) != 0 && !m_testClock && size() != 0; }

    static void onTclSetup(ClientData data, int flags)
    {
        auto* const queue = static_cast<TimerQueue*>(data);
        if (!queue->watches(flags)) {
            return;
        }
        Tcl_Time wait{0, 0};
        if (!queue->m_eventQueued) {
            std::int64_t const nowMicros = steadyMicros();
            std::int64_t const nowMs = nowMicros / MICROS_PER_MS;
            std::int64_t const deadline = queue->earliest()->deadline;
            if (deadline > nowMs) {
                // Until the deadline's millisecond begins: the clock then reads the deadline.
                std::int64_t const micros =
                    std::min(deadline - nowMs, LONGEST_WAIT_MS) * MICROS_PER_MS - nowMicros % MICROS_PER_MS;
                wait.sec = static_cast<long>(micros / 1000000);
                wait.usec = static_cast<long>(micros % 1000000);
            }
        }
        Tcl_SetMaxBlockTime(&wait);
    }

    static void onTclCheck(ClientData data, int flags)
    {
        auto* const queue = static_cast<TimerQueue*>(data);
        if (queue->watches(flags) && queue->earliest()->deadline <= queue->now()) {
            queue->queueEvent();
        }
    }

    void queueEvent()
    {
        if (m_eventQueued) {
            return;
        }
        m_eventQueued = true;
        auto* const event = static_cast<Tcl_Event*>(static_cast<void*>(Tcl_Alloc(sizeof(Tcl_Event))));
        event->proc = &TimerQueue::onTclEvent;
        event->nextPtr = nullptr;
        Tcl_QueueEvent(event, TCL_QUEUE_TAIL);
    }

    static int onTclEvent(Tcl_Event* /*event*/, int flags)
    {
        if ((flags & TCL_TIMER_EVENTS) == 0) {
            return 0; // left queued for a pass that serves timers
        }
        TimerQueue& queue = instance();
        queue.m_eventQueued = false;
        if (!queue.m_testClock) {
            bool const outer = queue.m_firing; // a callback may turn the loop itself
            queue.m_firing = true;
            queue.fireDue(queue.now(), queue.m_nextOrder);
            queue.m_firing = outer;
        }
        return 1;
    }

    TimerQueue()
    {
        for (std::size_t i = 0; i < RUNS; ++i) {
            m_runs[i].id = static_cast<std::uint8_t>(FIRST_RUN + i);
        }
    }

    std::vector<Slot> m_heap;
    Run m_runs[RUNS];
    std::size_t m_inRuns = 0; ///< pending timers in the runs
    std::uint64_t m_nextOrder = 0;
    bool m_sourceMade = false;
    bool m_eventQueued = false;
    bool m_firing = false; ///< timers of a pass of the event loop are firing
    bool m_testClock = false;
    std::int64_t m_testNow = 0;
};

} // namespace sip::support

using sip::support::TimerQueue;

void CTimer::start(std::chrono::milliseconds delay)
{
    stop();
    TimerQueue::instance().add(this, delay.count());
}

void CTimer::start(std::chrono::milliseconds delay, Callback onFire)
{
    setCallback(std::move(onFire));
    start(delay);
}

void CTimer::start(std::int64_t delayMs, Proc proc, void* clientData)
{
    // The pointer and its argument are kept as they are: nothing to wrap or allocate per start.
    if (m_ownsCallback)
        dropCallback();
    m_proc = proc;
    m_clientData = clientData;
    if (proc == nullptr) {
        stop();
        return;
    }
    start(std::chrono::milliseconds(delayMs));
}

void CTimer::runCallback(void* callback)
{
    (*static_cast<Callback*>(callback))();
}

void CTimer::setCallback(Callback onFire)
{
    if (m_ownsCallback)
        dropCallback();
    m_proc = nullptr;
    if (onFire) {
        m_clientData = new Callback(std::move(onFire));
        m_proc = &runCallback;
        m_ownsCallback = true;
    }
}

void CTimer::dropCallback()
{
    delete static_cast<Callback*>(m_clientData);
    m_clientData = nullptr;
    m_proc = nullptr;
    m_ownsCallback = false;
}

void CTimer::markDestroyed() const
{
    for (Firing* firing = s_firing; firing != nullptr; firing = firing->outer) {
        if (firing->timer == this) {
            firing->destroyed = true;
        }
    }
}

void CTimer::unqueue()
{
    TimerQueue::instance().remove(this);
}

std::chrono::milliseconds CTimer::remaining() const
{
    if (!isPending()) {
        return std::chrono::milliseconds(0);
    }
    return std::chrono::milliseconds(std::max<std::int64_t>(m_deadline - TimerQueue::instance().now(), 0));
}

std::chrono::milliseconds CTimer::now()
{
    return std::chrono::milliseconds(TimerQueue::instance().now());
}

std::size_t CTimer::pendingCount()
{
    return TimerQueue::instance().size();
}

void CTimer::fire()
{
    // The callback is taken out while it runs: it may destroy this timer (with its owner), which
    // its firing then shows, or set one of its own; a callback that sets none leaves the timer
    // with the one that fired.
    Proc const proc = m_proc;
    void* const clientData = m_clientData;
    bool const owned = m_ownsCallback;
    m_proc = nullptr;
    m_ownsCallback = false;
    Firing firing{this, false, s_firing};
    {
        struct Scope
        {
            CTimer& timer;
            Firing& firing;
            ~Scope()
            {
                s_firing = firing.outer;
                if (!firing.destroyed)
                    --timer.m_firings;
            }
        } const scope{*this, firing};
        s_firing = &firing;
        ++m_firings;
        if (proc != nullptr) {
            proc(clientData);
        }
    }
    if (!firing.destroyed && m_proc == nullptr) {
        m_proc = proc;
        m_clientData = clientData;
        m_ownsCallback = owned;
    } else if (owned) {
        delete static_cast<Callback*>(clientData);
    }
}

CTestClock::CTestClock()
{
    TimerQueue::instance().startTestClock();
}

CTestClock::~CTestClock()
{
    TimerQueue::instance().endTestClock();
}

void CTestClock::advance(std::chrono::milliseconds by)
{
    TimerQueue::instance().advanceTestClock(by.count());
}
