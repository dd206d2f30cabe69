#pragma once

// What the stack writes to the host while a test runs.

#include <sip/platform/support/Trace.h>

#include <string>
#include <string_view>
#include <vector>

/// Records every trace, filtered trace and alarm while it lives, with the trace categories of the
/// mask enabled (all of them unless told otherwise); the host and the mask before it come back
/// when it goes.
class TraceRecorder
{
public:
    explicit TraceRecorder(unsigned int mask = ~0u) : m_verbosity(verbosity)
    {
        verbosity = mask;
        m_previous = setTraceHost({
            [this](std::string_view text) { traces.emplace_back(text); },
            [this](std::string_view text) { records.emplace_back(text); },
            [this](int level, std::string_view text) {
                alarms.push_back(std::to_string(level) + " " + std::string(text));
            },
        });
    }
    ~TraceRecorder()
    {
        setTraceHost(m_previous);
        verbosity = m_verbosity;
    }
    TraceRecorder(TraceRecorder const&) = delete;
    TraceRecorder& operator=(TraceRecorder const&) = delete;

    /// True when a trace contains the text.
    bool traced(std::string const& text) const
    {
        for (auto const& trace : traces)
            if (trace.find(text) != std::string::npos)
                return true;
        return false;
    }
    void clear()
    {
        traces.clear();
        records.clear();
        alarms.clear();
    }

    std::vector<std::string> traces;
    std::vector<std::string> records; ///< the application's message traces
    std::vector<std::string> alarms;  ///< "level text"

private:
    unsigned int m_verbosity;
    TraceHost m_previous;
};
