#include <sip/services/CProxiedResponseService.h>

#include <sip/headers/core/CSipVia.h>
#include <sip/headers/routing/CSipRequire.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/ServiceReports.h>
#include <sip/stack/ParamLabels.h>

using sip::message::Wrapped;
using sip::services::refused;

namespace {

constexpr unsigned int StatusLineBit = 0x1;

} // namespace

CProxiedResponseService::CProxiedResponseService(CResponse* receivedResponse, unsigned int sessionInterval)
    : m_pReceivedResponse(receivedResponse)
{
    if (!receivedResponse)
        send_alarm(
            ALARM_OP_FAILED,
            "%4x [CProxiedResponseService::CProxiedResponseService] pcReceivedResponse parameter is NULL",
            getInstNumber());
    if (sessionInterval != 0)
        m_pSessionExpires = std::make_unique<CSipSessionExpires>(sessionInterval, "uac");
}

CProxiedResponseService::~CProxiedResponseService() = default;

bool CProxiedResponseService::addsSessionTimer() const
{
    if (!m_pSessionExpires || m_pReceivedResponse->getSessionExpires())
        return false;
    CRequest const* forwarded = m_pReceivedResponse->getPreviousRequest();
    if (!forwarded)
        return false;
    if (!forwarded->isSupported(stack::SIP_TIMER_OPTION_TAG) &&
        !forwarded->isRequire(stack::SIP_TIMER_OPTION_TAG))
        return false;
    stack::SipResponseValue const code = m_pReceivedResponse->getResponse();
    return forwarded->isRouted() && code >= 200 && code <= 202;
}

int CProxiedResponseService::applyToMessage(CMessage* message)
{
    if (!message || !message->isValid())
        return refused(ALARM_OP_FAILED,
                       "%4x [CProxiedResponseService::applyToMessage] pMessage parameter is not valid",
                       getInstNumber());
    if (!m_pReceivedResponse)
        return refused(ALARM_OP_FAILED,
                       "%4x [CProxiedResponseService::applyToMessage] Received request invalid",
                       getInstNumber());
    if (message->getMessageType() == 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CProxiedResponseService::applyToMessage] This message is not a response",
                       getInstNumber());
    auto& response = static_cast<CResponse&>(*message);
    SipError err = E_NO_ERROR;
    if (!sip::services::copyCoreMessage(response, *m_pReceivedResponse, err))
        return sip::services::coreRefused(getInstNumber(), "CProxiedResponseService", "applyToMessage",
                                          "sip_cloneSipMessage", err);
    // Creation keeps the received status line, Call-ID, To with its tag, From and CSeq.
    response.setProxied(1);
    response.m_ulHeadersSet = 0;
    response.m_ulResponseHeadersSet = 0;
    if (response.getStatusLine())
        response.m_ulResponseHeadersSet |= StatusLineBit;
    sip::services::markHeldHeaders(response, {Wrapped::CallId, Wrapped::To, Wrapped::From, Wrapped::CSeq});

    // RFC 3261, 16.7 step 3: the proxy's own Via goes; a response whose top Via is another's
    // gets the Vias of the request it answers from creation.
    CSipVia const* top = response.getFirstViaHeader();
    if (!top)
        return refused(ALARM_OP_FAILED,
                       "%4x [CProxiedResponseService::applyToMessage] no Via in received response",
                       getInstNumber());
    if (response.isMyViaHeader(top)) {
        response.deleteViaAtIndexInSipMessage(0, 1);
        if (response.getViaHeadersCount() == 0)
            return refused(
                ALARM_OP_FAILED,
                "%4x [CProxiedResponseService::applyToMessage] no more Via headers in the response",
                getInstNumber());
        response.markHeaderSet(Wrapped::Via);
    }
    if (m_bRemoveAuthenticate && (response.deleteHeadersInSipMessage(SipHdrTypeProxyAuthenticate) != 0 ||
                                  response.deleteHeadersInSipMessage(SipHdrTypeWwwAuthenticate) != 0))
        return refused(
            ALARM_OP_FAILED,
            "%4x [CProxiedResponseService::applyToMessage] Delete existing Authenticate headers FAILED",
            getInstNumber());

    if (addsSessionTimer()) {
        CSipSessionExpires const sessionExpires(*m_pSessionExpires);
        if (response.setSessionExpiresHeaderInSipMessage(&sessionExpires, 0) == -1)
            return refused(ALARM_OP_FAILED,
                           "%4x [CProxiedResponseService::applyToMessage] "
                           "CMessage::setSessionExpiresHeaderInSipMessage FAILED",
                           getInstNumber());
        response.markHeaderSet(Wrapped::SessionExpires);
        if (!m_pReceivedResponse->isRequire(stack::SIP_TIMER_OPTION_TAG)) {
            CSipRequire timer(stack::SIP_TIMER_OPTION_TAG);
            if (response.setRequireHeaderInSipMessage(&timer, 0, 0) == -1)
                return refused(
                    ALARM_OP_FAILED,
                    "%4x [CProxiedResponseService::applyToMessage] CMessage::setRequireHeaderInSipMessage "
                    "FAILED",
                    getInstNumber());
            response.markHeaderSet(Wrapped::Require);
        }
    }
    // The received response learns the context of this one when creation has made it.
    response.setProxiedContext(m_pReceivedResponse);
    response.setProxiedContextOnCreation(m_pReceivedResponse);
    return 0;
}
