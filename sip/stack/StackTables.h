#pragma once

// The protocol vocabulary that the whole stack shares: enumerations with their text tables, method
// masks, parameter labels, default values and the lookups over them; the registries of live
// messages and the shared encode buffer.

#include <sip/stack/CoreErrors.h>
#include <sip/stack/EthIndex.h>
#include <sip/stack/MessageRegistries.h>
#include <sip/stack/ParamLabels.h>
#include <sip/stack/ProtocolStates.h>
#include <sip/stack/ScratchBuffer.h>
#include <sip/stack/SipMethods.h>
#include <sip/stack/SipResponseCodes.h>
#include <sip/stack/StackDefaults.h>
#include <sip/stack/ValueTables.h>
