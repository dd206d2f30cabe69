#include <sip/stack/CoreErrors.h>

namespace stack {

char const* const SipErrorChars[SipErrorCount] = {
    "ZUR ERROR Invalid header",
    "ZUR ERROR Invalid index",
    "ZUR ERROR No memory",
    "ZUR ERROR Invalid type",
    "ZUR ERROR Invalid trace level",
    "ZUR ERROR Invalid trace type",
    "ZUR ERROR Invalid error level",
    "ZUR ERROR Invalid stats type",
    "ZUR ERROR Trace disabled",
    "ZUR ERROR Error disabled",
    "ZUR ERROR Stats disabled",
    "ZUR ERROR Dup entry",
    "ZUR ERROR No exist",
    "ZUR ERROR System error",
    "ZUR ERROR Memory error",
    "ZUR ERROR Invalid param",
    "ZUR ERROR No error",
    "ZUR ERROR Parser error",
    "ZUR ERROR Timer duplicate",
    "ZUR ERROR Timer full",
    "ZUR ERROR Timer no exist",
    "ZUR ERROR May be incomplete",
    "ZUR ERROR Incomplete",
    "ZUR ERROR Not implemented",
    "ZUR ERROR Send failed",
    "ZUR ERROR Time out",
    "ZUR ERROR Hash fail",
    "ZUR ERROR Receive failed",
    "ZUR ERROR Invalid range",
    "ZUR ERROR TXN no exist",
    "ZUR ERROR TXN exists",
    "ZUR ERROR TXN Invalid state",
    "ZUR ERROR TXN Invalid message",
    "ZUR ERROR Buffer overflow",
};

char const* getVoziruErrorAsString(SipError code)
{
    // Entry 0 is never handed out: 2000 is no error that the core reports.
    if (code <= CORE_ERROR_BASE || code >= CORE_ERROR_BASE + SipErrorCount) {
        return "";
    }
    return SipErrorChars[code - CORE_ERROR_BASE];
}

} // namespace stack
