#pragma once

// MIME multipart bodies (RFC 2046, 5.1): the MIME headers of a part, the parts of a nested
// multipart, and the framing of a message's bodies.
//
// A message whose Content-Type is multipart holds its parts as its own bodies, in order, each with
// its MIME headers (SipMsgBody::pMimeHeader). A part that is itself multipart is a body of kind
// SipMultipartMimeBody whose SipMimeMessage holds the inner parts the same way. Nesting is bounded
// by sip::core::maxBodyDepth; deeper bodies are refused.

#include <sip/platform/parser/SipCoreHeaders.h>
#include <sip/platform/parser/SipMessage.h>

/// The MIME headers of a part: its Content-Type, and the other header lines as they came.
struct SipMimeHeader : SipCounted
{
    SipContentTypeHeader* pContentType = nullptr;
    SipList slAdditionalMimeHeaders{sip_freeString}; ///< "Name: value" texts, in order, without line end

    SipMimeHeader() = default;
    SipMimeHeader(SipMimeHeader const&) = delete;
    SipMimeHeader& operator=(SipMimeHeader const&) = delete;
    ~SipMimeHeader();
};

/// The parts of a nested multipart body.
struct SipMimeMessage : SipCounted
{
    SipList slRecmimeBody; ///< SipMsgBody*, each with its MIME headers

    SipMimeMessage();
    SipMimeMessage(SipMimeMessage const&) = delete;
    SipMimeMessage& operator=(SipMimeMessage const&) = delete;
    ~SipMimeMessage() = default;
};
using MimeMessage = SipMimeMessage;

SipBool sip_bcpt_initSipMimeHeader(SipMimeHeader** slot, SipError* err);
void sip_bcpt_freeSipMimeHeader(SipMimeHeader* header);
SipBool sip_bcpt_cloneSipMimeHeader(SipMimeHeader* dest, SipMimeHeader const* source, SipError* err);
/// Puts the body of a Content-Type header (kind SipHdrTypeContentType, else E_INV_TYPE) into the
/// MIME headers; they share it. A NULL header clears it.
SipBool sip_bcpt_setContentTypeInMimeHdr(SipMimeHeader* mime, SipHeader const* contentType, SipError* err);
/// Fills a Content-Type shell that the caller made (sip_initSipHeader) over the MIME headers' own
/// Content-Type, whose count it raises; the shell's previous body is dropped. E_NO_EXIST when the
/// part has none.
SipBool sip_bcpt_getContentTypeFromMimeHdr(SipMimeHeader const* mime, SipHeader* contentType, SipError* err);
/// An extra MIME header line ("Content-ID: <x>"), taken over; a text with CR or LF is refused.
SipBool sip_bcpt_appendMimeHeaderLine(SipMimeHeader* mime, char* line, SipError* err);

/// The body shares the MIME headers (NULL clears them).
SipBool sip_bcpt_setMimeHeaderInMsgBody(SipMsgBody* body, SipMimeHeader* mime, SipError* err);
/// The body's MIME headers with a reference; E_NO_EXIST when it has none.
SipBool sip_bcpt_getMimeHeaderFromMsgBody(SipMsgBody const* body, SipMimeHeader** mime, SipError* err);

SipBool sip_bcpt_initSipMimeMessage(SipMimeMessage** slot, SipError* err);
void sip_bcpt_freeSipMimeMessage(SipMimeMessage* mime);
SipBool sip_bcpt_cloneSipMimeMessage(SipMimeMessage* dest, SipMimeMessage const* source, SipError* err);
/// Puts the parts into a body of kind SipMultipartMimeBody (E_INV_PARAM for another); shared.
SipBool sip_bcpt_setMimeMessageInMsgBody(SipMsgBody* body, SipMimeMessage* mime, SipError* err);
/// The parts of a multipart body, with a reference; E_INV_TYPE for another kind.
SipBool sip_bcpt_getMimeMessageFromMsgBody(SipMsgBody const* body, SipMimeMessage** mime, SipError* err);

/// Writes the bodies of a message as sip_formMessage writes them after the blank line: one body
/// without MIME headers as it is, several (or parts with MIME headers) framed by the boundary of the
/// message's Content-Type. A NUL follows; `end` is the last byte that may be written, and *cursor
/// moves to the end of the text.
/// E_BUFFER_OVERFLOW when it does not fit (the cursor stays).
SipBool sip_formMimeBody(char const* end, SipMessage const* message, char** cursor, SipError* err);
