// A request's own texts, its request line setter and the minimal test of a received request.

#include <sip/message/CRequest.h>
#include <sip/message/HeaderTables.h>
#include <sip/message/MessageText.h>
#include <sip/platform/parser/SipLineFields.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/MemPool.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

namespace {

constexpr unsigned int ReqLineBit = 0x1;

/// One header's text by kind, with the getter's alarm when it cannot be had.
int headerText(CRequest const& r, en_HeaderType kind, unsigned int index, CBrvStr& out, char const* getter)
{
    if (r.getHeaderAsString(index, kind, out) == -1) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::%s] getHeaderAsString FAILED", r.getInstNumber(), getter);
        return -1;
    }
    return 0;
}

} // namespace

int CRequest::getProxyRequireAsString(CBrvStr& out) const
{
    return headerText(*this, SipHdrTypeProxyRequire, 0, out, "getProxyRequireAsString");
}

int CRequest::getReferToAsString(CBrvStr& out) const
{
    return headerText(*this, SipHdrTypeReferTo, 0, out, "getReferToAsString");
}

int CRequest::getReferredByAsString(CBrvStr& out) const
{
    return headerText(*this, SipHdrTypeReferredBy, 0, out, "getReferredByAsString");
}

int CRequest::getReqLineAsString(CBrvStr& out) const
{
    return sip::message::startLineText(*this,
                                       {"CRequest", "getReqLineAsString", "SipMessage is not valid",
                                        "sip_getReqLineAsString", sip_getReqLineAsString},
                                       out);
}

int CRequest::setReqLineInSipMessage(CSipReqLine const* line, char refresh)
{
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::setReqLineHeaderInSipMessage] SipMessage is not valid",
                   getInstNumber());
        return -1;
    }
    if (!line || !line->getCoreReqLine()) {
        send_alarm(ALARM_OP_FAILED,
                   "%lX [CRequest::setReqLineHeaderInSipMessage] pcReqLine parameter is NULL",
                   getInstNumber());
        return -1;
    }
    // The line may be the cached view itself: it reaches the core before the cache goes.
    SipError err = E_NO_ERROR;
    bool const put = sip_setReqLine(m_pSipMessage, line->getCoreReqLine(), &err);
    m_pReqLine.reset();
    m_ulRequestWrappersBuilt &= ~ReqLineBit;
    if (!put) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CRequest::%s] %s FAILED => %s", getInstNumber(),
                   "setReqLineHeaderInSipMessage", "sip_setReqLine", stack::getVoziruErrorAsString(err));
        return -1;
    }
    if (refresh)
        createReqLineWrapperFromMessage();
    return 0;
}

int CRequest::isConform() const
{
    // RFC 3261, 8.1.1: the headers every request carries.
    struct Needed
    {
        en_HeaderType kind;
        char const* name;
    };
    static constexpr Needed needed[] = {{SipHdrTypeCallId, "Call-ID"},
                                        {SipHdrTypeFrom, "From"},
                                        {SipHdrTypeTo, "To"},
                                        {SipHdrTypeCseq, "CSeq"},
                                        {SipHdrTypeVia, "Via"}};
    if (!isValid() || !m_pSipMessage->pRequestLine) {
        send_alarm(ALARM_INIT_FAILED, "%lX [CRequest::isConform] RequestLine", getInstNumber());
        return 0;
    }
    // One pass over the headers tells all five, none of which has variants.
    sip::message::PresentKinds const present = sip::message::presentKinds(m_pSipMessage);
    for (Needed const& n : needed) {
        if (!present.test(n.kind)) {
            send_alarm(ALARM_INIT_FAILED, "%lX [CRequest::isConform] %s", getInstNumber(), n.name);
            return 0;
        }
    }
    return 1;
}
