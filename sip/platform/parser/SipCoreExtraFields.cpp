#include <sip/platform/parser/SipCoreExtraFields.h>
#include <sip/platform/parser/SipFieldAccess.h>

using namespace sip::core;

SipBool sip_getSeqNumFromCseqHdr(SipHeader const* header, SipU32bit* number, SipError* err)
{
    return getNumberField(header, SipHdrTypeCseq, &SipCseqHeader::dSeqNum, number, err);
}
SipBool sip_setSeqNumInCseqHdr(SipHeader* header, SipU32bit number, SipError* err)
{
    return setNumberField(header, SipHdrTypeCseq, &SipCseqHeader::dSeqNum, number, err);
}
SipBool sip_getMethodFromCseqHdr(SipHeader const* header, char** method, SipError* err)
{
    return getTextField(header, SipHdrTypeCseq, &SipCseqHeader::pMethod, method, err);
}
SipBool sip_setMethodInCseqHdr(SipHeader* header, char* method, SipError* err)
{
    return setTextField(header, SipHdrTypeCseq, &SipCseqHeader::pMethod, method, err);
}

SipBool sip_getSecondsFromExpiresHdr(SipHeader const* header, SipU32bit* seconds, SipError* err)
{
    SipExpiresHeader* body = bodyOf<SipExpiresHeader>(header, SipHdrTypeExpiresAny);
    if (!body || !seconds)
        return fail(err, E_INV_PARAM);
    if (body->dType != SipExpSeconds)
        return fail(err, E_INV_TYPE);
    *seconds = body->dSec;
    return succeed(err);
}
SipBool sip_setSecondsInExpiresHdr(SipHeader* header, SipU32bit seconds, SipError* err)
{
    SipExpiresHeader* body = bodyOf<SipExpiresHeader>(header, SipHdrTypeExpiresAny);
    if (!body)
        return fail(err, E_INV_PARAM);
    body->dType = SipExpSeconds;
    body->dSec = seconds;
    replaceText(body->pDate, nullptr);
    return succeed(err);
}

SipBool sip_getMediaTypeFromContentTypeHdr(SipHeader const* header, char** type, SipError* err)
{
    return getTextField(header, SipHdrTypeContentType, &SipContentTypeHeader::pMediaType, type, err);
}
SipBool sip_setMediaTypeInContentTypeHdr(SipHeader* header, char* type, SipError* err)
{
    return setTextField(header, SipHdrTypeContentType, &SipContentTypeHeader::pMediaType, type, err);
}
SipBool sip_getParamCountFromContentTypeHdr(SipHeader const* header, SipU32bit* count, SipError* err)
{
    return countOfList(header, SipHdrTypeContentType, &SipContentTypeHeader::slParam, count, err);
}
SipBool sip_getParamAtIndexFromContentTypeHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                              SipError* err)
{
    return getFromList(header, SipHdrTypeContentType, &SipContentTypeHeader::slParam, param, index, err);
}
SipBool sip_insertParamAtIndexInContentTypeHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                               SipError* err)
{
    return insertInList(header, SipHdrTypeContentType, &SipContentTypeHeader::slParam, param, index, err);
}
SipBool sip_setParamAtIndexInContentTypeHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                            SipError* err)
{
    return setInList(header, SipHdrTypeContentType, &SipContentTypeHeader::slParam, param, index, err);
}
SipBool sip_deleteParamAtIndexInContentTypeHdr(SipHeader* header, SipU32bit index, SipError* err)
{
    return deleteFromList(header, SipHdrTypeContentType, &SipContentTypeHeader::slParam, index, err);
}

namespace {

// To and From share one body type; only the kind tells them apart.
SipBool tagCount(SipHeader const* header, en_HeaderType kind, SipU32bit* count, SipError* err)
{
    return countOfList(header, kind, &SipNameAddrHeader::slTag, count, err);
}
SipBool tagAt(SipHeader const* header, en_HeaderType kind, char** tag, SipU32bit index, SipError* err)
{
    return getTextFromList(header, kind, &SipNameAddrHeader::slTag, tag, index, err);
}
SipBool insertTag(SipHeader* header, en_HeaderType kind, char* tag, SipU32bit index, SipError* err)
{
    return insertTextInList(header, kind, &SipNameAddrHeader::slTag, tag, index, err);
}
SipBool deleteTag(SipHeader* header, en_HeaderType kind, SipU32bit index, SipError* err)
{
    return deleteFromList(header, kind, &SipNameAddrHeader::slTag, index, err);
}

} // namespace

SipBool sip_getTagCountFromToHdr(SipHeader const* header, SipU32bit* count, SipError* err)
{
    return tagCount(header, SipHdrTypeTo, count, err);
}
SipBool sip_getTagAtIndexFromToHdr(SipHeader const* header, char** tag, SipU32bit index, SipError* err)
{
    return tagAt(header, SipHdrTypeTo, tag, index, err);
}
SipBool sip_insertTagAtIndexInToHdr(SipHeader* header, char* tag, SipU32bit index, SipError* err)
{
    return insertTag(header, SipHdrTypeTo, tag, index, err);
}
SipBool sip_deleteTagAtIndexInToHdr(SipHeader* header, SipU32bit index, SipError* err)
{
    return deleteTag(header, SipHdrTypeTo, index, err);
}
SipBool sip_getTagCountFromFromHdr(SipHeader const* header, SipU32bit* count, SipError* err)
{
    return tagCount(header, SipHdrTypeFrom, count, err);
}
SipBool sip_getTagAtIndexFromFromHdr(SipHeader const* header, char** tag, SipU32bit index, SipError* err)
{
    return tagAt(header, SipHdrTypeFrom, tag, index, err);
}
SipBool sip_insertTagAtIndexInFromHdr(SipHeader* header, char* tag, SipU32bit index, SipError* err)
{
    return insertTag(header, SipHdrTypeFrom, tag, index, err);
}
SipBool sip_deleteTagAtIndexInFromHdr(SipHeader* header, SipU32bit index, SipError* err)
{
    return deleteTag(header, SipHdrTypeFrom, index, err);
}

SipBool sip_getDispNameFromToHdr(SipHeader const* header, char** name, SipError* err)
{
    return getTextField(header, SipHdrTypeTo, &SipNameAddrHeader::pDispName, name, err);
}
SipBool sip_setDispNameInToHdr(SipHeader* header, char* name, SipError* err)
{
    return setTextField(header, SipHdrTypeTo, &SipNameAddrHeader::pDispName, name, err);
}
SipBool sip_getDispNameFromFromHdr(SipHeader const* header, char** name, SipError* err)
{
    return getTextField(header, SipHdrTypeFrom, &SipNameAddrHeader::pDispName, name, err);
}
SipBool sip_setDispNameInFromHdr(SipHeader* header, char* name, SipError* err)
{
    return setTextField(header, SipHdrTypeFrom, &SipNameAddrHeader::pDispName, name, err);
}
SipBool sip_getDispNameFromReferToHdr(SipHeader const* header, char** name, SipError* err)
{
    return getTextField(header, SipHdrTypeReferTo, &SipNameAddrHeader::pDispName, name, err);
}
SipBool sip_setDispNameInReferToHdr(SipHeader* header, char* name, SipError* err)
{
    return setTextField(header, SipHdrTypeReferTo, &SipNameAddrHeader::pDispName, name, err);
}
SipBool sip_getDispNameFromReferredByHdr(SipHeader const* header, char** name, SipError* err)
{
    return getTextField(header, SipHdrTypeReferredBy, &SipNameAddrHeader::pDispName, name, err);
}
SipBool sip_setDispNameInReferredByHdr(SipHeader* header, char* name, SipError* err)
{
    return setTextField(header, SipHdrTypeReferredBy, &SipNameAddrHeader::pDispName, name, err);
}
