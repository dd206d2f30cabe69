/*
 * Serves every pool from the C heap, ignoring the pool number.
 */
#include <sip/platform/support/MemPool.h>

#include <cstdlib>

void* fast_memget(int /*pool*/, std::size_t size)
{
    // malloc(0) may return null, which would look like exhausted memory.
    return std::malloc(size == 0 ? 1 : size);
}

void fast_memfree(int /*pool*/, void* block, void const* /*unused*/)
{
    std::free(block);
}
