#pragma once

// How a header class reports on itself and hands texts to the parser core: one trace form, one
// alarm form and one text hand-over, whoever the class.

#include <sip/platform/parser/SipCore.h>
#include <sip/platform/parser/SipText.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

#include <cstdlib>
#include <cstring>

namespace sip::headers {

/// The object that speaks: its instance number and its class, as traces and alarms name them
/// ("%4x [CSipCallID::setValue] ...").
struct Who
{
    unsigned int instNumber;
    char const* className;
    unsigned int traceMask = TRACE_STACK;
};

/// A call into the core as its alarm names it: the class's method and the core function.
struct CoreCall
{
    char const* method;
    char const* function;
};

/// "%4x [X::method] what", when the class's trace category is enabled.
inline void traceAbout(Who const& who, char const* method, char const* what)
{
    SIP_TRACE(who.traceMask, "%4x [%s::%s] %s", who.instNumber, who.className, method, what);
}

/// "%4x [X::method] function FAILED => error text".
inline void alarmAbout(Who const& who, int level, CoreCall call, SipError err)
{
    send_alarm(level, "%4x [%s::%s] %s FAILED => %s", who.instNumber, who.className, call.method,
               call.function, stack::getVoziruErrorAsString(err));
}

/// A heap copy of a text for the core; null for a null or an empty text, which clears the item.
/// It is a block of the core's own (it may still be given to `free`), which the core keeps for
/// its next text when it lets the item go.
inline char* textForCore(char const* text)
{
    return text && *text ? sip::core::copyText(text) : nullptr;
}

/// Hands a heap copy of `text` to a core setter, `give(copy, &err)`, which owns it on success.
/// When the core refuses (a text with CR or LF among others) the copy is freed, the alarm of
/// `level` (3 unless the class says otherwise) is raised and the item keeps its old value: -1.
/// Otherwise 0.
template <class Give>
int handTextToCore(Who const& who, char const* text, CoreCall call, Give&& give,
                   int level = ALARM_CORE_FAILED)
{
    char* copy = textForCore(text);
    SipError err = E_NO_ERROR;
    if (give(copy, &err))
        return 0;
    std::free(copy);
    alarmAbout(who, level, call, err);
    return -1;
}

} // namespace sip::headers
