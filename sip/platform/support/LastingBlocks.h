#pragma once

// Blocks that last as long as the process, cut from regions that the kernel may back with huge
// pages. A stack under load keeps the messages of its ended transactions for half a minute: what
// holds them grows by hundreds of megabytes before any of it is let go of, and each page of that is
// faulted in once. A region of huge pages is faulted in at once, where small pages take 512 faults.

#include <cstddef>

namespace sip::support {

/// A block of at least `size` bytes, aligned to 16, that is never given back: its holder keeps it
/// for the blocks it hands out again. Throws std::bad_alloc when there is no memory left.
void* lastingBlock(std::size_t size);

} // namespace sip::support
