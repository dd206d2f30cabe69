// A request being created applies the caller's services, then the stack's own.

#include <sip/message/CRequest.h>

#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/CService.h>

namespace {

/// Applies a list in order: the first non-zero result, or 0. Null entries are traced and passed.
int applyList(CRequest* request, CBrvList const* services, char const* nullText, char const* failedText)
{
    if (!services)
        return 0;
    for (unsigned int i = 0; i < services->count(); ++i) {
        auto* service = static_cast<CService*>(services->getAt(i));
        if (!service) {
            SIP_TRACE(TRACE_STACK, "%lX [CRequest::applyServices] %s %d is NULL", request->getInstNumber(),
                      nullText, static_cast<int>(i));
            continue;
        }
        if (int const r = service->applyToMessage(request); r != 0) {
            send_alarm(ALARM_OP_FAILED, "%lX [CRequest::applyServices] %s FAILED", request->getInstNumber(),
                       failedText);
            return r;
        }
    }
    return 0;
}

} // namespace

int CRequest::applyServices(CBrvList const* services, CBrvList* internal)
{
    if (int const r = applyList(this, services, "Service", "A service"); r != 0)
        return r;
    return applyList(this, internal, "Internal Service", "An internal service");
}
