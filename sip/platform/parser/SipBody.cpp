#include <sip/platform/parser/SipBodyKinds.h>

#include <cstdlib>
#include <new>

using namespace sip::core;

SipBool sip_initSipMsgBody(SipMsgBody** body, en_SipMsgBodyType type, SipError* err)
{
    if (!body || type < SipSdpBody || type >= SipBodyAny)
        return fail(err, E_INV_PARAM);
    *body = new (std::nothrow) SipMsgBody;
    if (!*body)
        return fail(err, E_NO_MEMORY);
    (*body)->dType = type;
    return succeed(err);
}

void sip_freeSipMsgBody(SipMsgBody* body)
{
    dropReference(body);
}

SipBool sip_cloneSipMsgBody(SipMsgBody* to, SipMsgBody const* from, SipError* err)
{
    if (!to || !from)
        return fail(err, E_INV_PARAM);
    if (to == from)
        return succeed(err);
    if (to->u.pAny)
        bodyKind(to->dType).release(*to);
    to->u.pAny = nullptr;
    to->dType = from->dType;
    if (to->pMimeHeader && mimeHeaderHooks.release)
        mimeHeaderHooks.release(to->pMimeHeader);
    to->pMimeHeader =
        from->pMimeHeader && mimeHeaderHooks.copy ? mimeHeaderHooks.copy(*from->pMimeHeader) : nullptr;
    if (from->u.pAny && !bodyKind(from->dType).assign(*to, *from))
        return fail(err, E_NO_MEMORY);
    return succeed(err);
}

SipBool sip_initSipUnknownMessage(SipUnknownMessage** unknown, SipError* err)
{
    if (!unknown)
        return fail(err, E_INV_PARAM);
    *unknown = new (std::nothrow) SipUnknownMessage;
    return *unknown ? succeed(err) : fail(err, E_NO_MEMORY);
}

void sip_freeSipUnknownMessage(SipUnknownMessage* unknown)
{
    dropReference(unknown);
}

SipBool sip_setBufferInUnknownMessage(SipUnknownMessage* unknown, char* buffer, SipU32bit length,
                                      SipError* err)
{
    if (!unknown)
        return fail(err, E_INV_PARAM);
    replaceText(unknown->pBuffer, buffer);
    unknown->dLength = buffer ? length : 0;
    return succeed(err);
}

SipBool sip_setUnknownInMsgBody(SipMsgBody* body, SipUnknownMessage* unknown, SipError* err)
{
    if (!body || body->dType != SipUnknownBody)
        return fail(err, E_INV_PARAM);
    if (unknown)
        ++unknown->dRefCount;
    sip_freeSipUnknownMessage(body->u.pUnknownMessage);
    body->u.pUnknownMessage = unknown;
    return succeed(err);
}

SipBool sip_setSipMessageInMsgBody(SipMsgBody* body, SipMessage* message, SipError* err)
{
    if (!body || body->dType != SipAppSipBody)
        return fail(err, E_INV_PARAM);
    if (message)
        ++message->dRefCount;
    sip_freeSipMessage(body->u.pSipMessage);
    body->u.pSipMessage = message;
    return succeed(err);
}

SipBool sip_getMsgBodyCount(SipMessage const* message, SipU32bit* count, SipError* err)
{
    if (!message)
        return fail(err, E_INV_PARAM);
    return sip_listSizeOf(&message->slMessageBody, count, err);
}

SipBool sip_getMsgBodyAtIndex(SipMessage const* message, SipMsgBody** body, SipU32bit index, SipError* err)
{
    if (!message || !body)
        return fail(err, E_INV_PARAM);
    void* element = nullptr;
    if (!sip_listGetAt(&message->slMessageBody, index, &element, err))
        return SipFail;
    *body = static_cast<SipMsgBody*>(element);
    ++(*body)->dRefCount;
    return SipSuccess;
}

SipBool sip_getMsgBodyTypeAtIndex(SipMessage const* message, en_SipMsgBodyType* type, SipU32bit index,
                                  SipError* err)
{
    if (!message || !type)
        return fail(err, E_INV_PARAM);
    void* element = nullptr;
    if (!sip_listGetAt(&message->slMessageBody, index, &element, err))
        return SipFail;
    *type = static_cast<SipMsgBody*>(element)->dType;
    return SipSuccess;
}

SipBool sip_setMsgBodyAtIndex(SipMessage* message, SipMsgBody* body, SipU32bit index, SipError* err)
{
    if (!message || !body)
        return fail(err, E_INV_PARAM);
    auto const& bodies = message->slMessageBody.elements;
    if (index < bodies.size() && bodies[index] == body)
        return succeed(err);
    if (!sip_listSetAt(&message->slMessageBody, index, body, err))
        return SipFail;
    ++body->dRefCount;
    return SipSuccess;
}

SipBool sip_insertMsgBodyAtIndex(SipMessage* message, SipMsgBody* body, SipU32bit index, SipError* err)
{
    if (!message || !body)
        return fail(err, E_INV_PARAM);
    if (!sip_listInsertAt(&message->slMessageBody, index, body, err))
        return SipFail;
    ++body->dRefCount;
    return SipSuccess;
}

SipBool sip_deleteMsgBodyAtIndex(SipMessage* message, SipU32bit index, SipError* err)
{
    if (!message)
        return fail(err, E_INV_PARAM);
    return sip_listDeleteAt(&message->slMessageBody, index, err);
}
