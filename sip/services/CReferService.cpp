/*
 * Keeps an optional Refer-To and an optional Referred-By and copies them into a request when the
 * service is applied. The constructor and setters admit valid headers alone, so a null pointer
 * means there is nothing to write for that header. The target dialog is not stored apart: its text
 * is appended to the URI inside the held Refer-To, which ties setTargetContext to a Refer-To given
 * before it. Failures in the setters and in applyToMessage go through refused, which raises the
 * alarm and supplies the -1.
 */
#include <sip/services/CReferService.h>

#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipReferTo.h>
#include <sip/headers/core/CSipReferredBy.h>
#include <sip/message/CRequest.h>
#include <sip/services/MessageWrites.h>
#include <sip/services/ServiceReports.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CSipAddrSpec.h>

#include <string>

using namespace sip::services;

namespace {

// Treats a null tag and an empty one alike, so that appendReplaces writes no tag parameter without
// a value.
bool isSet(char const* text)
{
    return text && *text;
}

} // namespace

CReferService::CReferService() = default;

CReferService::CReferService(CSipReferTo const& referTo, CSipReferredBy const& referredBy,
                             CContextID const* target)
{
    if (referTo.isValid())
        m_pReferTo = std::make_unique<CSipReferTo>(referTo);
    else
        refused(ALARM_OP_FAILED, "%4x [CReferService::CReferService] cReferTo parameter is not valid",
                getInstNumber());
    if (referredBy.isValid())
        m_pReferredBy = std::make_unique<CSipReferredBy>(referredBy);
    else
        refused(ALARM_OP_FAILED, "%4x [CReferService::CReferService] cReferredBy parameter is not valid",
                getInstNumber());
    // The hasSipReferTo test has to come before appendReplaces, which uses m_pReferTo and its URI
    // with no null check of its own.
    if (hasSipReferTo() && target && target->isValid())
        appendReplaces(*target);
}

// Defined here because the header only forward-declares the two held types, and unique_ptr needs a
// complete type to delete.
CReferService::~CReferService() = default;

bool CReferService::hasSipReferTo() const
{
    // With no Refer-To held the URI is null, and isSipUri answers for that case too.
    CSipAddrSpec const* uri = m_pReferTo ? m_pReferTo->getAddrSpec() : nullptr;
    return isSipUri(uri);
}

// Callers must have seen hasSipReferTo return true. A Call-ID of a1@h, a remote tag 77 and a local
// tag 42 give REPLACES=a1@h;to-tag=77;from-tag=42, still unescaped when it is passed to
// appendHeader.
int CReferService::appendReplaces(CContextID const& target)
{
    CSipCallID const* callId = target.getCallID();
    std::string text = "REPLACES=";
    if (callId && callId->getValue())
        text += callId->getValue();
    // The tags are written as the transfer target sees the dialog: our remote tag is its own local
    // tag, which Replaces names to-tag (RFC 3891).
    if (isSet(target.getRemoteTag()))
        text += std::string(";to-tag=") + target.getRemoteTag();
    if (isSet(target.getLocalTag()))
        text += std::string(";from-tag=") + target.getLocalTag();
    return m_pReferTo->getAddrSpec()->appendHeader(text.c_str(), 0) == 0 ? 0 : -1;
}

int CReferService::setReferTo(CSipReferTo const& referTo)
{
    // The copy is made before the held header goes, so the held one may be given.
    std::unique_ptr<CSipReferTo> next = referTo.isValid() ? std::make_unique<CSipReferTo>(referTo) : nullptr;
    // A REPLACES appended earlier lived in the old header's URI and goes with it, so
    // setTargetContext has to be called again after a new Refer-To.
    m_pReferTo = std::move(next);
    if (!m_pReferTo)
        return refused(ALARM_OP_FAILED, "%4x [CReferService::setReferTo] cReferTo parameter is not valid",
                       getInstNumber());
    return 0;
}

int CReferService::setReferredBy(CSipReferredBy const& referredBy)
{
    // Copied before the assignment below frees the old header, as in setReferTo, because the
    // argument may be that very header.
    std::unique_ptr<CSipReferredBy> next =
        referredBy.isValid() ? std::make_unique<CSipReferredBy>(referredBy) : nullptr;
    m_pReferredBy = std::move(next);
    if (!m_pReferredBy)
        return refused(ALARM_OP_FAILED,
                       "%4x [CReferService::setReferredBy] cReferredBy parameter is not valid",
                       getInstNumber());
    return 0;
}

int CReferService::setTargetContext(CContextID const& target)
{
    if (!target.isValid())
        return refused(ALARM_OP_FAILED,
                       "%4x [CReferService::setTargetContext] cTargetContext parameter is not valid",
                       getInstNumber());
    // Checked here as well as in the constructor, since a later setReferTo may have left no header
    // or one whose URI is of another scheme.
    if (!hasSipReferTo())
        return refused(ALARM_OP_FAILED, "%4x [CReferService::setTargetContext] Refer-To is not valid",
                       getInstNumber());
    if (appendReplaces(target) != 0)
        return refused(ALARM_OP_FAILED, "%4x [CReferService::setTargetContext] appendHeader FAILED",
                       getInstNumber());
    return 0;
}

int CReferService::applyToMessage(CMessage* message)
{
    unsigned int const number = getInstNumber();
    if (!message || !message->getSipMessage())
        return refused(ALARM_OP_FAILED, "%4x [CReferService::applyToMessage] pMessage parameter is not valid",
                       number);
    // Type 0 is a request; the cast to CRequest below relies on this test.
    if (message->getMessageType() != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CReferService::applyToMessage] This can only be applied to a request", number);
    auto& request = static_cast<CRequest&>(*message);
    if (m_pReferTo) {
        if (putReferTo(request, *m_pReferTo) != 0)
            return refused(ALARM_OP_FAILED,
                           "%4x [CReferService::applyToMessage] setReferToInSipMessage FAILED", number);
        SIP_TRACE(TRACE_STACK, "%4x [CReferService::applyToMessage] Initialize ReferTo wrapper in CMessage",
                  number);
    }
    // A failure here leaves the Refer-To already written in the message. With neither header held,
    // the method writes nothing and returns 0.
    if (m_pReferredBy) {
        if (putReferredBy(request, *m_pReferredBy) != 0)
            return refused(ALARM_OP_FAILED,
                           "%4x [CReferService::applyToMessage] setReferredByInSipMessage FAILED", number);
        SIP_TRACE(TRACE_STACK,
                  "%4x [CReferService::applyToMessage] Initialize ReferredBy wrapper in CMessage", number);
    }
    return 0;
}
