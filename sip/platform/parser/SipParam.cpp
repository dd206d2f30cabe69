/*
 * Holds the parameters and name-value pairs that headers carry: a parameter is a name with a list
 * of text values, a pair is a name with one value. Copies are deep, so a copied list shares no
 * text or structure with its source. Getters lend the structure's own text, which the caller must
 * not free and which lasts only until it is replaced or its owner goes. Setters refuse text
 * containing a line break before changing anything. The structures are counted, and freeing one
 * drops a reference.
 */
#include <sip/platform/parser/SipParam.h>

#include <cstdlib>
#include <cstring>
#include <new>

using sip::core::fail;
using sip::core::succeed;

namespace sip::core {

// In a SIP message a line break ends a header line, so text holding CR or LF would split the line
// it is written into. Either character alone is enough to be refused. Null is not, so setters let
// a null text through this test.
bool breaksLine(char const* text)
{
    return text && std::strpbrk(text, "\r\n") != nullptr;
}

namespace {

/// Empties the list that a copy replaces (a fresh one is empty already).
inline void emptyForCopy(SipList& to, std::size_t count)
{
    if (!to.elements.empty())
        sip_listDeleteAll(&to, nullptr);
    // Reserving the final size up front spares the copy loops from growing the array step by step.
    to.elements.reserve(count);
}

} // namespace

// Copies the name and each value into a new parameter with a reference count of its own, whatever
// the count of the source. A parameter without values skips the reservation and so allocates no
// array.
SipParam* copyParam(SipParam const& from)
{
    auto* copy = new SipParam;
    copy->pName = copyText(from.pName);
    if (!from.slValue.elements.empty()) {
        copy->slValue.elements.reserve(from.slValue.elements.size());
        for (void* value : from.slValue.elements)
            copy->slValue.elements.push_back(copyText(static_cast<char const*>(value)));
    }
    return copy;
}

// The two lists must be different ones: `to` is emptied before `from` is read, so a list copied
// onto itself would end up empty. The target's own freeElement later releases these texts, so it
// must be one that suits text.
bool replaceTexts(SipList& to, SipList const& from)
{
    emptyForCopy(to, from.elements.size());
    for (void* element : from.elements)
        to.elements.push_back(copyText(static_cast<char const*>(element)));
    return true;
}

// The same replacement for a list of SipParam: each element is copied whole by copyParam, values
// included, and the order is kept. `to` must not be `from` here either.
bool replaceParams(SipList& to, SipList const& from)
{
    emptyForCopy(to, from.elements.size());
    for (void* element : from.elements)
        to.elements.push_back(copyParam(*static_cast<SipParam const*>(element)));
    return true;
}

bool replaceNameValues(SipList& to, SipList const& from)
{
    emptyForCopy(to, from.elements.size());
    for (void* element : from.elements) {
        auto const* pair = static_cast<SipNameValuePair const*>(element);
        // Both texts are copied, so changing or freeing the source pair leaves this one alone.
        auto* copy = new SipNameValuePair;
        copy->pName = copyText(pair->pName);
        copy->pValue = copyText(pair->pValue);
        to.elements.push_back(copy);
    }
    return true;
}

} // namespace sip::core

using namespace sip::core;

// Each list type sets its release function at construction, so its elements are released properly
// without a call to sip_listInit. Elements are dropped by reference: one that is also held
// elsewhere survives the list.
SipParamList::SipParamList() : SipList(releaseAs<SipParam, dropReference<SipParam>>) {}
SipNameValueList::SipNameValueList() : SipList(releaseAs<SipNameValuePair, sip_freeSipNameValuePair>) {}

SipParam::~SipParam()
{
    // Only the name is released by hand; the values belong to slValue, whose own destructor runs
    // after this one.
    releaseHeapBlock(pName);
}

SipNameValuePair::~SipNameValuePair()
{
    releaseHeapBlock(pName);
    releaseHeapBlock(pValue);
}

SipBool sip_initSipParam(SipParam** param, SipError* err)
{
    if (!param)
        return fail(err, E_INV_PARAM);
    *param = new (std::nothrow) SipParam;
    // When memory runs out the caller's pointer has already been set to null, so it does not keep
    // an old value.
    return *param ? succeed(err) : fail(err, E_NO_MEMORY);
}

void sip_freeSipParam(SipParam* param)
{
    dropReference(param);
}

SipBool sip_cloneSipParam(SipParam* to, SipParam const* from, SipError* err)
{
    if (!to || !from)
        return fail(err, E_INV_PARAM);
    // A parameter copied onto itself is left as it is, and the call succeeds.
    if (to == from)
        return succeed(err);
    replaceText(to->pName, copyText(from->pName));
    cloneTexts(to->slValue, from->slValue);
    return succeed(err);
}

SipBool sip_getNameFromSipParam(SipParam const* param, char** name, SipError* err)
{
    if (!param || !name)
        return fail(err, E_INV_PARAM);
    // An unset name is reported as E_NO_EXIST rather than handed out as null, and the caller's
    // pointer is left unchanged.
    if (!param->pName)
        return fail(err, E_NO_EXIST);
    *name = param->pName;
    return succeed(err);
}

SipBool sip_setNameInSipParam(SipParam* param, char* name, SipError* err)
{
    // On refusal the old name stays in place and the text is still the caller's.
    if (!param || breaksLine(name))
        return fail(err, E_INV_PARAM);
    replaceText(param->pName, name);
    return succeed(err);
}

SipBool sip_getValueCountFromSipParam(SipParam const* param, SipU32bit* count, SipError* err)
{
    if (!param)
        return fail(err, E_INV_PARAM);
    // sip_listSizeOf checks `count` for null.
    return sip_listSizeOf(&param->slValue, count, err);
}

SipBool sip_getValueAtIndexFromSipParam(SipParam const* param, char** value, SipU32bit index, SipError* err)
{
    if (!param || !value)
        return fail(err, E_INV_PARAM);
    void* element = nullptr;
    // On a bad index the list has set E_INV_INDEX already, and the caller's pointer is left as it
    // was.
    if (!sip_listGetAt(&param->slValue, index, &element, err))
        return SipFail;
    *value = static_cast<char*>(element);
    return succeed(err);
}

SipBool sip_setValueAtIndexInSipParam(SipParam* param, char* value, SipU32bit index, SipError* err)
{
    if (!param || breaksLine(value))
        return fail(err, E_INV_PARAM);
    // Replaces a value that exists and cannot add one: with 2 values, index 2 fails. On success
    // the list owns the new text; on failure the caller still does.
    return sip_listSetAt(&param->slValue, index, value, err);
}

SipBool sip_insertValueAtIndexInSipParam(SipParam* param, char* value, SipU32bit index, SipError* err)
{
    if (!param || breaksLine(value))
        return fail(err, E_INV_PARAM);
    // Unlike setting, an index equal to the count is accepted and appends, so the first value goes
    // in at index 0.
    return sip_listInsertAt(&param->slValue, index, value, err);
}

SipBool sip_deleteValueAtIndexInSipParam(SipParam* param, SipU32bit index, SipError* err)
{
    if (!param)
        return fail(err, E_INV_PARAM);
    // The list releases the text, so a pointer obtained earlier for this value must no longer be
    // used. Later values move down by one index.
    return sip_listDeleteAt(&param->slValue, index, err);
}

SipBool sip_initSipNameValuePair(SipNameValuePair** pair, SipError* err)
{
    if (!pair)
        return fail(err, E_INV_PARAM);
    *pair = new (std::nothrow) SipNameValuePair;
    return *pair ? succeed(err) : fail(err, E_NO_MEMORY);
}

void sip_freeSipNameValuePair(SipNameValuePair* pair)
{
    dropReference(pair);
}

SipBool sip_cloneSipNameValuePair(SipNameValuePair* to, SipNameValuePair const* from, SipError* err)
{
    if (!to || !from)
        return fail(err, E_INV_PARAM);
    if (to == from)
        return succeed(err);
    // The source text is copied before the target's field is replaced, and the pair keeps its own
    // reference count.
    replaceText(to->pName, copyText(from->pName));
    replaceText(to->pValue, copyText(from->pValue));
    return succeed(err);
}

SipBool sip_getNameFromNameValuePair(SipNameValuePair const* pair, char** name, SipError* err)
{
    if (!pair || !name)
        return fail(err, E_INV_PARAM);
    if (!pair->pName)
        return fail(err, E_NO_EXIST);
    *name = pair->pName;
    return succeed(err);
}

SipBool sip_setNameInNameValuePair(SipNameValuePair* pair, char* name, SipError* err)
{
    if (!pair || breaksLine(name))
        return fail(err, E_INV_PARAM);
    replaceText(pair->pName, name);
    return succeed(err);
}

SipBool sip_getValueFromNameValuePair(SipNameValuePair const* pair, char** value, SipError* err)
{
    if (!pair || !value)
        return fail(err, E_INV_PARAM);
    // A pair may have a name and no value; that is told apart from an empty text, which is
    // returned with success.
    if (!pair->pValue)
        return fail(err, E_NO_EXIST);
    *value = pair->pValue;
    return succeed(err);
}

SipBool sip_setValueInNameValuePair(SipNameValuePair* pair, char* value, SipError* err)
{
    // The value gets the same line break test as the name, since both end up in a header line.
    if (!pair || breaksLine(value))
        return fail(err, E_INV_PARAM);
    replaceText(pair->pValue, value);
    return succeed(err);
}
