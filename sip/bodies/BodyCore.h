#pragma once

// What the body classes share: a counted handle on a core structure, the live and total counts of
// a class, the alarms that name a class and its operation, and the hand-over of texts to the core.

#include <sip/platform/parser/SipTypes.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace sip::bodies {

/// One reference on a counted core structure, given back with the structure's own free function
/// when the handle goes or takes another one. It adopts the reference it is handed; `share` takes a
/// new one on a structure that someone else holds.
template <class T, void (*Release)(T*)> class CoreHandle
{
public:
    CoreHandle() = default;
    explicit CoreHandle(T* adopted) : m_p(adopted) {}
    CoreHandle(CoreHandle const&) = delete;
    CoreHandle& operator=(CoreHandle const&) = delete;
    CoreHandle(CoreHandle&& other) noexcept : m_p(other.release()) {}
    CoreHandle& operator=(CoreHandle&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    ~CoreHandle() { reset(); }

    static CoreHandle share(T* held)
    {
        if (held)
            ++held->dRefCount;
        return CoreHandle(held);
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    /// Adopts another reference (null for none), then gives back the one held.
    void reset(T* adopted = nullptr)
    {
        if (T* old = std::exchange(m_p, adopted))
            Release(old);
    }
    /// Takes a new reference on a structure held elsewhere, then gives back the one held.
    void shareFrom(T* held)
    {
        if (held)
            ++held->dRefCount;
        reset(held);
    }
    /// Empties the handle and gives the slot that a core function fills with a new structure.
    T** out()
    {
        reset();
        return &m_p;
    }
    /// Hands the reference over; the handle is empty afterwards.
    T* release() { return std::exchange(m_p, nullptr); }

private:
    T* m_p = nullptr;
};

/// The live and total objects of a class; every constructor counts, the destructor uncounts.
template <class Class> class InstanceCount
{
public:
    static unsigned long getCurrentNb() { return m_ulCurrentNb; }
    static unsigned long getTotalNb() { return m_ulTotalNb; }

protected:
    InstanceCount()
    {
        ++m_ulCurrentNb;
        ++m_ulTotalNb;
    }
    InstanceCount(InstanceCount const&) : InstanceCount() {}
    InstanceCount& operator=(InstanceCount const&) { return *this; }
    ~InstanceCount() { --m_ulCurrentNb; }

private:
    static inline unsigned long m_ulCurrentNb = 0;
    static inline unsigned long m_ulTotalNb = 0;
};

/// The class that a body's alarms name: "[CSipSdpMessage::setSession] sdp_setSession FAILED => ...".
struct Voice
{
    char const* className;

    /// "[Class::operation] function FAILED => error text".
    void coreFailed(int level, char const* operation, char const* function, SipError err) const
    {
        send_alarm(level, "[%s::%s] %s FAILED => %s", className, operation, function,
                   stack::getVoziruErrorAsString(err));
    }
    /// "[Class::Class] Invalid parameter", level 4.
    void invalidParameter() const
    {
        send_alarm(ALARM_OP_FAILED, "[%s::%s] Invalid parameter", className, className);
    }
};

/// True when a text could add a line to a body (CR or LF): such texts are refused.
inline bool breaksLine(char const* text)
{
    return text && std::strpbrk(text, "\r\n") != nullptr;
}

/// A heap copy for the core; null stays null.
inline char* heapCopy(char const* text)
{
    return text ? strdup(text) : nullptr;
}

/// Hands a heap copy of `text` to a core setter, `give(copy, &err)`, which owns it on success. On a
/// refusal the copy is freed and the level-3 alarm names the operation and `function`: -1. The copy
/// is made before the core drops the old value, so a text that the structure itself holds may be
/// handed back to it.
template <class Give>
int handTextToCore(Voice voice, char const* operation, char const* function, char const* text, Give&& give)
{
    char* copy = heapCopy(text);
    SipError err = E_NO_ERROR;
    if (give(copy, &err))
        return 0;
    std::free(copy);
    voice.coreFailed(ALARM_CORE_FAILED, operation, function, err);
    return -1;
}

} // namespace sip::bodies
