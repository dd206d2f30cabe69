/*
 * Places a held SDP description into a message, either as its first body or as one more MIME part.
 * Both services share sdpBody, which supplies a function that builds the body; putFirstBody or
 * appendMimePart receives it together with the media type and the alarm table of the calling
 * class.
 */
#include <sip/services/CSdpService.h>

#include <sip/message/CMessage.h>
#include <sip/platform/parser/SdpBody.h>

using namespace sip::services;

namespace {

constexpr char SdpMediaType[] = "application/sdp";

// clang-format off
constexpr BodyAlarms sdpAlarms{.className = "CSdpService", .initHeader = 2, .setHeader = 3, .setMediaType = 3,
                               .initUnknown = 0, .setBuffer = 0, .initBody = 2, .fillBody = 3, .initMime = 0,
                               .setContentTypeInMime = 0, .setMimeInBody = 0, .bodyCount = 0, .insertBody = 3};
// Kept apart from the table above because the shared steps take the class name and the alarm
// values from it; setMediaType, for example, is 2 here and 3 there.
constexpr BodyAlarms mimeSdpAlarms{.className = "CMimeSdpService", .initHeader = 2, .setHeader = 0,
                                   .setMediaType = 2, .initUnknown = 0, .setBuffer = 0, .initBody = 2,
                                   .fillBody = 2, .initMime = 2, .setContentTypeInMime = 2, .setMimeInBody = 2,
                                   .bodyCount = 2, .insertBody = 2};
// clang-format on

/// A body over a copy of the SDP made for this message alone, so that nothing done to the message
/// reaches the service.
MakeBody sdpBody(BodyAlarms const& alarms, CSipSdpMessage const& sdp)
{
    // Captures references, so the function must run while the service still holds this SDP. The
    // alarm tables have static lifetime and outlast any call.
    return [&alarms, &sdp] {
        CSipSdpMessage const copy(sdp);
        return makeBody(alarms, SipSdpBody, "sip_setSdpInMsgBody", [&copy](SipMsgBody* body, SipError* err) {
            return sip_setSdpInMsgBody(body, copy.getCoreSdpMessage(), err);
        });
    };
}

} // namespace

int CSdpService::applyToMessage(CMessage* message)
{
    // Having no SDP is not an error; returning here also protects the dereference below.
    if (!message || !m_sdp.get())
        return 0;
    return putFirstBody(*message, sdpAlarms, SdpMediaType, sdpBody(sdpAlarms, *m_sdp.get()));
}

int CMimeSdpService::applyToMessage(CMessage* message)
{
    if (!message || !m_sdp.get())
        return 0;
    return appendMimePart(*message, mimeSdpAlarms, SdpMediaType, sdpBody(mimeSdpAlarms, *m_sdp.get()));
}
