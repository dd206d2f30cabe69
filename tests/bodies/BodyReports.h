#pragma once

// What the body classes write to the host: every trace and alarm, with every category enabled.

#include <sip/platform/support/Trace.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

class BodyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_verbosity = verbosity;
        verbosity = ~0u;
        m_previous = setTraceHost({[this](std::string_view text) { traces.emplace_back(text); },
                                   {},
                                   [this](int level, std::string_view text) {
                                       alarms.push_back(std::to_string(level) + " " + std::string(text));
                                   }});
    }
    void TearDown() override
    {
        setTraceHost(m_previous);
        verbosity = m_verbosity;
    }
    bool traced(std::string const& text) const
    {
        for (auto const& trace : traces)
            if (trace.find(text) != std::string::npos)
                return true;
        return false;
    }
    void forget()
    {
        traces.clear();
        alarms.clear();
    }

    std::vector<std::string> traces;
    std::vector<std::string> alarms; ///< "level text"

private:
    TraceHost m_previous;
    unsigned int m_verbosity = 0;
};
