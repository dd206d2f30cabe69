#pragma once

// What the URI classes write to the host: every trace and alarm, with TRACE_STACK enabled.

#include "platform/support/TraceRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

class HostRecorder : public ::testing::Test, protected TraceRecorder
{
protected:
    HostRecorder() : TraceRecorder(TRACE_STACK) {}
    void forget() { clear(); }
};
