#pragma once

// What the core calls back in its host: the indications of decoded messages, the questions it
// asks while decoding, and the network send. The host (the library's io room) defines them; the
// core refers to them weakly, so that a program that defines none still links and loads: an
// indication that is not defined frees the message, an unanswered question keeps the default
// below, and a send without sip_sendToNetwork fails with E_SEND_FAILED.

#include <sip/platform/parser/SipMessage.h>

/// Destination of a send. Texts are NUL-terminated; port 0 means "not set".
struct SipTranspAddr
{
    char dIpv4[16];
    char dIpv6[52];
    SipU16bit dPort;
    void* pData; ///< the host's message object
};

/// Context of one decode or one send.
struct SipEventContext
{
    /// Decode: the kinds to parse, one flag per en_HeaderType (83 ints, non-zero: parse); the other
    /// kinds become SipHdrTypeUnknown headers. Null: sip_willParseHeader is asked for each kind.
    int const* pList;
    SipTranspAddr* pTranspAddr; ///< send: where to
    char* pPreformedBuffer;     ///< send: text formed by the host (not read: the core forms its own)
    void* pData;                ///< the host's own data (reception context, message)
    SipU32bit dOptions;         ///< options of the call, as given
    SipU32bit dRemainingLength; ///< decode: bytes of the buffer after the decoded message
    void* pReserved[4];
};

// Indications: one call per decoded message, with the message (the callee owns it) and the event
// context of the decode.
void sip_indicateInvite(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateAck(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateBye(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateCancel(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateOptions(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateRegister(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicatePrack(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateSubscribe(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateNotify(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateRefer(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateInfo(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicatePropose(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateMessage(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateUpdate(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateUnknownRequest(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateFinalResponse(SipMessage* message, SipEventContext* context) __attribute__((weak));
void sip_indicateInformational(SipMessage* message, SipEventContext* context) __attribute__((weak));

/// Whether a kind is parsed when the decode has no table: 1 parse, anything else keep as text.
/// Default (not defined): every kind with a grammar is parsed.
int sip_willParseHeader(en_HeaderType kind, void* unused) __attribute__((weak));
/// A header of this kind is malformed: 1 keeps it as an unknown header, 0 refuses the message.
/// Default (not defined): refuse.
int sip_acceptIncorrectHeader(en_HeaderType kind, void* unused) __attribute__((weak));
/// An SDP line is malformed: 1 keeps it, 0 refuses the body. Default: refuse.
int sip_acceptIncorrectSdpLine(char const* line) __attribute__((weak));
/// Whether an SDP line is parsed. Default: 1.
int sip_willParseSdpLine(char const* line, void* unused) __attribute__((weak));
/// Releases an event context that a send handed to the core. Default: nothing.
void sip_freeEventContext(SipEventContext* context) __attribute__((weak));
/// Hands formed text to the network: non-zero when sent or waiting for DNS.
SipBool sip_sendToNetwork(char* buffer, SipU32bit length, SipTranspAddr* address, SipS8bit transportType,
                          SipError* err) __attribute__((weak));

// Hooks that the host defines for completeness; the core never calls them (it keeps no timers of
// its own and receives plain text).
void sip_indicateTimeOut(void* data);
SipBool sip_decryptBuffer(char* buffer, SipU32bit length, char** plain, SipU32bit* plainLength,
                          SipError* err);
SipBool fast_startTimer(SipU32bit milliseconds, SipS8bit restart, void (*expired)(void*), void* data,
                        void** key, SipError* err);
SipBool fast_stopTimer(void* key, void** data, SipError* err);
