/*
 * Makes, frees, copies and hands out the two kinds of first line a message can have. Lines are
 * counted by reference: a getter adds a reference for its caller and a setter adds one for the
 * message, so several holders may share one line and a change made through one of them is seen by
 * the others. The accessors check the message's type first and refuse the line of the other kind,
 * while the clone functions give the target its own copies of the texts.
 */
#include <sip/platform/parser/SipMessage.h>

#include <new>

using namespace sip::core;

SipBool sip_initSipReqLine(SipReqLine** line, SipError* err)
{
    if (!line)
        return fail(err, E_INV_PARAM);
    *line = new (std::nothrow) SipReqLine;
    return *line ? succeed(err) : fail(err, E_NO_MEMORY);
}

void sip_freeSipReqLine(SipReqLine* line)
{
    dropReference(line);
}

SipBool sip_cloneSipReqLine(SipReqLine* to, SipReqLine const* from, SipError* err)
{
    if (!to || !from)
        return fail(err, E_INV_PARAM);
    // Copying a line onto itself has to stop here: further down the target's URI is released
    // before the source's is read, and both would be the same one.
    if (to == from)
        return succeed(err);
    replaceText(to->pMethod, copyText(from->pMethod));
    replaceText(to->pVersion, copyText(from->pVersion));
    sip_freeSipAddrSpec(to->pRequestUri);
    to->pRequestUri = nullptr;
    if (from->pRequestUri) {
        to->pRequestUri = new SipAddrSpec;
        sip_cloneSipAddrSpec(to->pRequestUri, from->pRequestUri, nullptr);
    }
    return succeed(err);
}

SipBool sip_initSipStatusLine(SipStatusLine** line, SipError* err)
{
    if (!line)
        return fail(err, E_INV_PARAM);
    *line = new (std::nothrow) SipStatusLine;
    return *line ? succeed(err) : fail(err, E_NO_MEMORY);
}

void sip_freeSipStatusLine(SipStatusLine* line)
{
    dropReference(line);
}

SipBool sip_cloneSipStatusLine(SipStatusLine* to, SipStatusLine const* from, SipError* err)
{
    if (!to || !from)
        return fail(err, E_INV_PARAM);
    if (to == from)
        return succeed(err);
    replaceText(to->pVersion, copyText(from->pVersion));
    to->dCodeNum = from->dCodeNum;
    replaceText(to->pReason, copyText(from->pReason));
    return succeed(err);
}

SipBool sip_getReqLine(SipMessage const* message, SipReqLine** line, SipError* err)
{
    if (!message || !line)
        return fail(err, E_INV_PARAM);
    if (message->dType != SipMessageRequest)
        return fail(err, E_INV_TYPE);
    if (!message->pRequestLine)
        return fail(err, E_NO_EXIST);
    *line = message->pRequestLine;
    ++(*line)->dRefCount;
    return succeed(err);
}

SipBool sip_setReqLine(SipMessage* message, SipReqLine* line, SipError* err)
{
    if (!message)
        return fail(err, E_INV_PARAM);
    if (message->dType != SipMessageRequest)
        return fail(err, E_INV_TYPE);
    // The new reference is taken before the old line is let go, so setting the line the message
    // already holds cannot release it in between. A null line just clears the field.
    if (line)
        ++line->dRefCount;
    sip_freeSipReqLine(message->pRequestLine);
    message->pRequestLine = line;
    return succeed(err);
}

SipBool sip_getStatusLine(SipMessage const* message, SipStatusLine** line, SipError* err)
{
    if (!message || !line)
        return fail(err, E_INV_PARAM);
    if (message->dType != SipMessageResponse)
        return fail(err, E_INV_TYPE);
    if (!message->pStatusLine)
        return fail(err, E_NO_EXIST);
    *line = message->pStatusLine;
    // The caller gives this reference back with sip_freeSipStatusLine; until then the line stays
    // alive even if the message takes another.
    ++(*line)->dRefCount;
    return succeed(err);
}

SipBool sip_setStatusLine(SipMessage* message, SipStatusLine* line, SipError* err)
{
    if (!message)
        return fail(err, E_INV_PARAM);
    if (message->dType != SipMessageResponse)
        return fail(err, E_INV_TYPE);
    if (line)
        ++line->dRefCount;
    sip_freeSipStatusLine(message->pStatusLine);
    message->pStatusLine = line;
    return succeed(err);
}
