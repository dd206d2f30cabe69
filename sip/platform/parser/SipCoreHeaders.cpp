#include <sip/platform/parser/SipCoreHeaders.h>

#include <cstdlib>
#include <new>

using namespace sip::core;

namespace {

void freeContactParamElement(void* param)
{
    sip_freeSipContactParam(static_cast<SipContactParam*>(param));
}

/// Replaces an owned address by a deep copy of another (null for null).
void replaceAddr(SipAddrSpec*& field, SipAddrSpec const* from)
{
    if (field)
        sip_freeSipAddrSpec(field);
    field = copyAddr(from);
}

} // namespace

SipUnknownHeader::~SipUnknownHeader()
{
    releaseHeapBlock(pName);
    releaseHeapBlock(pBody);
}
void SipUnknownHeader::assign(SipUnknownHeader const& from)
{
    replaceText(pName, copyText(from.pName));
    replaceText(pBody, copyText(from.pBody));
}

SipCallIdHeader::~SipCallIdHeader()
{
    releaseHeapBlock(pValue);
}
void SipCallIdHeader::assign(SipCallIdHeader const& from)
{
    replaceText(pValue, copyText(from.pValue));
}

SipCseqHeader::~SipCseqHeader()
{
    releaseHeapBlock(pMethod);
}
void SipCseqHeader::assign(SipCseqHeader const& from)
{
    dSeqNum = from.dSeqNum;
    replaceText(pMethod, copyText(from.pMethod));
}

SipExpiresStruct::~SipExpiresStruct()
{
    releaseHeapBlock(pDate);
}
void SipExpiresStruct::assign(SipExpiresStruct const& from)
{
    dType = from.dType;
    dSec = from.dSec;
    replaceText(pDate, copyText(from.pDate));
}

SipContentTypeHeader::~SipContentTypeHeader()
{
    releaseHeapBlock(pMediaType);
}
void SipContentTypeHeader::assign(SipContentTypeHeader const& from)
{
    replaceText(pMediaType, copyText(from.pMediaType));
    cloneParams(slParam, from.slParam);
}

SipNameAddrHeader::~SipNameAddrHeader()
{
    dropReference(pAddrSpec);
    releaseHeapBlock(pDispName);
}
void SipNameAddrHeader::assign(SipNameAddrHeader const& from)
{
    replaceAddr(pAddrSpec, from.pAddrSpec);
    replaceText(pDispName, copyText(from.pDispName));
    cloneTexts(slTag, from.slTag);
    cloneParams(slParam, from.slParam);
}

SipContactParam::~SipContactParam()
{
    releaseHeapBlock(pQValue);
    sip_freeSipExpiresStruct(pExpire);
    releaseHeapBlock(pExtensionAttr);
}
void SipContactParam::assign(SipContactParam const& from)
{
    dType = from.dType;
    replaceText(pQValue, copyText(from.pQValue));
    sip_freeSipExpiresStruct(pExpire);
    pExpire = nullptr;
    if (from.pExpire) {
        pExpire = new SipExpiresStruct;
        pExpire->assign(*from.pExpire);
    }
    replaceText(pExtensionAttr, copyText(from.pExtensionAttr));
}

SipContactHeader::SipContactHeader() : slContactParam(freeContactParamElement) {}
SipContactHeader::~SipContactHeader()
{
    dropReference(pAddrSpec);
    releaseHeapBlock(pDispName);
}
void SipContactHeader::assign(SipContactHeader const& from)
{
    replaceAddr(pAddrSpec, from.pAddrSpec);
    replaceText(pDispName, copyText(from.pDispName));
    dType = from.dType;
    if (!slContactParam.elements.empty())
        sip_listDeleteAll(&slContactParam, nullptr);
    slContactParam.elements.reserve(from.slContactParam.elements.size());
    for (void* element : from.slContactParam.elements) {
        auto* copy = new SipContactParam;
        copy->assign(*static_cast<SipContactParam const*>(element));
        slContactParam.elements.push_back(copy);
    }
}

SipViaHeader::~SipViaHeader()
{
    releaseHeapBlock(pSentProtocol);
    releaseHeapBlock(pSentBy);
    releaseHeapBlock(pComment);
}
void SipViaHeader::assign(SipViaHeader const& from)
{
    replaceText(pSentProtocol, copyText(from.pSentProtocol));
    replaceText(pSentBy, copyText(from.pSentBy));
    cloneParams(slParam, from.slParam);
    replaceText(pComment, copyText(from.pComment));
}

SipBool sip_initSipContactParam(SipContactParam** param, en_ContactParamsType type, SipError* err)
{
    if (!param || type < SipCParamQvalue || type > SipCParamAny)
        return fail(err, E_INV_PARAM);
    *param = new (std::nothrow) SipContactParam;
    if (!*param)
        return fail(err, E_NO_MEMORY);
    (*param)->dType = type;
    return succeed(err);
}

void sip_freeSipContactParam(SipContactParam* param)
{
    dropReference(param);
}

SipBool sip_initSipExpiresStruct(SipExpiresStruct** expires, en_ExpiresType type, SipError* err)
{
    if (!expires || type < SipExpDate || type > SipExpAny)
        return fail(err, E_INV_PARAM);
    *expires = new (std::nothrow) SipExpiresStruct;
    if (!*expires)
        return fail(err, E_NO_MEMORY);
    (*expires)->dType = type;
    return succeed(err);
}

void sip_freeSipExpiresStruct(SipExpiresStruct* expires)
{
    dropReference(expires);
}
