#pragma once

// An SDP session description as the body of a message.

#include <sip/platform/parser/SdpMessage.h>
#include <sip/platform/parser/SipMessage.h>

/// Puts the description into a body made with SipSdpBody (E_INV_PARAM for another kind); the body
/// shares it (its count is raised) and drops the description it held.
SipBool sip_setSdpInMsgBody(SipMsgBody* body, SdpMessage* sdp, SipError* err);
/// The description of an SDP body, with a reference; E_INV_TYPE for another kind, E_NO_EXIST when
/// the body holds none.
SipBool sip_getSdpFromMsgBody(SipMsgBody const* body, SdpMessage** sdp, SipError* err);
