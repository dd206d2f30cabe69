#include <sip/platform/parser/SipEncoding.h>
#include <sip/platform/parser/SipFieldAccess.h>
#include <sip/platform/parser/SipLineFields.h>
#include <sip/platform/parser/SipText.h>

#include <cstdlib>
#include <cstring>

using namespace sip::core;

namespace {

// Fields of the structures that are not headers: the same rules as SipFieldAccess.h.

template <class Owner> SipBool getText(Owner const* owner, char* Owner::*field, char** out, SipError* err)
{
    if (!owner || !out)
        return fail(err, E_INV_PARAM);
    if (!(owner->*field))
        return fail(err, E_NO_EXIST);
    *out = owner->*field;
    return succeed(err);
}

template <class Owner> SipBool setText(Owner* owner, char* Owner::*field, char* text, SipError* err)
{
    if (!owner || breaksLine(text))
        return fail(err, E_INV_PARAM);
    replaceText(owner->*field, text);
    return succeed(err);
}

template <class Owner, class Field>
SipBool getCounted(Owner const* owner, Field* Owner::*field, Field** out, SipError* err)
{
    if (!owner || !out)
        return fail(err, E_INV_PARAM);
    if (!(owner->*field))
        return fail(err, E_NO_EXIST);
    *out = owner->*field;
    ++(*out)->dRefCount;
    return succeed(err);
}

template <class Owner, class Field>
SipBool setCounted(Owner* owner, Field* Owner::*field, Field* value, void (*release)(Field*), SipError* err)
{
    if (!owner)
        return fail(err, E_INV_PARAM);
    if (value)
        ++value->dRefCount;
    release(owner->*field);
    owner->*field = value;
    return succeed(err);
}

SipBool handOut(std::string_view text, char** out, SipError* err)
{
    *out = copyText(text);
    return *out ? succeed(err) : fail(err, E_NO_MEMORY);
}

} // namespace

// Via

SipBool sip_getSentProtocolFromViaHdr(SipHeader const* header, char** protocol, SipError* err)
{
    return getTextField(header, SipHdrTypeVia, &SipViaHeader::pSentProtocol, protocol, err);
}
SipBool sip_setSentProtocolInViaHdr(SipHeader* header, char* protocol, SipError* err)
{
    return setTextField(header, SipHdrTypeVia, &SipViaHeader::pSentProtocol, protocol, err);
}
SipBool sip_getSentByFromViaHdr(SipHeader const* header, char** sentBy, SipError* err)
{
    return getTextField(header, SipHdrTypeVia, &SipViaHeader::pSentBy, sentBy, err);
}
SipBool sip_setSentByInViaHdr(SipHeader* header, char* sentBy, SipError* err)
{
    return setTextField(header, SipHdrTypeVia, &SipViaHeader::pSentBy, sentBy, err);
}
SipBool sip_getCommentFromViaHdr(SipHeader const* header, char** comment, SipError* err)
{
    return getTextField(header, SipHdrTypeVia, &SipViaHeader::pComment, comment, err);
}
SipBool sip_getViaParamCountFromViaHdr(SipHeader const* header, SipU32bit* count, SipError* err)
{
    return countOfList(header, SipHdrTypeVia, &SipViaHeader::slParam, count, err);
}
SipBool sip_getViaParamAtIndexFromViaHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                         SipError* err)
{
    return getFromList(header, SipHdrTypeVia, &SipViaHeader::slParam, param, index, err);
}
SipBool sip_insertViaParamAtIndexInViaHdr(SipHeader* header, SipParam* param, SipU32bit index, SipError* err)
{
    return insertInList(header, SipHdrTypeVia, &SipViaHeader::slParam, param, index, err);
}
SipBool sip_setViaParamAtIndexInViaHdr(SipHeader* header, SipParam* param, SipU32bit index, SipError* err)
{
    return setInList(header, SipHdrTypeVia, &SipViaHeader::slParam, param, index, err);
}
SipBool sip_deleteViaParamAtIndexInViaHdr(SipHeader* header, SipU32bit index, SipError* err)
{
    return deleteFromList(header, SipHdrTypeVia, &SipViaHeader::slParam, index, err);
}

// Contact

SipBool sip_getContactTypeFromContactHdr(SipHeader const* header, en_ContactType* type, SipError* err)
{
    return getNumberField(header, SipHdrTypeContactAny, &SipContactHeader::dType, type, err);
}
SipBool sip_getDispNameFromContactHdr(SipHeader const* header, char** name, SipError* err)
{
    return getTextField(header, SipHdrTypeContactAny, &SipContactHeader::pDispName, name, err);
}
SipBool sip_setDispNameInContactHdr(SipHeader* header, char* name, SipError* err)
{
    return setTextField(header, SipHdrTypeContactAny, &SipContactHeader::pDispName, name, err);
}
SipBool sip_getAddrSpecFromContactHdr(SipHeader const* header, SipAddrSpec** addr, SipError* err)
{
    return getCountedField(header, SipHdrTypeContactAny, &SipContactHeader::pAddrSpec, addr, err);
}
SipBool sip_setAddrSpecInContactHdr(SipHeader* header, SipAddrSpec* addr, SipError* err)
{
    return setCountedField(header, SipHdrTypeContactAny, &SipContactHeader::pAddrSpec, addr,
                           sip_freeSipAddrSpec, err);
}
SipBool sip_getContactParamsCountFromContactHdr(SipHeader const* header, SipU32bit* count, SipError* err)
{
    return countOfList(header, SipHdrTypeContactAny, &SipContactHeader::slContactParam, count, err);
}
SipBool sip_getContactParamAtIndexFromContactHdr(SipHeader const* header, SipContactParam** param,
                                                 SipU32bit index, SipError* err)
{
    return getFromList(header, SipHdrTypeContactAny, &SipContactHeader::slContactParam, param, index, err);
}
SipBool sip_insertContactParamAtIndexInContactHdr(SipHeader* header, SipContactParam* param, SipU32bit index,
                                                  SipError* err)
{
    return insertInList(header, SipHdrTypeContactAny, &SipContactHeader::slContactParam, param, index, err);
}
SipBool sip_setContactParamAtIndexInContactHdr(SipHeader* header, SipContactParam* param, SipU32bit index,
                                               SipError* err)
{
    return setInList(header, SipHdrTypeContactAny, &SipContactHeader::slContactParam, param, index, err);
}
SipBool sip_deleteContactParamAtIndexInContactHdr(SipHeader* header, SipU32bit index, SipError* err)
{
    return deleteFromList(header, SipHdrTypeContactAny, &SipContactHeader::slContactParam, index, err);
}

// Contact parameters and expires structures

SipBool sip_getTypeFromContactParam(SipContactParam const* param, en_ContactParamsType* type, SipError* err)
{
    if (!param || !type)
        return fail(err, E_INV_PARAM);
    *type = param->dType;
    return succeed(err);
}
SipBool sip_getQvalueFromContactParam(SipContactParam const* param, char** qvalue, SipError* err)
{
    return getText(param, &SipContactParam::pQValue, qvalue, err);
}
SipBool sip_setQvalueInContactParam(SipContactParam* param, char* qvalue, SipError* err)
{
    return setText(param, &SipContactParam::pQValue, qvalue, err);
}
SipBool sip_getExpiresFromContactParam(SipContactParam const* param, SipExpiresStruct** expires,
                                       SipError* err)
{
    return getCounted(param, &SipContactParam::pExpire, expires, err);
}
SipBool sip_setExpiresInContactParam(SipContactParam* param, SipExpiresStruct* expires, SipError* err)
{
    return setCounted(param, &SipContactParam::pExpire, expires, sip_freeSipExpiresStruct, err);
}
SipBool sip_getExtensionAttrFromContactParam(SipContactParam const* param, char** attr, SipError* err)
{
    return getText(param, &SipContactParam::pExtensionAttr, attr, err);
}
SipBool sip_setExtensionAttrInContactParam(SipContactParam* param, char* attr, SipError* err)
{
    return setText(param, &SipContactParam::pExtensionAttr, attr, err);
}

SipBool sip_getSecondsFromExpires(SipExpiresStruct const* expires, SipU32bit* seconds, SipError* err)
{
    if (!expires || !seconds)
        return fail(err, E_INV_PARAM);
    if (expires->dType == SipExpDate)
        return fail(err, E_INV_TYPE);
    *seconds = expires->dSec;
    return succeed(err);
}
SipBool sip_setSecondsInExpires(SipExpiresStruct* expires, SipU32bit seconds, SipError* err)
{
    if (!expires)
        return fail(err, E_INV_PARAM);
    expires->dType = SipExpSeconds;
    expires->dSec = seconds;
    replaceText(expires->pDate, nullptr);
    return succeed(err);
}
SipBool sip_getDateFromExpires(SipExpiresStruct const* expires, char** date, SipError* err)
{
    if (expires && expires->dType != SipExpDate)
        return fail(err, E_INV_TYPE);
    return getText(expires, &SipExpiresStruct::pDate, date, err);
}

// Start lines

SipBool sip_getMethodFromReqLine(SipReqLine const* line, char** method, SipError* err)
{
    return getText(line, &SipReqLine::pMethod, method, err);
}
SipBool sip_setMethodInReqLine(SipReqLine* line, char* method, SipError* err)
{
    // An empty method may be held (an extension method not yet named); the encoder refuses to
    // write it, so it never reaches the wire.
    if (method && *method && Scanner(std::string_view(method)).takeToken().size() != std::strlen(method))
        return fail(err, E_INV_PARAM);
    return setText(line, &SipReqLine::pMethod, method, err);
}
SipBool sip_getVersionFromReqLine(SipReqLine const* line, char** version, SipError* err)
{
    return getText(line, &SipReqLine::pVersion, version, err);
}
SipBool sip_setVersionInReqLine(SipReqLine* line, char* version, SipError* err)
{
    return setText(line, &SipReqLine::pVersion, version, err);
}
SipBool sip_getAddrSpecFromReqLine(SipReqLine const* line, SipAddrSpec** addr, SipError* err)
{
    return getCounted(line, &SipReqLine::pRequestUri, addr, err);
}
SipBool sip_setAddrSpecInReqLine(SipReqLine* line, SipAddrSpec* addr, SipError* err)
{
    return setCounted(line, &SipReqLine::pRequestUri, addr, sip_freeSipAddrSpec, err);
}

SipBool sip_getVersionFromStatusLine(SipStatusLine const* line, char** version, SipError* err)
{
    return getText(line, &SipStatusLine::pVersion, version, err);
}
SipBool sip_setVersionInStatusLine(SipStatusLine* line, char* version, SipError* err)
{
    return setText(line, &SipStatusLine::pVersion, version, err);
}
SipBool sip_getStatusCodeNumFromStatusLine(SipStatusLine const* line, SipU16bit* code, SipError* err)
{
    if (!line || !code)
        return fail(err, E_INV_PARAM);
    *code = line->dCodeNum;
    return succeed(err);
}
SipBool sip_setStatusCodeNumInStatusLine(SipStatusLine* line, SipU16bit code, SipError* err)
{
    // Any code is held, so that a line can be made invalid; the encoder writes only 100 to 699.
    if (!line)
        return fail(err, E_INV_PARAM);
    line->dCodeNum = code;
    return succeed(err);
}
SipBool sip_getReasonFromStatusLine(SipStatusLine const* line, char** reason, SipError* err)
{
    return getText(line, &SipStatusLine::pReason, reason, err);
}
SipBool sip_setReasonInStatusLine(SipStatusLine* line, char* reason, SipError* err)
{
    return setText(line, &SipStatusLine::pReason, reason, err);
}

SipBool sip_getReqLineFromSipReqMsg(SipMessage const* message, SipReqLine** line, SipError* err)
{
    return sip_getReqLine(message, line, err);
}
SipBool sip_setReqLineInSipReqMsg(SipMessage* message, SipReqLine* line, SipError* err)
{
    return sip_setReqLine(message, line, err);
}
SipBool sip_getStatusLineFromSipRespMsg(SipMessage const* message, SipStatusLine** line, SipError* err)
{
    return sip_getStatusLine(message, line, err);
}
SipBool sip_setStatusLineInSipRespMsg(SipMessage* message, SipStatusLine* line, SipError* err)
{
    return sip_setStatusLine(message, line, err);
}

// Texts

SipBool sip_getHeaderAsStringAtIndex(SipMessage const* message, en_HeaderType kind, char** text,
                                     SipU32bit index, SipError* err)
{
    if (!message || !text)
        return fail(err, E_INV_PARAM);
    SipHeader header{SipHdrTypeAny, nullptr};
    if (!sip_getHeaderAtIndex(message, kind, &header, index, err))
        return SipFail;
    TextWriter line;
    bool formed = formHeaderLine(header, line);
    sip_freeSipHeader(&header);
    if (!formed)
        return fail(err, E_INV_HEADER);
    return handOut(line.view(), text, err);
}

namespace {

SipBool startLineText(SipMessage const* message, en_SipMessageType type, char** text, SipError* err)
{
    if (!message || !text)
        return fail(err, E_INV_PARAM);
    if (message->dType != type)
        return fail(err, E_INV_TYPE);
    TextWriter line;
    if (!formStartLine(*message, line))
        return fail(err, E_NO_EXIST);
    line.truncate(line.size() - 2); // the CRLF
    return handOut(line.view(), text, err);
}

} // namespace

SipBool sip_getReqLineAsString(SipMessage const* message, char** text, SipError* err)
{
    return startLineText(message, SipMessageRequest, text, err);
}
SipBool sip_getStatusLineAsString(SipMessage const* message, char** text, SipError* err)
{
    return startLineText(message, SipMessageResponse, text, err);
}
