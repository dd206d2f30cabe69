#include <sip/headers/core/CSipStatusLine.h>

#include <sip/message/CResponse.h>
#include <sip/platform/parser/SipLineFields.h>
#include <sip/stack/ParamLabels.h>

#include <cstdlib>
#include <cstring>

using sip::headers::alarmAbout;
using sip::headers::traceAbout;

namespace {

bool inRange(SipU16bit code)
{
    return code >= 100 && code <= 699;
}

} // namespace

CSipStatusLine::CSipStatusLine()
{
    makeNew();
}

CSipStatusLine::CSipStatusLine(stack::SipResponseValue code, char const* reason)
{
    makeNew();
    if (code != NO_STATUS)
        setStatusCode(code);
    if (reason)
        setReason(reason);
}

CSipStatusLine::CSipStatusLine(CResponse const* response)
{
    if (!response) {
        traceAbout(who(), "CSipStatusLine(pcSipMessage)", "pcSipMessage parameter is not valid");
        return;
    }
    m_line.reset(response->getStatusLineFromSipMessage());
}

CSipStatusLine::CSipStatusLine(CSipStatusLine const* other)
{
    if (!other || !other->m_line) {
        traceAbout(who(), "CSipStatusLine(pcStatusLine)", "pcStatusLine parameter is not valid");
        return;
    }
    m_line = StatusLineRef::share(other->m_line.get());
}

CSipStatusLine::CSipStatusLine(SipStatusLine const* core)
{
    if (!core) {
        traceAbout(who(), "CSipStatusLine(pcStatusLine)", "pcStatusLine parameter is not valid");
        return;
    }
    StatusLineRef line;
    SipError err = E_NO_ERROR;
    if (!sip_initSipStatusLine(line.out(), &err)) {
        alarmAbout(who(), ALARM_INIT_FAILED, {"CSipStatusLine", "sip_initSipStatusLine"}, err);
        return;
    }
    if (!sip_cloneSipStatusLine(line.get(), core, &err)) {
        SIP_TRACE(TRACE_STACK,
                  "%4x [CSipStatusLine::CSipStatusLine(pcStatusLine)] sip_cloneSipStatusLine FAILED => %s",
                  getInstNumber(), stack::getVoziruErrorAsString(err));
        return;
    }
    m_line = std::move(line);
}

CSipStatusLine::CSipStatusLine(CSipStatusLine const& other) : InstanceCount(other)
{
    copy(other);
}

CSipStatusLine& CSipStatusLine::operator=(CSipStatusLine const& other)
{
    if (this != &other)
        copy(other);
    return *this;
}

void CSipStatusLine::makeNew()
{
    SipError err = E_NO_ERROR;
    if (!sip_initSipStatusLine(m_line.out(), &err)) {
        alarmAbout(who(), ALARM_INIT_FAILED, {"CSipStatusLine", "sip_initSipStatusLine"}, err);
        return;
    }
    // The stack's own text holds no line break, which is all that the core's setter checks.
    m_line->pVersion = sip::headers::textForCore(stack::SIP_VERSION);
}

void CSipStatusLine::copy(CSipStatusLine const& other)
{
    // The new line is cloned before the old one goes, so that an object may copy itself.
    StatusLineRef line;
    SipError err = E_NO_ERROR;
    if (!sip_initSipStatusLine(line.out(), &err)) {
        alarmAbout(who(), ALARM_INIT_FAILED, {"copy", "sip_initSipStatusLine"}, err);
        line.reset();
    } else if (!sip_cloneSipStatusLine(line.get(), other.m_line.get(), &err)) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipStatusLine::copy] sip_cloneSipStatusLine FAILED => %s",
                  getInstNumber(), stack::getVoziruErrorAsString(err));
        line.reset();
    }
    m_line = std::move(line);
}

bool CSipStatusLine::usable(char const* method) const
{
    if (m_line)
        return true;
    traceAbout(who(), method, "Internal structure is not valid");
    return false;
}

bool CSipStatusLine::isValid() const
{
    return m_line && inRange(m_line->dCodeNum);
}

stack::SipResponseValue CSipStatusLine::getStatusCode() const
{
    if (!usable("getStatusCode") || !inRange(m_line->dCodeNum))
        return NO_STATUS;
    return m_line->dCodeNum;
}

int CSipStatusLine::getClass() const
{
    if (!usable("getClass") || !inRange(m_line->dCodeNum))
        return stack::ClassNone;
    return m_line->dCodeNum / 100;
}

char const* CSipStatusLine::getReason() const
{
    return usable("getReason") ? m_line->pReason : nullptr;
}

int CSipStatusLine::setStatusCode(stack::SipResponseValue const& code)
{
    if (!usable("setStatusCode"))
        return -1;
    auto const stored = static_cast<SipU16bit>(code);
    SipError err = E_NO_ERROR;
    if (!sip_setStatusCodeNumInStatusLine(m_line.get(), stored, &err)) {
        alarmAbout(who(), ALARM_CORE_FAILED, {"setStatusCode", "sip_setStatusCodeNumInStatusLine"}, err);
        return -1;
    }
    // The standard phrases hold no line break either: the line takes one as setReason would.
    if (code != NO_STATUS && !m_line->pReason)
        m_line->pReason = sip::headers::textForCore(stack::getResponseValueAsString(stored));
    return 0;
}

int CSipStatusLine::setReason(char const* reason)
{
    if (!usable("setReason"))
        return -1;
    SipU16bit const code = m_line->dCodeNum;
    char const* standard = code != NO_STATUS ? stack::getResponseValueAsString(code) : "";
    char const* chosen = reason && *reason ? reason : standard;
    return sip::headers::handTextToCore(
        who(), chosen, {"setReason", "sip_setReasonInStatusLine"},
        [&](char* copy, SipError* e) { return sip_setReasonInStatusLine(m_line.get(), copy, e); });
}

int CSipStatusLine::getSipStatusLine(SipStatusLine* out) const
{
    if (!usable("getSipStatusLine") || !out)
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_cloneSipStatusLine(out, m_line.get(), &err)) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipStatusLine::getSipStatusLine] sip_cloneSipStatusLine FAILED => %s",
                  getInstNumber(), stack::getVoziruErrorAsString(err));
        return -1;
    }
    return 0;
}

void CSipStatusLine::dump(CBrvStr* out) const
{
    CBrvStr text(stack::SIP_VERSION);
    text << ' ' << getStatusCode();
    if (char const* reason = getReason())
        text << ' ' << reason;
    if (out)
        *out = text;
    else
        SIP_TRACE(TRACE_STACK, "%4x \nStatus-Line: %s", getInstNumber(), text.chars());
}

bool operator==(CSipStatusLine const& a, CSipStatusLine const& b)
{
    return sip::headers::passesGate(a, b) && a.getStatusCode() == b.getStatusCode();
}

bool operator!=(CSipStatusLine const& a, CSipStatusLine const& b)
{
    return !(a == b);
}
