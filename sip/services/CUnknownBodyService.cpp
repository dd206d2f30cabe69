#include <sip/services/CUnknownBodyService.h>

#include <sip/message/CMessage.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/BodyPlacement.h>

#include <cstring>

using namespace sip::services;

namespace {

// clang-format off
constexpr BodyAlarms unknownAlarms{.className = "CUnknownBodyService", .initHeader = 2, .setHeader = 3,
                                   .setMediaType = 3, .initUnknown = 2, .setBuffer = 3, .initBody = 2,
                                   .fillBody = 3, .initMime = 0, .setContentTypeInMime = 0, .setMimeInBody = 0,
                                   .bodyCount = 0, .insertBody = 3};
constexpr BodyAlarms mimeUnknownAlarms{.className = "CMimeUnknownBodyService", .initHeader = 3, .setHeader = 0,
                                       .setMediaType = 3, .initUnknown = 2, .setBuffer = 3, .initBody = 2,
                                       .fillBody = 3, .initMime = 3, .setContentTypeInMime = 3,
                                       .setMimeInBody = 3, .bodyCount = 3, .insertBody = 3};
// clang-format on

void hold(std::optional<std::string>& slot, char const* bytes, std::size_t length)
{
    if (bytes)
        slot = std::string(bytes, length); // copied before the old text goes: the service's own may be given
    else
        slot.reset();
}

void hold(std::optional<std::string>& slot, char const* text)
{
    hold(slot, text, text ? std::strlen(text) : 0);
}

char const* textOf(std::optional<std::string> const& slot)
{
    return slot ? slot->c_str() : nullptr;
}

bool usable(CMessage const* message, char const* className)
{
    if (message && message->getSipMessage())
        return true;
    send_alarm(ALARM_OP_FAILED, "[%s::applyToMessage] CMessage parameter is not valid", className);
    return false;
}

} // namespace

void OpaqueBodyText::setContentType(char const* contentType)
{
    hold(m_contentType, contentType);
}

void OpaqueBodyText::setMsgBody(char const* body)
{
    hold(m_body, body);
}

void OpaqueBodyText::setMsgBody(char const* body, std::size_t length)
{
    hold(m_body, body, length);
}

int CUnknownBodyService::applyToMessage(CMessage* message)
{
    if (!usable(message, unknownAlarms.className))
        return -1;
    std::string const body = m_body.value_or("");
    return putFirstBody(*message, unknownAlarms, textOf(m_contentType),
                        [&body] { return makeOpaqueBody(unknownAlarms, body); });
}

int CMimeUnknownBodyService::applyToMessage(CMessage* message)
{
    if (!usable(message, mimeUnknownAlarms.className))
        return -1;
    std::string const body = m_body.value_or("");
    return appendMimePart(*message, mimeUnknownAlarms, textOf(m_contentType),
                          [&body] { return makeOpaqueBody(mimeUnknownAlarms, body); });
}
