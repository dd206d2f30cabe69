// A request made to be sent: services, the identifying headers, the request line, the
// destination, the top Via, the credentials, the header table and the context.

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/message/Identifiers.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/stack/CoreErrors.h>

#include <string>

using sip::message::Wrapped;

namespace {

constexpr unsigned int CallIdBit = 0x1;
constexpr unsigned int ToBit = 0x2;
constexpr unsigned int FromBit = 0x4;
constexpr unsigned int CSeqBit = 0x8;
constexpr unsigned int ReqLineBit = 0x1;

bool isAddressLiteral(char const* host)
{
    return isipv4(host) || isipv6(host);
}

} // namespace

int CRequest::startCreation(stack::SipRequestMethod method, char const* step)
{
    bool const known = method >= stack::UNKNOWN_METHOD && method <= stack::NOT_VALID;
    SIP_TRACE(TRACE_STACK, "%lX [CRequest::%s] REQUEST CREATION (%s)", getInstNumber(), step,
              known ? stack::SipRequestMethodChars[method] : "");
    freeAttributes();
    SipMessage* core = nullptr;
    SipError err = E_NO_ERROR;
    // Both steps have always named themselves "create" here.
    if (!sip_initSipMessage(&core, SipMessageRequest, &err)) {
        send_alarm(ALARM_INIT_FAILED, "%lX [CRequest::%s] %s FAILED => %s", getInstNumber(), "create",
                   "sip_initSipMessage", stack::getVoziruErrorAsString(err));
        return -1;
    }
    adoptSipMessage(core);
    return 0;
}

int CRequest::create(stack::SipRequestMethod method, unsigned int cseq, CContextID& ctx,
                     CBrvList const* services, CBrvList* internal, char const* requestUri)
{
    if (startCreation(method, "create") != 0)
        return -1;
    m_iProtocol = ctx.getTransport();

    auto released = [this](int result) {
        freeAttributes();
        return result;
    };
    if (int const r = applyServices(services, internal); r != 0)
        return released(r);
    if (int const r = createToHeader(ctx); r != 0)
        return released(r);
    if (int const r = createFromHeader(ctx); r != 0)
        return released(r);
    if (int const r = createCallIdHeader(ctx); r != 0)
        return released(r);
    if (CSipCSeq* cached = areWrappersBuilt(Wrapped::CSeq) ? getCSeq() : nullptr) {
        unsigned int number = 0;
        if (cached->getCSeqNumber(number) != 0) {
            SIP_TRACE(TRACE_STACK, "%lX [CRequest::create]getCseqNumber FAILED", getInstNumber());
            return -1;
        }
        if (number < cseq) {
            SIP_TRACE(TRACE_STACK, "%lX [CRequest::create] INVALID CSeq", getInstNumber());
            cached->setCSeqNumber(cseq);
        }
    }
    if (int const r = createCSeqHeader(method, cseq); r != 0)
        return released(r);
    if (int const r = createRequestLine(method, requestUri); r != 0)
        return released(r);
    if (int const r = locateSipServer(); r != 0)
        return released(r);
    bool const literal = isAddressLiteral(getRemoteHost());
    if (literal) {
        int const r = placeTopVia(ctx);
        SIP_TRACE(TRACE_STACK, "%lX [CRequest::after createViaHeader]", getInstNumber());
        if (r != 0)
            return released(r);
        if (insertPendingRecordRoute() != 0)
            return released(-1);
    }
    if (int const r = checkAuthorizationHeaders(); r != 0)
        return released(r);
    if (!isProxiedMessage() && literal && checkRequestFields(method, ctx) != 0)
        return released(-1);

    SIP_TRACE(TRACE_STACK, "%lX [CRequest::create] Initialize context (Local = From & Remote = To)",
              getInstNumber());
    CSipTo const* to = getTo();
    CSipFrom const* from = getFrom();
    CSipVia const* via = getFirstViaHeader();
    m_Context.init(getCallId(), from ? from->getAddrSpec() : nullptr, from ? from->getTag() : nullptr,
                   to ? to->getAddrSpec() : nullptr, to ? to->getTag() : nullptr, getCSeq(),
                   via ? via->getBranchParam() : nullptr, ctx.getNATIPAddress(), ctx.getNATPort(),
                   m_iProtocol, ctx.getEthernetInterface());
    setNATIPAddress(ctx.getNATIPAddress());
    setNATPort(ctx.getNATPort());
    ctx = m_Context;
    if (!ctx.isValid()) {
        send_alarm(ALARM_INIT_FAILED, "%lX [CRequest::create] Context is not valid", getInstNumber());
        return -1;
    }
    return 0;
}

int CRequest::createDuplicated(stack::SipRequestMethod method, unsigned int cseq, CContextID& ctx)
{
    if (startCreation(method, "createDuplicated") != 0)
        return -1;
    auto released = [this](int result) {
        freeAttributes();
        return result;
    };
    if (int const r = createCallIdHeader(ctx); r != 0)
        return released(r);
    if (int const r = createCSeqHeader(method, cseq); r != 0)
        return released(r);
    // The duplicated request stands for one the remote party sent: its To is the local party. The
    // two live only as the request's own headers, not in the core message.
    m_pDuplicatedTo.reset();
    m_pDuplicatedFrom.reset();
    if (CSipAddrSpec const* local = ctx.getLocalAddress(); local && local->isValid())
        m_pDuplicatedTo = std::make_unique<CSipTo>(nullptr, local, ctx.getLocalTag());
    if (CSipAddrSpec const* remote = ctx.getRemoteAddress(); remote && remote->isValid())
        m_pDuplicatedFrom = std::make_unique<CSipFrom>(nullptr, remote, ctx.getRemoteTag());
    if (int const r = createRequestLine(method, nullptr); r != 0)
        return released(r);
    m_Context.init(getCallId(), ctx.getLocalAddress(), ctx.getLocalTag(), ctx.getRemoteAddress(),
                   ctx.getRemoteTag(), getCSeq(), nullptr, ctx.getNATIPAddress(), ctx.getNATPort(),
                   ctx.getTransport(), ctx.getEthernetInterface());
    ctx = m_Context;
    return 0;
}

namespace {

/// Puts a header the step made into the core message: 0, or -1 with the step's alarm.
int putHeader(CRequest& request, CSipHeader const& header, unsigned int bit, char const* step)
{
    SipError err = E_NO_ERROR;
    if (!header.getCoreHeader() || !sip_setHeader(request.getSipMessage(), header.getCoreHeader(), &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CRequest::%s] %s FAILED => %s", request.getInstNumber(), step,
                   "sip_setHeader",
                   stack::getVoziruErrorAsString(header.getCoreHeader() ? err : E_INV_PARAM));
        return -1;
    }
    request.m_ulHeadersSet |= bit;
    return 0;
}

/// The To or From of a new request: a copy of the previous response's when it has a valid one,
/// else one over the context's address and tag; none when neither is valid.
template <class H>
std::unique_ptr<H> addressHeader(H const* previous, CSipAddrSpec const* address, char const* tag)
{
    if (previous && previous->isValid())
        return std::make_unique<H>(*previous);
    if (address && address->isValid())
        return std::make_unique<H>(nullptr, address, tag);
    return nullptr;
}

} // namespace

int CRequest::createToHeader(CContextID& ctx)
{
    if (m_ulHeadersSet & ToBit)
        return 0;
    std::unique_ptr<CSipTo> const to =
        addressHeader(m_pPreviousResponse ? m_pPreviousResponse->getTo() : nullptr, ctx.getRemoteAddress(),
                      ctx.getRemoteTag());
    if (!to || !to->isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createToHeader] To header is not initialized",
                   getInstNumber());
        return -1;
    }
    if (int const r = putHeader(*this, *to, ToBit, "createToHeader"); r != 0)
        return r;
    markWrappersStale(Wrapped::To);
    return 0;
}

int CRequest::createFromHeader(CContextID& ctx)
{
    if (!(m_ulHeadersSet & FromBit)) {
        std::unique_ptr<CSipFrom> const from =
            addressHeader(m_pPreviousResponse ? m_pPreviousResponse->getFrom() : nullptr,
                          ctx.getLocalAddress(), ctx.getLocalTag());
        if (!from || !from->isValid()) {
            send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createFromHeader] From header is not initialized",
                       getInstNumber());
            return -1;
        }
        if (int const r = putHeader(*this, *from, FromBit, "createFromHeader"); r != 0)
            return r;
        markWrappersStale(Wrapped::From);
    }
    // A request of a new dialog always leaves with a From tag (RFC 3261, 8.1.1.3).
    if (CSipFrom const* from = getFrom(); !isProxiedMessage() && from && !from->getTag()) {
        SIP_TRACE(TRACE_STACK, "%lX [CRequest::createFromHeader] From header has not tag => create it",
                  getInstNumber());
        if (createFromTag() == -1) {
            send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createFromHeader] createFromTag FAILED",
                       getInstNumber());
            return -1;
        }
    }
    return 0;
}

int CRequest::createCallIdHeader(CContextID& ctx)
{
    if (m_ulHeadersSet & CallIdBit)
        return 0;
    std::unique_ptr<CSipCallID> callId;
    if (CSipCallID const* previous = m_pPreviousResponse ? m_pPreviousResponse->getCallId() : nullptr;
        previous && previous->isValid())
        callId = std::make_unique<CSipCallID>(*previous);
    else if (CSipCallID const* own = ctx.getCallID(); own && own->isValid())
        callId = std::make_unique<CSipCallID>(*own);
    else if (createCallId(ctx) != 0) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createCallIdHeader] createCallId FAILED",
                   getInstNumber());
        return -1;
    } else {
        m_ulHeadersSet |= CallIdBit;
        return 0;
    }
    if (!callId->isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createCallIdHeader] CallId header is not initialized",
                   getInstNumber());
        return -1;
    }
    if (int const r = putHeader(*this, *callId, CallIdBit, "createCallIdHeader"); r != 0)
        return r;
    markWrappersStale(Wrapped::CallId);
    return 0;
}

int CRequest::createCSeqHeader(stack::SipRequestMethod method, unsigned int cseq)
{
    if (m_ulHeadersSet & CSeqBit)
        return 0;
    if (CSipCSeq const* cached = areWrappersBuilt(Wrapped::CSeq) ? getCSeq() : nullptr;
        cached && cached->isValid())
        return putHeader(*this, *cached, CSeqBit, "createCSeqHeader");
    // Method 16 is none, and a value outside the table names no method either.
    if (method < stack::UNKNOWN_METHOD || method >= stack::NO_METHOD) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createCSeqHeader] CSeq header is not initialized",
                   getInstNumber());
        return -1;
    }
    CSipCSeq const made(cseq, method, nullptr);
    if (!made.isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createCSeqHeader] CSeq header is not initialized",
                   getInstNumber());
        return -1;
    }
    if (int const r = putHeader(*this, made, CSeqBit, "createCSeqHeader"); r != 0)
        return r;
    markWrappersStale(Wrapped::CSeq);
    return 0;
}

int CRequest::createRequestLine(stack::SipRequestMethod method, char const* requestUri)
{
    if (m_ulRequestHeadersSet & ReqLineBit) {
        // A service put the line: it keeps its own method and Request-URI.
        if (CSipReqLine* line = getReqLine()) {
            if (line->getMethod() == stack::NO_METHOD)
                line->setMethod(method, nullptr);
            if (m_iProtocol == CTransport::UNKNOWN && line->getRequestUri())
                m_iProtocol = line->getRequestUri()->getTransportParam();
        }
        return 0;
    }
    m_pReqLine.reset();
    if (requestUri) {
        CSipAddrSpec const uri(requestUri);
        m_pReqLine = std::make_unique<CSipReqLine>(method, uri, nullptr);
    } else {
        CSipTo const* to = m_pDuplicatedTo ? m_pDuplicatedTo.get() : getTo();
        if (!to || !to->getAddrSpec()) {
            send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createRequestLine] m_pTo attribute is not valid",
                       getInstNumber());
            return -1;
        }
        m_pReqLine = std::make_unique<CSipReqLine>(method, *to->getAddrSpec(), nullptr);
    }
    m_ulRequestWrappersBuilt |= ReqLineBit;
    CSipAddrSpec* uri = m_pReqLine->getRequestUri();
    // A REGISTER names the registrar's domain, without user part (RFC 3261, 10.2).
    if (method == stack::REGISTER) {
        if (!uri)
            return -1;
        uri->setUser(nullptr, 0);
    }
    if (!m_pReqLine->isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createRequestLine] ReqLine is not valid",
                   getInstNumber());
        return -1;
    }
    if (m_pPreviousResponse && m_pPreviousResponse->getProtocol() != CTransport::UDP) {
        uri->setTransportParam(m_pPreviousResponse->getProtocol(), 0);
        m_iProtocol = m_pPreviousResponse->getProtocol();
    } else if (m_iProtocol != CTransport::UDP) {
        uri->setTransportParam(m_iProtocol, 0);
    }
    SipError err = E_NO_ERROR;
    if (!sip_setReqLine(m_pSipMessage, m_pReqLine->getCoreReqLine(), &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CRequest::%s] %s FAILED => %s", getInstNumber(),
                   "createRequestLine", "sip_setReqLine", stack::getVoziruErrorAsString(err));
        return -1;
    }
    m_ulRequestHeadersSet |= ReqLineBit;
    return 0;
}

int CRequest::createFromTag()
{
    CSipFrom* from = getFrom();
    if (!from) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createFromTag] m_pFrom attribute is NULL",
                   getInstNumber());
        return -1;
    }
    // A tag the From could not take leaves the request of a new dialog without one.
    if (from->setTag(sip::message::newTag(++m_ulFromTagCpt, sip::message::TagSide::From).c_str()) != 0)
        return -1;
    return 0;
}

int CRequest::createCallId(CContextID& ctx)
{
    CSipFrom const* from = isValid() ? getFrom() : nullptr;
    if (!from || !from->isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createCallId] From field is not valid", getInstNumber());
        return -1;
    }
    char const* host = ctx.getNATIPAddress();
    if (!host || !*host) {
        ETH_INDEX const eth = m_pMngData->interfaceInUse(ctx.getEthernetInterface());
        host = m_pMngData->getStackUrl(eth);
    }
    if (!host || !*host) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createCallId] No host in management data",
                   getInstNumber());
        return -1;
    }
    std::string const value = sip::message::newCallIdDigits(++m_ulCallIdCpt) + "@" + host;
    if (CSipCallID* own = getCallId()) {
        if (own->setValue(value.c_str()) != 0) {
            send_alarm(ALARM_OP_FAILED, "%lX [CRequest::createCallId] CSipCallID::setValue FAILED",
                       getInstNumber());
            return -1;
        }
        return 0;
    }
    // The core message receives the header here, as in the Call-ID step.
    CSipCallID const made(value.c_str());
    if (putHeader(*this, made, CallIdBit, "createCallIdHeader") != 0)
        return -1;
    markWrappersStale(Wrapped::CallId);
    return 0;
}

int CRequest::placeTopVia(CContextID& ctx)
{
    SIP_TRACE(TRACE_STACK, "%lX [CRequest::createViaHeader]", getInstNumber());
    if (m_ulHeadersSet & 0x800) {
        // A service put the Via: it only learns the transport chosen since.
        SIP_TRACE(TRACE_STACK, "%lX [CRequest::createViaHeader1]", getInstNumber());
        if (CSipVia* top = getFirstViaHeader(); top && top->getSentProtocol() != m_iProtocol)
            top->setSentProtocol(m_iProtocol);
        return 0;
    }
    // A service asked for the stack's own Via before the destination was known (a proxy's, with
    // its loop-detection prefix): that one goes on top now.
    int const put = m_bViaPending ? insertPendingViaHeader() : createViaHeader(ctx);
    if (put != 0) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::checkViaHeaders] insertMyViaHeader FAILED",
                   getInstNumber());
        return -1;
    }
    return 0;
}

void CRequest::initReceivedContext()
{
    CSipFrom const* from = getFrom();
    char const* fromTag = from ? from->getTag() : nullptr;
    if (!fromTag) {
        send_alarm(ALARM_INIT_FAILED, "%lX [CRequest::CRequest] Invalid From header", getInstNumber());
        // Asked again: a header that cannot be read says so each time it is asked.
        fromTag = from ? from->getTag() : nullptr;
    }
    CSipTo const* to = getTo();
    CSipVia const* via = getFirstViaHeader();
    m_Context.init(getCallId(), to ? to->getAddrSpec() : nullptr, to ? to->getTag() : nullptr,
                   from ? from->getAddrSpec() : nullptr, fromTag, getCSeq(),
                   via ? via->getBranchParam() : nullptr, nullptr, 0, m_iProtocol, ETH_INDEX(0));
}
