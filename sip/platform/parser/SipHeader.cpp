#include <sip/platform/parser/SipHeaderKinds.h>

#include <cstdlib>

using namespace sip::core;

SipBool sip_initSipHeader(SipHeader** header, en_HeaderType kind, SipError* err)
{
    if (!header || kind < 0 || kind >= SipHeaderKindCount)
        return fail(err, E_INV_PARAM);
    HeaderKind const& row = headerKind(kind);
    if (kind != SipHdrTypeAny && !row.shape)
        return fail(err, E_NOT_IMPLEMENTED);
    auto* shell = static_cast<SipHeader*>(heapBlock(sizeof(SipHeader)));
    if (!shell)
        return fail(err, E_NO_MEMORY);
    shell->dType = kind;
    shell->pHeader = row.shape ? row.shape->make() : nullptr;
    *header = shell;
    return succeed(err);
}

void sip_freeSipHeader(SipHeader* header)
{
    if (!header || !header->pHeader)
        return;
    if (HeaderShape const* shape = headerKind(header->dType).shape)
        shape->release(header->pHeader);
    header->pHeader = nullptr;
}

void sip_deleteSipHeader(SipHeader* header)
{
    sip_freeSipHeader(header);
    releaseHeapBlock(header);
}

SipBool sip_cloneSipHeader(SipHeader* to, SipHeader const* from, SipError* err)
{
    if (!to || !from)
        return fail(err, E_INV_PARAM);
    if (to == from)
        return succeed(err);
    HeaderShape const* shape = headerKind(from->dType).shape;
    if (from->pHeader && !shape)
        return fail(err, E_INV_TYPE);
    sip_freeSipHeader(to);
    to->dType = from->dType;
    if (from->pHeader) {
        to->pHeader = shape->make();
        shape->assign(to->pHeader, from->pHeader);
    }
    return succeed(err);
}

SipBool sip_retainHeaderBody(SipHeader const* header, SipError* err)
{
    if (!header || !header->pHeader || !headerKind(header->dType).shape)
        return fail(err, E_INV_PARAM);
    ++static_cast<SipCounted*>(header->pHeader)->dRefCount;
    return succeed(err);
}

SipBadHeader::~SipBadHeader()
{
    releaseHeapBlock(pName);
    releaseHeapBlock(pBody);
}

void sip_freeSipBadHeader(SipBadHeader* header)
{
    if (header && --header->dRefCount == 0)
        delete header;
}
