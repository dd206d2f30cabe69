#pragma once

#include <sip/platform/parser/SipTypes.h>

struct SipTranspAddr;

namespace sip::io {

class Outgoing;

/// The door through which an encoded message leaves (the body of `sip_sendToNetwork`): checks
/// that the message has a configuration with a communicator (ALARM_OP_FAILED and E_INV_PARAM
/// otherwise), then sends through that communicator. 1 when the message was handed to a transport
/// or to the DNS manager, 0 with `*err` set otherwise.
int sendToNetwork(Outgoing* message, char const* buffer, unsigned int length, SipTranspAddr const* address,
                  unsigned char flags, SipError* err);

} // namespace sip::io
