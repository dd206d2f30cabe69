#pragma once

#include <sip/platform/parser/SipPool.h>

#include <cstddef>

/// Base of the objects that come and go by the dozen with every message or call (the header and
/// line objects, a dialog's route set and session timer): they are drawn from the core's pool. A
/// derived object is released with its own size, which a class hierarchy gives through its virtual
/// destructor.
struct PoolAllocated
{
    static void* operator new(std::size_t size) { return sip::core::poolAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept
    {
        sip::core::poolRelease(block, size);
    }
};
