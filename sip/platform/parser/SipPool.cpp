#include <sip/platform/parser/SipPool.h>
#include <sip/platform/parser/SipTypes.h>
#include <sip/platform/support/LastingBlocks.h>

#include <algorithm>
#include <cstdlib>

namespace sip::core {

// The pool's state is defined in every build, so that a room built with other sanitizer flags
// than this one still links; within one build every room takes the same road.
constinit CorePool corePool{};

void* poolRefill(std::size_t sizeClass)
{
    constexpr std::size_t chunkSize = 16384;
    // A class found empty is asked again soon (a message's structures come by the dozen): up to
    // this many bytes of its blocks are cut at once, and those not handed out wait on its list.
    constexpr std::size_t cutBytes = 256;
    std::size_t const bytes = sizeClass * CorePool::grain;
    if (corePool.left < bytes) {
        // The rest of the old chunk stays unused; a chunk is never given back.
        corePool.chunk = static_cast<char*>(support::lastingBlock(chunkSize));
        corePool.left = chunkSize;
    }
    std::size_t const count = std::max<std::size_t>(1, std::min(cutBytes, corePool.left) / bytes);
    char* const block = corePool.chunk;
    corePool.chunk += count * bytes;
    corePool.left -= count * bytes;
    for (std::size_t i = count - 1; i > 0; --i) {
        auto* cut = reinterpret_cast<CorePool::FreeBlock*>(block + i * bytes);
        cut->next = corePool.free[sizeClass];
        corePool.free[sizeClass] = cut;
    }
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

constinit KeptBlocks keptBlocks{};

namespace {
// A block is kept in the largest class whose room it has, and only when it has the room of class 1
// and no more than that of the last class.
constexpr bool classesOfRoomsHold()
{
    for (std::size_t room = 0; room <= KeptBlocks::roomOf(KeptBlocks::classes + 2); ++room) {
        std::size_t const sizeClass = KeptBlocks::classOfRoom(room);
        bool const kept = room >= KeptBlocks::roomOf(1) && room < KeptBlocks::roomOf(KeptBlocks::classes + 1);
        if (KeptBlocks::keepable(sizeClass) != kept)
            return false;
        if (kept && (KeptBlocks::roomOf(sizeClass) > room || KeptBlocks::roomOf(sizeClass + 1) <= room))
            return false;
    }
    return true;
}
static_assert(classesOfRoomsHold());
static_assert(KeptBlocks::unitsOf(1) * 8 == KeptBlocks::roomOf(1) &&
              KeptBlocks::maxUnits * 8 == KeptBlocks::maxBytes);
} // namespace

#if SIP_CORE_KEEPS_HEAP_BLOCKS
void* heapBlockFromHeap(std::size_t size)
{
    std::size_t sizeClass = KeptBlocks::classFor(size);
    return std::malloc(sizeClass > KeptBlocks::classes ? size : KeptBlocks::roomOf(sizeClass));
}
#else
void* heapBlockFromHeap(std::size_t size)
{
    return std::malloc(size);
}
#endif

} // namespace sip::core

void* SipCounted::operator new(std::size_t size, std::nothrow_t const&) noexcept
{
    try {
        return sip::core::poolAllocate(size);
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}
