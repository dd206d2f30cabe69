// A response's own texts and queries, and the minimal test of a received response.

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipUnsupported.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/message/CResponse.h>
#include <sip/message/MessageText.h>
#include <sip/platform/parser/SipLineFields.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>
#include <sip/platform/support/MemPool.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/stack/CoreErrors.h>

#include <cstdlib>
#include <strings.h>

namespace {

// Must equal the constant of the same name in CResponseStatus.cpp: both files set, test or clear
// this bit in m_ulResponseWrappersBuilt.
constexpr unsigned int StatusLineBit = 0x1;

/// The text of challenge `index`, with the getter's alarms: past the count, a missing view, or a
/// text the core cannot form.
int challengeText(CResponse const& r, en_HeaderType type, unsigned int index, CBrvStr& out,
                  char const* getter, char const* header, int count, CSipHeader const* view)
{
    // The index is tested before the view, so a position past the end is reported as an invalid
    // index and not as an invalid header. With a count of 2, index 2 already fails.
    if (index >= static_cast<unsigned int>(count)) {
        out = "";
        send_alarm(ALARM_OP_FAILED, "%lX [CResponse::%s] Invalid index", r.getInstNumber(), getter);
        return -1;
    }
    if (!view) {
        out = "";
        send_alarm(ALARM_OP_FAILED, "%lX [CResponse::%s] Invalid %s header", r.getInstNumber(), getter,
                   header);
        return -1;
    }
    if (r.getHeaderAsString(index, type, out) == -1) {
        send_alarm(ALARM_OP_FAILED, "%lX [CResponse::%s] getHeaderAsString FAILED", r.getInstNumber(),
                   getter);
        return -1;
    }
    return 0;
}

} // namespace

int CResponse::getWwwAuthenticateAsString(unsigned int index, CBrvStr& out) const
{
    int const count = getWwwAuthenticateHeadersCount();
    // The view is an argument, so getWwwAuthenticateAtIndex runs before challengeText has checked
    // the index, and is called for an index past the count too.
    return challengeText(*this, SipHdrTypeWwwAuthenticate, index, out, "getWwwAuthenticateAsString",
                         "WwwAuthenticate", count, getWwwAuthenticateAtIndex(index));
}

int CResponse::getProxyAuthenticateAsString(unsigned int index, CBrvStr& out) const
{
    int const count = getProxyAuthenticateHeadersCount();
    return challengeText(*this, SipHdrTypeProxyAuthenticate, index, out, "getProxyAuthenticateAsString",
                         "ProxyAuthenticate", count, getProxyAuthenticateAtIndex(index));
}

int CResponse::getStatusLineAsString(CBrvStr& out) const
{
    return sip::message::startLineText(*this,
                                       {"CResponse", "getStatusLineAsString",
                                        "m_pSipMessage attribute is NULL", "sip_getStatusLineAsString",
                                        sip_getStatusLineAsString},
                                       out);
}

int CResponse::setStatusLineInSipMessage(CSipStatusLine const* line, char refresh)
{
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CResponse::setStatusLineInSipMessage] SipMessage is not valid",
                   getInstNumber());
        return -1;
    }
    // Two cases are refused here: no line at all, and a line object that has no core status line
    // behind it.
    if (!line || !line->getCoreStatusLine()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CResponse::setStatusLineInSipMessage] StatusLine parameter is NULL",
                   getInstNumber());
        return -1;
    }
    // The line may be the cached view itself: it reaches the core before the cache goes.
    SipError err = E_NO_ERROR;
    bool const put = sip_setStatusLine(m_pSipMessage, line->getCoreStatusLine(), &err);
    // Destroys the cached view, even when the core refused the new line. Pointers obtained earlier
    // from getStatusLine are dead from here on, and so is the parameter if it was that view, so
    // nothing below may use it.
    m_pStatusLine.reset();
    m_ulResponseWrappersBuilt &= ~StatusLineBit;
    if (!put) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CResponse::%s] %s FAILED => %s", getInstNumber(),
                   "setStatusLineInSipMessage", "sip_setStatusLine", stack::getVoziruErrorAsString(err));
        return -1;
    }
    // Without refresh the bit stays clear and the next getStatusLine builds the view, so refresh
    // decides when the work is done and not whether the new line is seen.
    if (refresh)
        createStatusLineWrapperFromMessage();
    return 0;
}

int CResponse::setRetryAfterHeaderInSipMessage(unsigned int seconds)
{
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CResponse::setRetryAfterHeader] SipMessage is not valid",
                   getInstNumber());
        return -1;
    }
    SipHeader* header = nullptr;
    SipError err = E_NO_ERROR;
    // Nothing has to be released when this fails; from here on each way out must call release
    // exactly once.
    if (!sip_initSipHeader(&header, SipHdrTypeRetryAfterSec, &err)) {
        send_alarm(ALARM_INIT_FAILED, "%lX [CResponse::%s] %s FAILED => %s", getInstNumber(),
                   "setRetryAfterHeader", "sip_initSipHeader", stack::getVoziruErrorAsString(err));
        return -1;
    }
    // Two steps: the core frees what the header holds, then free gives back the header block
    // itself. The lambda copies the pointer, so it has to be defined after sip_initSipHeader has
    // filled it in.
    auto release = [header] {
        sip_freeSipHeader(header);
        std::free(header);
    };
    if (!sip_setDeltaSecondsInRetryAfterHdr(header, seconds, &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CResponse::%s] %s FAILED => %s", getInstNumber(),
                   "setRetryAfterHeader", "sip_setDeltaSecondsInRetryAfterHdr",
                   stack::getVoziruErrorAsString(err));
        release();
        return -1;
    }
    bool const inserted = sip_insertHeaderAtIndex(m_pSipMessage, header, 0, &err);
    // Done whether or not the insertion worked, which leaves one test for both outcomes. err is a
    // separate local, so the alarm below can still read it.
    release();
    if (!inserted) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CResponse::%s] %s FAILED => %s", getInstNumber(),
                   "setRetryAfterHeader", "sip_insertHeaderAtIndex", stack::getVoziruErrorAsString(err));
        return -1;
    }
    return 0;
}

// Returns 1 if an Unsupported header names the tag, else 0, also for a null tag. Option tags
// compare without regard to case, so 100REL matches 100rel.
int CResponse::isUnsupported(char const* tag) const
{
    if (!tag)
        return 0;
    int const count = getUnsupportedHeadersCount();
    for (int i = 0; i < count; ++i) {
        CSipUnsupported const* unsupported = getUnsupportedAtIndex(static_cast<unsigned int>(i));
        char const* option = unsupported ? unsupported->getOptionTag() : nullptr;
        if (option && strcasecmp(option, tag) == 0)
            return 1;
    }
    return 0;
}

// Returns 1 when To is a sips URI but some Contact is not, which would take later requests off the
// secured path. A To that is missing or has another scheme gives 0, and a Contact without an
// address is skipped.
int CResponse::isSipsDowngraded()
{
    CSipTo const* to = getTo();
    if (!to || !to->getAddrSpec() || to->getAddrSpec()->getType() != stack::SipAddrSpecSips)
        return 0;
    for (unsigned int i = 0; i < getContactHeadersCount(); ++i) {
        CSipContact const* contact = getContactAtIndex(i);
        CSipAddrSpec const* uri = contact ? contact->getAddrSpec() : nullptr;
        if (uri && uri->getType() != stack::SipAddrSpecSips) {
            SIP_TRACE(TRACE_DEBUG, "%4x [CResponse::isSipsDowngraded] non secured Contact found",
                      static_cast<unsigned int>(getInstNumber()));
            return 1;
        }
    }
    return 0;
}

// Returns 1 if the response passes and 0 at the first thing missing, so one alarm names one cause
// even when several headers are absent.
int CResponse::isConform() const
{
    auto missing = [this](char const* what) {
        send_alarm(ALARM_INIT_FAILED, "%lX [CResponse::isConform] %s", getInstNumber(), what);
        return 0;
    };
    // Comes first because the code below reads m_pSipMessage and its status line directly; isValid
    // is evaluated before the pointer is followed.
    if (!isValid() || !m_pSipMessage->pStatusLine)
        return missing("StatusLine");
    // RFC 3261, 8.1.1 and 20: what every response, and some codes, carry.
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
    for (Needed const& n : needed) {
        if (getHeaderCountFromSipMessage(n.kind) == 0)
            return missing(n.name);
    }
    int const code = m_pSipMessage->pStatusLine->dCodeNum;
    // Integer division picks the class: 200 and 299 both give 2, 300 gives 3. Only INVITE is
    // concerned, since its 2xx sets up a dialog whose later requests are sent to this Contact.
    if (code / 100 == 2 && getMethod() == stack::INVITE &&
        getHeaderCountFromSipMessage(SipHdrTypeContactAny) == 0)
        return missing("Contact for 2xx/INVITE");
    if (code == 405 && getHeaderCountFromSipMessage(SipHdrTypeAllow) == 0)
        return missing("Allow for 405");
    SipU32bit bodies = 0;
    SipError err = E_NO_ERROR;
    // A failed count raises an alarm but does not reject the response: the Content-Type test hangs
    // on the else and is skipped, and the checks after it still run.
    if (!sip_getMsgBodyCount(m_pSipMessage, &bodies, &err))
        send_alarm(ALARM_OP_FAILED, "%lX [CResponse::%s] %s FAILED => %s", getInstNumber(), "isConform",
                   "sip_getMsgBodyCount", stack::getVoziruErrorAsString(err));
    else if (bodies > 0 && getHeaderCountFromSipMessage(SipHdrTypeContentType) == 0)
        return missing("Content-Type if body is not empty");
    // A 407 without a challenge gives the client no realm or nonce to compute credentials from;
    // the same holds for the 401 below.
    if (code == 407 && getHeaderCountFromSipMessage(SipHdrTypeProxyAuthenticate) == 0)
        return missing("Proxy-Authenticate for 407");
    if (code == 401 && getHeaderCountFromSipMessage(SipHdrTypeWwwAuthenticate) == 0)
        return missing("WWW-Authenticate for 401");
    return 1;
}
