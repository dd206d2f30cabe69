#include <sip/platform/parser/SipPool.h>
#include <sip/platform/parser/SipTypes.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sip::core {

// The pool's state is defined in every build, so that a room built with other sanitizer flags
// than this one still links; within one build every room takes the same road.
constinit CorePool corePool{};

void* poolRefill(std::size_t sizeClass)
{
    constexpr std::size_t chunkSize = 16384;
    std::size_t bytes = sizeClass * CorePool::grain;
    if (corePool.left < bytes) {
        // The rest of the old chunk stays unused; a chunk is never given back.
        corePool.chunk = static_cast<char*>(::operator new(chunkSize));
        corePool.left = chunkSize;
    }
    void* block = corePool.chunk;
    corePool.chunk += bytes;
    corePool.left -= bytes;
    return block;
}

void* poolLarge(std::size_t size)
{
    return ::operator new(size);
}

void poolReleaseLarge(void* block) noexcept
{
    ::operator delete(block);
}

namespace {

#if SIP_CORE_POOL && defined(__GLIBC__)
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
    std::size_t bytes;
};
constinit KeptBlocks kept{};

constexpr std::size_t roomOf(std::size_t sizeClass)
{
    return sizeClass * 16 + 8;
}

constexpr std::size_t classFor(std::size_t size)
{
    return size <= roomOf(1) ? 1 : (size - 8 + 15) / 16;
}
#endif

} // namespace

#if SIP_CORE_POOL && defined(__GLIBC__)
void* heapBlock(std::size_t size)
{
    std::size_t sizeClass = classFor(size);
    if (sizeClass > KeptBlocks::classes)
        return std::malloc(size);
    if (CorePool::FreeBlock* block = kept.free[sizeClass]) {
        kept.free[sizeClass] = block->next;
        kept.bytes -= roomOf(sizeClass);
        return block;
    }
    return std::malloc(roomOf(sizeClass));
}

void keepHeapBlock(void* block) noexcept
{
    std::size_t room = malloc_usable_size(block);
    std::size_t sizeClass = room < roomOf(1) ? 0 : (room - 8) / 16;
    if (sizeClass == 0 || sizeClass > KeptBlocks::classes || kept.bytes >= KeptBlocks::maxBytes) {
        std::free(block);
        return;
    }
    auto* free = static_cast<CorePool::FreeBlock*>(block);
    free->next = kept.free[sizeClass];
    kept.free[sizeClass] = free;
    kept.bytes += roomOf(sizeClass);
}
#else
void* heapBlock(std::size_t size)
{
    return std::malloc(size);
}

void keepHeapBlock(void* block) noexcept
{
    std::free(block);
}
#endif

} // namespace sip::core

void* SipCounted::operator new(std::size_t size)
{
    return sip::core::poolAllocate(size);
}

void* SipCounted::operator new(std::size_t size, std::nothrow_t const&) noexcept
{
    try {
        return sip::core::poolAllocate(size);
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}

void SipCounted::operator delete(void* block, std::size_t size)
{
    sip::core::poolRelease(block, size);
}
