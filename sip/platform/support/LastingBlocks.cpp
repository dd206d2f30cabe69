#include <sip/platform/support/LastingBlocks.h>

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace sip::support {

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;
constexpr std::size_t alignment = 16;

struct Region
{
    char* next;
    std::size_t left;
};
/// Trivially destructible and constant-initialised: usable from any static constructor.
constinit Region region{nullptr, 0};

#if defined(__linux__)
/// A region of one huge page's size and alignment, or null.
char* newRegion()
{
    // Twice the room, so that an aligned region lies within; the rest goes back at once.
    void* const mapped =
        mmap(nullptr, 2 * hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto const at = reinterpret_cast<std::uintptr_t>(mapped);
    std::uintptr_t const aligned = (at + hugePage - 1) & ~(hugePage - 1);
    if (aligned > at)
        munmap(mapped, aligned - at);
    if (std::uintptr_t const tail = at + 2 * hugePage - (aligned + hugePage); tail != 0)
        munmap(reinterpret_cast<void*>(aligned + hugePage), tail);
    // Only advice: where huge pages are not to be had, the region is faulted in by small pages.
    madvise(reinterpret_cast<void*>(aligned), hugePage, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
}
#else
char* newRegion()
{
    return nullptr;
}
#endif

} // namespace

void* lastingBlock(std::size_t size)
{
    size = (size + alignment - 1) & ~(alignment - 1);
    if (size > hugePage / 8)
        return ::operator new(size);
    if (region.left < size) {
        // The rest of the old region stays unused: at most an eighth of it.
        char* const start = newRegion();
        if (start == nullptr)
            return ::operator new(size);
        region = {start, hugePage};
    }
    char* const block = region.next;
    region.next += size;
    region.left -= size;
    return block;
}

} // namespace sip::support
