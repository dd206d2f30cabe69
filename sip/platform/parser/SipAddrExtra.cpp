#include <sip/platform/parser/SipAddrExtra.h>
#include <sip/platform/parser/SipUriGrammar.h>

using namespace sip::core;

SipBool sip_memfree(SipU32bit memClass, void** block, SipError* err)
{
    if (!block)
        return fail(err, E_INV_PARAM);
    switch (memClass) {
    case SIP_MEM_URL_PORT:
        freeUrlPort(static_cast<SipU16bit*>(*block));
        break;
    default:
        return fail(err, E_INV_PARAM);
    }
    *block = nullptr;
    return succeed(err);
}

namespace {

// One template per kind of part; each function of a number is one line over them.

template <class Num> SipBool getText(Num const* num, char* Num::*field, char** out, SipError* err)
{
    if (!num || !out)
        return fail(err, E_INV_PARAM);
    if (!(num->*field))
        return fail(err, E_NO_EXIST);
    *out = num->*field;
    return succeed(err);
}

template <class Num> SipBool setText(Num* num, char* Num::*field, char* text, SipError* err)
{
    if (!num || breaksLine(text))
        return fail(err, E_INV_PARAM);
    replaceText(num->*field, text);
    return succeed(err);
}

template <class List> SipBool countOf(List const* list, SipU32bit* count, SipError* err)
{
    return list ? sip_listSizeOf(list, count, err) : fail(err, E_INV_PARAM);
}

template <class List> SipBool textAt(List const* list, char** out, SipU32bit index, SipError* err)
{
    if (!list || !out)
        return fail(err, E_INV_PARAM);
    void* element = nullptr;
    if (!sip_listGetAt(list, index, &element, err))
        return SipFail;
    *out = static_cast<char*>(element);
    return succeed(err);
}

template <class List> SipBool setTextAt(List* list, char* text, SipU32bit index, SipError* err)
{
    if (!list || !text || breaksLine(text))
        return fail(err, E_INV_PARAM);
    return sip_listSetAt(list, index, text, err);
}

template <class List> SipBool insertTextAt(List* list, char* text, SipU32bit index, SipError* err)
{
    if (!list || !text || breaksLine(text))
        return fail(err, E_INV_PARAM);
    return sip_listInsertAt(list, index, text, err);
}

template <class List> SipBool deleteAt(List* list, SipU32bit index, SipError* err)
{
    return list ? sip_listDeleteAt(list, index, err) : fail(err, E_INV_PARAM);
}

SipBool paramAt(SipList const* list, SipParam** out, SipU32bit index, SipError* err)
{
    if (!list || !out)
        return fail(err, E_INV_PARAM);
    void* element = nullptr;
    if (!sip_listGetAt(list, index, &element, err))
        return SipFail;
    *out = static_cast<SipParam*>(element);
    ++(*out)->dRefCount;
    return succeed(err);
}

SipBool setParamAt(SipList* list, SipParam* param, SipU32bit index, SipError* err)
{
    if (!list || !param)
        return fail(err, E_INV_PARAM);
    void* previous = nullptr;
    if (!sip_listGetAt(list, index, &previous, err))
        return SipFail;
    // Setting the parameter that is already there changes nothing (and takes no reference).
    if (previous != param) {
        ++param->dRefCount;
        sip_listSetAt(list, index, param, err);
    }
    return succeed(err);
}

SipBool insertParamAt(SipList* list, SipParam* param, SipU32bit index, SipError* err)
{
    if (!list || !param)
        return fail(err, E_INV_PARAM);
    if (!sip_listInsertAt(list, index, param, err))
        return SipFail;
    ++param->dRefCount;
    return SipSuccess;
}

template <class Num> SipList* areas(Num* num)
{
    return num ? &num->slAreaSpecifier : nullptr;
}
template <class Num> SipList const* areas(Num const* num)
{
    return num ? &num->slAreaSpecifier : nullptr;
}
template <class Num> SipList* params(Num* num)
{
    return num ? &num->slParams : nullptr;
}
template <class Num> SipList const* params(Num const* num)
{
    return num ? &num->slParams : nullptr;
}

} // namespace

// clang-format off
SipBool sip_setLocalPhoneDigitInTelLocalNum(TelLocalNum* n, char* t, SipError* e) { return setText(n, &TelLocalNum::pLocalPhoneDigit, t, e); }
SipBool sip_getLocalPhoneDigitFromTelLocalNum(TelLocalNum const* n, char** t, SipError* e) { return getText(n, &TelLocalNum::pLocalPhoneDigit, t, e); }
SipBool sip_setIsdnNoInTelLocalNum(TelLocalNum* n, char* t, SipError* e) { return setText(n, &TelLocalNum::pIsdnSubAddr, t, e); }
SipBool sip_getIsdnNoFromTelLocalNum(TelLocalNum const* n, char** t, SipError* e) { return getText(n, &TelLocalNum::pIsdnSubAddr, t, e); }
SipBool sip_setPostdialInTelLocalNum(TelLocalNum* n, char* t, SipError* e) { return setText(n, &TelLocalNum::pPostDial, t, e); }
SipBool sip_getPostdialFromTelLocalNum(TelLocalNum const* n, char** t, SipError* e) { return getText(n, &TelLocalNum::pPostDial, t, e); }
SipBool sip_getAreaSpecifierCountFromTelLocalNum(TelLocalNum const* n, SipU32bit* c, SipError* e) { return countOf(areas(n), c, e); }
SipBool sip_getAreaSpecifierAtIndexFromTelLocalNum(TelLocalNum const* n, char** t, SipU32bit i, SipError* e) { return textAt(areas(n), t, i, e); }
SipBool sip_setAreaSpecifierAtIndexInTelLocalNum(TelLocalNum* n, char* t, SipU32bit i, SipError* e) { return setTextAt(areas(n), t, i, e); }
SipBool sip_insertAreaSpecifierAtIndexInTelLocalNum(TelLocalNum* n, char* t, SipU32bit i, SipError* e) { return insertTextAt(areas(n), t, i, e); }
SipBool sip_deleteAreaSpecifierAtIndexInTelLocalNum(TelLocalNum* n, SipU32bit i, SipError* e) { return deleteAt(areas(n), i, e); }
SipBool sip_getParamCountFromTelLocalNum(TelLocalNum const* n, SipU32bit* c, SipError* e) { return countOf(params(n), c, e); }
SipBool sip_getParamAtIndexFromTelLocalNum(TelLocalNum const* n, SipParam** p, SipU32bit i, SipError* e) { return paramAt(params(n), p, i, e); }
SipBool sip_setParamAtIndexInTelLocalNum(TelLocalNum* n, SipParam* p, SipU32bit i, SipError* e) { return setParamAt(params(n), p, i, e); }
SipBool sip_insertParamAtIndexInTelLocalNum(TelLocalNum* n, SipParam* p, SipU32bit i, SipError* e) { return insertParamAt(params(n), p, i, e); }
SipBool sip_deleteParamAtIndexInTelLocalNum(TelLocalNum* n, SipU32bit i, SipError* e) { return deleteAt(params(n), i, e); }

SipBool sip_setBaseNoInTelGlobalNum(TelGlobalNum* n, char* t, SipError* e) { return setText(n, &TelGlobalNum::pBaseNo, t, e); }
SipBool sip_getBaseNoFromTelGlobalNum(TelGlobalNum const* n, char** t, SipError* e) { return getText(n, &TelGlobalNum::pBaseNo, t, e); }
SipBool sip_setIsdnNoInTelGlobalNum(TelGlobalNum* n, char* t, SipError* e) { return setText(n, &TelGlobalNum::pIsdnSubAddr, t, e); }
SipBool sip_getIsdnNoFromTelGlobalNum(TelGlobalNum const* n, char** t, SipError* e) { return getText(n, &TelGlobalNum::pIsdnSubAddr, t, e); }
SipBool sip_setPostdialInTelGlobalNum(TelGlobalNum* n, char* t, SipError* e) { return setText(n, &TelGlobalNum::pPostDial, t, e); }
SipBool sip_getPostdialFromTelGlobalNum(TelGlobalNum const* n, char** t, SipError* e) { return getText(n, &TelGlobalNum::pPostDial, t, e); }
SipBool sip_getAreaSpecifierCountFromTelGlobalNum(TelGlobalNum const* n, SipU32bit* c, SipError* e) { return countOf(areas(n), c, e); }
SipBool sip_getAreaSpecifierAtIndexFromTelGlobalNum(TelGlobalNum const* n, char** t, SipU32bit i, SipError* e) { return textAt(areas(n), t, i, e); }
SipBool sip_setAreaSpecifierAtIndexInTelGlobalNum(TelGlobalNum* n, char* t, SipU32bit i, SipError* e) { return setTextAt(areas(n), t, i, e); }
SipBool sip_insertAreaSpecifierAtIndexInTelGlobalNum(TelGlobalNum* n, char* t, SipU32bit i, SipError* e) { return insertTextAt(areas(n), t, i, e); }
SipBool sip_deleteAreaSpecifierAtIndexInTelGlobalNum(TelGlobalNum* n, SipU32bit i, SipError* e) { return deleteAt(areas(n), i, e); }
SipBool sip_getParamCountFromTelGlobalNum(TelGlobalNum const* n, SipU32bit* c, SipError* e) { return countOf(params(n), c, e); }
SipBool sip_getParamAtIndexFromTelGlobalNum(TelGlobalNum const* n, SipParam** p, SipU32bit i, SipError* e) { return paramAt(params(n), p, i, e); }
SipBool sip_setParamAtIndexInTelGlobalNum(TelGlobalNum* n, SipParam* p, SipU32bit i, SipError* e) { return setParamAt(params(n), p, i, e); }
SipBool sip_insertParamAtIndexInTelGlobalNum(TelGlobalNum* n, SipParam* p, SipU32bit i, SipError* e) { return insertParamAt(params(n), p, i, e); }
SipBool sip_deleteParamAtIndexInTelGlobalNum(TelGlobalNum* n, SipU32bit i, SipError* e) { return deleteAt(params(n), i, e); }
// clang-format on
