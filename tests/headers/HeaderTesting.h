#pragma once

// What the header tests share: the traces and alarms that the stack writes, and messages that hold
// headers, as the application would see them.

#include "platform/support/TraceRecorder.h"

#include <sip/headers/CSipHeader.h>
#include <sip/message/CRequest.h>
#include <sip/stack/CMngData.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace testing_headers {

using Reports = TraceRecorder;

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
