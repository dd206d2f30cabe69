/*
 * Validates its input, then leaves the work to putFirstBody, which gets the alarm table, the media
 * type and a callback that builds the body from the held summary.
 */
#include <sip/services/CMwiBodyService.h>

#include <sip/message/CMessage.h>
#include <sip/platform/parser/MwiMessage.h>
#include <sip/platform/support/Trace.h>

using namespace sip::services;

namespace {

// clang-format off
constexpr BodyAlarms mwiAlarms{.className = "CMwiBodyService", .initHeader = 2, .setHeader = 3,
                               .setMediaType = 3, .initUnknown = 0, .setBuffer = 0, .initBody = 2,
                               .fillBody = 3, .initMime = 0, .setContentTypeInMime = 0, .setMimeInBody = 0,
                               .bodyCount = 0, .insertBody = 3};
// clang-format on

} // namespace

int CMwiBodyService::applyToMessage(CMessage* message)
{
    SIP_TRACE(TRACE_STACK, "[CMwiBodyService::applyToMessage] begin");
    // Both pointers are dereferenced below, so this test has to come first; a service without a
    // summary fails just as a null message does.
    if (!message || !m_summary.get()) {
        send_alarm(ALARM_OP_FAILED, "[CMwiBodyService::applyToMessage] CMessage parameter is not valid");
        return -1;
    }
    CSipMsgSummary const& summary = *m_summary.get();
    int const result = putFirstBody(*message, mwiAlarms, "application/simple-message-summary", [&summary] {
        // A copy for this message alone: nothing done to the message reaches the service.
        CSipMsgSummary const copy(summary);
        // The lambdas capture locals by reference, so they must run before this call returns and
        // must not be stored.
        return makeBody(mwiAlarms, SipMessageSummaryBody, "sip_mwi_setMesgSummaryInMsgBody",
                        [&copy](SipMsgBody* body, SipError* err) {
                            return sip_mwi_setMesgSummaryInMsgBody(body, copy.getCoreMesgSummary(), err);
                        });
    });
    // A failed placement leaves a begin trace with no matching end.
    if (result == 0)
        SIP_TRACE(TRACE_STACK, "[CMwiBodyService::applyToMessage] end");
    return result;
}
