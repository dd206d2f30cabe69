#include <sip/platform/parser/SipHeaderKinds.h>
#include <sip/platform/parser/SipPool.h>

#include <cstdlib>

using namespace sip::core;

namespace {

#if SIP_CORE_POOL
// Every header object holds a shell, so shells come and go by the dozen with every message. Each
// block that sip_deleteSipHeader lets go of is a shell, whatever made it, and has a shell's room:
// the shells it lets go of are kept on a list of their own and handed out again, without asking
// the heap what room a block has. The list is bounded; a shell beyond the bound goes to `free`. The
// transactions that end together let go of thousands of shells at once: the bound holds such a burst
// (half a megabyte of heap).
struct KeptShells
{
    static constexpr std::size_t maxCount = 16384;
    CorePool::FreeBlock* first;
    std::size_t count;
};
constinit KeptShells keptShells{};

void* newShell()
{
    CorePool::FreeBlock* block = keptShells.first;
    if (!block)
        return std::malloc(sizeof(SipHeader));
    keptShells.first = block->next;
    --keptShells.count;
    return block;
}

void keepShell(SipHeader* shell) noexcept
{
    if (keptShells.count >= KeptShells::maxCount) {
        std::free(shell);
        return;
    }
    auto* block = reinterpret_cast<CorePool::FreeBlock*>(shell);
    block->next = keptShells.first;
    keptShells.first = block;
    ++keptShells.count;
}
#else
void* newShell()
{
    return std::malloc(sizeof(SipHeader));
}

void keepShell(SipHeader* shell) noexcept
{
    std::free(shell);
}
#endif

} // namespace

SipBool sip_initSipHeader(SipHeader** header, en_HeaderType kind, SipError* err)
{
    if (!header || kind < 0 || kind >= SipHeaderKindCount)
        return fail(err, E_INV_PARAM);
    HeaderKind const& row = headerKind(kind);
    if (kind != SipHdrTypeAny && !row.shape)
        return fail(err, E_NOT_IMPLEMENTED);
    auto* shell = static_cast<SipHeader*>(newShell());
    if (!shell)
        return fail(err, E_NO_MEMORY);
    shell->dType = kind;
    shell->pHeader = row.shape ? row.shape->make() : nullptr;
    *header = shell;
    return succeed(err);
}

void sip_freeSipHeader(SipHeader* header)
{
    if (header)
        releaseHeaderBody(*header);
}

void sip_deleteSipHeader(SipHeader* header)
{
    if (!header)
        return;
    releaseHeaderBody(*header);
    keepShell(header);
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
    if (from->pHeader)
        to->pHeader = shape->clone(from->pHeader);
    return succeed(err);
}

bool sip::core::copiable(SipHeader const& header)
{
    if (header.dType == SipHdrTypeAny)
        return !header.pHeader;
    return header.dType >= 0 && header.dType < SipHeaderKindCount && headerKind(header.dType).shape;
}

SipHeader* sip::core::copyHeader(SipHeader const& from)
{
    auto* shell = static_cast<SipHeader*>(newShell());
    if (!shell)
        return nullptr;
    shell->dType = from.dType;
    shell->pHeader = from.pHeader ? headerKind(from.dType).shape->clone(from.pHeader) : nullptr;
    return shell;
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
    dropReference(header);
}
