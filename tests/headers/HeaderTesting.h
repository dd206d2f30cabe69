#pragma once

// What the header tests share: the traces and alarms that the stack writes, and messages that hold
// headers, as the application would see them.

#include <sip/headers/CSipHeader.h>
#include <sip/message/CRequest.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace testing_headers {

/// Records every trace and alarm while it lives, with every trace category enabled.
class Reports
{
public:
    Reports() : m_verbosity(verbosity)
    {
        verbosity = ~0u;
        m_previous = setTraceHost({
            [this](std::string_view text) { traces.emplace_back(text); },
            [](std::string_view) {},
            [this](int level, std::string_view text) {
                alarms.push_back(std::to_string(level) + " " + std::string(text));
            },
        });
    }
    ~Reports()
    {
        setTraceHost(m_previous);
        verbosity = m_verbosity;
    }
    void clear()
    {
        traces.clear();
        alarms.clear();
    }

    std::vector<std::string> traces;
    std::vector<std::string> alarms; ///< "level text"

private:
    unsigned int m_verbosity;
    TraceHost m_previous;
};

/// A received request that holds the headers put into it, in order.
class Request
{
public:
    Request() : m_mngData("/nonexistent/sipvorta.cfg")
    {
        SipError err;
        sip_initSipMessage(&m_core, SipMessageRequest, &err);
    }
    /// Appends the header's body to the message (the message takes its own reference).
    Request& with(CSipHeader const& header)
    {
        SipError err;
        SipU32bit count = 0;
        sip_getHeaderCount(m_core, header.getType(), &count, &err);
        sip_insertHeaderAtIndex(m_core, header.getCoreHeader(), count, &err);
        return *this;
    }
    /// The request around the core message, built once.
    CRequest const* operator->() { return get(); }
    CRequest const* get()
    {
        if (!m_request)
            m_request = std::make_unique<CRequest>(std::exchange(m_core, nullptr), &m_mngData);
        return m_request.get();
    }
    operator CMessage const*() { return get(); }

    ~Request()
    {
        if (m_core)
            sip_freeSipMessage(m_core);
    }

private:
    CMngData m_mngData;
    SipMessage* m_core = nullptr;
    std::unique_ptr<CRequest> m_request;
};

} // namespace testing_headers
