#pragma once

// A SIP message: its start line, its headers in order and its bodies.

#include <sip/platform/parser/SipCoreHeaders.h>

#include <cstdint>

/// Request line: method, Request-URI and version ("SIP/2.0").
struct SipReqLine : SipCounted
{
    char* pMethod = nullptr;
    SipAddrSpec* pRequestUri = nullptr;
    char* pVersion = nullptr;
    ~SipReqLine();
};

/// Status line: version, code (100 to 699) and reason phrase (may be empty).
struct SipStatusLine : SipCounted
{
    char* pVersion = nullptr;
    SipU16bit dCodeNum = 0;
    char* pReason = nullptr;
    ~SipStatusLine();
};

enum en_SipMessageType : int
{
    SipMessageRequest = 0,
    SipMessageResponse = 1,
    SipMessageAny = 2,
};

/// Kinds of body. A body kind the decoder does not parse is SipUnknownBody: bytes and a length.
enum en_SipMsgBodyType : int
{
    SipSdpBody = 0,
    SipIsupBody = 1,
    SipMultipartMimeBody = 2,
    SipAppSipBody = 3, ///< application/sip and message/sipfrag: a whole or partial SIP message
    SipUnknownBody = 4,
    SipMessageSummaryBody = 5,
    SipBulkRegistrationBody = 6,
    SipBodyAny = 7,
};

/// The bytes of a body, which may hold NULs; either may be missing.
struct SipUnknownMessage : SipCounted
{
    SipU32bit dLength = 0;
    char* pBuffer = nullptr;
    ~SipUnknownMessage();
};

struct SipMessage;
struct SdpMessage;
struct MesgSummaryMessage;
struct SipMimeMessage;
struct SipMimeHeader;

/// One body of a message. `u` holds the member of its kind; the body kinds table (SipBodyKinds.h)
/// says how each is read, written, copied and released. pMimeHeader holds the MIME headers of a
/// part of a multipart body (null otherwise).
struct SipMsgBody : SipCounted
{
    en_SipMsgBodyType dType = SipUnknownBody;
    SipMimeHeader* pMimeHeader = nullptr;
    union {
        SipUnknownMessage* pUnknownMessage;
        SdpMessage* pSdpMessage;
        SipMessage* pSipMessage;
        SipMimeMessage* pMimeMessage;
        MesgSummaryMessage* pSummaryMessage;
        void* pAny;
    } u{nullptr};
    ~SipMsgBody();
};

/// A message. Headers are SipHeader* shells in message order (the list owns shells and their
/// references); kinds not parsed are SipHdrTypeUnknown headers and are written again as they came.
struct SipMessage : SipCounted
{
    en_SipMessageType dType = SipMessageRequest;
    SipReqLine* pRequestLine = nullptr;
    SipStatusLine* pStatusLine = nullptr;
    SipList slHeaders;
    SipList slMessageBody;
    SipList slBadHeaders;        ///< SipBadHeader*, filled by the lenient decode
    SipU32bit dEntityErrors = 0; ///< bodies the lenient decode could not read
    /// The kinds that slHeaders may hold, a bit each: set as a header of the kind goes in (see
    /// sip::core::noteHeaderKind), cleared only with the whole list. A kind whose bit is clear is
    /// absent, which the many questions about kinds a message lacks learn without a walk.
    std::uint64_t dKindsMaybeHeld[2] = {0, 0};
    SipMessage();
    ~SipMessage();
};

SipBool sip_initSipMessage(SipMessage** message, en_SipMessageType type, SipError* err);
void sip_freeSipMessage(SipMessage* message);
SipBool sip_cloneSipMessage(SipMessage* to, SipMessage const* from, SipError* err);

/// Headers of a kind. A variant's "Any" kind (Expires, Contact, Retry-After) counts and finds both
/// variants. sip_getHeaderAtIndex fills a shell that the caller made (sip_initSipHeader with
/// SipHdrTypeAny, or any empty SipHeader) over the message's own body, whose count it raises: the
/// caller drops it with sip_freeSipHeader. What the shell held before is overwritten, not released.
/// sip_getHeader is sip_getHeaderAtIndex of index 0.
SipBool sip_getHeaderCount(SipMessage const* message, en_HeaderType kind, SipU32bit* count, SipError* err);
SipBool sip_getHeaderAtIndex(SipMessage const* message, en_HeaderType kind, SipHeader* header,
                             SipU32bit index, SipError* err);
SipBool sip_getHeader(SipMessage const* message, en_HeaderType kind, SipHeader* header, SipError* err);
/// Puts the header's body into the message, taking a reference of its own (the caller keeps its
/// shell and may go on filling the body): sip_setHeader replaces every header of that kind by it
/// (or appends it), sip_insertHeaderAtIndex inserts it before the index-th header of its kind
/// (index = count appends it after the last one, or at the end).
SipBool sip_setHeader(SipMessage* message, SipHeader const* header, SipError* err);
SipBool sip_insertHeaderAtIndex(SipMessage* message, SipHeader const* header, SipU32bit index, SipError* err);
SipBool sip_deleteHeaderAtIndex(SipMessage* message, en_HeaderType kind, SipU32bit index, SipError* err);
SipBool sip_deleteAllHeaderType(SipMessage* message, en_HeaderType kind, SipError* err);

namespace sip::core {
/// Notes that the message's header list holds a header of the kind, as every code that puts a
/// header into it must.
inline void noteHeaderKind(SipMessage& message, en_HeaderType kind)
{
    auto const bit = static_cast<unsigned int>(kind);
    message.dKindsMaybeHeld[bit >> 6 & 1] |= std::uint64_t{1} << (bit & 63);
}
/// Whether sip_getHeaderCount would count a header of the kind: the first one found answers,
/// where a count walks every header. False for a kind the count refuses.
bool holdsHeader(SipMessage const& message, en_HeaderType kind);
/// The message's own first header of the kind (what sip_getHeader would give, without a
/// reference for the caller); null when there is none and for a kind the count refuses.
SipHeader const* firstHeader(SipMessage const& message, en_HeaderType kind);
} // namespace sip::core

SipBool sip_getBadHeaderCount(SipMessage const* message, SipU32bit* count, SipError* err);
/// The bad header with a reference for the caller (sip_freeSipBadHeader).
SipBool sip_getBadHeaderAtIndex(SipMessage const* message, SipBadHeader** header, SipU32bit index,
                                SipError* err);
SipBool sip_getEntityErrorCount(SipMessage const* message, SipU32bit* count, SipError* err);

SipBool sip_initSipReqLine(SipReqLine** line, SipError* err);
void sip_freeSipReqLine(SipReqLine* line);
SipBool sip_cloneSipReqLine(SipReqLine* to, SipReqLine const* from, SipError* err);
SipBool sip_initSipStatusLine(SipStatusLine** line, SipError* err);
void sip_freeSipStatusLine(SipStatusLine* line);
SipBool sip_cloneSipStatusLine(SipStatusLine* to, SipStatusLine const* from, SipError* err);
/// Start lines of a message: the getters give a reference, the setters share the given structure.
SipBool sip_getReqLine(SipMessage const* message, SipReqLine** line, SipError* err);
SipBool sip_setReqLine(SipMessage* message, SipReqLine* line, SipError* err);
SipBool sip_getStatusLine(SipMessage const* message, SipStatusLine** line, SipError* err);
SipBool sip_setStatusLine(SipMessage* message, SipStatusLine* line, SipError* err);

SipBool sip_initSipMsgBody(SipMsgBody** body, en_SipMsgBodyType type, SipError* err);
void sip_freeSipMsgBody(SipMsgBody* body);
SipBool sip_cloneSipMsgBody(SipMsgBody* to, SipMsgBody const* from, SipError* err);
SipBool sip_initSipUnknownMessage(SipUnknownMessage** unknown, SipError* err);
void sip_freeSipUnknownMessage(SipUnknownMessage* unknown);
/// Takes a malloc buffer of `length` bytes (may hold NULs).
SipBool sip_setBufferInUnknownMessage(SipUnknownMessage* unknown, char* buffer, SipU32bit length,
                                      SipError* err);
SipBool sip_setUnknownInMsgBody(SipMsgBody* body, SipUnknownMessage* unknown, SipError* err);
SipBool sip_setSipMessageInMsgBody(SipMsgBody* body, SipMessage* message, SipError* err);
SipBool sip_getMsgBodyCount(SipMessage const* message, SipU32bit* count, SipError* err);
/// The body with a reference for the caller (sip_freeSipMsgBody).
SipBool sip_getMsgBodyAtIndex(SipMessage const* message, SipMsgBody** body, SipU32bit index, SipError* err);
SipBool sip_getMsgBodyTypeAtIndex(SipMessage const* message, en_SipMsgBodyType* type, SipU32bit index,
                                  SipError* err);
/// Bodies are shared: the message takes its own reference.
SipBool sip_setMsgBodyAtIndex(SipMessage* message, SipMsgBody* body, SipU32bit index, SipError* err);
SipBool sip_insertMsgBodyAtIndex(SipMessage* message, SipMsgBody* body, SipU32bit index, SipError* err);
SipBool sip_deleteMsgBodyAtIndex(SipMessage* message, SipU32bit index, SipError* err);
