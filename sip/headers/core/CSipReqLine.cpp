#include <sip/headers/core/CSipReqLine.h>

#include <sip/message/CRequest.h>
#include <sip/platform/parser/SipLineFields.h>
#include <sip/stack/ParamLabels.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

using sip::headers::alarmAbout;
using sip::headers::traceAbout;

CSipReqLine::CSipReqLine()
{
    makeNew(nullptr, true);
}

CSipReqLine::CSipReqLine(stack::SipRequestMethod method, CSipAddrSpec const* uri, char const* text)
{
    makeNew(uri, true);
    if (method != stack::NO_METHOD)
        setMethod(method, text);
}

CSipReqLine::CSipReqLine(stack::SipRequestMethod method, CSipAddrSpec const& uri, char const* text)
{
    makeNew(&uri, false);
    if (method != stack::NO_METHOD)
        setMethod(method, text);
}

CSipReqLine::CSipReqLine(CRequest const* request)
{
    if (!request) {
        traceAbout(who(), "CSipReqLine(pcSipMessage)", "pcSipMessage parameter is not valid");
        return;
    }
    m_line.reset(request->getReqLineFromSipMessage());
    rebuildView();
}

CSipReqLine::CSipReqLine(CSipReqLine const* other)
{
    if (!other || !other->m_line) {
        traceAbout(who(), "CSipReqLine(pcReqLine)", "pcReqLine parameter is not valid");
        return;
    }
    m_line = ReqLineRef::share(other->m_line.get());
    rebuildView();
}

CSipReqLine::CSipReqLine(SipReqLine const* core)
{
    if (!core) {
        traceAbout(who(), "CSipReqLine(pcReqLine)", "pcReqLine parameter is not valid");
        return;
    }
    ReqLineRef line;
    SipError err = E_NO_ERROR;
    if (!sip_initSipReqLine(line.out(), &err)) {
        alarmAbout(who(), ALARM_INIT_FAILED, {"CSipReqLine", "sip_initSipReqLine"}, err);
        return;
    }
    if (!sip_cloneSipReqLine(line.get(), core, &err)) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipReqLine::CSipReqLine(pcReqLine)] sip_cloneSipReqLine FAILED => %s",
                  getInstNumber(), stack::getVoziruErrorAsString(err));
        return;
    }
    m_line = std::move(line);
    rebuildView();
}

CSipReqLine::CSipReqLine(CSipReqLine const& other) : InstanceCount(other)
{
    copy(other);
}

CSipReqLine::~CSipReqLine() = default;

CSipReqLine& CSipReqLine::operator=(CSipReqLine const& other)
{
    if (this != &other)
        copy(other);
    return *this;
}

void CSipReqLine::makeNew(CSipAddrSpec const* uri, bool share)
{
    ReqLineRef line;
    SipError err = E_NO_ERROR;
    if (!sip_initSipReqLine(line.out(), &err)) {
        alarmAbout(who(), ALARM_INIT_FAILED, {"CSipReqLine", "sip_initSipReqLine"}, err);
        return;
    }
    sip::headers::handTextToCore(
        who(), stack::SIP_VERSION, {"CSipReqLine", "sip_setVersionInReqLine"},
        [&](char* copy, SipError* e) { return sip_setVersionInReqLine(line.get(), copy, e); });
    SipAddrSpec* address = uri ? uri->getCoreAddrSpec() : nullptr;
    if (address && share) {
        line->pRequestUri = AddrSpecRef::share(address).release();
    } else if (address) {
        AddrSpecRef copy;
        if (!sip_initSipAddrSpec(copy.out(), SipAddrAny, &err)) {
            alarmAbout(who(), ALARM_INIT_FAILED, {"CSipReqLine", "sip_initSipAddrSpec"}, err);
            return;
        }
        if (!sip_cloneSipAddrSpec(copy.get(), address, &err)) {
            SIP_TRACE(
                TRACE_STACK,
                "%4x [CSipReqLine::CSipReqLine(ceMethod, cRequestURI)] sip_cloneSipAddrSpec FAILED => %s",
                getInstNumber(), stack::getVoziruErrorAsString(err));
            return;
        }
        line->pRequestUri = copy.release();
    } else if (!AddrSpecSlot::putEmptySipUri(line->pRequestUri, who(), "CSipReqLine")) {
        return;
    }
    m_line = std::move(line);
    rebuildView();
}

void CSipReqLine::copy(CSipReqLine const& other)
{
    // The new line is cloned before the old one goes, so that an object may copy itself.
    ReqLineRef line;
    SipError err = E_NO_ERROR;
    if (!sip_initSipReqLine(line.out(), &err)) {
        alarmAbout(who(), ALARM_INIT_FAILED, {"copy", "sip_initSipReqLine"}, err);
        line.reset();
    } else if (!sip_cloneSipReqLine(line.get(), other.m_line.get(), &err)) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipReqLine::copy] sip_cloneSipReqLine FAILED => %s", getInstNumber(),
                  stack::getVoziruErrorAsString(err));
        line.reset();
    }
    m_uri.drop();
    m_line = std::move(line);
    rebuildView();
}

bool CSipReqLine::usable(char const* method) const
{
    if (m_line)
        return true;
    traceAbout(who(), method, "Internal structure is not valid");
    return false;
}

bool CSipReqLine::isValid() const
{
    return m_line && m_line->pMethod && m_uri.holdsValidUri();
}

char const* CSipReqLine::getMethodAsString() const
{
    return usable("getMethodAsString") ? m_line->pMethod : nullptr;
}

stack::SipRequestMethod CSipReqLine::getMethod() const
{
    if (!usable("getMethod") || !m_line->pMethod)
        return stack::NO_METHOD;
    return stack::methodNamed(m_line->pMethod);
}

int CSipReqLine::setMethod(stack::SipRequestMethod const& method, char const* text)
{
    if (!usable("setMethod"))
        return -1;
    if (method < stack::UNKNOWN_METHOD || method > stack::NO_METHOD) {
        traceAbout(who(), "setMethod", "ceMethod parameter is not valid");
        return -1;
    }
    char const* chosen = method == stack::NO_METHOD                ? nullptr
                         : method == stack::UNKNOWN_METHOD && text ? text
                                                                   : stack::SipRequestMethodChars[method];
    // An extension method without text is the empty text, not none.
    char* copy = chosen ? strdup(chosen) : nullptr;
    SipError err = E_NO_ERROR;
    if (!sip_setMethodInReqLine(m_line.get(), copy, &err)) {
        std::free(copy);
        alarmAbout(who(), ALARM_CORE_FAILED, {"setMethod", "sip_setMethodInReqLine"}, err);
        return -1;
    }
    return 0;
}

int CSipReqLine::setRequestUri(CSipAddrSpec const& uri)
{
    if (!usable("setRequestUri"))
        return -1;
    if (!uri.getCoreAddrSpec()) {
        traceAbout(who(), "setUrl", "cUrl parameter is not valid");
        return -1;
    }
    return m_uri.setCopy(m_line->pRequestUri, uri, who(), {"setRequestUri", "cUrl"});
}

int CSipReqLine::setRequestUriByRef(CSipAddrSpec const& uri)
{
    if (!usable("setRequestUriByRef"))
        return -1;
    return m_uri.setShared(m_line->pRequestUri, uri, who(), {"setRequestUriByRef", "cRequestURI"});
}

int CSipReqLine::getSipReqLine(SipReqLine* out) const
{
    if (!usable("getSipReqLine") || !out)
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_cloneSipReqLine(out, m_line.get(), &err)) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipReqLine::getSipReqLine] sip_cloneSipReqLine FAILED => %d",
                  getInstNumber(), static_cast<int>(err));
        return -1;
    }
    return 0;
}

void CSipReqLine::dump(CBrvStr* out) const
{
    CBrvStr text(m_line && m_line->pMethod ? m_line->pMethod : "");
    text << ' ';
    if (CSipAddrSpec const* uri = getRequestUri()) {
        CBrvStr uriText;
        uri->dump(&uriText);
        text << uriText;
    }
    text << ' ' << stack::SIP_VERSION;
    if (out)
        *out = text;
    else
        SIP_TRACE(TRACE_STACK, "%4x \nRequest-Line: %s", getInstNumber(), text.chars());
}

bool operator==(CSipReqLine const& a, CSipReqLine const& b)
{
    if (!sip::headers::passesGate(a, b))
        return false;
    stack::SipRequestMethod const methodA = a.getMethod();
    stack::SipRequestMethod const methodB = b.getMethod();
    if (methodA == stack::UNKNOWN_METHOD && methodB == stack::UNKNOWN_METHOD) {
        if (strcasecmp(a.getMethodAsString(), b.getMethodAsString()) != 0)
            return false;
    } else if (methodA != methodB) {
        return false;
    }
    return *a.getRequestUri() == *b.getRequestUri();
}

bool operator!=(CSipReqLine const& a, CSipReqLine const& b)
{
    return !(a == b);
}
