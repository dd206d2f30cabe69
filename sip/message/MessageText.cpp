/*
 * Turns core messages into text through pool buffers, which are given back here once their content
 * is copied out. Whole messages are retried with larger buffers, while a start line comes in a
 * buffer that the core function hands over.
 */
#include <sip/message/MessageText.h>

#include <sip/message/CMessage.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/MemPool.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

namespace sip::message {

namespace {

/// The pool of the core's start-line texts.
constexpr int LineTextPool = 6;

/// One formation into a pool buffer of `size` bytes: true with the text.
bool formInto(SipMessage const* message, SipU32bit options, SipU32bit size, std::string& out, SipError& err)
{
    char* buffer = static_cast<char*>(fast_memget(5, size, &err));
    if (!buffer)
        return false;
    // Goes in as the room available and is read back as the length of the text.
    SipU32bit length = size;
    bool const formed = sip_formMessage(message, options, buffer, &length, &err) != SipFail;
    if (formed)
        out.assign(buffer, length);
    // Reached whether or not the forming succeeded, so a refused attempt keeps no buffer.
    fast_memfree(5, buffer, nullptr);
    return formed;
}

} // namespace

bool formMessageText(SipMessage const* message, SipU32bit options, std::string& out)
{
    SipError err = E_NO_ERROR;
    SipU32bit size = FirstTextSize;
    if (formInto(message, options, size, out, err))
        return true;
    // Only an overflow is worth another attempt: after 3000 bytes come 6000, 12000 and 24000, then
    // it gives up.
    for (int refused = 1; err == E_BUFFER_OVERFLOW && refused <= MaxRefusedFormations; ++refused) {
        size *= 2;
        if (formInto(message, options | SIP_OPT_DIRECTBUFFER, size, out, err))
            return true;
    }
    return false;
}

int startLineText(CMessage const& message, StartLineText const& line, CBrvStr& out)
{
    out = "";
    if (!message.isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [%s::%s] %s", message.getInstNumber(), line.className, line.method,
                   line.notValid);
        return -1;
    }
    char* text = nullptr;
    SipError err = E_NO_ERROR;
    if (!line.get(message.getSipMessage(), &text, &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [%s::%s] %s FAILED => %s", message.getInstNumber(), line.className,
                   line.method, line.function, stack::getVoziruErrorAsString(err));
        return -1;
    }
    // Success without a text still returns 0 and leaves `out` empty.
    if (text) {
        out = text;
        fast_memfree(LineTextPool, text);
    }
    return 0;
}

} // namespace sip::message
