#pragma once

// The SIP parser and encoder core: structures, their functions, decoding and encoding.
//
// Conventions. Every function that can fail returns SipSuccess (non-zero) or SipFail and writes
// a SipError through its last argument. Structures are counted (SipCounted): sip_init makes one
// with a reference for the caller, sip_free drops one, sip_clone deep-copies into a structure the
// caller made, replacing its content (a null source is refused). Getters of texts hand out the
// structure's own text; getters of structures hand out a reference that the caller drops. Setters
// and inserters take malloc texts (null clears) and share structures (they take their own
// reference, so a caller may fill a header after sip_setHeader). Setters refuse texts with CR or
// LF, so that no text can add a line to a message. List rules: SipList.h.
//
// Adding a header kind: give it a body type (a SipCounted with `assign`), a parse and a form
// function, and fill its row in SipHeaderKinds.cpp (shape, parse, form; name, compact form and
// listing are there already). Until its row has a shape, a header of the kind is kept as a
// SipHdrTypeUnknown header and written again as it came. Kinds of the routing, authentication,
// option-tag, event, session-timer and extension headers live in headers-ext/*.
//
// Adding a body type: give it a member in SipMsgBody::u and a row in SipBodyKinds.cpp (media
// type, parse, form, assign, release). The decoder finds the row by the Content-Type of the
// message (or of the multipart part) and keeps bodies of other types as SipUnknownBody bytes.
// A multipart reader puts its parts into the message's bodies itself, each with its MIME headers,
// which the core writes, copies and releases through mimeHeaderHooks (SipBodyKinds.cpp). Readers
// of nested bodies go through decodeBody, which bounds the nesting.
//
// The host: SipCallbacks.h declares what the core calls back (indications, questions, the send).
// Texts the core hands over for the caller to free (remainders, header texts) are malloc memory.

#include <sip/platform/parser/SipAddrExtra.h>
#include <sip/platform/parser/SipBodyKinds.h>
#include <sip/platform/parser/SipCallbacks.h>
#include <sip/platform/parser/SipCodec.h>
#include <sip/platform/parser/SipCoreExtraFields.h>
#include <sip/platform/parser/SipCoreHeaderFields.h>
#include <sip/platform/parser/SipHeaderKinds.h>
#include <sip/platform/parser/SipLineFields.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>
