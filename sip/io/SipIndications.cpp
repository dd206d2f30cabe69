// The callbacks through which the parser core hands over what it decoded, asks how to treat
// what it reads and gives back the contexts of its sends. They carry the core's names and have no class.

#include <sip/io/CIOCom.h>
#include <sip/io/CReceptionContext.h>
#include <sip/io/ParsedKinds.h>
#include <sip/io/ParserQuestions.h>

#include <sip/headers/CSipHeader.h>
#include <sip/message/SendContexts.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/platform/support/Trace.h>

#include <algorithm>
#include <array>

bool bGetMalformedMessage = false;

namespace {

CIOCom* communicatorOf(SipEventContext const* context)
{
    auto const* reception = context ? static_cast<CReceptionContext const*>(context->pData) : nullptr;
    return reception ? reception->m_pIOCom : nullptr;
}

// Every request goes the same way: the receive road reads the method from the message itself.
void indicateRequest(SipMessage* message, SipEventContext* context)
{
    if (CIOCom* ioCom = communicatorOf(context))
        ioCom->receiveRequest(message, context);
    else
        sip_freeSipMessage(message);
}

void indicateResponse(SipMessage* message, SipEventContext* context)
{
    if (CIOCom* ioCom = communicatorOf(context))
        ioCom->receiveResponse(message, context);
    else
        sip_freeSipMessage(message);
}

// The kinds without which the stack cannot handle a message: a malformed one refuses it.
constexpr std::array vitalKinds = {
    SipHdrTypeCallId,
    SipHdrTypeCseq,
    SipHdrTypeFrom,
    SipHdrTypeRecordRoute,
    SipHdrTypeTo,
    SipHdrTypeVia,
    SipHdrTypeContentLength,
    SipHdrTypeContentType,
    SipHdrTypeContactNormal,
    SipHdrTypeContactWildCard,
    SipHdrTypeContactAny,
    SipHdrTypeProxyRequire,
    SipHdrTypeRoute,
    SipHdrTypeRequire,
    SipHdrTypeProxyAuthenticate,
    SipHdrTypeWwwAuthenticate,
    SipHdrTypeRAck,
    SipHdrTypeRSeq,
    SipHdrTypeReferTo,
    SipHdrTypeReferredBy,
    SipHdrTypeReplaces,
    SipHdrTypeEvent,
    SipHdrTypeSubscriptionState,
};

template <std::size_t N> bool isIn(std::array<en_HeaderType, N> const& kinds, en_HeaderType kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// What the parsed and kept kinds come to, as the core asks about them.
constexpr int PARSE = 1;
constexpr int KEEP_AS_TEXT = 2;
constexpr int REFUSE = 0;
constexpr int ACCEPT = 1;

} // namespace

void sip_indicateInvite(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateAck(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateBye(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateCancel(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateOptions(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateRegister(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicatePrack(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateSubscribe(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateNotify(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateRefer(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateInfo(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicatePropose(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateMessage(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateUpdate(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateUnknownRequest(SipMessage* message, SipEventContext* context)
{
    indicateRequest(message, context);
}
void sip_indicateFinalResponse(SipMessage* message, SipEventContext* context)
{
    indicateResponse(message, context);
}
void sip_indicateInformational(SipMessage* message, SipEventContext* context)
{
    indicateResponse(message, context);
}

int sip_willParseHeader(en_HeaderType kind, void*)
{
    return isIn(sip::io::defaultParsedKinds, kind) ? PARSE : KEEP_AS_TEXT;
}

int sip_acceptIncorrectHeader(en_HeaderType kind, void*)
{
    char const* name = CSipHeader::HEADERS_AS_STRING(kind);
    if (isIn(vitalKinds, kind)) {
        send_alarm(ALARM_INIT_FAILED, "[sip_acceptIncorrectHeader] Header %s is malformed", name);
        return REFUSE;
    }
    send_alarm(ALARM_OP_FAILED, "[sip_acceptIncorrectHeader] Header %s is malformed => unknown header", name);
    return ACCEPT;
}

int sip_acceptIncorrectSdpLine(char const* line)
{
    if (bGetMalformedMessage)
        return ACCEPT;
    send_alarm(ALARM_INIT_FAILED, "[sip_acceptIncorrectHeader] SDP Line is malformed : %s", line ? line : "");
    return REFUSE;
}

int sip_willParseSdpLine(char const*, void*)
{
    return PARSE;
}

// The core releases every context that a send gave it here, exactly once: the message stays.
void sip_freeEventContext(SipEventContext* context)
{
    SIP_TRACE(TRACE_STACK, "[sip_freeEventContext]");
    sip::message::releaseSendContext(context);
}

// The core keeps no timers and receives plain text: these hooks have nothing to do.

void sip_indicateTimeOut(void*) {}

SipBool sip_decryptBuffer(char*, SipU32bit, char**, SipU32bit*, SipError*)
{
    return 0;
}

SipBool fast_startTimer(SipU32bit, SipS8bit, void (*)(void*), void*, void**, SipError*)
{
    return 0;
}

SipBool fast_stopTimer(void*, void**, SipError*)
{
    return 0;
}
