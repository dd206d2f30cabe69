#pragma once

// Helpers shared by the body structures: owned texts, counted elements in lists, deep copies.

#include <sip/platform/parser/SipList.h>
#include <sip/platform/parser/SipParam.h>
#include <sip/platform/parser/SipText.h>
#include <sip/platform/parser/SipTypes.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace sip::body {

/// Puts a heap text into a field, releasing the previous one. A text with CR or LF is refused, and
/// then stays the caller's.
inline SipBool setLineText(char*& field, char* text, SipError* err)
{
    if (core::breaksLine(text))
        return core::fail(err, E_INV_PARAM);
    core::replaceText(field, text);
    return core::succeed(err);
}

/// Replaces a text field by a copy of another.
inline void copyField(char*& field, char const* source)
{
    core::replaceText(field, core::copyText(source));
}

/// The release function of a list of counted elements: `releaseElement<SdpAttr, sip_freeSdpAttr>`.
template <typename T, void (*release)(T*)> void releaseElement(void* element)
{
    release(static_cast<T*>(element));
}

/// Replaces a list of texts by copies of another's.
inline void copyTextList(SipList& dest, SipList const& source)
{
    core::cloneTexts(dest, source);
}

/// Replaces a list of counted structures by deep copies of another's, made with init and clone.
template <typename T>
SipBool copyCountedList(SipList& dest, SipList const& source, SipBool (*init)(T**, SipError*),
                        SipBool (*clone)(T*, T const*, SipError*), void (*release)(T*), SipError* err)
{
    // Most lists of a description are empty on both sides: nothing to drop, nothing to copy.
    if (dest.elements.empty() && source.elements.empty())
        return core::succeed(err);
    sip_listDeleteAll(&dest, nullptr);
    for (void* element : source.elements) {
        T* copy = nullptr;
        if (!init(&copy, err))
            return SipFail;
        if (!clone(copy, static_cast<T const*>(element), err)) {
            release(copy);
            return SipFail;
        }
        dest.elements.push_back(copy);
    }
    return core::succeed(err);
}

/// Gives a counted element of a list with one more reference.
template <typename T> SipBool getCountedAt(SipList const* list, T** slot, SipU32bit index, SipError* err)
{
    if (!slot)
        return core::fail(err, E_INV_PARAM);
    void* element = nullptr;
    if (!sip_listGetAt(list, index, &element, err))
        return SipFail;
    auto* counted = static_cast<T*>(element);
    if (counted)
        ++counted->dRefCount;
    *slot = counted;
    return core::succeed(err);
}

/// Makes a structure with one reference into a slot.
template <typename T> SipBool makeInto(T** slot, SipError* err)
{
    if (!slot)
        return core::fail(err, E_INV_PARAM);
    *slot = new T();
    return core::succeed(err);
}

} // namespace sip::body
