/*
 * Collects the headers of a subscription and writes them into a request on each application.
 * Contact, Event and Expires have one slot each, where a new header replaces the old; Allow-Events
 * headers accumulate in a list. applyToMessage writes the filled slots first and then the list,
 * stopping at the first refusal.
 */
#include <sip/services/CSubscribeService.h>

#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/routing/CSipAllowEvents.h>
#include <sip/headers/session/CSipEvent.h>
#include <sip/message/CMessage.h>
#include <sip/services/HeldHeaders.h>
#include <sip/services/MessageWrites.h>
#include <sip/services/ServiceReports.h>

using namespace sip::services;

CSubscribeService::CSubscribeService() = default;

CSubscribeService::CSubscribeService(CSipContact const* contact, CSipEvent const* event)
{
    // A share of 0 asks holdHeader for a deep copy, so the caller may change or delete its header
    // afterwards.
    if (contact)
        m_pContact = holdHeader(*contact, 0);
    if (event)
        m_pEvent = holdHeader(*event, 0);
}

// The held types are complete only in this source, and the unique_ptr members need that to delete
// them.
CSubscribeService::~CSubscribeService() = default;

int CSubscribeService::setContact(CSipContact const& contact, char share)
{
    // A non-zero share keeps a wrapper of the caller's header in place of a deep copy, so the
    // choice decides whether the two stay linked.
    m_pContact = holdHeader(contact, share);
    return 0;
}

int CSubscribeService::setEvent(CSipEvent const& event, char share)
{
    m_pEvent = holdHeader(event, share);
    return 0;
}

int CSubscribeService::setExpires(CSipExpires const& expires, char share)
{
    m_pExpires = holdHeader(expires, share);
    return 0;
}

int CSubscribeService::addAllowEventsHeader(CSipAllowEvents const& allowEvents, char share)
{
    // Nothing is compared with the entries already held, so adding the same header twice puts it
    // twice.
    m_allowEvents.push_back(holdHeader(allowEvents, share));
    return 0;
}

int CSubscribeService::applyToMessage(CMessage* message)
{
    unsigned int const number = getInstNumber();
    if (!message || !message->getSipMessage())
        return refused(ALARM_OP_FAILED,
                       "%4x [CSubscribeService::applyToMessage] CMessage parameter is not valid", number);
    if (message->getMessageType() == 1)
        return refused(
            ALARM_OP_FAILED,
            "%4x [CSubscribeService::applyToMessage] This service only can be applied to a request", number);
    // An empty slot is skipped, not refused: a service that holds nothing returns 0 and leaves the
    // request as it was.
    if (m_pContact && putFirstContact(*message, *m_pContact) != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CSubscribeService::applyToMessage] setContactHeaderInSipMessage FAILED", number);
    if (m_pEvent && putEvent(*message, *m_pEvent) != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CSubscribeService::applyToMessage] CMessage::setEventHeaderInSipMessage FAILED",
                       number);
    if (m_pExpires && putExpires(*message, *m_pExpires) != 0)
        return refused(
            ALARM_OP_FAILED,
            "%4x [CSubscribeService::applyToMessage] CMessage::setExpiresHeaderInSipMessage FAILED", number);
    // Inserted from the last to the first at the top: the request lists them in the order they
    // were added, ahead of its own.
    for (auto held = m_allowEvents.rbegin(); held != m_allowEvents.rend(); ++held) {
        // With A and B added and X already in the request, B goes in at index 0 to give B, X, then
        // A to give A, B, X. The local copy keeps the held header out of the message's hands.
        CSipAllowEvents copy(**held);
        if (message->setAllowEventsHeaderInSipMessage(&copy, 0, 0) != 0)
            return refused(
                ALARM_OP_FAILED,
                "%4x [CHeadersService::applyToMessage] CMessage::setAllowEventsHeaderInSipMessage FAILED",
                number);
        // Marked on each pass, so an Allow-Events already inserted stays marked when a later one
        // is refused.
        message->markHeaderSet(sip::message::Wrapped::AllowEvents);
    }
    return 0;
}
