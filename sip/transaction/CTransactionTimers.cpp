#include <sip/platform/support/Random.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CTransactionState.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <utility>

namespace {

// How a timer's next delay is found (RFC 3261, 17.1.1.2, 17.1.2.2, 17.2.1; RFC 3262, 3).
enum class Rule
{
    Doubling,       ///< T1, then doubled without limit
    DoublingUpToT2, ///< T1, then doubled and held at T2
    TimerB,         ///< T1 shifted by the retransmission count for B
    TimerD,         ///< 32 s and a random part below T1
    SixtyFourT1,    ///< 64 x T1
    Fixed,          ///< set at construction
};

struct TimerRow
{
    stack::SipTransactionTimer timer;
    char letter;      ///< in traces
    char startLetter; ///< in the start trace
    Rule rule;
    CTimer::Proc fires;
};

constexpr TimerRow timers[] = {
    // timer             letter start rule                   callback
    {stack::TimerA, 'A', 'A', Rule::Doubling, CTransaction::fnTimerAFires},
    {stack::TimerB, 'B', 'B', Rule::TimerB, CTransaction::fnTimerBFires},
    {stack::TimerC, 'C', 'C', Rule::Fixed, CTransaction::fnTimerCFires},
    {stack::TimerD, 'D', 'D', Rule::TimerD, CTransaction::fnTimerDFires},
    {stack::TimerE, 'E', 'E', Rule::DoublingUpToT2, CTransaction::fnTimerEFires},
    {stack::TimerF, 'F', 'F', Rule::SixtyFourT1, CTransaction::fnTimerFFires},
    {stack::TimerG, 'G', 'G', Rule::DoublingUpToT2, CTransaction::fnTimerGFires},
    {stack::TimerH, 'H', 'H', Rule::SixtyFourT1, CTransaction::fnTimerHFires},
    {stack::TimerI, 'I', 'I', Rule::Fixed, CTransaction::fnTimerIFires},
    {stack::TimerJ, 'J', 'J', Rule::SixtyFourT1, CTransaction::fnTimerJFires},
    {stack::TimerK, 'K', 'K', Rule::Fixed, CTransaction::fnTimerKFires},
    {stack::TimerCancel, 'L', 'Q', Rule::SixtyFourT1, CTransaction::fnTimerCancelFires},
    {stack::TimerR1, '1', '1', Rule::Doubling, CTransaction::fnTimerR1Fires},
    {stack::TimerR2, '2', '2', Rule::SixtyFourT1, CTransaction::fnTimerR2Fires},
};
static_assert(std::size(timers) == CTransaction::TimerCount);

bool inRange(stack::SipTransactionTimer timer)
{
    return timer >= 0 && timer < CTransaction::TimerCount;
}

// A delay that would not fit waits as long as a timer can, rather than wrapping and firing early.
int clamped(std::int64_t delay)
{
    return delay > INT_MAX ? INT_MAX : static_cast<int>(delay);
}

void fire(void* data, stack::SipTransactionTimer timer)
{
    auto* transaction = static_cast<CTransaction*>(data);
    if (!transaction || !transaction->getTransactionState())
        return;
    transaction->setTimerToken(timer, nullptr);
    transaction->getTransactionState()->timerFires(transaction, timer);
}

} // namespace

char sip::transaction::timerLetter(stack::SipTransactionTimer timer, bool asStarted)
{
    if (!inRange(timer))
        return '?';
    return asStarted ? timers[timer].startLetter : timers[timer].letter;
}

int CTransaction::updateTimerDelay(stack::SipTransactionTimer timer)
{
    if (!inRange(timer))
        return 0;
    int const t1 = m_pMngData ? m_pMngData->getStackCtxInitialTimeout(m_pInitRequest) : 0;
    SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::updateTimerDelay] timer T1=%d", getInstNumber(), t1);
    int& delay = m_delays[timer];
    switch (timers[timer].rule) {
    case Rule::Doubling:
    case Rule::DoublingUpToT2:
        if (delay == 0) {
            delay = t1;
            break;
        }
        delay = clamped(static_cast<std::int64_t>(delay) * 2);
        if (timers[timer].rule == Rule::DoublingUpToT2) {
            int const t2 = m_pMngData ? m_pMngData->getStackCtxTimerT2(m_pInitRequest) : 0;
            if (delay > t2)
                delay = t2;
        }
        SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::updateTimerDelay] timer A,G,E,R1=%d", getInstNumber(),
                  delay);
        break;
    case Rule::TimerB:
        if (delay == 0) {
            int const n = m_pMngData ? m_pMngData->getStackCtxRetransNbForTimerB(m_pInitRequest) & 63 : 0;
            delay = n >= 32 ? 0 : clamped(static_cast<std::int64_t>(t1) << n);
            SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::updateTimerDelay] timer B=%d, retransNb=%d",
                      getInstNumber(), delay, n);
        }
        break;
    case Rule::TimerD:
        if (delay == 0) {
            delay = 32000 + (t1 > 0 ? static_cast<int>(BrvRandom() % t1) : 0);
            SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::updateTimerDelay] timer D=%d", getInstNumber(),
                      delay);
        }
        break;
    case Rule::SixtyFourT1:
        if (delay == 0)
            delay = clamped(static_cast<std::int64_t>(t1) * 64);
        break;
    case Rule::Fixed:
        break;
    }
    return delay;
}

int CTransaction::startTimer(stack::SipTransactionTimer timer)
{
    if (!inRange(timer))
        return -1;
    int const delay = updateTimerDelay(timer);
    if (delay < 1)
        return 0;
    freeTimerToken(timer);
    SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::startTimer] Timer %c is started (delay = %d ms)",
              getInstNumber(), timers[timer].startLetter, delay);
    if (timer == stack::TimerCancel)
        freeTimerToken(stack::TimerC);
    m_startedTimers |= static_cast<std::uint16_t>(1u << timer);
    m_timers[timer].start(delay, timers[timer].fires, this);
    return 0;
}

void CTransaction::freeTimerToken(stack::SipTransactionTimer timer)
{
    if (!inRange(timer) || !m_timers[timer].isPending())
        return;
    SIP_TRACE(TRACE_DETAIL, "%4x [CTransaction::freeTimerToken] Timer %c is freed", getInstNumber(),
              timers[timer].letter);
    m_timers[timer].stop();
}

void CTransaction::freeAllTimerTokens()
{
    // Most of the fourteen never ran: only those started since the last call are looked at.
    for (unsigned int started = std::exchange(m_startedTimers, 0); started != 0; started &= started - 1)
        freeTimerToken(static_cast<stack::SipTransactionTimer>(std::countr_zero(started)));
}

void CTransaction::setTimerDelay(stack::SipTransactionTimer timer, int delay)
{
    if (inRange(timer))
        m_delays[timer] = delay;
}

int CTransaction::setTimerToken(stack::SipTransactionTimer timer, Tcl_TimerToken token)
{
    if (!inRange(timer) || token)
        return -1;
    m_timers[timer].stop();
    return 0;
}

int CTransaction::getTimerDelay(stack::SipTransactionTimer timer) const
{
    return inRange(timer) ? m_delays[timer] : 0;
}

bool CTransaction::isTimerRunning(stack::SipTransactionTimer timer) const
{
    return inRange(timer) && m_timers[timer].isPending();
}

void CTransaction::fnTimerAFires(void* t)
{
    fire(t, stack::TimerA);
}
void CTransaction::fnTimerBFires(void* t)
{
    fire(t, stack::TimerB);
}
void CTransaction::fnTimerCFires(void* t)
{
    fire(t, stack::TimerC);
}
void CTransaction::fnTimerDFires(void* t)
{
    fire(t, stack::TimerD);
}
void CTransaction::fnTimerEFires(void* t)
{
    fire(t, stack::TimerE);
}
void CTransaction::fnTimerFFires(void* t)
{
    fire(t, stack::TimerF);
}
void CTransaction::fnTimerGFires(void* t)
{
    fire(t, stack::TimerG);
}
void CTransaction::fnTimerHFires(void* t)
{
    fire(t, stack::TimerH);
}
void CTransaction::fnTimerIFires(void* t)
{
    fire(t, stack::TimerI);
}
void CTransaction::fnTimerJFires(void* t)
{
    fire(t, stack::TimerJ);
}
void CTransaction::fnTimerKFires(void* t)
{
    fire(t, stack::TimerK);
}
void CTransaction::fnTimerCancelFires(void* t)
{
    fire(t, stack::TimerCancel);
}
void CTransaction::fnTimerR1Fires(void* t)
{
    fire(t, stack::TimerR1);
}
void CTransaction::fnTimerR2Fires(void* t)
{
    fire(t, stack::TimerR2);
}
