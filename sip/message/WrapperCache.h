#pragma once

// The wrapper family, written once: the cache of every header kind of a message and the build,
// read, set and free operations that each kind's members are one line over.

#include <sip/headers/CSipHeader.h>
#include <sip/message/CMessage.h>
#include <sip/platform/parser/SipPool.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace sip::message {

/// The wrappers a message has built. A single kind holds one live view of header 0 (none when the
/// message has no such header). A list kind holds the number of headers found by its build and the
/// views made so far: a view of header i is made when i is first read, so counting a kind makes
/// no view and reading one makes one.
class WrapperCache
{
public:
    struct List
    {
        unsigned int count = 0;
        std::vector<std::unique_ptr<CSipHeader>, sip::core::PoolAllocator<std::unique_ptr<CSipHeader>>> views;
    };

    // Every message has a cache, and most use a handful of its kinds: the cache is one small block
    // of the core's pool, and a list kind's entry is made when the kind is first built.
    static void* operator new(std::size_t size) { return sip::core::poolAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept
    {
        sip::core::poolRelease(block, size);
    }

    // --- Flags ---------------------------------------------------------------------------------
    static bool built(CMessage const& m, Wrapped k)
    {
        return (*m.wrapperWord(kindOf(k).word) & kindOf(k).bit) != 0;
    }
    static void setBuilt(CMessage const& m, Wrapped k) { *m.wrapperWord(kindOf(k).word) |= kindOf(k).bit; }
    static void clearBuilt(CMessage const& m, Wrapped k) { *m.wrapperWord(kindOf(k).word) &= ~kindOf(k).bit; }

    static WrapperCache& of(CMessage const& m)
    {
        if (!m.m_pWrappers)
            m.m_pWrappers = std::make_unique<WrapperCache>();
        return *m.m_pWrappers;
    }
    static WrapperCache* ifAny(CMessage const& m) { return m.m_pWrappers.get(); }

    // --- Single kinds --------------------------------------------------------------------------
    /// Builds the view of header 0: 0, or -1 when the message is not valid (cache kept).
    template <class X> static int buildSingle(CMessage const& m, Wrapped k)
    {
        setBuilt(m, k);
        if (!buildable(m, k))
            return -1;
        Singles& singles = of(m).m_single;
        singles.drop(index(k));
        // A view class that can adopt the message's shell is made over one lookup of the header.
        if constexpr (std::is_constructible_v<X, ViewedHeader>) {
            SipHeader* shell = nullptr;
            if (m.firstHeaderFromSipMessage(kindOf(k).type, shell))
                singles.hold(index(k), std::make_unique<X>(ViewedHeader{HeaderShell(shell)}));
        } else if (m.holdsHeaderInSipMessage(kindOf(k).type)) {
            singles.hold(index(k), std::make_unique<X>(&m));
        }
        return 0;
    }
    template <class X> static X* single(CMessage const& m, Wrapped k)
    {
        if (!built(m, k))
            buildSingle<X>(m, k);
        WrapperCache* cache = ifAny(m);
        return cache ? static_cast<X*>(cache->m_single.get(index(k))) : nullptr;
    }
    /// Puts the header in place of the kind's header (or after them, or after deleting them all,
    /// as the kind says); the cache is dropped first and rebuilt at once when asked.
    template <class X> static int setSingle(CMessage& m, Wrapped k, CSipHeader const* header, char refresh)
    {
        if (!acceptSet(m, k, header))
            return -1;
        // The header may be the cached view itself: it goes to the core before the cache goes.
        bool const put = putInCore(m, k, header, 0);
        if (WrapperCache* cache = ifAny(m))
            cache->m_single.drop(index(k));
        clearBuilt(m, k);
        if (!put)
            return -1;
        if (refresh)
            buildSingle<X>(m, k);
        return 0;
    }

    // --- List kinds ----------------------------------------------------------------------------
    /// Counts the kind's headers and drops the views: 0, or -1 when the message is not valid.
    static int buildList(CMessage const& m, Wrapped k);
    /// Whether a build has made the kind's list, which later builds then refill.
    static bool listMade(CMessage const& m, Wrapped k)
    {
        WrapperCache const* cache = ifAny(m);
        return cache && (cache->m_listsMade & madeBit(k)) != 0;
    }
    static unsigned int listCount(CMessage const& m, Wrapped k);
    /// The view of header `i` as the list's build found it; null past the count.
    template <class X> static X* listAt(CMessage const& m, Wrapped k, unsigned int i)
    {
        List* list = builtList(m, k);
        if (!list || i >= list->count)
            return nullptr;
        if (list->views.size() < list->count)
            list->views.resize(list->count);
        auto& view = list->views[i];
        if (!view)
            view = std::make_unique<X>(&m, i);
        return static_cast<X*>(view.get());
    }
    /// Inserts before header `i` of the kind (i = count appends): 0, or -1.
    static int insertInList(CMessage& m, Wrapped k, CSipHeader const* header, unsigned int i, char refresh);
    static void freeList(CMessage const& m, Wrapped k);
    /// Takes the view at `i` out of the list, which stays in step with a message that lost that
    /// header.
    static void eraseFromList(CMessage const& m, Wrapped k, unsigned int i);

private:
    static std::size_t index(Wrapped k) { return static_cast<std::size_t>(k); }
    static std::uint64_t madeBit(Wrapped k) { return std::uint64_t{1} << index(k); }
    /// A new, empty list of the kind, which has none yet.
    List& add(Wrapped k);
    /// The kind's list; null when it has none, which stands for an empty one.
    List* find(Wrapped k) const;
    static List* builtList(CMessage const& m, Wrapped k);
    /// The invalid-message test of a build, with its trace or alarm: false when refused.
    static bool buildable(CMessage const& m, Wrapped k);
    /// The tests of a setter: a valid message and a header.
    static bool acceptSet(CMessage const& m, Wrapped k, CSipHeader const* header);
    /// The core call of a setter, with its alarm: false when refused.
    static bool putInCore(CMessage& m, Wrapped k, CSipHeader const* header, unsigned int i);

    /// A list kind's entry in the chain of the lists made.
    struct ListEntry
    {
        static void* operator new(std::size_t size) { return sip::core::poolAllocate(size); }
        static void operator delete(void* block, std::size_t size) noexcept
        {
            sip::core::poolRelease(block, size);
        }
        ListEntry(Wrapped k, std::unique_ptr<ListEntry> rest) : kind(k), next(std::move(rest)) {}
        Wrapped kind;
        List list;
        std::unique_ptr<ListEntry> next;
    };

    /// The views of the single kinds, owned. A message builds a handful of kinds: the slots ever
    /// filled are marked, so that the cache goes without visiting the others.
    class Singles
    {
    public:
        Singles() = default;
        Singles(Singles const&) = delete;
        Singles& operator=(Singles const&) = delete;
        ~Singles()
        {
            for (std::uint32_t filled = m_filled; filled != 0; filled &= filled - 1)
                delete m_views[static_cast<std::size_t>(std::countr_zero(filled))];
        }
        CSipHeader* get(std::size_t i) const { return m_views[i]; }
        void drop(std::size_t i) { delete std::exchange(m_views[i], nullptr); }
        void hold(std::size_t i, std::unique_ptr<CSipHeader> view)
        {
            delete std::exchange(m_views[i], view.release());
            m_filled |= std::uint32_t{1} << i;
        }

    private:
        static_assert(SingleCount <= 32, "the filled slots are bits of one word");
        std::array<CSipHeader*, SingleCount> m_views{};
        std::uint32_t m_filled = 0;
    };

    static_assert(WrappedCount <= 64, "the lists made are bits of one word");

    Singles m_single;
    /// The lists of the kinds that have headers, or had when built: a kind built without any has
    /// no entry, which stands for its empty list.
    std::unique_ptr<ListEntry> m_lists;
    std::uint64_t m_listsMade = 0; ///< the kinds built at least once since the attributes went
};

} // namespace sip::message
