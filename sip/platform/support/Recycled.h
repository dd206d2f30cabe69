#pragma once

// Blocks of the size of one class, kept for the next object of that class once one is deleted.
//
// Some objects are made and deleted with every message and are larger than the heap's small
// blocks (about 1 KB). Asking the heap for a block that large makes it first gather all of its
// free small blocks, on every message; a class that derives from Recycled<T> takes its blocks from
// its own list instead, and new ones from the lasting blocks, whose pages are faulted in by huge
// ones (a stack under load keeps its ended transactions, and their messages, for half a minute).
// A block waits on the list for as long as the process lives.
// A class derived from T and larger than it takes plain heap blocks. Nothing is locked: one thread
// uses the stack. In sanitized builds every block is a plain heap block, so that the sanitizers see
// each one.

#include <sip/platform/support/LastingBlocks.h>

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SIP_RECYCLE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIP_RECYCLE_BLOCKS 0
#endif
#endif
#ifndef SIP_RECYCLE_BLOCKS
#define SIP_RECYCLE_BLOCKS 1
#endif

namespace sip::support {

template <class T> class Recycled
{
public:
    static void* operator new(std::size_t size)
    {
#if SIP_RECYCLE_BLOCKS
        if (size == sizeof(T)) {
            Waiting& list = waiting();
            if (Block* block = list.first) {
                list.first = block->next;
                return block;
            }
            return lastingBlock(size);
        }
#endif
        return ::operator new(size);
    }

    static void operator delete(void* block, std::size_t size) noexcept
    {
        if (block == nullptr)
            return;
#if SIP_RECYCLE_BLOCKS
        if (size == sizeof(T)) {
            auto* kept = static_cast<Block*>(block);
            Waiting& list = waiting();
            kept->next = list.first;
            list.first = kept;
            return;
        }
#endif
        ::operator delete(block);
    }

private:
    struct Block
    {
        Block* next;
    };
    /// Trivially destructible and constant-initialised, like the core's pool: usable from any
    /// static constructor or destructor, and its blocks are never given back.
    struct Waiting
    {
        Block* first;
    };
    static inline constinit Waiting list{nullptr};
    static Waiting& waiting()
    {
        return list;
    }
};

} // namespace sip::support
