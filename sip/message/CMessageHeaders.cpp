// Headers of a message by core type: count, fetch, delete, print; and the Organization text.

#include <sip/message/CMessage.h>

#include <sip/headers/CSipHeader.h>
#include <sip/platform/support/MemPool.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

#include <cstring>

using stack::getVoziruErrorAsString;

namespace {

/// A new shell over the message's header `found`, whose body the caller has counted for it; null,
/// with the alarm, when the core cannot make one.
SipHeader* shellOver(CMessage const& message, SipHeader const& found)
{
    // The holder owns the new shell until release() passes it to the caller, so the early return
    // below needs no clean-up of its own.
    HeaderShell shell;
    SipError err = E_NO_ERROR;
    if (!sip_initSipHeader(shell.out(), SipHdrTypeAny, &err)) {
        send_alarm(ALARM_INIT_FAILED, "%lX [CMessage::%s] %s FAILED => %s", message.getInstNumber(),
                   "getHeaderAtIndexFromSipMessage", "sip_initSipHeader", getVoziruErrorAsString(err));
        return nullptr;
    }
    *shell.get() = found;
    // The copy above is shallow: the shell and `found` now point to the same body, and nothing
    // here raises its count. One reference must therefore stand behind the shell, supplied by
    // whoever called.
    return shell.release();
}

} // namespace

// Works in two steps: the core fills a local header, then shellOver() makes the shell that the
// caller receives and must free, as hasMyRecordRouteHeader does by putting it in a HeaderShell.
// Null stands for an invalid message, for a header that is not there and for a shell that could
// not be made.
SipHeader* CMessage::getHeaderAtIndexFromSipMessage(en_HeaderType kind, unsigned int index) const
{
    if (!isValid())
        return nullptr;
    // Looked up before a shell is made: a header that is not there (the Route of most requests)
    // costs no allocation.
    SipHeader found{SipHdrTypeAny, nullptr};
    SipError err = E_NO_ERROR;
    if (!sip_getHeaderAtIndex(m_pSipMessage, kind, &found, index, &err)) {
        // Only a trace, no alarm, because asking for an absent header is ordinary.
        SIP_TRACE(TRACE_STACK,
                  "%lX [CMessage::getHeaderAtIndexFromSipMessage(%s, %u)] sip_getHeaderAtIndex FAILED => %s",
                  getInstNumber(), CSipHeader::HEADERS_AS_STRING(kind), index, getVoziruErrorAsString(err));
        return nullptr;
    }
    // The lookup has already counted the body for `found`, and the shell takes that reference
    // over, so nothing is added here. Without a shell nobody would hold it, hence the free that
    // follows.
    SipHeader* shell = shellOver(*this, found);
    if (!shell)
        sip_freeSipHeader(&found);
    return shell;
}

// The result tells whether the header is present, and `shell` whether it could be wrapped. A
// caller must test `shell` as well, since true can come with null when the core cannot make one.
bool CMessage::firstHeaderFromSipMessage(en_HeaderType kind, SipHeader*& shell) const
{
    shell = nullptr;
    if (!isValid())
        return false;
    // Unlike sip_getHeaderAtIndex, this gives a pointer to the message's own header and takes no
    // reference for us.
    SipHeader const* found = sip::core::firstHeader(*m_pSipMessage, kind);
    if (!found) {
        // The core refuses such a kind: the count raises its alarm.
        if (kind < 0 || kind >= SipHdrTypeAny)
            getHeaderCountFromSipMessage(kind);
        return false;
    }
    // Counting comes after the shell is made, so a failed shell leaves no reference to undo. A
    // header without a body has nothing to count.
    shell = shellOver(*this, *found);
    if (shell && shell->pHeader)
        ++static_cast<SipCounted*>(shell->pHeader)->dRefCount;
    return true;
}

// Zero also stands for an invalid message and for a refusal by the core, so it does not prove that
// the header is absent.
unsigned int CMessage::getHeaderCountFromSipMessage(en_HeaderType kind) const
{
    if (!isValid())
        return 0;
    // The core counts a variant (a normal Contact) by itself, and an "Any" kind with its variants.
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!sip_getHeaderCount(m_pSipMessage, kind, &count, &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CMessage::%s] %s FAILED => %s", getInstNumber(),
                   "getHeaderCountFromSipMessage", "sip_getHeaderCount", getVoziruErrorAsString(err));
        return 0;
    }
    return count;
}

// A kind from 0 up to but not including SipHdrTypeAny is answered without counting. Only one
// outside that range goes on to the count, for the sake of its alarm, and the answer is still
// false.
bool CMessage::holdsHeaderInSipMessage(en_HeaderType kind) const
{
    if (!isValid())
        return false;
    if (sip::core::holdsHeader(*m_pSipMessage, kind))
        return true;
    // The core refuses such a kind: the count raises its alarm.
    if (kind < 0 || kind >= SipHdrTypeAny)
        getHeaderCountFromSipMessage(kind);
    return false;
}

// Deleting what is not there is a success: with two headers of the kind, index 2 returns 0 and the
// core's delete is not called. A kind that the core refuses counts as zero and so also returns 0,
// after the count's alarm.
int CMessage::deleteHeaderAtIndexInSipMessage(en_HeaderType kind, unsigned int index)
{
    if (!isValid())
        return -1;
    if (index >= getHeaderCountFromSipMessage(kind))
        return 0;
    SipError err = E_NO_ERROR;
    if (!sip_deleteHeaderAtIndex(m_pSipMessage, kind, index, &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CMessage::%s] %s FAILED => %s", getInstNumber(),
                   "deleteHeaderAtIndexInSipMessage", "sip_deleteHeaderAtIndex", getVoziruErrorAsString(err));
        return -1;
    }
    return 0;
}

int CMessage::deleteHeadersInSipMessage(en_HeaderType kind)
{
    if (!isValid())
        return -1;
    // Same rule as for one index: nothing to remove gives 0, and -1 is kept for an invalid message
    // or a failed delete.
    if (!holdsHeaderInSipMessage(kind))
        return 0;
    SipError err = E_NO_ERROR;
    if (!sip_deleteAllHeaderType(m_pSipMessage, kind, &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CMessage::%s] %s FAILED => %s", getInstNumber(),
                   "deleteHeadersInSipMessage", "sip_deleteAllHeaderType", getVoziruErrorAsString(err));
        return -1;
    }
    return 0;
}

// The index comes before the kind here, the reverse of the other methods. `out` is emptied first,
// so each failure leaves it empty instead of holding an earlier text.
int CMessage::getHeaderAsString(unsigned int index, en_HeaderType kind, CBrvStr& out) const
{
    out = "";
    char const* const name = CSipHeader::HEADERS_AS_STRING(kind);
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getHeaderAsStringd(%s)] SipMessage is not valid",
                  getInstNumber(), name);
        return -1;
    }
    // An index past the last header is an error here, whereas deleteHeaderAtIndexInSipMessage
    // takes it as done.
    if (index >= getHeaderCountFromSipMessage(kind)) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getHeaderAsString(%s)] Index is not valid", getInstNumber(),
                  name);
        return -1;
    }
    char* text = nullptr;
    SipError err = E_NO_ERROR;
    if (!sip_getHeaderAsStringAtIndex(m_pSipMessage, kind, &text, index, &err)) {
        send_alarm(ALARM_OP_FAILED,
                   "%lX [CMessage::getHeaderAsString(%s)] sip_getHeaderAsStringAtIndex FAILED => %s",
                   getInstNumber(), name, getVoziruErrorAsString(err));
        return -1;
    }
    // The core allocated this text for us, so it goes back through fast_memfree once `out` has
    // been assigned. A success without text leaves `out` empty and still returns 0.
    if (text) {
        out = text;
        fast_memfree(6, text, nullptr);
    }
    return 0;
}

// The caller must not free the result, nor keep it across a change or removal of the Organization
// header, because it points into the message.
char const* CMessage::getOrganization() const
{
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getOrganization] SipMessage is not valid", getInstNumber());
        return nullptr;
    }
    HeaderShell header(getHeaderFromSipMessage(SipHdrTypeOrganization));
    if (!header || !header->pHeader)
        return nullptr;
    // The text is the message's own header's: it outlives the shell.
    char* text = nullptr;
    SipError err = E_NO_ERROR;
    if (!sip_getOrganizationFromOrganizationHdr(header.get(), &text, &err))
        return nullptr;
    return text;
}

int CMessage::setOrganizationHeaderInSipMessage(char const* pcszOrganization)
{
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::setOrganizationHeader] SipMessage is not valid",
                  getInstNumber());
        return -1;
    }
    // Null is refused and does not remove the header; deleteHeadersInSipMessage does that. An
    // empty string passes this test.
    if (!pcszOrganization) {
        SIP_TRACE(TRACE_STACK,
                  "%lX [CMessage::setOrganizationHeader] pcszOrganization parameter is not valid",
                  getInstNumber());
        return -1;
    }
    HeaderShell header;
    SipError err = E_NO_ERROR;
    if (!sip_initSipHeader(header.out(), SipHdrTypeOrganization, &err)) {
        send_alarm(ALARM_INIT_FAILED, "%lX [CMessage::%s] %s FAILED => %s", getInstNumber(),
                   "setOrganizationHeader", "sip_initSipHeader(SipHdrTypeOrganization)",
                   getVoziruErrorAsString(err));
        return -1;
    }
    // The header takes over this heap copy when the setter succeeds, so it is freed by hand only
    // when the setter refuses it.
    char* copy = strdup(pcszOrganization);
    if (!sip_setOrganizationInOrganizationHdr(header.get(), copy, &err)) {
        free(copy);
        send_alarm(ALARM_CORE_FAILED, "%lX [CMessage::%s] %s FAILED => %s", getInstNumber(),
                   "setOrganizationHeader", "sip_setOrganizationInOrganizationHdr",
                   getVoziruErrorAsString(err));
        return -1;
    }
    // The shell is lent with get(), not released, so `header` still disposes of it on both
    // outcomes.
    if (!sip_setHeader(m_pSipMessage, header.get(), &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CMessage::%s] %s FAILED => %s", getInstNumber(),
                   "setOrganizationHeader", "sip_setHeader", getVoziruErrorAsString(err));
        return -1;
    }
    return 0;
}
