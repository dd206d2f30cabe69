#include <sip/services/CCreationService.h>

#include <sip/message/CRequest.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/MessageWrites.h>
#include <sip/services/ServiceReports.h>

using sip::message::Wrapped;
using sip::services::refused;

namespace {

/// A copy of a valid header or URI, else none.
template <class X> std::unique_ptr<X> validCopy(X const& given)
{
    return given.isValid() ? std::make_unique<X>(given) : nullptr;
}

} // namespace

CCreationService::CCreationService() = default;

CCreationService::CCreationService(CSipTo const& to, CSipFrom const& from, CSipContact const& contact,
                                   CSipAddrSpec const* requestUri, CTransport::_TransportProtocol transport,
                                   char const* organization)
    : m_pTo(validCopy(to)), m_pFrom(validCopy(from)), m_pContact(validCopy(contact)), m_iTransport(transport)
{
    if (!m_pTo)
        SIP_TRACE(TRACE_STACK, "%4x [CCreationService::CCreationService] cTo parameter is not valid",
                  getInstNumber());
    if (!m_pFrom)
        SIP_TRACE(TRACE_STACK, "%4x [CCreationService::CCreationService] cFrom parameter is not valid",
                  getInstNumber());
    if (!m_pContact)
        SIP_TRACE(TRACE_STACK, "%4x [CCreationService::CCreationService] cContact parameter is not valid",
                  getInstNumber());
    if (!requestUri)
        SIP_TRACE(TRACE_STACK, "%4x [CCreationService::CCreationService] No Request-URI", getInstNumber());
    else
        m_pRequestURI = validCopy(*requestUri);
    setOrganization(organization);
}

CCreationService::~CCreationService() = default;

namespace {

/// The setters' rule: the copy is made before the held one goes, so a service may be given what it
/// holds. False when the argument is not valid, and nothing is held then.
template <class X> bool hold(std::unique_ptr<X>& field, X const& given)
{
    field = validCopy(given);
    return field != nullptr;
}

} // namespace

int CCreationService::setTo(CSipTo const& to)
{
    if (hold(m_pTo, to))
        return 0;
    return refused(ALARM_OP_FAILED, "%4x [CCreationService::setTo] cTo parameter is not valid",
                   getInstNumber());
}

int CCreationService::setFrom(CSipFrom const& from)
{
    if (hold(m_pFrom, from))
        return 0;
    return refused(ALARM_OP_FAILED, "%4x [CCreationService::setFrom] cFrom parameter is not valid",
                   getInstNumber());
}

int CCreationService::setContact(CSipContact const& contact)
{
    if (hold(m_pContact, contact))
        return 0;
    return refused(ALARM_OP_FAILED, "%4x [CCreationService::setContact] cContact parameter is not valid",
                   getInstNumber());
}

int CCreationService::setRequestURI(CSipAddrSpec const& requestUri)
{
    if (hold(m_pRequestURI, requestUri))
        return 0;
    return refused(ALARM_OP_FAILED,
                   "%4x [CCreationService::setRequestURI] cRequestURI parameter is not valid",
                   getInstNumber());
}

int CCreationService::setOrganization(char const* organization)
{
    m_strOrganization = organization ? organization : "";
    return 0;
}

int CCreationService::setTransportProtocol(CTransport::_TransportProtocol transport)
{
    m_iTransport = transport;
    return 0;
}

int CCreationService::setLocalPort(int port)
{
    m_iLocalPort = port;
    return 0;
}

int CCreationService::putRequestLine(CMessage* message, CSipAddrSpec const& uri)
{
    // The line gets a URI of its own: creation and routing edit the request's line later.
    if (sip::services::putRequestLine(*static_cast<CRequest*>(message), stack::NO_METHOD, uri) != 0)
        return refused(ALARM_INIT_FAILED,
                       "%4x [CCreationService::applyToMessage] setReqLineInSipMessage FAILED",
                       getInstNumber());
    return 0;
}

int CCreationService::applyToMessage(CMessage* message)
{
    if (!message || !message->isValid())
        return refused(ALARM_INIT_FAILED,
                       "%4x [CCreationService::applyToMessage] CMessage parameter is not valid",
                       getInstNumber());
    bool const request = message->getMessageType() == 0;

    // Creation writes tags into the headers it is given: each message gets copies of its own.
    if (m_pTo) {
        CSipTo copy(*m_pTo);
        if (message->setToHeaderInSipMessage(&copy, 0) == -1)
            return refused(ALARM_INIT_FAILED,
                           "%4x [CCreationService::applyToMessage] setToHeaderInSipMessage FAILED",
                           getInstNumber());
        message->markHeaderSet(Wrapped::To);
    }
    if (m_pFrom) {
        CSipFrom copy(*m_pFrom);
        if (message->setFromHeaderInSipMessage(&copy, 0) == -1)
            return refused(ALARM_INIT_FAILED,
                           "%4x [CCreationService::applyToMessage] setFromHeaderInSipMessage FAILED",
                           getInstNumber());
        message->markHeaderSet(Wrapped::From);
    }
    if (m_pContact) {
        CSipAddrSpec* uri = m_pContact->getAddrSpec();
        if (uri && !uri->getTransportParamAsString())
            uri->setTransportParam(m_iTransport, uri->getType() == stack::SipAddrSpecSips ? 0 : 1);
        CSipContact const copy(*m_pContact);
        if (message->setContactHeaderInSipMessage(&copy, 0, 0) == -1)
            return refused(ALARM_INIT_FAILED,
                           "%4x [CCreationService::applyToMessage] setContactHeaderInSipMessage FAILED",
                           getInstNumber());
        SIP_TRACE(TRACE_STACK,
                  "%4x [CCreationService::applyToMessage] Initialize Contact wrapper[0] in CMessage",
                  getInstNumber());
        message->markHeaderSet(Wrapped::Contact);
    }
    if (m_pRequestURI) {
        if (!request)
            return refused(ALARM_INIT_FAILED,
                           "%4x [CCreationService::applyToMessage] Request line cannot be set for a response",
                           getInstNumber());
        if (m_iTransport != CTransport::UDP && isSipUri(m_pRequestURI.get()))
            m_pRequestURI->setTransportParam(m_iTransport, 0);
        if (putRequestLine(message, *m_pRequestURI) != 0)
            return -1;
    } else if (request && m_iTransport != CTransport::UDP && m_pTo && isSipUri(m_pTo->getAddrSpec())) {
        CSipAddrSpec uri(*m_pTo->getAddrSpec());
        uri.setTransportParam(m_iTransport, 0);
        if (putRequestLine(message, uri) != 0)
            return -1;
    }
    if (!m_strOrganization.empty() &&
        message->setOrganizationHeaderInSipMessage(m_strOrganization.c_str()) == -1)
        return refused(ALARM_INIT_FAILED,
                       "%4x [CCreationService::applyToMessage] CMessage::setOrganizationHeader FAILED",
                       getInstNumber());
    if (request)
        message->setProtocol(m_iTransport);
    return 0;
}
