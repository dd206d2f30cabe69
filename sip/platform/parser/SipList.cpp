/*
 * Implements the untyped owning list: elements are plain pointers, and the list's freeElement
 * function is what gives up its hold on them. Functions that can fail check their arguments before
 * touching the list, so a refused call leaves both list and element as they were. Where an element
 * is replaced or removed, the list is brought up to date first and the release runs last. A list
 * without a freeElement drops its pointers without releasing them.
 */
#include <sip/platform/parser/SipList.h>

#include <cstdlib>

using sip::core::fail;
using sip::core::succeed;

// Calls freeElement without testing it, so the caller must know it is set, as the destructor does.
void SipList::releaseElements() noexcept
{
    for (void* element : elements)
        freeElement(element);
}

void sip_freeString(void* text)
{
    sip::core::releaseHeapBlock(text);
}

SipBool sip_listInit(SipList* list, SipListElementFree freeElement, SipError* err)
{
    if (!list)
        return fail(err, E_INV_PARAM);
    // Elements already held go through the old freeElement, so this comes before the new one is
    // stored.
    sip_listDeleteAll(list, nullptr);
    list->freeElement = freeElement;
    return succeed(err);
}

SipBool sip_listSizeOf(SipList const* list, SipU32bit* size, SipError* err)
{
    if (!list || !size)
        return fail(err, E_INV_PARAM);
    *size = static_cast<SipU32bit>(list->elements.size());
    return succeed(err);
}

SipBool sip_listGetAt(SipList const* list, SipU32bit index, void** element, SipError* err)
{
    if (!list || !element)
        return fail(err, E_INV_PARAM);
    if (index >= list->elements.size())
        return fail(err, E_INV_INDEX);
    *element = list->elements[index];
    return succeed(err);
}

SipBool sip_listSetAt(SipList* list, SipU32bit index, void* element, SipError* err)
{
    if (!list)
        return fail(err, E_INV_PARAM);
    if (index >= list->elements.size())
        return fail(err, E_INV_INDEX);
    void* previous = list->elements[index];
    list->elements[index] = element;
    // Putting the same pointer back releases nothing, or the list would keep an element it had
    // just given up.
    if (list->freeElement && previous != element)
        list->freeElement(previous);
    return succeed(err);
}

SipBool sip_listAppend(SipList* list, void* element, SipError* err)
{
    if (!list)
        return fail(err, E_INV_PARAM);
    list->elements.push_back(element);
    return succeed(err);
}

SipBool sip_listInsertAt(SipList* list, SipU32bit index, void* element, SipError* err)
{
    if (!list)
        return fail(err, E_INV_PARAM);
    // An index equal to the size is allowed and appends: with 3 elements, 0 to 3 are valid.
    if (index > list->elements.size())
        return fail(err, E_INV_INDEX);
    list->elements.insert(list->elements.begin() + index, element);
    return succeed(err);
}

SipBool sip_listDeleteAt(SipList* list, SipU32bit index, SipError* err)
{
    if (!list)
        return fail(err, E_INV_PARAM);
    if (index >= list->elements.size())
        return fail(err, E_INV_INDEX);
    void* element = list->elements[index];
    list->elements.erase(list->elements.begin() + index);
    if (list->freeElement)
        list->freeElement(element);
    return succeed(err);
}

SipBool sip_listDeleteAll(SipList* list, SipError* err)
{
    if (!list)
        return fail(err, E_INV_PARAM);
    // Most lists emptied are empty already: those of a structure about to be filled by a copy.
    if (list->elements.empty())
        return succeed(err);
    // The elements move to a local list first, so this list is already empty while freeElement
    // runs. The old array goes with the local, so no capacity is kept.
    decltype(list->elements) gone;
    gone.swap(list->elements);
    if (list->freeElement)
        for (void* element : gone)
            list->freeElement(element);
    return succeed(err);
}
