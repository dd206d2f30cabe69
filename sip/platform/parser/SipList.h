#pragma once

// The core's list: an ordered list of untyped elements that owns them.

#include <sip/platform/parser/SipPool.h>
#include <sip/platform/parser/SipTypes.h>

#include <vector>

/// Releases one element of a list: a text (`free`) or a counted structure (its sip_free function).
using SipListElementFree = void (*)(void*);

/// An ordered list that owns its elements. Every list inside a core structure knows how its
/// elements are released; a list made by the caller is set up with sip_listInit.
///   - sip_listGetAt borrows: the element stays the list's, no reference is taken.
///   - sip_listAppend, sip_listInsertAt and sip_listSetAt adopt: on success the list owns the
///     element (SetAt releases the element it replaces); on failure the caller still does.
///   - sip_listDeleteAt and sip_listDeleteAll release the elements they remove.
struct SipList
{
    std::vector<void*, sip::core::PoolAllocator<void*>> elements;
    SipListElementFree freeElement = nullptr;

    SipList() = default;
    explicit SipList(SipListElementFree release) : freeElement(release) {}
    SipList(SipList const&) = delete;
    SipList& operator=(SipList const&) = delete;
    // Most lists of a structure let go of are empty: the test is made before any call.
    ~SipList()
    {
        if (freeElement && !elements.empty())
            releaseElements();
    }

    /// Releases every element (the list still holds them).
    void releaseElements() noexcept;
};

SipBool sip_listInit(SipList* list, SipListElementFree freeElement, SipError* err);
SipBool sip_listSizeOf(SipList const* list, SipU32bit* size, SipError* err);
SipBool sip_listGetAt(SipList const* list, SipU32bit index, void** element, SipError* err);
SipBool sip_listSetAt(SipList* list, SipU32bit index, void* element, SipError* err);
SipBool sip_listAppend(SipList* list, void* element, SipError* err);
SipBool sip_listInsertAt(SipList* list, SipU32bit index, void* element, SipError* err);
SipBool sip_listDeleteAt(SipList* list, SipU32bit index, SipError* err);
SipBool sip_listDeleteAll(SipList* list, SipError* err);

/// Releases a text element of a list (malloc memory).
void sip_freeString(void* text);

namespace sip::core {
/// The element release of a list of T, from T's own free function: `releaseAs<SipParam, sip_freeSipParam>`.
template <class T, void (*Free)(T*)> void releaseAs(void* element)
{
    Free(static_cast<T*>(element));
}
} // namespace sip::core
