/*
 * Builds message bodies through the SIP core and places them in a message, either as its first
 * body under a matching Content-Type or as a further part of a multipart message. The placing
 * functions prepare the headers and call the caller's MakeBody for the body itself, where an empty
 * BodyRef means failure. Core failures are reported through bodyCallFailed, with the names and
 * levels that the caller supplies in BodyAlarms.
 */
#include <sip/services/BodyPlacement.h>

#include <sip/message/CMessage.h>
#include <sip/platform/parser/MimeMessage.h>
#include <sip/platform/parser/SipCoreExtraFields.h>
#include <sip/platform/parser/SipParam.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

#include <cstdlib>
#include <cstring>

namespace sip::services {

namespace {

// Set in m_ulHeadersSet when putFirstBody adds a Content-Type header that the message lacked.
constexpr unsigned int ContentTypeBit = 0x1000;

using MimeHeaderRef = CoreRef<SipMimeHeader, sip_bcpt_freeSipMimeHeader>;
using UnknownRef = CoreRef<SipUnknownMessage, sip_freeSipUnknownMessage>;

/// A heap copy for the core, which owns it on success; null for null. It is a block of the core's
/// own (it may still be given to `free`), which the core keeps for its next text when it lets the
/// item go.
char* copyFor(char const* text)
{
    return sip::core::copyText(text);
}

bool setMediaType(BodyAlarms const& alarms, SipHeader* contentType, char const* mediaType)
{
    char* copy = copyFor(mediaType);
    SipError err = E_NO_ERROR;
    if (sip_setMediaTypeInContentTypeHdr(contentType, copy, &err))
        return true;
    // The core did not take the copy, so it is still ours to free.
    std::free(copy);
    return bodyCallFailed(alarms, alarms.setMediaType, "sip_setMediaTypeInContentTypeHdr", err);
}

/// Replaces the body at the index, or inserts it there when the message has none at that place.
bool placeBody(CMessage& message, BodyAlarms const& alarms, SipMsgBody* body, SipU32bit index)
{
    // A failure of this first call is not reported, since it is the normal outcome when no body
    // stands at the index. Only the error of the insertion reaches the alarm.
    SipError err = E_NO_ERROR;
    if (sip_setMsgBodyAtIndex(message.getSipMessage(), body, index, &err))
        return true;
    if (sip_insertMsgBodyAtIndex(message.getSipMessage(), body, index, &err))
        return true;
    return bodyCallFailed(alarms, alarms.insertBody, "sip_insertMsgBodyAtIndex", err);
}

} // namespace

// The result is false in both branches, so a caller can report and return in one statement; the
// functions that return int put -1 after a comma instead.
bool bodyCallFailed(BodyAlarms const& alarms, int level, char const* function, SipError err)
{
    // A traced caller gets a debug line with its instance number, and the alarm level goes unused.
    if (alarms.traced) {
        SIP_TRACE(TRACE_DEBUG, "%4X [%s::applyToMessage] %s FAILED => %s", alarms.instNumber,
                  alarms.className, function, stack::getVoziruErrorAsString(err));
        return false;
    }
    send_alarm(level, "[%s::applyToMessage] %s FAILED => %s", alarms.className, function,
               stack::getVoziruErrorAsString(err));
    return false;
}

// Initialises a body of the given kind and lets `fill` put the content in. The name in fillName
// serves only the failure report, so it should be that of the core function that `fill` calls.
BodyRef makeBody(BodyAlarms const& alarms, en_SipMsgBodyType kind, char const* fillName,
                 std::function<SipBool(SipMsgBody*, SipError*)> const& fill)
{
    BodyRef body;
    SipError err = E_NO_ERROR;
    if (!sip_initSipMsgBody(body.out(), kind, &err)) {
        bodyCallFailed(alarms, alarms.initBody, "sip_initSipMsgBody", err);
        return BodyRef();
    }
    if (!fill(body.get(), &err)) {
        bodyCallFailed(alarms, alarms.fillBody, fillName, err);
        return BodyRef();
    }
    return body;
}

BodyRef makeOpaqueBody(BodyAlarms const& alarms, std::string_view bytes)
{
    UnknownRef unknown;
    SipError err = E_NO_ERROR;
    if (!sip_initSipUnknownMessage(unknown.out(), &err)) {
        bodyCallFailed(alarms, alarms.initUnknown, "sip_initSipUnknownMessage", err);
        return BodyRef();
    }
    // The core frees the buffer with free(); one byte more keeps it a text for the traces.
    auto* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
    if (!copy)
        return BodyRef();
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = '\0';
    // The length leaves out the terminator: 5 bytes take a block of 6 and are announced as 5.
    // After success the block belongs to the unknown message, so the code below must not free it.
    if (!sip_setBufferInUnknownMessage(unknown.get(), copy, static_cast<SipU32bit>(bytes.size()), &err)) {
        std::free(copy);
        bodyCallFailed(alarms, alarms.setBuffer, "sip_setBufferInUnknownMessage", err);
        return BodyRef();
    }
    // makeBody runs the lambda before it returns, so capturing the local `unknown` by reference is
    // sound.
    return makeBody(alarms, SipUnknownBody, "sip_setUnknownInMsgBody", [&](SipMsgBody* body, SipError* e) {
        return sip_setUnknownInMsgBody(body, unknown.get(), e);
    });
}

// Returns 0, or -1 on failure. A Content-Type header already in the message is reused and its
// media type overwritten; otherwise a new header is made and attached first.
int putFirstBody(CMessage& message, BodyAlarms const& alarms, char const* mediaType, MakeBody const& make)
{
    HeaderShell contentType(message.getHeaderFromSipMessage(SipHdrTypeContentType));
    SipError err = E_NO_ERROR;
    if (!contentType) {
        // With neither a header nor a media type to write, the call ends before the message is
        // touched.
        if (!mediaType || !*mediaType)
            return -1;
        if (!sip_initSipHeader(contentType.out(), SipHdrTypeContentType, &err))
            return bodyCallFailed(alarms, alarms.initHeader, "sip_initSipHeader", err), -1;
        // The message shares the header: the media type is written in place below.
        if (!sip_setHeader(message.getSipMessage(), contentType.get(), &err))
            return bodyCallFailed(alarms, alarms.setHeader, "sip_setHeader", err), -1;
        message.m_ulHeadersSet |= ContentTypeBit;
    }
    // The header is changed directly in the core's message, so the Content-Type wrapper is marked
    // stale whether the header is new or reused.
    message.markWrappersStale(sip::message::Wrapped::ContentType);
    if (!setMediaType(alarms, contentType.get(), mediaType))
        return -1;
    BodyRef body = make();
    // Index 0 replaces the first body if there is one, and leaves the handling of an empty message
    // to the insertion in placeBody.
    if (!body || !placeBody(message, alarms, body.get(), 0))
        return -1;
    return 0;
}

// Adds a part after the bodies already present and returns 0, or -1 on failure. The message's own
// Content-Type is made multipart first; `mediaType` describes just the new part.
int appendMimePart(CMessage& message, BodyAlarms const& alarms, char const* mediaType, MakeBody const& make)
{
    if (message.setMimeMultipartMixedContentTypeHeaderInSipMessage() != 0)
        return -1;
    BodyRef body = make();
    if (!body)
        return -1;
    // This header belongs to the part, not to the message: it goes into the MIME header, which in
    // turn goes into the body.
    HeaderShell contentType;
    SipError err = E_NO_ERROR;
    if (!sip_initSipHeader(contentType.out(), SipHdrTypeContentType, &err))
        return bodyCallFailed(alarms, alarms.initHeader, "sip_initSipHeader", err), -1;
    if (!setMediaType(alarms, contentType.get(), mediaType))
        return -1;
    MimeHeaderRef mime;
    if (!sip_bcpt_initSipMimeHeader(mime.out(), &err))
        return bodyCallFailed(alarms, alarms.initMime, "sip_bcpt_initSipMimeHeader", err), -1;
    if (!sip_bcpt_setContentTypeInMimeHdr(mime.get(), contentType.get(), &err))
        return bodyCallFailed(alarms, alarms.setContentTypeInMime, "sip_bcpt_setContentTypeInMimeHdr", err),
               -1;
    if (!sip_bcpt_setMimeHeaderInMsgBody(body.get(), mime.get(), &err))
        return bodyCallFailed(alarms, alarms.setMimeInBody, "sip_bcpt_setMimeHeaderInMsgBody", err), -1;
    // The count is also the index just past the last body. With two bodies at 0 and 1 it is 2,
    // where there is nothing to replace, so placeBody inserts the part at the end.
    SipU32bit count = 0;
    if (!sip_getMsgBodyCount(message.getSipMessage(), &count, &err))
        return bodyCallFailed(alarms, alarms.bodyCount, "sip_getMsgBodyCount", err), -1;
    return placeBody(message, alarms, body.get(), count) ? 0 : -1;
}

} // namespace sip::services
