#include <sip/services/CBulkRegisterBodyService.h>

#include <sip/message/CMessage.h>
#include <sip/platform/support/Trace.h>

using namespace sip::services;

namespace {

// clang-format off
constexpr BodyAlarms bulkAlarms{.className = "CBulkRegisterBodyService", .initHeader = 2, .setHeader = 3,
                                .setMediaType = 3, .initUnknown = 2, .setBuffer = 3, .initBody = 2,
                                .fillBody = 3, .initMime = 0, .setContentTypeInMime = 0, .setMimeInBody = 0,
                                .bodyCount = 0, .insertBody = 3};
// clang-format on

} // namespace

int CBulkRegisterBodyService::applyToMessage(CMessage* message)
{
    SIP_TRACE(TRACE_STACK, "[CBulkRegisterBodyService::applyToMessage] begin");
    if (!message || !m_body.get()) {
        send_alarm(ALARM_OP_FAILED,
                   "[CBulkRegisterBodyService::applyToMessage] CMessage parameter is not valid");
        return -1;
    }
    CSipBulkRegisterMessage& body = *m_body.get();
    return putFirstBody(*message, bulkAlarms, "application/bulk-registration", [&body] {
        char const* text = body.getUpToDateMsgBody();
        return makeOpaqueBody(bulkAlarms, text ? text : "");
    });
}
