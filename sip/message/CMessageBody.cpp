// The bodies of a message: parsed forms cached like the header wrappers, the text of bodies the
// core does not parse, the multipart Content-Type and Content-Length.

#include <sip/message/BodyCache.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/message/WrapperCache.h>

#include <sip/headers/CoreRef.h>
#include <sip/headers/core/CSipContentType.h>
#include <sip/platform/parser/MimeMessage.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

#include <cstring>
#include <utility>

using namespace sip::message;
using stack::getVoziruErrorAsString;

namespace {

using BodyRef = CoreRef<SipMsgBody, sip_freeSipMsgBody>;
using MimeRef = CoreRef<SipMimeHeader, sip_bcpt_freeSipMimeHeader>;

void coreAlarm(CMessage const& m, int level, char const* member, char const* function, SipError err)
{
    send_alarm(level, "%lX [CMessage::%s] %s FAILED => %s", m.getInstNumber(), member, function,
               getVoziruErrorAsString(err));
}

/// The text of a body's bytes, which may be missing (then "").
CBrvStr bytesOf(SipMsgBody const& body)
{
    SipUnknownMessage const* unknown = body.u.pUnknownMessage;
    if (!unknown || !unknown->pBuffer)
        return CBrvStr("");
    return CBrvStr(std::string_view(unknown->pBuffer, unknown->dLength));
}

} // namespace

namespace {

BodyCache& bodiesOf(std::unique_ptr<BodyCache>& slot)
{
    if (!slot)
        slot = std::make_unique<BodyCache>();
    return *slot;
}

} // namespace

CSipSdpMessage* CMessage::getSdpMessage() const
{
    if (!(m_ulWrappersBuilt & SdpBodyBit))
        const_cast<CMessage*>(this)->createSdpMessageWrapperFromMessage();
    return m_pBodies ? m_pBodies->sdp.get() : nullptr;
}

CSipMsgSummary* CMessage::getMessageSummary() const
{
    if (!(m_ulWrappersBuilt & MsgSummaryBodyBit))
        const_cast<CMessage*>(this)->createMsgSummaryWrapperFromMessage();
    return m_pBodies ? m_pBodies->summary.get() : nullptr;
}

CMessage* CMessage::getAppSipMessageBody() const
{
    if (!(m_ulWrappersBuilt & AppSipBodyBit))
        const_cast<CMessage*>(this)->createAppSipMessageWrapperFromMessage();
    return m_pBodies ? m_pBodies->appSip : nullptr;
}

CSipBulkRegisterMessage* CMessage::getBulkRegistrationBody() const
{
    if (!(m_ulWrappersBuilt & BulkRegisterBodyBit))
        const_cast<CMessage*>(this)->createBulkRegMsgFromMessage();
    return m_pBodies ? m_pBodies->bulk.get() : nullptr;
}

int CMessage::createSdpMessageWrapperFromMessage()
{
    m_ulWrappersBuilt |= SdpBodyBit;
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK,
                  "%lX [CMessage::createSdpMessageWrapperFromMessage] SipMessage is not initialized",
                  getInstNumber());
        return -1;
    }
    auto& sdp = bodiesOf(m_pBodies).sdp;
    sdp = std::make_unique<CSipSdpMessage>(this);
    if (!sdp->isValid())
        sdp.reset();
    return 0;
}

int CMessage::createMsgSummaryWrapperFromMessage()
{
    m_ulWrappersBuilt |= MsgSummaryBodyBit;
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK,
                  "%lX [CMessage::createMsgSummaryWrapperFromMessage] SipMessage is not initialized",
                  getInstNumber());
        return -1;
    }
    auto& summary = bodiesOf(m_pBodies).summary;
    summary = std::make_unique<CSipMsgSummary>(this);
    if (!summary->isValid())
        summary.reset();
    return 0;
}

int CMessage::createAppSipMessageWrapperFromMessage()
{
    static char const member[] = "createAppSipMessageWrapperFromMessage";
    m_ulWrappersBuilt |= AppSipBodyBit;
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::%s] SipMessage is not initialized", getInstNumber(), member);
        return -1;
    }
    BodyCache& bodies = bodiesOf(m_pBodies);
    release(std::exchange(bodies.appSip, nullptr));
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!sip_getMsgBodyCount(m_pSipMessage, &count, &err)) {
        coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_getMsgBodyCount", err);
        return -1;
    }
    for (SipU32bit i = 0; i < count && !bodies.appSip; ++i) {
        BodyRef body;
        if (!sip_getMsgBodyAtIndex(m_pSipMessage, body.out(), i, &err)) {
            coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_getMsgBodyAtIndex", err);
            continue;
        }
        if (body->dType != SipAppSipBody)
            continue;
        SipMessage* carried = body->u.pSipMessage;
        if (!carried) {
            SIP_TRACE(TRACE_STACK, "%lX [CMessage::%s] no message in AppSipMessage body", getInstNumber(),
                      member);
            continue;
        }
        CMessage* wrapper = nullptr;
        if (carried->dType == SipMessageResponse) {
            wrapper = new CResponse(carried, m_pMngData);
            if (isTraceEnabled(TRACE_DETAIL))
                trace_out("[CMessage::createAppSipMessageWrapperFromMessage] CResponse %lX ref=1",
                          wrapper->getInstNumber());
        } else if (carried->dType == SipMessageRequest) {
            wrapper = new CRequest(carried, m_pMngData);
            if (isTraceEnabled(TRACE_DETAIL))
                trace_out("[CMessage::createAppSipMessageWrapperFromMessage] CRequest %lX ref=1",
                          wrapper->getInstNumber());
        } else {
            send_alarm(ALARM_OP_FAILED, "%lX [CMessage::%s] AppSipMessage body as an invalid type",
                       getInstNumber(), member);
            continue;
        }
        // The wrapper owns a core reference of its own; the body keeps its one.
        ++carried->dRefCount;
        bodies.appSip = wrapper;
    }
    return 0;
}

int CMessage::getUnknownBody(CBrvStr& text)
{
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getUnknownBody] SipMessage is not valid", getInstNumber());
        return -1;
    }
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!sip_getMsgBodyCount(m_pSipMessage, &count, &err)) {
        coreAlarm(*this, ALARM_CORE_FAILED, "getUnknownBody", "sip_getMsgBodyCount", err);
        return -1;
    }
    for (SipU32bit i = 0; i < count; ++i) {
        en_SipMsgBodyType type = SipBodyAny;
        if (!sip_getMsgBodyTypeAtIndex(m_pSipMessage, &type, i, &err)) {
            coreAlarm(*this, ALARM_CORE_FAILED, "getUnknownBody", "sip_getMsgBodyTypeAtIndex", err);
            return -1;
        }
        if (type != SipUnknownBody)
            continue;
        BodyRef body;
        if (!sip_getMsgBodyAtIndex(m_pSipMessage, body.out(), i, &err)) {
            coreAlarm(*this, ALARM_CORE_FAILED, "getUnknownBody", "sip_getMsgBodyAtIndex", err);
            return -1;
        }
        text = bytesOf(*body.get());
        return 0;
    }
    return -1;
}

int CMessage::createBulkRegMsgFromMessage()
{
    m_ulWrappersBuilt |= BulkRegisterBodyBit;
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::createBulkMsgFromMessage] SipMessage is not initialized",
                  getInstNumber());
        return -1;
    }
    CBrvStr text;
    if (getUnknownBody(text) != 0 || text.empty())
        return -1;
    SIP_TRACE(TRACE_DEBUG, "[CMessage::createBulkRegMsgFromMessage] body : \n%s", text.chars());
    bodiesOf(m_pBodies).bulk = std::make_unique<CSipBulkRegisterMessage>(this);
    return 0;
}

int CMessage::getUnknownBodyInMime(CBrvStr& text, char const* contentType)
{
    static char const member[] = "getUnknownBodyInMime";
    SIP_TRACE(TRACE_STACK, " [CMessage::getUnknownBodyInMime] find Mime body with CT =%s\n",
              contentType ? contentType : "");
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getUnknownBodyInMime] SipMessage is not valid",
                  getInstNumber());
        return -1;
    }
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!sip_getMsgBodyCount(m_pSipMessage, &count, &err)) {
        coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_getMsgBodyCount", err);
        return -1;
    }
    int result = -1;
    for (SipU32bit i = 0; i < count && result != 0; ++i) {
        en_SipMsgBodyType type = SipBodyAny;
        if (!sip_getMsgBodyTypeAtIndex(m_pSipMessage, &type, i, &err)) {
            coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_getMsgBodyTypeAtIndex", err);
            return -1;
        }
        if (type != SipUnknownBody)
            continue;
        BodyRef body;
        if (!sip_getMsgBodyAtIndex(m_pSipMessage, body.out(), i, &err)) {
            coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_getMsgBodyAtIndex", err);
            return -1;
        }
        MimeRef mime;
        if (!sip_bcpt_getMimeHeaderFromMsgBody(body.get(), mime.out(), &err)) {
            coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_bcpt_getMimeHeaderFromMsgBody", err);
            continue;
        }
        HeaderShell header;
        if (!sip_initSipHeader(header.out(), SipHdrTypeContentType, &err)) {
            coreAlarm(*this, ALARM_INIT_FAILED, member, "sip_initSipHeader", err);
            continue;
        }
        if (!sip_bcpt_getContentTypeFromMimeHdr(mime.get(), header.get(), &err)) {
            coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_bcpt_getContentTypeFromMimeHdr", err);
            continue;
        }
        char* media = nullptr;
        if (!sip_getMediaTypeFromContentTypeHdr(header.get(), &media, &err)) {
            coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_getMediaTypeFromContentTypeHdr", err);
            continue;
        }
        if (!media || !contentType || std::strcmp(media, contentType) != 0)
            continue;
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getUnknownBodyInMime] found right CT body: %s",
                  getInstNumber(), media);
        SipUnknownMessage const* unknown = body->u.pUnknownMessage;
        if (unknown && unknown->pBuffer) {
            text = bytesOf(*body.get());
            result = 0;
        }
    }
    SIP_TRACE(TRACE_STACK, "%lX [CMessage::getUnknownBodyInMime] return: %d", getInstNumber(), result);
    return result;
}

int CMessage::setMimeMultipartMixedContentTypeHeaderInSipMessage()
{
    static char const member[] = "setMimeMultipartMixedContentTypeHeaderInSipMessage";
    static char const multipart[] = "multipart/mixed";
    SipError err = E_NO_ERROR;
    HeaderShell header(getHeaderFromSipMessage(SipHdrTypeContentType));
    if (header) {
        char* media = nullptr;
        if (!sip_getMediaTypeFromContentTypeHdr(header.get(), &media, &err) || !media)
            return -1;
        return std::strcmp(media, multipart) == 0 ? 0 : -1;
    }
    if (!isValid())
        return -1;
    if (!sip_initSipHeader(header.out(), SipHdrTypeContentType, &err)) {
        coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_initSipHeader", err);
        return -1;
    }
    // The message shares the header: it is filled in place below.
    if (!sip_setHeader(m_pSipMessage, header.get(), &err)) {
        coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_setHeader", err);
        return -1;
    }
    markHeaderSet(Wrapped::ContentType);
    // The cached Content-Type viewed the old header, or none: it is built again on its next read.
    markWrappersStale(Wrapped::ContentType);
    char* media = strdup(multipart);
    if (!sip_setMediaTypeInContentTypeHdr(header.get(), media, &err)) {
        free(media);
        coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_setMediaTypeInContentTypeHdr", err);
        return -1;
    }
    ParamRef param;
    if (!sip_initSipParam(param.out(), &err)) {
        coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_initSipParam", err);
        return -1;
    }
    char* name = strdup("boundary");
    if (!sip_setNameInSipParam(param.get(), name, &err)) {
        free(name);
        coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_setNameInSipParam", err);
        return -1;
    }
    char* value = strdup("boundary1");
    if (!sip_insertValueAtIndexInSipParam(param.get(), value, 0, &err)) {
        free(value);
        coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_insertValueAtIndexInSipParam", err);
        return -1;
    }
    if (!sip_insertParamAtIndexInContentTypeHdr(header.get(), param.get(), 0, &err)) {
        coreAlarm(*this, ALARM_CORE_FAILED, member, "sip_insertParamAtIndexInContentTypeHdr", err);
        return -1;
    }
    return 0;
}

int CMessage::getContentLength(unsigned int& length) const
{
    HeaderShell header(getHeaderFromSipMessage(SipHdrTypeContentLength));
    if (!header || !header->pHeader)
        return -1;
    length = static_cast<SipContentLengthHeader const*>(header->pHeader)->dLength;
    return 0;
}
