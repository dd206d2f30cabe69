#include <sip/platform/parser/SipAddr.h>
#include <sip/platform/parser/SipPool.h>
#include <sip/platform/parser/SipUriGrammar.h>

#include <cstdlib>
#include <cstring>
#include <new>

using namespace sip::core;

namespace sip::core {

SipU16bit* newUrlPort(SipU16bit port)
{
    return new (poolAllocate(sizeof(SipU16bit))) SipU16bit(port);
}

void freeUrlPort(SipU16bit* port) noexcept
{
    poolRelease(port, sizeof(SipU16bit));
}

SipUrl* copyUrl(SipUrl const& from)
{
    auto* copy = new SipUrl;
    copy->pUser = copyText(from.pUser);
    copy->pPassword = copyText(from.pPassword);
    copy->pHost = copyText(from.pHost);
    if (from.dPort)
        copy->dPort = newUrlPort(*from.dPort);
    cloneParams(copy->slParam, from.slParam);
    copy->pHeader = copyText(from.pHeader);
    return copy;
}

SipAddrSpec* copyAddr(SipAddrSpec const* from)
{
    if (!from)
        return nullptr;
    auto* copy = new SipAddrSpec;
    copy->dType = from->dType;
    if (from->dType == SipAddrReqUri)
        copy->u.pUri = copyText(from->u.pUri);
    else if (from->u.pSipUrl)
        copy->u.pSipUrl = copyUrl(*from->u.pSipUrl);
    return copy;
}

} // namespace sip::core

SipUrl::~SipUrl()
{
    releaseHeapBlock(pUser);
    releaseHeapBlock(pPassword);
    releaseHeapBlock(pHost);
    freeUrlPort(dPort);
    releaseHeapBlock(pHeader);
}

TelGlobalNum::~TelGlobalNum()
{
    releaseHeapBlock(pBaseNo);
    releaseHeapBlock(pIsdnSubAddr);
    releaseHeapBlock(pPostDial);
}

TelLocalNum::~TelLocalNum()
{
    releaseHeapBlock(pLocalPhoneDigit);
    releaseHeapBlock(pIsdnSubAddr);
    releaseHeapBlock(pPostDial);
}

TelUrl::~TelUrl()
{
    sip_freeTelGlobalNum(pGlobal);
    sip_freeTelLocalNum(pLocal);
}

SipAddrSpec::~SipAddrSpec()
{
    if (dType == SipAddrReqUri)
        releaseHeapBlock(u.pUri);
    else
        dropReference(u.pSipUrl);
}

SipBool sip_initSipAddrSpec(SipAddrSpec** addr, en_AddrType type, SipError* err)
{
    if (!addr || type < SipAddrSipUri || type > SipAddrAny)
        return fail(err, E_INV_PARAM);
    *addr = new (std::nothrow) SipAddrSpec;
    if (!*addr)
        return fail(err, E_NO_MEMORY);
    (*addr)->dType = type;
    return succeed(err);
}

void sip_freeSipAddrSpec(SipAddrSpec* addr)
{
    dropReference(addr);
}

namespace {

void clearAddr(SipAddrSpec& addr)
{
    if (addr.dType == SipAddrReqUri)
        releaseHeapBlock(addr.u.pUri);
    else
        sip_freeSipUrl(addr.u.pSipUrl);
    addr.u.pSipUrl = nullptr;
}

} // namespace

SipBool sip_cloneSipAddrSpec(SipAddrSpec* to, SipAddrSpec const* from, SipError* err)
{
    if (!to || !from)
        return fail(err, E_INV_PARAM);
    if (to == from)
        return succeed(err);
    clearAddr(*to);
    to->dType = from->dType;
    if (from->dType == SipAddrReqUri)
        to->u.pUri = copyText(from->u.pUri);
    else if (from->u.pSipUrl)
        to->u.pSipUrl = copyUrl(*from->u.pSipUrl);
    return succeed(err);
}

SipBool sip_initSipUrl(SipUrl** url, SipError* err)
{
    if (!url)
        return fail(err, E_INV_PARAM);
    *url = new (std::nothrow) SipUrl;
    return *url ? succeed(err) : fail(err, E_NO_MEMORY);
}

void sip_freeSipUrl(SipUrl* url)
{
    dropReference(url);
}

SipBool sip_cloneSipUrl(SipUrl* to, SipUrl const* from, SipError* err)
{
    if (!to || !from)
        return fail(err, E_INV_PARAM);
    if (to == from)
        return succeed(err);
    replaceText(to->pUser, copyText(from->pUser));
    replaceText(to->pPassword, copyText(from->pPassword));
    replaceText(to->pHost, copyText(from->pHost));
    freeUrlPort(to->dPort);
    to->dPort = from->dPort ? newUrlPort(*from->dPort) : nullptr;
    cloneParams(to->slParam, from->slParam);
    replaceText(to->pHeader, copyText(from->pHeader));
    return succeed(err);
}

SipBool sip_getUrlFromAddrSpec(SipAddrSpec const* addr, SipUrl** url, SipError* err)
{
    if (!addr || !url)
        return fail(err, E_INV_PARAM);
    if (addr->dType != SipAddrSipUri && addr->dType != SipAddrSipSUri)
        return fail(err, E_INV_TYPE);
    if (!addr->u.pSipUrl)
        return fail(err, E_NO_EXIST);
    *url = addr->u.pSipUrl;
    ++(*url)->dRefCount;
    return succeed(err);
}

SipBool sip_getSipUrlFromAddrSpec(SipAddrSpec const* addr, SipUrl** url, SipError* err)
{
    if (addr && addr->dType != SipAddrSipUri)
        return fail(err, E_INV_TYPE);
    return sip_getUrlFromAddrSpec(addr, url, err);
}

SipBool sip_getSipsUrlFromAddrSpec(SipAddrSpec const* addr, SipUrl** url, SipError* err)
{
    if (addr && addr->dType != SipAddrSipSUri)
        return fail(err, E_INV_TYPE);
    return sip_getUrlFromAddrSpec(addr, url, err);
}

SipBool sip_setUrlInAddrSpec(SipAddrSpec* addr, SipUrl* url, SipError* err)
{
    if (!addr)
        return fail(err, E_INV_PARAM);
    if (addr->dType != SipAddrSipUri && addr->dType != SipAddrSipSUri)
        return fail(err, E_INV_TYPE);
    if (url)
        ++url->dRefCount;
    sip_freeSipUrl(addr->u.pSipUrl);
    addr->u.pSipUrl = url;
    return succeed(err);
}

SipBool sip_getUriFromAddrSpec(SipAddrSpec const* addr, char** uri, SipError* err)
{
    if (!addr || !uri)
        return fail(err, E_INV_PARAM);
    if (addr->dType != SipAddrReqUri)
        return fail(err, E_INV_TYPE);
    if (!addr->u.pUri)
        return fail(err, E_NO_EXIST);
    *uri = addr->u.pUri;
    return succeed(err);
}

SipBool sip_setUriInAddrSpec(SipAddrSpec* addr, char* uri, SipError* err)
{
    if (!addr || breaksLine(uri))
        return fail(err, E_INV_PARAM);
    if (addr->dType != SipAddrReqUri)
        return fail(err, E_INV_TYPE);
    replaceText(addr->u.pUri, uri);
    return succeed(err);
}

SipBool sip_areThereParamsinAddrSpec(SipAddrSpec const* addr, SipError* err)
{
    if (!addr)
        return fail(err, E_INV_PARAM);
    if (addr->dType == SipAddrReqUri || !addr->u.pSipUrl || addr->u.pSipUrl->slParam.elements.empty())
        return fail(err, E_NO_EXIST);
    return succeed(err);
}

namespace {

SipBool getText(SipUrl const* url, char* SipUrl::*field, char** out, SipError* err)
{
    if (!url || !out)
        return fail(err, E_INV_PARAM);
    if (!(url->*field))
        return fail(err, E_NO_EXIST);
    *out = url->*field;
    return succeed(err);
}

SipBool setText(SipUrl* url, char* SipUrl::*field, char* text, SipError* err)
{
    if (!url || breaksLine(text))
        return fail(err, E_INV_PARAM);
    replaceText(url->*field, text);
    return succeed(err);
}

} // namespace

SipBool sip_getUserFromUrl(SipUrl const* url, char** user, SipError* err)
{
    return getText(url, &SipUrl::pUser, user, err);
}
SipBool sip_setUserInUrl(SipUrl* url, char* user, SipError* err)
{
    return setText(url, &SipUrl::pUser, user, err);
}
SipBool sip_getPasswordFromUrl(SipUrl const* url, char** password, SipError* err)
{
    return getText(url, &SipUrl::pPassword, password, err);
}
SipBool sip_setPasswordInUrl(SipUrl* url, char* password, SipError* err)
{
    return setText(url, &SipUrl::pPassword, password, err);
}
SipBool sip_getHostFromUrl(SipUrl const* url, char** host, SipError* err)
{
    return getText(url, &SipUrl::pHost, host, err);
}
SipBool sip_setHostInUrl(SipUrl* url, char* host, SipError* err)
{
    return setText(url, &SipUrl::pHost, host, err);
}
SipBool sip_getHeaderFromUrl(SipUrl const* url, char** header, SipError* err)
{
    return getText(url, &SipUrl::pHeader, header, err);
}
SipBool sip_setHeaderInUrl(SipUrl* url, char* header, SipError* err)
{
    return setText(url, &SipUrl::pHeader, header, err);
}

SipBool sip_getPortFromUrl(SipUrl const* url, SipU16bit* port, SipError* err)
{
    if (!url || !port)
        return fail(err, E_INV_PARAM);
    if (!url->dPort)
        return fail(err, E_NO_EXIST);
    *port = *url->dPort;
    return succeed(err);
}

SipBool sip_setPortInUrl(SipUrl* url, SipU16bit port, SipError* err)
{
    if (!url)
        return fail(err, E_INV_PARAM);
    if (!url->dPort)
        url->dPort = newUrlPort(0);
    *url->dPort = port;
    return succeed(err);
}

SipBool sip_getUrlParamCountFromUrl(SipUrl const* url, SipU32bit* count, SipError* err)
{
    if (!url)
        return fail(err, E_INV_PARAM);
    return sip_listSizeOf(&url->slParam, count, err);
}

SipBool sip_getUrlParamAtIndexFromUrl(SipUrl const* url, SipParam** param, SipU32bit index, SipError* err)
{
    if (!url || !param)
        return fail(err, E_INV_PARAM);
    void* element = nullptr;
    if (!sip_listGetAt(&url->slParam, index, &element, err))
        return SipFail;
    *param = static_cast<SipParam*>(element);
    ++(*param)->dRefCount;
    return succeed(err);
}

SipBool sip_setUrlParamAtIndexInUrl(SipUrl* url, SipParam* param, SipU32bit index, SipError* err)
{
    if (!url || !param)
        return fail(err, E_INV_PARAM);
    if (index < url->slParam.elements.size() && url->slParam.elements[index] == param)
        return succeed(err);
    if (!sip_listSetAt(&url->slParam, index, param, err))
        return SipFail;
    ++param->dRefCount;
    return SipSuccess;
}

SipBool sip_insertUrlParamAtIndexInUrl(SipUrl* url, SipParam* param, SipU32bit index, SipError* err)
{
    if (!url || !param)
        return fail(err, E_INV_PARAM);
    if (!sip_listInsertAt(&url->slParam, index, param, err))
        return SipFail;
    ++param->dRefCount;
    return SipSuccess;
}

SipBool sip_deleteUrlParamAtIndexInUrl(SipUrl* url, SipU32bit index, SipError* err)
{
    if (!url)
        return fail(err, E_INV_PARAM);
    return sip_listDeleteAt(&url->slParam, index, err);
}

SipBool sip_initTelUrl(TelUrl** tel, SipError* err)
{
    if (!tel)
        return fail(err, E_INV_PARAM);
    *tel = new (std::nothrow) TelUrl;
    return *tel ? succeed(err) : fail(err, E_NO_MEMORY);
}

void sip_freeTelUrl(TelUrl* tel)
{
    dropReference(tel);
}

SipBool sip_initTelGlobalNum(TelGlobalNum** global, SipError* err)
{
    if (!global)
        return fail(err, E_INV_PARAM);
    *global = new (std::nothrow) TelGlobalNum;
    return *global ? succeed(err) : fail(err, E_NO_MEMORY);
}

SipBool sip_initTelLocalNum(TelLocalNum** local, SipError* err)
{
    if (!local)
        return fail(err, E_INV_PARAM);
    *local = new (std::nothrow) TelLocalNum;
    return *local ? succeed(err) : fail(err, E_NO_MEMORY);
}

void sip_freeTelGlobalNum(TelGlobalNum* global)
{
    dropReference(global);
}

void sip_freeTelLocalNum(TelLocalNum* local)
{
    dropReference(local);
}

SipBool sip_cloneTelUrl(TelUrl* to, TelUrl const* from, SipError* err)
{
    if (!to || !from)
        return fail(err, E_INV_PARAM);
    if (to == from)
        return succeed(err);
    sip_freeTelGlobalNum(to->pGlobal);
    sip_freeTelLocalNum(to->pLocal);
    to->pGlobal = nullptr;
    to->pLocal = nullptr;
    if (auto const* g = from->pGlobal) {
        to->pGlobal = new TelGlobalNum;
        to->pGlobal->pBaseNo = copyText(g->pBaseNo);
        to->pGlobal->pIsdnSubAddr = copyText(g->pIsdnSubAddr);
        to->pGlobal->pPostDial = copyText(g->pPostDial);
        cloneTexts(to->pGlobal->slAreaSpecifier, g->slAreaSpecifier);
        cloneParams(to->pGlobal->slParams, g->slParams);
    }
    if (auto const* l = from->pLocal) {
        to->pLocal = new TelLocalNum;
        to->pLocal->pLocalPhoneDigit = copyText(l->pLocalPhoneDigit);
        to->pLocal->pIsdnSubAddr = copyText(l->pIsdnSubAddr);
        to->pLocal->pPostDial = copyText(l->pPostDial);
        cloneTexts(to->pLocal->slAreaSpecifier, l->slAreaSpecifier);
        cloneParams(to->pLocal->slParams, l->slParams);
    }
    return succeed(err);
}
