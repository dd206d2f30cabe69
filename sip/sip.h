#pragma once

// The whole public interface of the stack.

#include <sip/stack/SipPackage.h>
#include <sip/stack/StackTables.h>
#include <sip/stack/CDnsLocate.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/Logger.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/stack/CContextID.h>
#include <sip/bodies/CSipSdpMessage.h>
#include <sip/bodies/CSipTimeDescription.h>
#include <sip/bodies/CSipMediaDescription.h>
#include <sip/bodies/CSipSdpMediaCrypto.h>
