#pragma once

// How a body class finds its body among the bodies of a message.

#include <sip/bodies/BodyCore.h>
#include <sip/platform/parser/SipMessage.h>

class CMessage;

namespace sip::bodies {

/// The core message of a valid message (borrowed); null, after the body class's "Invalid
/// parameter" alarm, for a null or invalid one.
SipMessage const* coreMessageOf(Voice voice, CMessage const* message);

/// Offers the bodies of the core message, in order, to `take(SipMsgBody const&)` until it answers
/// true. A body that cannot be fetched is an alarm and is passed over; each fetched body is given
/// back once looked at. False when the bodies cannot be counted (alarm) or none was taken.
template <class Take> bool takeFirstBody(Voice voice, SipMessage const* message, Take&& take)
{
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!sip_getMsgBodyCount(message, &count, &err)) {
        voice.coreFailed(ALARM_CORE_FAILED, voice.className, "sip_getMsgBodyCount", err);
        return false;
    }
    for (SipU32bit i = 0; i < count; ++i) {
        CoreHandle<SipMsgBody, sip_freeSipMsgBody> body;
        if (!sip_getMsgBodyAtIndex(message, body.out(), i, &err)) {
            voice.coreFailed(ALARM_CORE_FAILED, voice.className, "sip_getMsgBodyAtIndex", err);
            continue;
        }
        if (body && take(*body.get()))
            return true;
    }
    return false;
}

} // namespace sip::bodies
