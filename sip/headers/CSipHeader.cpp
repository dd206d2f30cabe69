#include <sip/headers/CSipHeader.h>

#include <sip/message/CMessage.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

using stack::getVoziruErrorAsString;

namespace {

/// The construction alarm of a shell the core could not make, naming the kind `named`.
void alarmNoShell(char const* method, unsigned int instNumber, en_HeaderType named, SipError err)
{
    send_alarm(ALARM_INIT_FAILED, "%4x [CSipHeader::%s (%s)] %s FAILED => %s", instNumber, method,
               CSipHeader::HEADERS_AS_STRING(named), "sip_initSipHeader", getVoziruErrorAsString(err));
}

/// A new shell with a new body of the kind; raises the construction alarm, which names the kind
/// `named` (the kind the shell is made for), when the core refuses.
HeaderShell newShell(en_HeaderType kind, char const* method, unsigned int instNumber, en_HeaderType named)
{
    HeaderShell shell;
    SipError err = E_NO_ERROR;
    if (!sip_initSipHeader(shell.out(), kind, &err)) {
        alarmNoShell(method, instNumber, named, err);
        shell.reset();
    }
    return shell;
}

HeaderShell newShell(en_HeaderType kind, char const* method, unsigned int instNumber)
{
    return newShell(kind, method, instNumber, kind);
}

/// A shell for a deep copy of a header of the kind. The clone makes the copy's body itself, so
/// the shell starts without one (a body made first would only be dropped at once); a kind the
/// core cannot make gets the shell of its kind, which fails with the construction alarm as before.
HeaderShell cloneShell(en_HeaderType kind, char const* method, unsigned int instNumber)
{
    bool const makeable = kind == SipHdrTypeAny || sip::core::headerKind(kind).shape;
    return newShell(makeable ? SipHdrTypeAny : kind, method, instNumber, kind);
}

/// A deep copy of a copiable header, its shell and its body made in one step; empty, with the
/// construction alarm, when no shell could be had.
HeaderShell copiedShell(SipHeader const& from, char const* method, unsigned int instNumber)
{
    HeaderShell shell;
    shell.reset(sip::core::copyHeader(from));
    if (!shell)
        alarmNoShell(method, instNumber, from.dType, E_NO_MEMORY);
    return shell;
}

} // namespace

CSipHeader::CSipHeader(en_HeaderType kind) : m_pSipHeader(newShell(kind, "CSipHeader", 0)) {}

CSipHeader::CSipHeader(SipHeader const* core)
{
    if (!core) {
        SIP_TRACE(TRACE_STACK, "[CSipHeader::CSipHeader] pcHeader parameter is not valid");
        return;
    }
    if (sip::core::copiable(*core)) {
        m_pSipHeader = copiedShell(*core, "CSipHeader", 0);
        return;
    }
    HeaderShell shell = cloneShell(core->dType, "CSipHeader", 0);
    if (!shell)
        return;
    SipError err = E_NO_ERROR;
    if (!sip_cloneSipHeader(shell.get(), core, &err)) {
        SIP_TRACE(TRACE_STACK, "[CSipHeader::CSipHeader (%s)] sip_cloneSipHeader FAILED => %s",
                  HEADERS_AS_STRING(core->dType), getVoziruErrorAsString(err));
        return;
    }
    m_pSipHeader = std::move(shell);
}

CSipHeader::CSipHeader(SipHeader const* core, en_HeaderType wanted)
    : CSipHeader(core && !sip::core::kindMatches(core->dType, wanted) ? nullptr : core)
{
    if (core && !sip::core::kindMatches(core->dType, wanted))
        SIP_TRACE(TRACE_STACK, "[CSipHeader::CSipHeader (%s)] pcHeader parameter is a %s header",
                  HEADERS_AS_STRING(wanted), HEADERS_AS_STRING(core->dType));
}

CSipHeader::CSipHeader(CSipHeader const& other) : CSipHeader()
{
    copy(other);
}

CSipHeader::CSipHeader(CSipHeader const* other)
{
    if (!other || !other->isBodyHeld()) {
        SIP_TRACE(TRACE_STACK, "[CSipHeader::CSipHeader] pcHeader parameter is not valid");
        return;
    }
    SipHeader const* theirs = other->m_pSipHeader.get();
    HeaderShell shell = newShell(SipHdrTypeAny, "CSipHeader", 0, theirs->dType);
    if (!shell)
        return;
    shell->dType = theirs->dType;
    shell->pHeader = theirs->pHeader;
    if (incrRefCount(shell.get()) != 0) {
        send_alarm(ALARM_INIT_FAILED, "[CSipHeader::CSipHeader (%s)] Not implemented type %d",
                   HEADERS_AS_STRING(theirs->dType), static_cast<int>(theirs->dType));
        SIP_TRACE(TRACE_DEBUG, "[DBG: CSipHeader::Destructor]CSipHeaderCopy Delete");
        // The body is borrowed, not counted: only the shell goes.
        std::free(shell.release());
        return;
    }
    m_pSipHeader = std::move(shell);
}

CSipHeader::CSipHeader(CMessage const* message, en_HeaderType kind, unsigned int index)
{
    if (!message) {
        SIP_TRACE(TRACE_STACK, "[CSipHeader::CSipHeader (%s)] pcMessage parameter is not valid",
                  HEADERS_AS_STRING(kind));
        return;
    }
    m_pSipHeader.reset(message->getHeaderAtIndexFromSipMessage(kind, index));
}

CSipHeader::~CSipHeader() = default;

void CSipHeader::copy(CSipHeader const& other)
{
    // A header copied from a message, the usual case, takes its shell and its body in one step.
    if (SipHeader const* theirs = other.m_pSipHeader.get(); theirs && sip::core::copiable(*theirs)) {
        m_pSipHeader = copiedShell(*theirs, "copy", getInstNumber());
        return;
    }
    HeaderShell shell = cloneShell(other.getType(), "copy", getInstNumber());
    SipError err = E_NO_ERROR;
    if (shell && !sip_cloneSipHeader(shell.get(), other.m_pSipHeader.get(), &err)) {
        SIP_TRACE(TRACE_STACK, "[CSipHeader::copy] sip_cloneSipHeader FAILED => %s",
                  getVoziruErrorAsString(err));
        shell.reset();
    }
    m_pSipHeader = std::move(shell);
}

CSipHeader& CSipHeader::operator=(CSipHeader const& other)
{
    if (this != &other)
        copy(other);
    return *this;
}

int CSipHeader::getSipHeader(SipHeader* out) const
{
    if (!m_pSipHeader) {
        SIP_TRACE(TRACE_STACK, "[CSipHeader::getSipHeader] Internal structure is not valid");
        return -1;
    }
    SipError err = E_NO_ERROR;
    if (!sip_cloneSipHeader(out, m_pSipHeader.get(), &err)) {
        SIP_TRACE(TRACE_STACK, "[CSipHeader::getSipHeader] sip_cloneSipHeader FAILED => %s",
                  getVoziruErrorAsString(err));
        return -1;
    }
    return 0;
}

bool CSipHeader::isValid() const
{
    return isBodyHeld();
}

unsigned int CSipHeader::getInstNumber() const
{
    return 0;
}

int CSipHeader::incrRefCount(SipHeader* header)
{
    if (!header)
        return -1;
    switch (header->dType) {
    // No header class wraps these kinds, so no wrapper may share their bodies.
    case SipHdrTypeAcceptContact:
    case SipHdrTypeRejectContact:
    case SipHdrTypeRequestDisposition:
        return -1;
    default:
        break;
    }
    if (header->dType < 0 || header->dType >= SipHdrTypeAny)
        return -1;
    SipError err = E_NO_ERROR;
    return sip_retainHeaderBody(header, &err) ? 0 : -1;
}
