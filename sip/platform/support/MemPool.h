#pragma once

#include <cstddef>

/// Memory pools of the stack, numbered by use: 0 the rest of a received buffer, 3 the shared
/// 3000-byte text buffer, 5 send and trace buffers, 6 texts that the parser core hands out.
///
/// A block comes from the C heap (`malloc`), so it has no size limit of its pool; give it back
/// with `fast_memfree` on the same pool.

/// A block of at least `size` bytes, or null when memory is exhausted.
void* fast_memget(int pool, std::size_t size);

/// As above; on failure also stores the parser core's "No memory" code (2002) in `*error`.
template <class Error> void* fast_memget(int pool, std::size_t size, Error* error)
{
    void* const block = fast_memget(pool, size);
    if (block == nullptr && error != nullptr) {
        *error = static_cast<Error>(2002);
    }
    return block;
}

/// Gives a block back to its pool; null does nothing. The third argument is unused (callers pass 0).
void fast_memfree(int pool, void* block, void const* unused = nullptr);
