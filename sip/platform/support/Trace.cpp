/*
 * Forms each trace or alarm text in full, masks the SRTP keys in it and hands it to the matching
 * function of one process-wide `TraceHost`. The three printf-style entries share `formatText`;
 * `traceFilteredText` masks a copy of its finished text instead. None of them tests `verbosity`,
 * so that test has to come before the call.
 */
#include <sip/platform/support/Trace.h>

#include <sip/platform/support/SrtpKeyMask.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

extern "C" {
unsigned int verbosity = 0;
}

namespace {

void toStandardError(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

TraceHost& host()
{
    // Built on first use, so a trace from another file's static initialiser already finds the
    // default functions.
    static TraceHost current{toStandardError, toStandardError, [](int level, std::string_view text) {
                                 std::fprintf(stderr, "ALARM %d: %.*s\n", level,
                                              static_cast<int>(text.size()), text.data());
                             }};
    return current;
}

__attribute__((format(printf, 1, 0))) std::string formatText(char const* format, va_list args)
{
    std::string text;
    if (format == nullptr) {
        return text;
    }
    // The measuring pass uses up `args`, so the writing pass needs its own copy.
    va_list again;
    va_copy(again, args);
    int const needed = std::vsnprintf(nullptr, 0, format, args);
    // An empty result or a format error (negative) leaves the text empty.
    if (needed > 0) {
        // One extra byte holds the terminator of `vsnprintf` and is then cut off: for "abc", 3 is
        // needed, 4 are reserved, 3 remain.
        text.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(needed));
    }
    va_end(again);
    sip::support::maskSrtpKeysIn(text);
    return text;
}

} // namespace

void trace_out(char const* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string const text = formatText(fmt, args);
    va_end(args);
    host().trace(text);
}

void trace_out_with_filter(char const* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string const text = formatText(fmt, args);
    va_end(args);
    host().traceFiltered(text);
}

void traceFilteredText(std::string_view text)
{
    std::string masked(text);
    sip::support::maskSrtpKeysIn(masked);
    host().traceFiltered(masked);
}

void send_alarm(int level, char const* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string const text = formatText(fmt, args);
    va_end(args);
    host().alarm(level, text);
}

TraceHost setTraceHost(TraceHost replacement)
{
    TraceHost& current = host();
    // Copied before any member is replaced, so passing the result back restores all three
    // functions.
    TraceHost previous = current;
    if (replacement.trace) {
        current.trace = std::move(replacement.trace);
    }
    if (replacement.traceFiltered) {
        current.traceFiltered = std::move(replacement.traceFiltered);
    }
    if (replacement.alarm) {
        current.alarm = std::move(replacement.alarm);
    }
    return previous;
}
