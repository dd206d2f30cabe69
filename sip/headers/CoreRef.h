#pragma once

// Counted handles over the parser core's structures.

#include <sip/platform/parser/SipCore.h>

#include <cstdlib>
#include <utility>

/// One reference on a counted core structure, dropped with the structure's own free function when
/// the handle goes or is given another structure. A handle adopts the reference it is given (a
/// `sip_init` result, a structure getter's result); `share` takes a new one.
///
///     ParamRef param;
///     if (!sip_getParamAtIndexFromContentTypeHdr(header, param.out(), i, &err))
///         return nullptr; // nothing to release
///     ... // the reference is dropped on every return
template <class T, void (*Release)(T*)> class CoreRef
{
public:
    CoreRef() = default;
    /// Adopts one reference (null for none).
    explicit CoreRef(T* adopted) : m_p(adopted) {}
    CoreRef(CoreRef&& other) noexcept : m_p(other.release()) {}
    CoreRef& operator=(CoreRef&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    CoreRef(CoreRef const&) = delete;
    CoreRef& operator=(CoreRef const&) = delete;
    ~CoreRef() { reset(); }

    /// A handle with a reference of its own on a structure that someone else holds.
    static CoreRef share(T* held)
    {
        if (held)
            ++held->dRefCount;
        return CoreRef(held);
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    /// Hands the reference to the caller; the handle is empty afterwards.
    T* release() { return std::exchange(m_p, nullptr); }
    /// Adopts another reference, then drops the one held: resetting to the held structure keeps it.
    void reset(T* adopted = nullptr)
    {
        T* old = std::exchange(m_p, adopted);
        if (old)
            Release(old);
    }
    /// Empties the handle and gives the place a core function writes its new structure to.
    T** out()
    {
        reset();
        return &m_p;
    }

private:
    T* m_p = nullptr;
};

namespace sip::headers {
/// Releases a header shell: the shell's reference on its body, then the shell's own memory.
inline void releaseShell(SipHeader* shell)
{
    sip_deleteSipHeader(shell);
}
} // namespace sip::headers

/// A header shell with its reference on the body. The shell is never shared; the body may be.
using HeaderShell = CoreRef<SipHeader, sip::headers::releaseShell>;
using AddrSpecRef = CoreRef<SipAddrSpec, sip_freeSipAddrSpec>;
using ParamRef = CoreRef<SipParam, sip_freeSipParam>;
using ReqLineRef = CoreRef<SipReqLine, sip_freeSipReqLine>;
using StatusLineRef = CoreRef<SipStatusLine, sip_freeSipStatusLine>;
using MessageRef = CoreRef<SipMessage, sip_freeSipMessage>;
