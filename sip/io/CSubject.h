#pragma once

class CObserver;

/// What can be watched by one observer at a time. The subject does not own the observer.
class CSubject
{
public:
    CSubject() = default;
    CSubject(CSubject const&) = delete;
    CSubject& operator=(CSubject const&) = delete;
    /// Leaves the observer alone: it belongs to the application.
    virtual ~CSubject() = default;

    /// Makes the observer the one observer, replacing any earlier one.
    void registration(CObserver* observer) { set_m_pObserver(observer); }
    /// Forgets the observer only when it is the registered one.
    void unregistration(CObserver const* observer)
    {
        if (observer != nullptr && observer == m_pObserver)
            erase_m_pObserver();
    }
    void set_m_pObserver(CObserver* observer) { m_pObserver = observer; }
    void erase_m_pObserver() { m_pObserver = nullptr; }
    CObserver* getObserver() const { return m_pObserver; }

protected:
    CObserver* m_pObserver = nullptr;
};
