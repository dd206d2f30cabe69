#pragma once

// Field functions of the core header kinds: each takes the header shell and reads or writes one
// field of its body. Getters give the body's own text; setters take malloc texts (null clears).

#include <sip/platform/parser/SipCoreHeaders.h>

SipBool sip_getValueFromCallIdHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setValueInCallIdHdr(SipHeader* header, char* value, SipError* err);

SipBool sip_getNameFromUnknownHdr(SipHeader const* header, char** name, SipError* err);
SipBool sip_setNameInUnknownHdr(SipHeader* header, char* name, SipError* err);
SipBool sip_getBodyFromUnknownHdr(SipHeader const* header, char** body, SipError* err);
SipBool sip_setBodyInUnknownHdr(SipHeader* header, char* body, SipError* err);
