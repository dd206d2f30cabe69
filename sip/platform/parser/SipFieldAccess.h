/*
 * Turns a header shell into its typed body and reads or writes one member of it, chosen by a
 * pointer to member. The field templates all start with bodyOf, so a null header, a shell without
 * a body or a header of another kind ends in E_INV_PARAM before a field is touched. What the
 * caller holds afterwards depends on the field: texts come out as the body's own pointer, numbers
 * as copies, and counted structures with one more reference that the caller has to release.
 * Reference counts are plain increments and decrements here, so the order of raising and releasing
 * matters in the setters. ListOf binds a kind and a list member to the list templates, leaving
 * functions with ordinary signatures.
 */
#pragma once

// The templates behind the field functions of header kinds: one line per field.
//   SipBool sip_getValueFromCallIdHdr(SipHeader const* h, char** v, SipError* e)
//   { return getTextField(h, SipHdrTypeCallId, &SipCallIdHeader::pValue, v, e); }

#include <sip/platform/parser/SipHeaderKinds.h>
#include <sip/platform/parser/SipParam.h>

#include <cstdlib>

namespace sip::core {

/// The body of a header of the kind (or of one of its variants), or null.
template <class Body> Body* bodyOf(SipHeader const* header, en_HeaderType kind)
{
    // The body pointer is tested as well as the header, because a shell can exist without a body,
    // as sip_initSipHeader makes for SipHdrTypeAny.
    if (!header || !header->pHeader || !kindMatches(header->dType, kind))
        return nullptr;
    // The cast from void* is not checked, so Body must be the type that the kind's row in
    // headerKindRows names as its shape. For SipHdrTypeCallId that is SipCallIdHeader; another
    // Body would compile and read the wrong memory.
    return static_cast<Body*>(header->pHeader);
}

// The text is not copied: the caller gets the pointer that the body holds and must not free it. It
// has to be copied if it is to outlive the body or a later change of the field.
template <class Body>
SipBool getTextField(SipHeader const* header, en_HeaderType kind, char* Body::*field, char** out,
                     SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    if (!body || !out)
        return fail(err, E_INV_PARAM);
    // An unset field is told apart from a wrong call: E_NO_EXIST means the header fits but holds
    // no such text, and *out keeps its old value.
    if (!(body->*field))
        return fail(err, E_NO_EXIST);
    *out = body->*field;
    return succeed(err);
}

// The text goes into the message as it is, so one that breaksLine reports is refused before the
// field changes. After E_INV_PARAM the old value still stands and the new text was not taken.
template <class Body>
SipBool setTextField(SipHeader* header, en_HeaderType kind, char* Body::*field, char* text, SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    if (!body || breaksLine(text))
        return fail(err, E_INV_PARAM);
    replaceText(body->*field, text);
    return succeed(err);
}

// A number has no unset state here, so E_NO_EXIST is not given and a stored zero is returned as
// zero. Number is deduced from both the field and the out pointer, so their types must be the
// same.
template <class Body, class Number>
SipBool getNumberField(SipHeader const* header, en_HeaderType kind, Number Body::*field, Number* out,
                       SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    if (!body || !out)
        return fail(err, E_INV_PARAM);
    *out = body->*field;
    return succeed(err);
}

// Number is deduced twice, from the field and from the value, with no conversion between them. A
// plain int literal for an unsigned field does not compile; the caller passes a value of the
// field's own type.
template <class Body, class Number>
SipBool setNumberField(SipHeader* header, en_HeaderType kind, Number Body::*field, Number value,
                       SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    if (!body)
        return fail(err, E_INV_PARAM);
    body->*field = value;
    return succeed(err);
}

/// A counted structure field (an address): the getter gives a reference, the setter shares.
template <class Body, class Field>
SipBool getCountedField(SipHeader const* header, en_HeaderType kind, Field* Body::*field, Field** out,
                        SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    if (!body || !out)
        return fail(err, E_INV_PARAM);
    if (!(body->*field))
        return fail(err, E_NO_EXIST);
    *out = body->*field;
    // The extra reference belongs to the caller, so the structure stays alive after the header
    // lets go of its own. With a count of 1 in the body, the getter leaves 2.
    ++(*out)->dRefCount;
    return succeed(err);
}

// A null value clears the field. The release function is also called when the field was empty, so
// it must accept null.
template <class Body, class Field>
SipBool setCountedField(SipHeader* header, en_HeaderType kind, Field* Body::*field, Field* value,
                        void (*release)(Field*), SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    if (!body)
        return fail(err, E_INV_PARAM);
    // The new value is counted before the old one is released, since both may be the same object.
    // Held once by this field, it goes from 1 to 2 and back to 1; released first, it would reach 0
    // and be destroyed before being stored again.
    if (value)
        ++value->dRefCount;
    release(body->*field);
    body->*field = value;
    return succeed(err);
}

// Lists of counted elements (parameters, pairs): getters give a reference, inserters share.

template <class Body, class List>
SipBool countOfList(SipHeader const* header, en_HeaderType kind, List Body::*list, SipU32bit* count,
                    SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    if (!body)
        return fail(err, E_INV_PARAM);
    // The null check of count is not made here; the pointer goes to the list function as it came.
    return sip_listSizeOf(&(body->*list), count, err);
}

// Element comes from the type of out, and nothing compares it with what the list stores, so the
// caller must name the list's real element type.
template <class Element, class Body, class List>
SipBool getFromList(SipHeader const* header, en_HeaderType kind, List Body::*list, Element** out,
                    SipU32bit index, SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    if (!body || !out)
        return fail(err, E_INV_PARAM);
    void* element = nullptr;
    // The list function was handed err and judges the index, so its failure is passed on without a
    // second call of fail.
    if (!sip_listGetAt(&(body->*list), index, &element, err))
        return SipFail;
    *out = static_cast<Element*>(element);
    ++(*out)->dRefCount;
    return SipSuccess;
}

template <class Element, class Body, class List>
SipBool insertInList(SipHeader* header, en_HeaderType kind, List Body::*list, Element* element,
                     SipU32bit index, SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    if (!body || !element)
        return fail(err, E_INV_PARAM);
    // Insertion comes before counting, so a refused index leaves the element's count as it was. On
    // success the added reference is the list's, and the caller still has its own to release.
    if (!sip_listInsertAt(&(body->*list), index, element, err))
        return SipFail;
    ++element->dRefCount;
    return SipSuccess;
}

template <class Element, class Body, class List>
SipBool setInList(SipHeader* header, en_HeaderType kind, List Body::*list, Element* element, SipU32bit index,
                  SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    if (!body || !element)
        return fail(err, E_INV_PARAM);
    // Setting an element where it already stands changes neither the list nor a count. The size is
    // compared first because elements[index] may not be read past the end; such an index goes on
    // to sip_listSetAt.
    auto const& elements = (body->*list).elements;
    if (index < elements.size() && elements[index] == element)
        return succeed(err);
    // The reference meant for the list is counted ahead of the call and taken back on failure. An
    // element held once by the caller goes 1, 2 and, if the list refuses it, 1 again.
    ++element->dRefCount;
    if (!sip_listSetAt(&(body->*list), index, element, err)) {
        --element->dRefCount;
        return SipFail;
    }
    return SipSuccess;
}

// The element is not handed back, so a caller that still needs it takes a reference with
// getFromList before deleting.
template <class Body, class List>
SipBool deleteFromList(SipHeader* header, en_HeaderType kind, List Body::*list, SipU32bit index,
                       SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    if (!body)
        return fail(err, E_INV_PARAM);
    return sip_listDeleteAt(&(body->*list), index, err);
}

/// The count, get, insert and erase functions of one list member of a kind's body, for the
/// access functions of the header kinds that hold such a list.
template <en_HeaderType kind, auto list, class Element> struct ListOf
{
    // Body and List are deduced from the list member given as a template argument, so kind and
    // member are fixed once for the four functions and cannot differ between them.
    static SipBool count(SipHeader const* h, SipU32bit* n, SipError* e)
    {
        return countOfList(h, kind, list, n, e);
    }
    static SipBool get(SipHeader const* h, Element** p, SipU32bit i, SipError* e)
    {
        return getFromList(h, kind, list, p, i, e);
    }
    static SipBool insert(SipHeader* h, Element* p, SipU32bit i, SipError* e)
    {
        return insertInList(h, kind, list, p, i, e);
    }
    static SipBool erase(SipHeader* h, SipU32bit i, SipError* e)
    {
        return deleteFromList(h, kind, list, i, e);
    }
};

// Lists of texts: getters give the list's own text, inserters take malloc texts.

template <class Body, class List>
SipBool getTextFromList(SipHeader const* header, en_HeaderType kind, List Body::*list, char** out,
                        SipU32bit index, SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    if (!body || !out)
        return fail(err, E_INV_PARAM);
    // Texts carry no reference count, so nothing is raised here and the pointer is good only while
    // the list keeps that element.
    void* element = nullptr;
    if (!sip_listGetAt(&(body->*list), index, &element, err))
        return SipFail;
    *out = static_cast<char*>(element);
    return SipSuccess;
}

template <class Body, class List>
SipBool insertTextInList(SipHeader* header, en_HeaderType kind, List Body::*list, char* text, SipU32bit index,
                         SipError* err)
{
    Body* body = bodyOf<Body>(header, kind);
    // Null is refused before breaksLine sees the text. A text refused here was not put into the
    // list and still belongs to the caller.
    if (!body || !text || breaksLine(text))
        return fail(err, E_INV_PARAM);
    return sip_listInsertAt(&(body->*list), index, text, err);
}

} // namespace sip::core
