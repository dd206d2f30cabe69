// The SDP body of a message, also inside multipart bodies.

#include <sip/bodies/CSipSdpMessage.h>

#include <sip/bodies/CSipMediaDescription.h>
#include <sip/bodies/CSipTimeDescription.h>
#include <sip/bodies/MessageBodies.h>
#include <sip/platform/parser/MimeMessage.h>

namespace {
constexpr sip::bodies::Voice voice{"CSipSdpMessage"};
} // namespace

CSipSdpMessage::CSipSdpMessage(CMessage const* message)
{
    SipMessage const* core = sip::bodies::coreMessageOf(voice, message);
    if (!core)
        return;
    // A message with two SDP bodies, or a multipart body with two SDP parts, is seen through its first.
    sip::bodies::takeFirstBody(voice, core, [this](SipMsgBody const& body) {
        SdpMessage* sdp = nullptr;
        if (body.dType == SipSdpBody)
            sdp = body.u.pSdpMessage;
        else if (body.dType == SipMultipartMimeBody)
            sdp = getSdpMessageFromMime(body.u.pMimeMessage);
        m_pSdpMessage.shareFrom(sdp);
        return sdp != nullptr;
    });
}

SdpMessage* CSipSdpMessage::getSdpMessageFromMime(SipMimeMessage const* mime)
{
    if (!mime)
        return nullptr;
    SipU32bit parts = 0;
    SipError err = E_NO_ERROR;
    if (!sip_listSizeOf(&mime->slRecmimeBody, &parts, &err)) {
        voice.coreFailed(ALARM_CORE_FAILED, "CSipSdpMessage", "sip_listSizeOf", err);
        return nullptr;
    }
    SIP_TRACE(TRACE_STACK, "[CSipSdpMessage::getSdpMessageFromMime] %d body(ies) found",
              static_cast<int>(parts));
    for (SipU32bit i = 0; i < parts; ++i) {
        void* element = nullptr;
        if (!sip_listGetAt(&mime->slRecmimeBody, i, &element, &err)) {
            voice.coreFailed(ALARM_CORE_FAILED, "CSipSdpMessage", "sip_listGetAt", err);
            continue;
        }
        auto const* part = static_cast<SipMsgBody const*>(element);
        if (!part)
            continue;
        if (part->dType == SipSdpBody && part->u.pSdpMessage) {
            SIP_TRACE(TRACE_STACK, "[CSipSdpMessage::getSdpMessageFromMime] sdp found");
            return part->u.pSdpMessage;
        }
        if (part->dType == SipMultipartMimeBody) {
            SIP_TRACE(TRACE_STACK, "[CSipSdpMessage::getSdpMessageFromMime] another MIME found: recurse");
            if (SdpMessage* sdp = getSdpMessageFromMime(part->u.pMimeMessage))
                return sdp;
        }
    }
    return nullptr;
}
