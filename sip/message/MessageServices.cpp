// A request or response being created applies the caller's services, then the stack's own.

#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>

#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/CService.h>

namespace {

/// Applies a list in order: the first non-zero result, or 0. Null entries are traced and passed
/// over; a failure is an alarm when `failedText` names the list for it.
int applyList(CMessage* message, char const* className, CBrvList const* services, char const* nullText,
              char const* failedText)
{
    if (!services)
        return 0;
    for (unsigned int i = 0; i < services->count(); ++i) {
        auto* service = static_cast<CService*>(services->getAt(i));
        if (!service) {
            SIP_TRACE(TRACE_STACK, "%lX [%s::applyServices] %s %d is NULL", message->getInstNumber(),
                      className, nullText, static_cast<int>(i));
            continue;
        }
        if (int const r = service->applyToMessage(message); r != 0) {
            if (failedText)
                send_alarm(ALARM_OP_FAILED, "%lX [%s::applyServices] %s FAILED", message->getInstNumber(),
                           className, failedText);
            return r;
        }
    }
    return 0;
}

} // namespace

int CRequest::applyServices(CBrvList const* services, CBrvList* internal)
{
    if (int const r = applyList(this, "CRequest", services, "Service", "A service"); r != 0)
        return r;
    return applyList(this, "CRequest", internal, "Internal Service", "An internal service");
}

// A response's services fail without an alarm of their own.
int CResponse::applyServices(CBrvList const* services, CBrvList* internalServices)
{
    if (int const r = applyList(this, "CResponse", services, "Service", nullptr); r != 0)
        return r;
    return applyList(this, "CResponse", internalServices, "Internal Service", nullptr);
}
