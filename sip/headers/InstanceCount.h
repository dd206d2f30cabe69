#pragma once

/// The counters and instance numbers of one class X of the header family.
///
/// X counts its live objects (`m_ulCurrentNb`) and the objects ever built (`m_ulTotalNb`), and each
/// object draws a number from X's rolling counter, which runs 1, 2, ..., 256, then 0, 1 again. The
/// object's instance number, printed with "%4x" at the head of its traces, is X::INSTANCE_BASE plus
/// that number, so it may reach the base of the next class. A copy draws a number of its own; an
/// assignment keeps the target's. The class names its rolling counter as it is known:
///
///     static inline int& m_iCSipCallIdCpt = m_iRollingCpt;
template <class X> class InstanceCount
{
public:
    static inline unsigned long m_ulCurrentNb = 0;
    static inline unsigned long m_ulTotalNb = 0;

    /// Advances the rolling counter and returns its new value.
    static int updateInstCount()
    {
        m_iRollingCpt = m_iRollingCpt <= 255 ? m_iRollingCpt + 1 : 0;
        return m_iRollingCpt;
    }
    static unsigned long getCurrentNb() { return m_ulCurrentNb; }
    static unsigned long getTotalNb() { return m_ulTotalNb; }

protected:
    static inline int m_iRollingCpt = 0;

    InstanceCount() : m_ulInstCounter(draw()) {}
    InstanceCount(InstanceCount const&) : m_ulInstCounter(draw()) {}
    InstanceCount& operator=(InstanceCount const&) { return *this; }
    ~InstanceCount() { --m_ulCurrentNb; }

    /// The number this object drew, plus the class's base.
    unsigned int instNumber() const { return X::INSTANCE_BASE + m_ulInstCounter; }

private:
    static unsigned int draw()
    {
        ++m_ulCurrentNb;
        ++m_ulTotalNb;
        return static_cast<unsigned int>(updateInstCount());
    }

    unsigned int m_ulInstCounter;
};
