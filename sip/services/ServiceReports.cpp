#include <sip/services/ServiceReports.h>

#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/stack/CoreErrors.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace sip::services {

int refused(int level, char const* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int const needed = std::vsnprintf(nullptr, 0, format, args);
    std::string text(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
    if (needed > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    va_end(args);
    send_alarm(level, "%s", text.c_str());
    return -1;
}

int coreRefused(unsigned int number, char const* className, char const* method, char const* function,
                SipError err)
{
    send_alarm(ALARM_CORE_FAILED, "%4X [%s::%s] %s FAILED => %s", number, className, method, function,
               stack::getVoziruErrorAsString(err));
    return -1;
}

bool copyCoreMessage(CMessage& message, CMessage const& from, SipError& err)
{
    err = E_NO_ERROR;
    if (!sip_cloneSipMessage(message.getSipMessage(), from.getSipMessage(), &err))
        return false;
    // Every cache of the message viewed the headers that the copy replaced.
    message.m_ulWrappersBuilt = 0;
    message.m_ulWrappersBuilt2 = 0;
    if (auto* request = dynamic_cast<CRequest*>(&message))
        request->m_ulRequestWrappersBuilt = 0;
    if (auto* response = dynamic_cast<CResponse*>(&message))
        response->m_ulResponseWrappersBuilt = 0;
    return true;
}

void markHeldHeaders(CMessage& message, std::initializer_list<sip::message::Wrapped> kinds)
{
    for (sip::message::Wrapped kind : kinds)
        if (message.getHeaderCountFromSipMessage(sip::message::kindOf(kind).type) > 0)
            message.markHeaderSet(kind);
}

} // namespace sip::services
