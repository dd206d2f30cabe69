/*
 * Prepares the INVITE that follows a transfer: it gathers To, From, Contact, Referred-By and
 * Replaces, then writes those it has into a request. The values come singly from the caller, from
 * the context of the dialog to be replaced, or from a received REFER, which readRefer breaks down
 * into a FromRefer. Nothing in the service changes until readRefer has succeeded, after which its
 * parts are moved into the members. An empty member is simply not written, so a partly filled
 * service can still be applied.
 */
#include <sip/services/CTransferService.h>

#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipReferTo.h>
#include <sip/headers/core/CSipReferredBy.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/extension/CSipReplaces.h>
#include <sip/message/CRequest.h>
#include <sip/services/MessageWrites.h>
#include <sip/services/ServiceReports.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CSipAddrSpec.h>

using namespace sip::services;

namespace {

/// A copy of a valid header, or null after the trace that names the argument.
template <class H> std::unique_ptr<H> validCopy(H const& header, unsigned int number, char const* argument)
{
    // Used by the constructors, where an invalid argument is only traced and its slot stays empty
    // while the others are still filled.
    if (header.isValid())
        return std::make_unique<H>(header);
    SIP_TRACE(TRACE_STACK, "%4x [CTransferService::CTransferService] %s parameter is not valid", number,
              argument);
    return nullptr;
}

/// A copy of a valid header for a setter; null after its alarm.
template <class H>
std::unique_ptr<H> setterCopy(H const& header, unsigned int number, char const* setter, char const* argument)
{
    // The setters assign this result directly, so an invalid argument also drops the header held
    // before. The copy exists before that assignment frees the old header, which makes it possible
    // to pass the held header itself.
    if (header.isValid())
        return std::make_unique<H>(header);
    refused(ALARM_OP_FAILED, "%4x [CTransferService::%s] %s parameter is not valid", number, setter,
            argument);
    return nullptr;
}

std::unique_ptr<CSipReplaces> replacesOf(CContextID const& context)
{
    CSipCallID const* callId = context.getCallID();
    // The remote tag goes before the local one, the pairing that CReferService writes as to-tag
    // and from-tag. A context without a Call-ID passes null.
    return std::make_unique<CSipReplaces>(callId ? callId->getValue() : nullptr, context.getRemoteTag(),
                                          context.getLocalTag());
}

/// A URI header that holds a control character once unescaped (a line break among them) could
/// carry a header of its own into the INVITE.
bool hasControlCharacter(CSipAddrSpec const& uri)
{
    for (char const* item = uri.getFirstHeader(); item; item = uri.getNextHeader()) {
        for (char const* c = item; *c; ++c) {
            // The cast matters where char is signed: a byte such as 0xC3 would be -61, fall below
            // 0x20 and make any non-ASCII text count as a control character. A carriage return
            // (0x0D) and a line feed (0x0A) are caught by the first test, DEL by the second.
            if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f)
                return true;
        }
    }
    return false;
}

} // namespace

// Holds what one REFER yields until all of it has been read, so that a REFER which fails halfway
// leaves the service as it was.
struct CTransferService::FromRefer
{
    // Set whenever readRefer returns an object.
    std::unique_ptr<CSipTo> to;
    // Null when the URI gives no valid Replaces or one of its headers holds a control character;
    // the transfer then goes on as a plain INVITE.
    std::unique_ptr<CSipReplaces> replaces;
    std::unique_ptr<CSipReferredBy> referredBy;
};

// The caller must pass a non-null REFER. The reason is stored in why before each test, so it has
// meaning only when the result is null; after a success it still holds the text of the last test.
std::unique_ptr<CTransferService::FromRefer> CTransferService::readRefer(CRequest* refer, char const*& why)
{
    why = "No Refer-To header in REFER request";
    CSipReferTo const* referTo = refer->getReferTo();
    if (!referTo)
        return nullptr;
    CSipAddrSpec const* uri = referTo->getAddrSpec();
    why = "Refer-To URL is not a SIP-URL";
    if (!isSipUri(uri))
        return nullptr;
    auto taken = std::make_unique<FromRefer>();
    if (!hasControlCharacter(*uri)) {
        // Built from the URI with its headers still on, hence before they are removed for the To.
        // An invalid result is dropped, so that applyToMessage does not try to write it.
        taken->replaces = std::make_unique<CSipReplaces>(uri);
        if (!taken->replaces->isValid())
            taken->replaces.reset();
    }
    // Works on a copy, so the REFER keeps its URI headers. A Refer-To of sip:c@h?REPLACES=x gives
    // a To of sip:c@h, because a To must not repeat what goes into the Replaces header.
    CSipAddrSpec target(*uri);
    target.removeHeaders();
    taken->to = std::make_unique<CSipTo>(nullptr, &target, nullptr);
    // The To shares `target`, which goes with this scope: the service holds its own copy.
    taken->to = std::make_unique<CSipTo>(*taken->to);
    // Referred-By is optional, so its absence leaves the field null and does not fail the reading.
    if (CSipReferredBy const* referredBy = refer->getReferredBy())
        taken->referredBy = std::make_unique<CSipReferredBy>(*referredBy);
    return taken;
}

CTransferService::CTransferService() = default;

CTransferService::CTransferService(CSipTo const& to, CSipFrom const& from, CSipContact const& contact,
                                   CSipReferredBy const& referredBy, CSipReplaces const& replaces)
{
    m_pTo = validCopy(to, getInstNumber(), "cTo");
    takeFromAndContact(from, contact);
    m_pReferredBy = validCopy(referredBy, getInstNumber(), "cReferredBy");
    m_pReplaces = validCopy(replaces, getInstNumber(), "cReplaces");
}

CTransferService::CTransferService(CSipTo const& to, CSipFrom const& from, CSipContact const& contact,
                                   CSipReferredBy const& referredBy, CContextID const& replaced)
{
    m_pTo = validCopy(to, getInstNumber(), "cTo");
    takeFromAndContact(from, contact);
    m_pReferredBy = validCopy(referredBy, getInstNumber(), "cReferredBy");
    // Tested before replacesOf, which reads the Call-ID and tags without checking the context
    // itself.
    if (replaced.isValid())
        m_pReplaces = replacesOf(replaced);
    else
        SIP_TRACE(TRACE_STACK,
                  "%4x [CTransferService::CTransferService] cReplacesContext parameter is not valid",
                  getInstNumber());
}

CTransferService::CTransferService(CRequest* refer, CSipFrom const& from, CSipContact const& contact)
{
    if (!refer) {
        SIP_TRACE(TRACE_STACK,
                  "%4x [CTransferService::CTransferService] pReferRequest parameter is not valid",
                  getInstNumber());
        // Without a REFER the caller's From and Contact are still taken, and the rest can be
        // supplied through the setters.
        takeFromAndContact(from, contact);
        return;
    }
    char const* why = nullptr;
    std::unique_ptr<FromRefer> taken = readRefer(refer, why);
    // An unreadable REFER ends construction before From and Contact are taken, so the service
    // holds no header at all and needs the setters before it can write anything.
    if (!taken) {
        refused(ALARM_OP_FAILED, "%4x [CTransferService::applyToMessage] %s", getInstNumber(), why);
        return;
    }
    m_pTo = std::move(taken->to);
    m_pReplaces = std::move(taken->replaces);
    m_pReferredBy = std::move(taken->referredBy);
    takeFromAndContact(from, contact);
}

CTransferService::~CTransferService() = default;

// Shared by the three filling constructors, so that both headers are checked and traced in the
// same way.
void CTransferService::takeFromAndContact(CSipFrom const& from, CSipContact const& contact)
{
    m_pFrom = validCopy(from, getInstNumber(), "cFrom");
    m_pContact = validCopy(contact, getInstNumber(), "cContact");
}

int CTransferService::setTo(CSipTo const& to)
{
    m_pTo = setterCopy(to, getInstNumber(), "setTo", "cTo");
    // The slot itself tells the outcome: setterCopy leaves it null only for an invalid header,
    // after raising the alarm.
    return m_pTo ? 0 : -1;
}

int CTransferService::setFrom(CSipFrom const& from)
{
    m_pFrom = setterCopy(from, getInstNumber(), "setFrom", "cFrom");
    return m_pFrom ? 0 : -1;
}

int CTransferService::setContact(CSipContact const& contact)
{
    m_pContact = setterCopy(contact, getInstNumber(), "setContact", "cContact");
    return m_pContact ? 0 : -1;
}

int CTransferService::setReferredBy(CSipReferredBy const& referredBy)
{
    m_pReferredBy = setterCopy(referredBy, getInstNumber(), "setReferredBy", "cReferredBy");
    return m_pReferredBy ? 0 : -1;
}

int CTransferService::setReplaces(CSipReplaces const& replaces)
{
    m_pReplaces = setterCopy(replaces, getInstNumber(), "setReplaces", "cReplaces");
    return m_pReplaces ? 0 : -1;
}

int CTransferService::setReplacesFromContext(CContextID const& replaced)
{
    // Cleared before the check, so after a -1 no Replaces of an earlier dialog remains to be
    // written.
    m_pReplaces.reset();
    if (!replaced.isValid())
        return refused(
            ALARM_OP_FAILED,
            "%4x [CTransferService::setReplacesFromContext] cReplacesContext parameter is not valid",
            getInstNumber());
    m_pReplaces = replacesOf(replaced);
    return 0;
}

int CTransferService::setReferRequest(CRequest* refer)
{
    if (!refer) {
        SIP_TRACE(TRACE_STACK,
                  "%4x [CTransferService::CTransferService] pReferRequest parameter is not valid",
                  getInstNumber());
        return -1;
    }
    char const* why = nullptr;
    std::unique_ptr<FromRefer> taken = readRefer(refer, why);
    // Returns before any member is touched, so the To, Replaces and Referred-By held so far
    // survive a REFER that cannot be read.
    if (!taken) {
        SIP_TRACE(TRACE_STACK, "%4x [CTransferService::applyToMessage] %s", getInstNumber(), why);
        return -1;
    }
    // Moved even when null: a REFER without a usable Replaces clears the earlier one, which
    // belonged to another target.
    m_pReplaces = std::move(taken->replaces);
    m_pTo = std::move(taken->to);
    // Unlike Replaces, a Referred-By held before is kept when the REFER has none, so one given
    // through setReferredBy stays in force.
    if (taken->referredBy)
        m_pReferredBy = std::move(taken->referredBy);
    else
        SIP_TRACE(TRACE_STACK,
                  "%4x [CTransferService::CTransferService] No Referred-By header in REFER request",
                  getInstNumber());
    return 0;
}

int CTransferService::applyToMessage(CMessage* message)
{
    unsigned int const number = getInstNumber();
    if (!message || !message->getSipMessage())
        return refused(ALARM_OP_FAILED,
                       "%4x [CTransferService::applyToMessage] CMessage parameter is not valid", number);
    // Type 1 is a response; it must be turned away before the cast to CRequest below.
    if (message->getMessageType() == 1)
        return refused(ALARM_OP_FAILED,
                       "%4x [CTransferService::applyToMessage] This service only can be applied to a request",
                       number);
    auto& request = static_cast<CRequest&>(*message);
    // From, Contact and To are the headers whose refusal ends the call with -1. Those written
    // before the refusal stay in the request.
    if (m_pFrom && putFrom(request, *m_pFrom) != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CTransferService::applyToMessage] setFromHeaderInSipMessage FAILED", number);
    if (m_pContact) {
        if (putFirstContact(request, *m_pContact) != 0)
            return refused(ALARM_OP_FAILED,
                           "%4x [CTransferService::applyToMessage] setContactHeaderInSipMessage FAILED",
                           number);
        SIP_TRACE(TRACE_STACK,
                  "%4x [CTransferService::applyToMessage] Initialize Contact wrapper[0] in CMessage", number);
    }
    if (m_pReplaces)
        putReplaces(request, *m_pReplaces); // optional: a refused one is left out
    if (m_pTo && putTo(request, *m_pTo) != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CTransferService::applyToMessage] setToHeaderInSipMessage FAILED", number);
    // The result is not examined, so a refused Referred-By does not stop the INVITE, whereas
    // CReferService returns -1 in that case.
    if (m_pReferredBy)
        putReferredBy(request, *m_pReferredBy);
    return 0;
}
