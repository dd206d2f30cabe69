#pragma once

// Text to messages and back.

#include <sip/platform/parser/SipCallbacks.h>

/// Decodes the first message of `text` (`length` bytes) and hands it to the indication of its
/// method or class before returning. *remainder gets the rest of the buffer (malloc memory, the
/// caller frees it; null when nothing is left) and context->dRemainingLength its length.
/// Fails with E_INCOMPLETE when the header part is not complete, E_MAYBE_INCOMPLETE when the body
/// is shorter than Content-Length, E_PARSER_ERROR for bad syntax.
SipBool sip_decodeMessage(char const* text, SipU32bit options, SipU32bit length, char** remainder,
                          SipEventContext* context, SipError* err);
/// The same, giving the message to the caller (*message, one reference) instead of an indication.
SipBool sip_decodeMessageWithoutCallback(char const* text, SipMessage** message, SipU32bit options,
                                         SipU32bit length, char** remainder, SipEventContext* context,
                                         SipError* err);

/// Forms the text of the message: start line, headers in order, Content-Length of the bodies, blank
/// line, bodies, into `buffer` of *length bytes (one more byte gets a NUL). E_BUFFER_OVERFLOW when it
/// does not fit, and nothing is written: the text is never cut. *length gets the text's length.
SipBool sip_formMessage(SipMessage const* message, SipU32bit options, char* buffer, SipU32bit* length,
                        SipError* err);
/// Forms the message and hands the text to sip_sendToNetwork. Re-entrant: the text is the call's own.
/// The core owns `context` from the call on and releases it with sip_freeEventContext.
SipBool sip_sendMessage(SipMessage* message, SipU32bit options, SipTranspAddr* address,
                        SipS8bit transportType, SipEventContext* context, SipError* err);
