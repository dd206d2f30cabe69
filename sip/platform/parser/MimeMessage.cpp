#include <sip/platform/parser/MimeMessage.h>

#include <sip/platform/parser/BodyText.h>

using sip::body::makeInto;
using sip::body::releaseElement;
using sip::core::dropReference;
using sip::core::fail;
using sip::core::succeed;

namespace {

void releaseContentType(SipContentTypeHeader* contentType)
{
    dropReference(contentType);
}

} // namespace

SipMimeHeader::~SipMimeHeader()
{
    releaseContentType(pContentType);
}

SipMimeMessage::SipMimeMessage() : slRecmimeBody(releaseElement<SipMsgBody, sip_freeSipMsgBody>) {}

SipBool sip_bcpt_initSipMimeHeader(SipMimeHeader** slot, SipError* err)
{
    return makeInto(slot, err);
}
void sip_bcpt_freeSipMimeHeader(SipMimeHeader* header)
{
    dropReference(header);
}

SipBool sip_bcpt_cloneSipMimeHeader(SipMimeHeader* dest, SipMimeHeader const* source, SipError* err)
{
    if (!dest || !source)
        return fail(err, E_INV_PARAM);
    if (dest == source)
        return succeed(err);
    releaseContentType(dest->pContentType);
    dest->pContentType = nullptr;
    if (source->pContentType) {
        dest->pContentType = new SipContentTypeHeader();
        dest->pContentType->assign(*source->pContentType);
    }
    sip::core::cloneTexts(dest->slAdditionalMimeHeaders, source->slAdditionalMimeHeaders);
    return succeed(err);
}

SipBool sip_bcpt_setContentTypeInMimeHdr(SipMimeHeader* mime, SipHeader const* contentType, SipError* err)
{
    if (!mime)
        return fail(err, E_INV_PARAM);
    SipContentTypeHeader* shared = nullptr;
    if (contentType) {
        if (contentType->dType != SipHdrTypeContentType)
            return fail(err, E_INV_TYPE);
        shared = static_cast<SipContentTypeHeader*>(contentType->pHeader);
    }
    if (shared)
        ++shared->dRefCount;
    releaseContentType(mime->pContentType);
    mime->pContentType = shared;
    return succeed(err);
}

SipBool sip_bcpt_getContentTypeFromMimeHdr(SipMimeHeader const* mime, SipHeader* contentType, SipError* err)
{
    if (!mime || !contentType)
        return fail(err, E_INV_PARAM);
    if (!mime->pContentType)
        return fail(err, E_NO_EXIST);
    sip_freeSipHeader(contentType);
    ++mime->pContentType->dRefCount;
    contentType->dType = SipHdrTypeContentType;
    contentType->pHeader = mime->pContentType;
    return succeed(err);
}

SipBool sip_bcpt_appendMimeHeaderLine(SipMimeHeader* mime, char* line, SipError* err)
{
    if (!mime || !line || sip::core::breaksLine(line))
        return fail(err, E_INV_PARAM);
    return sip_listAppend(&mime->slAdditionalMimeHeaders, line, err);
}

SipBool sip_bcpt_setMimeHeaderInMsgBody(SipMsgBody* body, SipMimeHeader* mime, SipError* err)
{
    if (!body)
        return fail(err, E_INV_PARAM);
    if (mime)
        ++mime->dRefCount;
    sip_bcpt_freeSipMimeHeader(body->pMimeHeader);
    body->pMimeHeader = mime;
    return succeed(err);
}

SipBool sip_bcpt_getMimeHeaderFromMsgBody(SipMsgBody const* body, SipMimeHeader** mime, SipError* err)
{
    if (!body || !mime)
        return fail(err, E_INV_PARAM);
    if (!body->pMimeHeader)
        return fail(err, E_NO_EXIST);
    *mime = body->pMimeHeader;
    ++(*mime)->dRefCount;
    return succeed(err);
}

SipBool sip_bcpt_initSipMimeMessage(SipMimeMessage** slot, SipError* err)
{
    return makeInto(slot, err);
}
void sip_bcpt_freeSipMimeMessage(SipMimeMessage* mime)
{
    dropReference(mime);
}

SipBool sip_bcpt_cloneSipMimeMessage(SipMimeMessage* dest, SipMimeMessage const* source, SipError* err)
{
    if (!dest || !source)
        return fail(err, E_INV_PARAM);
    if (dest == source)
        return succeed(err);
    auto init = [](SipMsgBody** body, SipError* e) {
        return makeInto(body, e);
    };
    return sip::body::copyCountedList<SipMsgBody>(dest->slRecmimeBody, source->slRecmimeBody, init,
                                                  sip_cloneSipMsgBody, sip_freeSipMsgBody, err);
}

SipBool sip_bcpt_setMimeMessageInMsgBody(SipMsgBody* body, SipMimeMessage* mime, SipError* err)
{
    if (!body || body->dType != SipMultipartMimeBody)
        return fail(err, E_INV_PARAM);
    if (mime)
        ++mime->dRefCount;
    sip_bcpt_freeSipMimeMessage(body->u.pMimeMessage);
    body->u.pMimeMessage = mime;
    return succeed(err);
}

SipBool sip_bcpt_getMimeMessageFromMsgBody(SipMsgBody const* body, SipMimeMessage** mime, SipError* err)
{
    if (!body || !mime)
        return fail(err, E_INV_PARAM);
    if (body->dType != SipMultipartMimeBody)
        return fail(err, E_INV_TYPE);
    if (!body->u.pMimeMessage)
        return fail(err, E_NO_EXIST);
    *mime = body->u.pMimeMessage;
    ++(*mime)->dRefCount;
    return succeed(err);
}
