#pragma once

// What the body classes write to the host: every trace and alarm, with every category enabled.

#include "platform/support/TraceRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

class BodyTest : public ::testing::Test, protected TraceRecorder
{
protected:
    void forget() { clear(); }
};
