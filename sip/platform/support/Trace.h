#pragma once

#include <functional>
#include <string_view>

/// Traces and alarms of the stack, written through the host's functions.
///
/// The stack traces with `trace_out` when the host's `verbosity` mask has every bit of the trace's
/// category (`isTraceEnabled`), writes the application's message traces with
/// `trace_out_with_filter` (no verbosity test), and reports failures with `send_alarm`. Each takes a
/// printf format, which the compiler checks, and forms a text of any length.
///
/// By default the texts go to standard error, one line each. A host replaces them with
/// `setTraceHost`, which receives the formed texts; an empty function keeps the default. The four
/// names have C linkage, as a host's own functions and mask have.
///
/// Every text leaves with the SRTP keys of the SDP it may hold masked (`sip::support::maskSrtpKeys`),
/// whatever wrote it: a trace of a message or of its body cannot show them.
///
/// A disabled trace should cost one test and evaluate none of its arguments:
///
///     SIP_TRACE(TRACE_STACK, "%4x [CSipVia::setHost] %s", getInstNumber(), host);

// Trace categories: a trace is written when `verbosity` has all bits of its category.
inline constexpr unsigned int TRACE_GENERAL = 0x4;        // the bit that every category includes
inline constexpr unsigned int TRACE_DNS = 0x200;          // DNS traces of the send road, alone
inline constexpr unsigned int TRACE_TRANSPORT = 0x10004;  // network side
inline constexpr unsigned int TRACE_SEND = 0x20004;       // sent message texts
inline constexpr unsigned int TRACE_DISPATCH = 0x40004;   // routing of messages
inline constexpr unsigned int TRACE_STACK = 0x80004;      // headers, URIs, bodies, messages, services
inline constexpr unsigned int TRACE_LIFECYCLE = 0x100004; // creation and deletion of messages, transactions
inline constexpr unsigned int TRACE_DETAIL = 0x200000;    // the detail bit, tested alone
inline constexpr unsigned int TRACE_DEBUG = 0x200004;     // transactions, dialogs, calls; details elsewhere
inline constexpr unsigned int TRACE_MESSAGE_TEXT = 0x400004; // first lines of messages

// Alarm levels.
inline constexpr int ALARM_INIT_FAILED = 2; // a structure could not be made, or a message breaks the tables
inline constexpr int ALARM_CORE_FAILED = 3; // a call into the parser core failed
inline constexpr int ALARM_OP_FAILED =
    4; // an operation failed, got a bad argument or came in the wrong state

/// The host's trace mask; 0 (nothing traced) until the host sets it.
extern "C" unsigned int verbosity;

/// Whether traces of the category `mask` are written: `verbosity` has all its bits.
inline bool isTraceEnabled(unsigned int mask)
{
    return (verbosity & mask) == mask;
}

extern "C" {
void trace_out(char const* format, ...) __attribute__((format(printf, 1, 2)));
void trace_out_with_filter(char const* format, ...) __attribute__((format(printf, 1, 2)));
void send_alarm(int level, char const* format, ...) __attribute__((format(printf, 2, 3)));
}

/// Writes a formed application trace as `trace_out_with_filter` does, with all its bytes: a message
/// may hold NUL bytes, which no format carries.
void traceFilteredText(std::string_view text);

/// Writes a trace of the category `mask`; when the category is disabled no argument is evaluated.
#define SIP_TRACE(mask, ...)                                                                                 \
    do {                                                                                                     \
        if (isTraceEnabled(mask))                                                                            \
            trace_out(__VA_ARGS__);                                                                          \
    } while (0)

/// Where the formed texts go. A host installs its own functions with `setTraceHost`.
struct TraceHost
{
    std::function<void(std::string_view text)> trace;         // trace_out
    std::function<void(std::string_view text)> traceFiltered; // trace_out_with_filter
    std::function<void(int level, std::string_view text)> alarm;
};

/// Installs the host's functions (empty ones keep the default) and returns those they replace.
TraceHost setTraceHost(TraceHost host);
