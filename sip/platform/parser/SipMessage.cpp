/*
 * Keeps a message's headers, bodies and start lines, and answers questions about headers by kind.
 * The header list holds small shells, each a kind and a pointer to a counted body, so getting,
 * setting and inserting share a body by raising its count, while cloning builds new structures.
 * Lookups first ask the dKindsMaybeHeld bits and walk the list only when a bit says the kind may
 * be there. Code that adds a header must therefore note its kind, while removal may leave a bit
 * set, which costs a walk but gives no wrong answer.
 */
#include <sip/platform/parser/SipBodyKinds.h>
#include <sip/platform/parser/SipDecoding.h>
#include <sip/platform/parser/SipHeaderKinds.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/parser/SipPool.h>

#include <cstdlib>
#include <new>

using namespace sip::core;

namespace {

// Gives up one element of slHeaders. The body goes first, because the shell that leads to it
// returns to the pool right after.
void freeHeaderElement(void* element)
{
    auto* header = static_cast<SipHeader*>(element);
    releaseHeaderBody(*header);
    releaseListShell(header);
}

/// A new shell over the same body, whose count is raised.
SipHeader* shareHeader(SipHeader const& header)
{
    // Only the body is shared: the new shell can be freed on its own, and the caller's shell stays
    // the caller's. A header without a body gives a shell without one, and no count is touched.
    SipHeader* shell = newListShell(header.dType, header.pHeader);
    if (header.pHeader)
        ++static_cast<SipCounted*>(header.pHeader)->dRefCount;
    return shell;
}

/// Whether asking for a kind means asking for its variants too: only the three "Any" kinds stand
/// for others. Messages are asked for their headers many times each, so the plain kinds are
/// counted and found by a comparison alone.
inline bool hasVariants(en_HeaderType wanted)
{
    return wanted == SipHdrTypeExpiresAny || wanted == SipHdrTypeContactAny ||
           wanted == SipHdrTypeRetryAfterAny;
}

inline en_HeaderType kindOf(void const* element)
{
    return static_cast<SipHeader const*>(element)->dType;
}

/// The kind that a header of this kind replaces when it is set: a variant replaces its kind's other
/// variant too (a wildcard Contact replaces the normal ones).
inline en_HeaderType replacedKind(en_HeaderType kind)
{
    // The result is a kind to search by, not one to store. Setting a ContactWildCard searches for
    // ContactAny, which also finds ContactNormal headers; a kind without variants comes back
    // unchanged and replaces only itself.
    switch (kind) {
    case SipHdrTypeContactNormal:
    case SipHdrTypeContactWildCard:
        return SipHdrTypeContactAny;
    case SipHdrTypeExpiresDate:
    case SipHdrTypeExpiresSec:
        return SipHdrTypeExpiresAny;
    case SipHdrTypeRetryAfterDate:
    case SipHdrTypeRetryAfterSec:
        return SipHdrTypeRetryAfterAny;
    default:
        return kind;
    }
}

inline bool kindBitSet(SipMessage const& message, en_HeaderType kind)
{
    auto const bit = static_cast<unsigned int>(kind);
    // Bit 6 of the kind picks the word and the low six bits pick the bit in it: kind 70 is bit 6
    // of word 1. This must stay the same arithmetic as in noteHeaderKind. A kind of 128 or more
    // would share a bit with a lower one, which could cause a needless walk but not hide a header.
    return (message.dKindsMaybeHeld[bit >> 6 & 1] >> (bit & 63) & 1) != 0;
}

/// False when the message holds no header that asking for the kind would find.
inline bool mayHold(SipMessage const& message, en_HeaderType wanted)
{
    // A set bit only means "perhaps", since deleting a header leaves its bit set. Callers still
    // have to cope with finding nothing.
    if (kindBitSet(message, wanted))
        return true;
    // Headers are noted under their own variant, so an "Any" kind has to ask for the bits of both
    // its variants.
    switch (wanted) {
    case SipHdrTypeExpiresAny:
        return kindBitSet(message, SipHdrTypeExpiresDate) || kindBitSet(message, SipHdrTypeExpiresSec);
    case SipHdrTypeContactAny:
        return kindBitSet(message, SipHdrTypeContactNormal) || kindBitSet(message, SipHdrTypeContactWildCard);
    case SipHdrTypeRetryAfterAny:
        return kindBitSet(message, SipHdrTypeRetryAfterDate) || kindBitSet(message, SipHdrTypeRetryAfterSec);
    default:
        return false;
    }
}

/// Position in the message's list of the index-th header of a kind; the list size when absent.
std::size_t positionOf(SipMessage const& message, en_HeaderType kind, SipU32bit index)
{
    auto const& headers = message.slHeaders.elements;
    std::size_t const size = headers.size();
    if (!mayHold(message, kind))
        return size;
    if (!hasVariants(kind)) {
        // The index is counted down only on a match, because && skips the right side otherwise.
        // For kinds A, B, A and index 1, position 0 lowers the index to 0, B leaves it alone, and
        // position 2 is returned.
        for (std::size_t at = 0; at < size; ++at)
            if (kindOf(headers[at]) == kind && index-- == 0)
                return at;
        return size;
    }
    for (std::size_t at = 0; at < size; ++at)
        if (kindMatches(kindOf(headers[at]), kind) && index-- == 0)
            return at;
    return size;
}

bool validKind(en_HeaderType kind)
{
    // SipHdrTypeAny itself is refused, along with what lies above it and negative values, so no
    // search can ask for all headers at once.
    return kind >= 0 && kind < SipHdrTypeAny;
}

} // namespace

namespace sip::core {

// Takes the body pointer as given and does not raise its count. A caller that shares a body must
// raise the count itself, as shareHeader does.
SipHeader* newListShell(en_HeaderType kind, void* body)
{
    auto* shell = static_cast<SipHeader*>(poolAllocate(sizeof(SipHeader)));
    shell->dType = kind;
    shell->pHeader = body;
    return shell;
}

void releaseListShell(SipHeader* shell)
{
    // The size given back has to be the one newListShell asked the pool for.
    poolRelease(shell, sizeof(SipHeader));
}

bool holdsHeader(SipMessage const& message, en_HeaderType kind)
{
    // positionOf reports absence as the list size, so any other value means a header was found.
    return validKind(kind) && positionOf(message, kind, 0) != message.slHeaders.elements.size();
}

SipHeader const* firstHeader(SipMessage const& message, en_HeaderType kind)
{
    if (!validKind(kind))
        return nullptr;
    auto const& headers = message.slHeaders.elements;
    std::size_t const at = positionOf(message, kind, 0);
    // The pointer is the list's own shell: it is good only until that header is replaced or
    // deleted, and the caller must not free it.
    return at == headers.size() ? nullptr : static_cast<SipHeader const*>(headers[at]);
}

} // namespace sip::core

SipReqLine::~SipReqLine()
{
    releaseHeapBlock(pMethod);
    sip_freeSipAddrSpec(pRequestUri);
    releaseHeapBlock(pVersion);
}

SipStatusLine::~SipStatusLine()
{
    releaseHeapBlock(pVersion);
    releaseHeapBlock(pReason);
}

SipUnknownMessage::~SipUnknownMessage()
{
    releaseHeapBlock(pBuffer);
}

SipMsgBody::~SipMsgBody()
{
    // The release function is chosen by dType, so dType must match the union member that was
    // filled. A body with no content skips the table.
    if (u.pAny)
        bodyKind(dType).release(*this);
    if (pMimeHeader && mimeHeaderHooks.release)
        mimeHeaderHooks.release(pMimeHeader);
}

// Each list learns here how its elements are released, which is why the destructor names only the
// start lines: the three lists empty themselves when they are destroyed as members.
SipMessage::SipMessage()
    : slHeaders(freeHeaderElement), slMessageBody(releaseAs<SipMsgBody, sip_freeSipMsgBody>),
      slBadHeaders(releaseAs<SipBadHeader, sip_freeSipBadHeader>)
{}

SipMessage::~SipMessage()
{
    sip_freeSipReqLine(pRequestLine);
    sip_freeSipStatusLine(pStatusLine);
}

SipBool sip_initSipMessage(SipMessage** message, en_SipMessageType type, SipError* err)
{
    // SipMessageAny is refused: a message that is made must be either a request or a response.
    if (!message || (type != SipMessageRequest && type != SipMessageResponse))
        return fail(err, E_INV_PARAM);
    *message = new (std::nothrow) SipMessage;
    if (!*message)
        return fail(err, E_NO_MEMORY);
    (*message)->dType = type;
    // A message made here gets its headers one by one: room for those of a typical answer at once,
    // rather than a new array at the second, third, fifth and ninth.
    (*message)->slHeaders.elements.reserve(8);
    return succeed(err);
}

void sip_freeSipMessage(SipMessage* message)
{
    dropReference(message);
}

SipBool sip_cloneSipMessage(SipMessage* to, SipMessage const* from, SipError* err)
{
    if (!to || !from)
        return fail(err, E_INV_PARAM);
    // A copy onto itself must stop here, since the next steps free the target's start lines before
    // the source's are read.
    if (to == from)
        return succeed(err);
    to->dType = from->dType;
    sip_freeSipReqLine(to->pRequestLine);
    sip_freeSipStatusLine(to->pStatusLine);
    // Cleared at once, because the source may lack either line and the target would then keep a
    // pointer it has already given up.
    to->pRequestLine = nullptr;
    to->pStatusLine = nullptr;
    if (from->pRequestLine) {
        to->pRequestLine = new SipReqLine;
        sip_cloneSipReqLine(to->pRequestLine, from->pRequestLine, nullptr);
    }
    if (from->pStatusLine) {
        to->pStatusLine = new SipStatusLine;
        sip_cloneSipStatusLine(to->pStatusLine, from->pStatusLine, nullptr);
    }
    sip_listDeleteAll(&to->slHeaders, nullptr);
    // The bits may be cleared only because the whole list has just been emptied; the loop below
    // sets them again for the kinds that are copied.
    to->dKindsMaybeHeld[0] = to->dKindsMaybeHeld[1] = 0;
    for (void* element : from->slHeaders.elements) {
        auto const* header = static_cast<SipHeader const*>(element);
        SipHeader* copy = newListShell(SipHdrTypeAny, nullptr);
        sip_cloneSipHeader(copy, header, nullptr);
        // The kind is read from the copy after cloning, as the shell starts out as SipHdrTypeAny
        // and noting it earlier would set the wrong bit.
        noteHeaderKind(*to, copy->dType);
        to->slHeaders.elements.push_back(copy);
    }
    sip_listDeleteAll(&to->slMessageBody, nullptr);
    for (void* element : from->slMessageBody.elements) {
        auto* copy = new SipMsgBody;
        sip_cloneSipMsgBody(copy, static_cast<SipMsgBody const*>(element), nullptr);
        to->slMessageBody.elements.push_back(copy);
    }
    sip_listDeleteAll(&to->slBadHeaders, nullptr);
    for (void* element : from->slBadHeaders.elements) {
        auto const* bad = static_cast<SipBadHeader const*>(element);
        // Copied field by field into a new structure, which keeps a reference count of its own.
        auto* copy = new SipBadHeader;
        copy->dType = bad->dType;
        copy->pName = copyText(bad->pName);
        copy->pBody = copyText(bad->pBody);
        to->slBadHeaders.elements.push_back(copy);
    }
    to->dEntityErrors = from->dEntityErrors;
    return succeed(err);
}

SipBool sip_getHeaderCount(SipMessage const* message, en_HeaderType kind, SipU32bit* count, SipError* err)
{
    if (!message || !count || !validKind(kind))
        return fail(err, E_INV_PARAM);
    SipU32bit found = 0;
    if (!mayHold(*message, kind)) {
        *count = 0;
        return succeed(err);
    }
    if (!hasVariants(kind)) {
        // Each comparison adds 0 or 1. This branch needs just the plain comparison; the other lets
        // kindMatches accept both variants of an "Any" kind.
        for (void const* element : message->slHeaders.elements)
            found += kindOf(element) == kind;
    } else {
        for (void const* element : message->slHeaders.elements)
            found += kindMatches(kindOf(element), kind);
    }
    *count = found;
    return succeed(err);
}

SipBool sip_getHeaderAtIndex(SipMessage const* message, en_HeaderType kind, SipHeader* header,
                             SipU32bit index, SipError* err)
{
    if (!message || !header || !validKind(kind))
        return fail(err, E_INV_PARAM);
    std::size_t at = positionOf(*message, kind, index);
    // Index 0 failing means there is no such header, hence E_NO_EXIST. A higher index gives
    // E_INV_INDEX even when the message has none of the kind, so a loop that counts upward can
    // tell its end from absence.
    if (at == message->slHeaders.elements.size())
        return fail(err, index == 0 ? E_NO_EXIST : E_INV_INDEX);
    auto const* found = static_cast<SipHeader const*>(message->slHeaders.elements[at]);
    *header = *found;
    // The caller's shell now points to the same body as the list's, so the count goes up by one
    // for it. Changes made through that shell show in the message.
    if (found->pHeader)
        ++static_cast<SipCounted*>(found->pHeader)->dRefCount;
    return succeed(err);
}

SipBool sip_getHeader(SipMessage const* message, en_HeaderType kind, SipHeader* header, SipError* err)
{
    return sip_getHeaderAtIndex(message, kind, header, 0, err);
}

SipBool sip_insertHeaderAtIndex(SipMessage* message, SipHeader const* header, SipU32bit index, SipError* err)
{
    if (!message || !header || !header->pHeader || !validKind(header->dType))
        return fail(err, E_INV_PARAM);
    SipU32bit count = 0;
    // Counts the header's exact kind and not its "Any" kind: a ContactWildCard is placed among
    // wildcards only, and normal Contacts do not count towards the index.
    sip_getHeaderCount(message, header->dType, &count, nullptr);
    if (index > count)
        return fail(err, E_INV_INDEX);
    auto& headers = message->slHeaders.elements;
    std::size_t at = headers.size();
    // Turns an index within the kind into a position in the whole list. With kinds A, A, B, an A
    // at index 1 goes to position 1, and at index 2 to position 2, just after the last A and
    // before B. A kind not yet present goes to the end.
    if (index < count) {
        at = positionOf(*message, header->dType, index);
    } else if (count > 0) {
        at = positionOf(*message, header->dType, count - 1) + 1;
    }
    SipHeader* shell = shareHeader(*header);
    if (!shell)
        return fail(err, E_NO_MEMORY);
    // Noted before the shell goes in, so the bit is set by the time the list holds the header.
    noteHeaderKind(*message, shell->dType);
    headers.insert(headers.begin() + static_cast<std::ptrdiff_t>(at), shell);
    return succeed(err);
}

SipBool sip_setHeader(SipMessage* message, SipHeader const* header, SipError* err)
{
    if (!message || !header || !header->pHeader || !validKind(header->dType))
        return fail(err, E_INV_PARAM);
    en_HeaderType const kind = replacedKind(header->dType);
    // The new body is counted before any old one goes: it may be one of them.
    SipHeader* shell = shareHeader(*header);
    if (!shell)
        return fail(err, E_NO_MEMORY);
    auto& headers = message->slHeaders.elements;
    // Asked before the new kind is noted: afterwards its own bit would make the answer true each
    // time, and the quick append below would never be taken.
    bool const replaces = mayHold(*message, kind);
    noteHeaderKind(*message, shell->dType);
    if (!replaces) {
        headers.push_back(shell);
        return succeed(err);
    }
    // In one pass, the header takes the place of the first it replaces and the others go.
    bool const variants = hasVariants(kind);
    bool placed = false;
    std::size_t kept = 0;
    // Kept elements slide forward over released ones. Setting A in A, B, A, C releases the first A
    // and puts the new shell at 0, leaves B at 1, releases the second A and moves C to 2, so kept
    // ends at 3. The write position never passes the read position, because a slot is filled only
    // after its element has been read.
    for (std::size_t at = 0, size = headers.size(); at < size; ++at) {
        void* element = headers[at];
        en_HeaderType const found = kindOf(element);
        if (found != kind && !(variants && kindMatches(found, kind))) {
            headers[kept++] = element;
            continue;
        }
        freeHeaderElement(element);
        if (!placed) {
            headers[kept++] = shell;
            placed = true;
        }
    }
    headers.resize(kept);
    // Reached when the bit was left over from a header deleted earlier: nothing was replaced, so
    // the header is appended.
    if (!placed)
        headers.push_back(shell);
    return succeed(err);
}

SipBool sip_deleteHeaderAtIndex(SipMessage* message, en_HeaderType kind, SipU32bit index, SipError* err)
{
    if (!message || !validKind(kind))
        return fail(err, E_INV_PARAM);
    std::size_t at = positionOf(*message, kind, index);
    // A missing header is E_INV_INDEX here even for index 0, unlike in sip_getHeaderAtIndex.
    if (at == message->slHeaders.elements.size())
        return fail(err, E_INV_INDEX);
    // Deleting through the list runs freeHeaderElement on the shell. The kind's bit stays set,
    // since other headers of that kind may remain.
    return sip_listDeleteAt(&message->slHeaders, static_cast<SipU32bit>(at), err);
}

SipBool sip_deleteAllHeaderType(SipMessage* message, en_HeaderType kind, SipError* err)
{
    if (!message || !validKind(kind))
        return fail(err, E_INV_PARAM);
    // Having nothing to delete counts as success.
    if (!mayHold(*message, kind))
        return succeed(err);
    auto& headers = message->slHeaders.elements;
    bool const variants = hasVariants(kind);
    std::size_t kept = 0;
    // Compacts the vector while walking it. This works because writes land at or before the
    // element being read and the size changes only after the loop.
    for (void* element : headers) {
        en_HeaderType const found = kindOf(element);
        if (found == kind || (variants && kindMatches(found, kind)))
            freeHeaderElement(element);
        else
            headers[kept++] = element;
    }
    headers.resize(kept);
    return succeed(err);
}

SipBool sip_getBadHeaderCount(SipMessage const* message, SipU32bit* count, SipError* err)
{
    if (!message)
        return fail(err, E_INV_PARAM);
    // A null count is caught by sip_listSizeOf.
    return sip_listSizeOf(&message->slBadHeaders, count, err);
}

SipBool sip_getBadHeaderAtIndex(SipMessage const* message, SipBadHeader** header, SipU32bit index,
                                SipError* err)
{
    if (!message || !header)
        return fail(err, E_INV_PARAM);
    void* element = nullptr;
    // The list has already filled in the error, so only the failure is passed on, and the caller's
    // pointer is left unchanged.
    if (!sip_listGetAt(&message->slBadHeaders, index, &element, err))
        return SipFail;
    *header = static_cast<SipBadHeader*>(element);
    // sip_listGetAt only lends the element; this count is what makes the reference the caller's
    // own.
    ++(*header)->dRefCount;
    return SipSuccess;
}

SipBool sip_getEntityErrorCount(SipMessage const* message, SipU32bit* count, SipError* err)
{
    if (!message || !count)
        return fail(err, E_INV_PARAM);
    *count = message->dEntityErrors;
    return succeed(err);
}
