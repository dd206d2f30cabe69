// A response made for a request: services, status line, the copied headers, a To tag, the
// destination from the top Via, the header table and the context.

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/message/Identifiers.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/stack/CoreErrors.h>
#include <sip/stack/SipResponseCodes.h>

#include <memory>
#include <utility>

using sip::message::Wrapped;

/// What a creation copied from the request, kept until the creation has made its context. The
/// body of each copy is the one the response's message holds, so reading a copy reads the
/// response's own header, and the context made from the copies shares the response's headers as
/// one made from the response's views would; the response then builds no view of its own.
struct sip::message::ResponseCopies
{
    std::unique_ptr<CSipTo> to;
    std::unique_ptr<CSipFrom> from;
    std::unique_ptr<CSipCallID> callId;
    std::unique_ptr<CSipCSeq> cseq;
    std::unique_ptr<CSipVia> topVia;
};

namespace {

constexpr unsigned int StatusLineBit = 0x1;

/// One header that a response copies from its request: its kind, its bit, its names in texts.
struct Copied
{
    Wrapped kind;
    unsigned int bit;
    char const* step;
};

constexpr Copied copiedFrom{Wrapped::From, 0x4, "createFromHeader"};
constexpr Copied copiedCallId{Wrapped::CallId, 0x1, "createCallIdHeader"};
constexpr Copied copiedCSeq{Wrapped::CSeq, 0x8, "createCSeqHeader"};
constexpr Copied copiedTo{Wrapped::To, 0x2, "createToHeader"};

/// A wrapper that sees the given one's core data; null for null.
template <class X> std::unique_ptr<X> sharedWrapper(X const* given)
{
    return given ? std::make_unique<X>(given) : nullptr;
}

} // namespace

int CResponse::create(stack::SipResponseValue code, CContextID& ctx, CBrvList const* services,
                      CBrvList* internalServices, char const* reason, char stopOnError)
{
    SIP_TRACE(TRACE_STACK, "%lX [CResponse::create] RESPONSE CREATION", getInstNumber());
    bool const contextBack = std::exchange(m_bContextBack, true);
    freeAttributes();
    SipMessage* core = nullptr;
    SipError err = E_NO_ERROR;
    if (!sip_initSipMessage(&core, SipMessageResponse, &err)) {
        send_alarm(ALARM_INIT_FAILED, "%lX [CResponse::%s] %s FAILED => %s", getInstNumber(), "create",
                   "sip_initSipMessage", stack::getVoziruErrorAsString(err));
        return -1;
    }
    adoptSipMessage(core);

    // The steps keep what they copy from the request until the context is made.
    sip::message::ResponseCopies copies;
    m_pCopies = &copies;
    struct Forget
    {
        CResponse& response;
        ~Forget() { response.m_pCopies = nullptr; }
    } const forget{*this};

    // With stopOnError a failed step empties the response; without, only the destination stops.
    auto failed = [&](int result, bool always) {
        if (result == 0 || (!stopOnError && !always))
            return false;
        freeAttributes();
        return true;
    };
    int r = 0;
    if (failed(r = applyServices(services, internalServices), false) ||
        failed(r = checkStatusLine(code, reason), false) || failed(r = createToHeader(code, ctx), false) ||
        failed(r = createFromHeader(), false) || failed(r = createCallIdHeader(), false) ||
        failed(r = createCSeqHeader(), false) || failed(r = createViaHeaders(), false))
        return r;
    CSipVia const* via = copies.topVia ? copies.topVia.get() : getFirstViaHeader();
    if (failed(r = setDestination(via), true))
        return r;
    if (!isProxiedMessage()) {
        // A response of the stack's own answers a request; without one there is no column to check.
        stack::SipRequestMethod const method = m_pRequest ? m_pRequest->getMethod() : stack::NO_METHOD;
        if (failed(r = checkResponseFields(code, method, ctx), false))
            return r;
    }

    SIP_TRACE(TRACE_STACK, "%lX [CResponse::create] Initialize context (Local = To & Remote = From)",
              getInstNumber());
    CSipTo const* to = copies.to ? copies.to.get() : getTo();
    CSipFrom const* from = copies.from ? copies.from.get() : getFrom();
    // The context keeps the copies of Call-ID and CSeq, which see the response's own headers.
    m_Context.init(copies.callId ? std::move(copies.callId) : sharedWrapper(getCallId()),
                   to ? to->getAddrSpec() : nullptr, to ? to->getTag() : nullptr,
                   from ? from->getAddrSpec() : nullptr, from ? from->getTag() : nullptr,
                   copies.cseq ? std::move(copies.cseq) : sharedWrapper(getCSeq()),
                   via ? via->getBranchParam() : nullptr, ctx.getNATIPAddress(), ctx.getNATPort(),
                   getProtocol(), ctx.getEthernetInterface());
    // A caller that lets its context go at once gets no copy, unless the copy is to report why the
    // context is not valid.
    bool const copied = contextBack || m_Context.whyNotValid();
    if (copied)
        ctx = m_Context;
    if (CResponse* received = std::exchange(m_pContextLearner, nullptr))
        received->setProxiedContext(this);
    if (stopOnError && copied && !ctx.isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CResponse::create] Context is invalid", getInstNumber());
        return -1;
    }
    // The answer leaves from the listener that took the request (RFC 3581, 4).
    if (m_pRequest) {
        setRemoteEmitPort(m_pRequest->getRemoteEmitPort());
        setLocalPort(m_pRequest->getLocalPort());
    }
    return 0;
}

int CResponse::checkStatusLine(stack::SipResponseValue code, char const* reason)
{
    if (m_ulResponseHeadersSet & StatusLineBit) {
        CSipStatusLine* line = getStatusLine();
        if (line && line->getStatusCode() != code) {
            SIP_TRACE(
                TRACE_STACK,
                "%lX [CResponse::checkStatusLine] Status Line is initialized but Status Code does not match",
                getInstNumber());
            line->setStatusCode(code);
            line->setReason(reason ? reason : stack::getResponseValueAsString(code));
        }
        return 0;
    }
    SIP_TRACE(TRACE_STACK, "%lX [CResponse::checkStatusLine] Create StatusLine from code given as parameter",
              getInstNumber());
    m_pStatusLine = std::make_unique<CSipStatusLine>(code, reason);
    m_ulResponseWrappersBuilt |= StatusLineBit;
    SipError err = E_NO_ERROR;
    SipStatusLine* line = m_pStatusLine->getCoreStatusLine();
    if (!line || !sip_setStatusLine(m_pSipMessage, line, &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CResponse::%s] %s FAILED => %s", getInstNumber(),
                   "checkStatusLine", "sip_setStatusLineInSipRespMsg",
                   stack::getVoziruErrorAsString(line ? err : E_INV_PARAM));
        return -1;
    }
    m_ulResponseHeadersSet |= StatusLineBit;
    return 0;
}

namespace {

/// Puts a deep copy of the request's header (null when the request has none) into the response,
/// and hands the copy, whose body the response now shares, to `kept`; the response's view of the
/// kind is built again on its next read. 0, or -1 with the step's alarm.
template <class X>
int copyFromRequest(CResponse& response, X const* original, Copied const& what, char const* missing,
                    std::unique_ptr<X>& kept)
{
    if (!original || !original->isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CResponse::%s] %s header is not initialized",
                   response.getInstNumber(), what.step, missing);
        return -1;
    }
    auto copy = std::make_unique<X>(*original);
    SipError err = E_NO_ERROR;
    if (!copy->getCoreHeader() || !sip_setHeader(response.getSipMessage(), copy->getCoreHeader(), &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CResponse::%s] %s FAILED => %s", response.getInstNumber(),
                   what.step, "sip_setHeader", stack::getVoziruErrorAsString(err));
        return -1;
    }
    response.markWrappersStale(what.kind);
    response.m_ulHeadersSet |= what.bit;
    kept = std::move(copy);
    return 0;
}

/// The request's header of the kind, read only when the response has none set yet.
template <class X> using Read = X* (CMessage::*)() const;

template <class X>
int copyStep(CResponse& response, CRequest const* request, Read<X> read, Copied const& what,
             char const* missing, std::unique_ptr<X>& kept)
{
    SIP_TRACE(TRACE_STACK, "%lX [CResponse::%s] ETH1 log: starts", response.getInstNumber(), what.step);
    if (response.m_ulHeadersSet & what.bit)
        return 0;
    X const* original = request ? (request->*read)() : nullptr;
    if (int const r = copyFromRequest(response, original, what, missing, kept); r != 0)
        return r;
    SIP_TRACE(TRACE_STACK, "%lX [CResponse::%s] ETH1 log: ends", response.getInstNumber(), what.step);
    return 0;
}

/// Where a step keeps its copy: the creation's copies, or a copy let go once put.
template <class X> struct Keep
{
    explicit Keep(std::unique_ptr<X>* kept) : slot(kept ? *kept : own) {}
    std::unique_ptr<X> own;
    std::unique_ptr<X>& slot;
};

} // namespace

int CResponse::createFromHeader()
{
    Keep<CSipFrom> keep(m_pCopies ? &m_pCopies->from : nullptr);
    return copyStep<CSipFrom>(*this, m_pRequest, &CMessage::getFrom, copiedFrom, "From", keep.slot);
}

int CResponse::createCallIdHeader()
{
    Keep<CSipCallID> keep(m_pCopies ? &m_pCopies->callId : nullptr);
    return copyStep<CSipCallID>(*this, m_pRequest, &CMessage::getCallId, copiedCallId, "CallId", keep.slot);
}

int CResponse::createCSeqHeader()
{
    Keep<CSipCSeq> keep(m_pCopies ? &m_pCopies->cseq : nullptr);
    return copyStep<CSipCSeq>(*this, m_pRequest, &CMessage::getCSeq, copiedCSeq, "CSeq", keep.slot);
}

int CResponse::createToHeader(stack::SipResponseValue code, CContextID& ctx)
{
    Keep<CSipTo> keep(m_pCopies ? &m_pCopies->to : nullptr);
    if (!(m_ulHeadersSet & copiedTo.bit)) {
        CSipTo const* original = m_pRequest ? m_pRequest->getTo() : nullptr;
        if (int const r = copyFromRequest(*this, original, copiedTo, "To", keep.slot); r != 0)
            return r;
    }
    // A copy just put shares the response's To: the tag set on it is the response's.
    CSipTo* to = keep.slot ? keep.slot.get() : getTo();
    // Only the final answer of a dialog's own side needs a tag (RFC 3261, 8.2.6.2).
    if (code > 100 && !isAProxy() && !isProxiedMessage() && to && !to->getTag()) {
        CSipTo const* requestTo = m_pRequest ? m_pRequest->getTo() : nullptr;
        char const* const requestTag = requestTo && requestTo->isValid() ? requestTo->getTag() : nullptr;
        if (requestTag) {
            SIP_TRACE(TRACE_STACK, "%lX [CResponse::createToHeader] Initialize To TAG from previous request",
                      getInstNumber());
            if (to->setTag(requestTag) == -1) {
                send_alarm(ALARM_OP_FAILED, "%lX [CResponse::createToHeader] setTag FAILED", getInstNumber());
                return -1;
            }
        }
        if (!to->getTag()) {
            SIP_TRACE(TRACE_STACK, "%lX [CResponse::createToHeader] Initialize To tag from context",
                      getInstNumber());
            char const* tag = ctx.getLocalTag();
            SIP_TRACE(TRACE_STACK, "%lX [CResponse::createToHeader] ETH1 log: check1", getInstNumber());
            if (tag) {
                SIP_TRACE(TRACE_STACK, "%lX [CResponse::createToHeader] ETH1 log: check2", getInstNumber());
                if (to->setTag(tag) == -1) {
                    SIP_TRACE(TRACE_STACK, "%lX [CResponse::createToHeader] ETH1 log: check3",
                              getInstNumber());
                    send_alarm(ALARM_OP_FAILED, "%lX [CResponse::createToHeader] setTag FAILED",
                               getInstNumber());
                    return -1;
                }
            }
        }
        if (!to->getTag()) {
            SIP_TRACE(TRACE_STACK, "%lX [CResponse::createToHeader] ETH1 log: check4", getInstNumber());
            if (m_pRequest && m_pRequest->getMethod() == stack::CANCEL) {
                SIP_TRACE(TRACE_STACK,
                          "%lX [CResponse::createToHeader] Tag is not needed if previous request is CANCEL",
                          getInstNumber());
            } else {
                SIP_TRACE(TRACE_STACK, "%lX [CResponse::createToHeader] Creation a tag for To header",
                          getInstNumber());
                putNewToTag(*to);
            }
        }
    }
    if (to && !m_strToDisplayName.empty()) {
        SIP_TRACE(TRACE_STACK, "%lX [CResponse::createToHeader] ETH1 log: check5", getInstNumber());
        to->setDisplayName(m_strToDisplayName.c_str());
    }
    SIP_TRACE(TRACE_STACK, "%lX [CResponse::createToHeader] ETH1 log: ends", getInstNumber());
    return 0;
}

int CResponse::createToTag()
{
    CSipTo* to = getTo();
    if (!to) {
        send_alarm(ALARM_OP_FAILED, "%lX [CResponse::createToTag] m_pTo attribute is NULL", getInstNumber());
        return -1;
    }
    putNewToTag(*to);
    return 0;
}

void CResponse::putNewToTag(CSipTo& to)
{
    to.setTag(sip::message::newTag(++m_ulToTagCpt, sip::message::TagSide::To).c_str());
}

namespace {

constexpr unsigned int NotCounted = ~0u;

/// Puts the copy of a Via of the request as the response's i-th, as setViaHeaderInSipMessage does.
/// A copy that goes after the `placed` Vias the response holds (NotCounted: not known) is handed to
/// the core at once, without counting them again; the core's refusal is reported as the message's
/// setter reports it.
int putViaCopy(CResponse& response, CSipVia const& copy, unsigned int i, unsigned int placed)
{
    SipHeader const* core = copy.getCoreHeader();
    SipMessage* message = response.getSipMessage();
    if (i != placed || !response.isValid() || !message || !core || !core->pHeader)
        return response.setViaHeaderInSipMessage(&copy, i, 0);
    SipError err = E_NO_ERROR;
    if (!sip_insertHeaderAtIndex(message, core, i, &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CMessage::setViaHeaderInSipMessage] %s FAILED => %s",
                   response.getInstNumber(), "sip_insertHeaderAtIndex", stack::getVoziruErrorAsString(err));
        return -1;
    }
    response.markWrappersStale(Wrapped::Via);
    return 0;
}

} // namespace

int CResponse::createViaHeaders()
{
    SIP_TRACE(TRACE_STACK, "%lX [CResponse::createViaHeaders] ETH1 log: starts", getInstNumber());
    if (m_ulHeadersSet & 0x800) {
        SIP_TRACE(TRACE_STACK, "%lX [CResponse::createViaHeaders] Via headers are initialized in services",
                  getInstNumber());
        return 0;
    }
    bool put = false; // a copy of a Via of the request
    if (m_pRequest) {
        freeViaWrappers();
        int const deleted = deleteHeadersInSipMessage(SipHdrTypeVia);
        unsigned int const n = m_pRequest->getViaHeadersCount();
        SIP_TRACE(TRACE_STACK,
                  "%lX [CResponse::createViaHeaders] Copy Via headers from previous request (number : %d)",
                  getInstNumber(), static_cast<int>(n));
        if (n == 0) {
            send_alarm(ALARM_OP_FAILED, "%lX [CResponse::createViaHeaders] No Via header in previous request",
                       getInstNumber());
            return -1;
        }
        // The response holds no Via once they are gone: each copy then goes after those put before.
        unsigned int placed = deleted == 0 ? 0 : NotCounted;
        for (unsigned int i = 0; i < n; ++i) {
            if (CSipVia const* via = m_pRequest->getViaAtIndex(i)) {
                auto copy = std::make_unique<CSipVia>(*via);
                if (putViaCopy(*this, *copy, i, placed) != 0)
                    continue;
                put = true;
                if (placed != NotCounted)
                    ++placed;
                // The top one, put first, is where the creation sends the response.
                if (i == 0 && m_pCopies)
                    m_pCopies->topVia = std::move(copy);
            }
        }
    }
    // Counted in the message, so that no Via view is made for it; a response without message
    // still gets the list's own report.
    if (!put && (isValid() ? getHeaderCountFromSipMessage(SipHdrTypeVia) : getViaHeadersCount()) == 0) {
        send_alarm(ALARM_OP_FAILED, "%lX [CResponse::createViaHeaders] No Via header in response",
                   getInstNumber());
        return -1;
    }
    SIP_TRACE(TRACE_STACK, "%lX [CResponse::createViaHeaders] ETH1 log: ends", getInstNumber());
    return 0;
}

int CResponse::checkDestination()
{
    return setDestination(getFirstViaHeader());
}

int CResponse::setDestination(CSipVia const* via)
{
    if (!via)
        return -1;
    CTransport::_TransportProtocol const protocol = via->getSentProtocol();
    setProtocol(protocol);
    setRemotePort(via->getSentByPort());
    auto const [received, maddr, rport] = via->getResponseTarget();
    // RFC 3261, 18.2.2: over a connection back to the source, else maddr, else received.
    if (protocol == CTransport::TCP) {
        setRemoteHost(received ? received : via->getSentByHost());
    } else if (maddr) {
        setRemoteHost(maddr);
    } else if (received) {
        setRemoteHost(received);
        // RFC 3581, 4: the port the request came from.
        if (protocol == CTransport::UDP && rport != 0)
            setRemotePort(rport);
    } else {
        setRemoteHost(via->getSentByHost());
    }
    return 0;
}

void CResponse::setPreviousRequest(CRequest* request)
{
    if (request == m_pRequest)
        return; // the link stays as it is: releasing it first could delete the request
    if (request)
        request->incrRef();
    CMessage::release(std::exchange(m_pRequest, request));
}

void CResponse::setDisplayNameOfToHeader(char const* name)
{
    m_strToDisplayName = name ? name : "";
}

void CResponse::initReceivedContext()
{
    CSipTo const* to = getTo();
    CSipFrom const* from = getFrom();
    CSipVia const* via = getFirstViaHeader();
    m_Context.init(getCallId(), from ? from->getAddrSpec() : nullptr, from ? from->getTag() : nullptr,
                   to ? to->getAddrSpec() : nullptr, to ? to->getTag() : nullptr, getCSeq(),
                   via ? via->getBranchParam() : nullptr, nullptr, 0, m_iProtocol, ETH_INDEX(0));
}
