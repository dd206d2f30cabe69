#pragma once

// The whole public interface of the stack.

#include <sip/stack/SipPackage.h>
#include <sip/stack/StackTables.h>
