#pragma once

// The core's own small-block pool: core structures and the arrays of core lists come and go by the
// dozen with every message. Blocks are kept by size class in free lists; nothing is locked (one
// thread uses the core). In sanitized builds every block is a plain heap block, so that the
// sanitizers see each one.

#include <cstddef>
#include <cstdlib>
#include <new>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sip::core {

#if defined(__SANITIZE_ADDRESS__)
#define SIP_CORE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIP_CORE_POOL 0
#endif
#endif
#ifndef SIP_CORE_POOL
#define SIP_CORE_POOL 1
#endif

struct CorePool
{
    static constexpr std::size_t grain = 16;
    // Blocks up to 512 bytes (an SDP body's structure is above 256); larger ones are heap blocks.
    static constexpr std::size_t classes = 32;
    struct FreeBlock
    {
        FreeBlock* next;
    };
    FreeBlock* free[classes + 1];
    char* chunk;
    std::size_t left;
};
/// Trivially destructible and constant-initialised: usable from any static constructor or
/// destructor, and never given back.
extern constinit CorePool corePool;

void* poolRefill(std::size_t sizeClass);
void* poolLarge(std::size_t size);
void poolReleaseLarge(void* block) noexcept;

#if SIP_CORE_POOL

inline void* poolAllocate(std::size_t size)
{
    std::size_t sizeClass = (size + CorePool::grain - 1) / CorePool::grain;
    if (sizeClass > CorePool::classes || sizeClass == 0)
        return poolLarge(size);
    if (CorePool::FreeBlock* block = corePool.free[sizeClass]) {
        corePool.free[sizeClass] = block->next;
        return block;
    }
    return poolRefill(sizeClass);
}

inline void poolRelease(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    std::size_t sizeClass = (size + CorePool::grain - 1) / CorePool::grain;
    if (sizeClass > CorePool::classes || sizeClass == 0)
        return poolReleaseLarge(block);
    auto* free = static_cast<CorePool::FreeBlock*>(block);
    free->next = corePool.free[sizeClass];
    corePool.free[sizeClass] = free;
}
#else
inline void* poolAllocate(std::size_t size)
{
    return poolLarge(size);
}

inline void poolRelease(void* block, std::size_t) noexcept
{
    poolReleaseLarge(block);
}
#endif

/// Texts of the core are heap blocks (malloc memory), since whoever holds one may give it to
/// `free`. The core takes them with heapBlock and gives back those it releases itself with
/// releaseHeapBlock, which keeps a bounded number of small blocks by the room they have and hands
/// them out again; a block given to `free` instead simply leaves. releaseHeapBlock takes any malloc
/// block (a text handed in by a caller too) and null. In sanitized builds they are plain malloc and
/// free. (The header shells of sip_initSipHeader are heap blocks as well, kept apart: SipHeader.cpp.)
void* heapBlockFromHeap(std::size_t size);

// Kept heap blocks by room: class c holds blocks with room for at least 16 c + 8 bytes, which is
// what the heap gives for a request of that size. A block's room is read from the heap, so a block
// of any origin goes to a class whose room it has. Messages go in bursts (the transactions that
// end together let go of hundreds of texts at once): the kept blocks are bounded by their bytes,
// not by a count per class.
struct KeptBlocks
{
    static constexpr std::size_t classes = 16;
    static constexpr std::size_t maxBytes = 1 << 20;
    CorePool::FreeBlock* free[classes + 1];
    /// The room of the kept blocks in units of 8 bytes (a class's room is 2 c + 1 of them): one
    /// addition to keep or take a block.
    std::size_t units;
    static constexpr std::size_t maxUnits = maxBytes / 8;

    static constexpr std::size_t roomOf(std::size_t sizeClass) { return sizeClass * 16 + 8; }
    static constexpr std::size_t unitsOf(std::size_t sizeClass) { return sizeClass * 2 + 1; }
    static constexpr std::size_t classFor(std::size_t size)
    {
        return size <= roomOf(1) ? 1 : (size - 8 + 15) / 16;
    }
    /// The largest class whose room a block of `room` bytes has. A value outside 1 to `classes`
    /// (a room under that of class 1 gives 0 or wraps around) is a block that is not kept: the
    /// one unsigned test of keepable tells both ends.
    static constexpr std::size_t classOfRoom(std::size_t room) { return (room - 8) / 16; }
    static constexpr bool keepable(std::size_t sizeClass) { return sizeClass - 1 < classes; }
};
/// Defined in every build, as corePool is; only builds that keep blocks use it.
extern constinit KeptBlocks keptBlocks;

#if SIP_CORE_POOL && defined(__GLIBC__)
#define SIP_CORE_KEEPS_HEAP_BLOCKS 1

/// A heap block of at least `size` bytes; a kept one when there is one (every text copied takes
/// one: the kept case is inline).
inline void* heapBlock(std::size_t size)
{
    std::size_t const sizeClass = KeptBlocks::classFor(size);
    if (sizeClass <= KeptBlocks::classes) {
        if (CorePool::FreeBlock* block = keptBlocks.free[sizeClass]) {
            keptBlocks.free[sizeClass] = block->next;
            keptBlocks.units -= KeptBlocks::unitsOf(sizeClass);
            return block;
        }
    }
    return heapBlockFromHeap(size);
}

/// Every text of a structure let go of comes here, most of them null: the keeping is inline, and
/// only the heap is asked, for the block's room.
inline void releaseHeapBlock(void* block) noexcept
{
    if (!block)
        return;
    std::size_t const sizeClass = KeptBlocks::classOfRoom(malloc_usable_size(block));
    if (!KeptBlocks::keepable(sizeClass) || keptBlocks.units >= KeptBlocks::maxUnits) {
        std::free(block);
        return;
    }
    auto* kept = static_cast<CorePool::FreeBlock*>(block);
    kept->next = keptBlocks.free[sizeClass];
    keptBlocks.free[sizeClass] = kept;
    keptBlocks.units += KeptBlocks::unitsOf(sizeClass);
}
#else
#define SIP_CORE_KEEPS_HEAP_BLOCKS 0
inline void* heapBlock(std::size_t size)
{
    return heapBlockFromHeap(size);
}

inline void releaseHeapBlock(void* block) noexcept
{
    std::free(block);
}
#endif

/// The allocator of core lists.
template <class T> struct PoolAllocator
{
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(PoolAllocator<U> const&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(poolAllocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { poolRelease(block, n * sizeof(T)); }
    template <class U> bool operator==(PoolAllocator<U> const&) const noexcept { return true; }
};

} // namespace sip::core
