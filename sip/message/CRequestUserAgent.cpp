// The private User-Agent mark of a request.

#include <sip/message/CRequest.h>

#include <sip/headers/routing/CSipUserAgent.h>
#include <sip/platform/support/Trace.h>

#include <cstring>

int CRequest::hasPrivateUserAgentHeader(char const* text)
{
    CSipUserAgent const* userAgent = getUserAgent();
    char const* value = userAgent ? userAgent->getValue() : nullptr;
    return text && value && std::strcmp(value, text) == 0 ? 1 : 0;
}

int CRequest::addPrivateUserAgentHeader(char const* text)
{
    if (!text) {
        SIP_TRACE(TRACE_STACK, "%lX [CRequest::addPrivateUserAgentHeader] text parameter is NULL",
                  getInstNumber());
        return -1;
    }
    CSipUserAgent header(text);
    if (setUserAgentHeaderInSipMessage(&header, 0) == -1)
        return -1;
    markHeaderSet(sip::message::Wrapped::UserAgent);
    return 0;
}
