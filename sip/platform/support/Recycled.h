#pragma once

// Blocks of the size of one class, kept for the next object of that class once one is deleted.
//
// Some objects are made and deleted with every message and are larger than the heap's small
// blocks (about 1 KB). Asking the heap for a block that large makes it first gather all of its
// free small blocks, on every message; a class that derives from Recycled<T> takes its blocks from
// its own short list instead. Up to `Kept` blocks wait there, for as long as the process lives; beyond
// that they go back to the heap.
// A class derived from T and larger than it takes plain heap blocks. Nothing is locked: one thread
// uses the stack. In sanitized builds every block is a plain heap block, so that the sanitizers see
// each one.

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

template <class T, std::size_t Kept = 512> class Recycled
{
public:
    static void* operator new(std::size_t size)
    {
#if SIP_RECYCLE_BLOCKS
        if (size == sizeof(T) && waiting().first != nullptr) {
            Waiting& list = waiting();
            Block* block = list.first;
            list.first = block->next;
            --list.count;
            return block;
        }
#endif
        return ::operator new(size);
    }

    static void operator delete(void* block, std::size_t size) noexcept
    {
        if (block == nullptr)
            return;
#if SIP_RECYCLE_BLOCKS
        Waiting& list = waiting();
        if (size == sizeof(T) && list.count < Kept) {
            auto* kept = static_cast<Block*>(block);
            kept->next = list.first;
            list.first = kept;
            ++list.count;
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
        std::size_t count;
    };
    static inline constinit Waiting list{nullptr, 0};
    static Waiting& waiting()
    {
        return list;
    }
};

} // namespace sip::support
