#include <sip/services/CAppSipMessageService.h>

#include <sip/headers/core/CSipStatusLine.h>
#include <sip/message/CMessage.h>
#include <sip/platform/parser/SipLineFields.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/BodyPlacement.h>
#include <sip/stack/CoreErrors.h>

using namespace sip::services;

CAppSipMessageService::CAppSipMessageService(CMessage const* message)
{
    if (!message || !message->getSipMessage()) {
        traceRefusal("CAppSipMessageService", "pcMessage parameter is not valid");
        return;
    }
    m_fragment = MessageRef::share(message->getSipMessage());
}

CAppSipMessageService::CAppSipMessageService(SipMessage const* message)
{
    if (!message) {
        traceRefusal("CAppSipMessageService", "pcSipMessage parameter is not valid");
        return;
    }
    m_fragment = MessageRef::share(const_cast<SipMessage*>(message));
}

CAppSipMessageService::CAppSipMessageService(CSipStatusLine const* line)
{
    setStatusLine(line);
}

void CAppSipMessageService::traceRefusal(char const* method, char const* what) const
{
    SIP_TRACE(TRACE_DEBUG, "%4X [CAppSipMessageService::%s] %s", getInstNumber(), method, what);
}

int CAppSipMessageService::setMessage(CMessage const* message)
{
    // The new reference is taken before the old one goes: the message held may be given again.
    MessageRef next = message ? MessageRef::share(message->getSipMessage()) : MessageRef();
    m_fragment = std::move(next);
    if (!m_fragment) {
        traceRefusal("setMessage", "pcMessage parameter is not valid");
        return -1;
    }
    return 0;
}

int CAppSipMessageService::setStatusLine(CSipStatusLine const* line)
{
    m_fragment.reset();
    if (!line || !line->getCoreStatusLine()) {
        traceRefusal("setStatusLine", "pcStatusLine parameter is not valid");
        return -1;
    }
    auto failed = [this](char const* function, SipError err) {
        SIP_TRACE(TRACE_DEBUG, "%4X [CAppSipMessageService::%s] %s FAILED => %s", getInstNumber(),
                  "setStatusLine", function, stack::getVoziruErrorAsString(err));
        return -1;
    };
    MessageRef fragment;
    SipError err = E_NO_ERROR;
    if (!sip_initSipMessage(fragment.out(), SipMessageResponse, &err))
        return failed("sip_initSipMessage", err);
    // A copy of the line: later edits of the caller's line do not reach the fragment.
    StatusLineRef copy;
    if (!sip_initSipStatusLine(copy.out(), &err) ||
        !sip_cloneSipStatusLine(copy.get(), line->getCoreStatusLine(), &err))
        return failed("sip_cloneSipStatusLine", err);
    if (!sip_setStatusLineInSipRespMsg(fragment.get(), copy.get(), &err))
        return failed("sip_setStatusLineInSipRespMsg", err);
    m_fragment = std::move(fragment);
    return 0;
}

int CAppSipMessageService::setStatusLine(stack::SipResponseValue code, char const* reason)
{
    CSipStatusLine const line(code, reason);
    return setStatusLine(&line);
}

int CAppSipMessageService::applyToMessage(CMessage* message)
{
    if (!message || !message->getSipMessage()) {
        send_alarm(ALARM_OP_FAILED, "%4X [CAppSipMessageService::%s] %s", getInstNumber(), "applyToMessage",
                   "CMessage parameter is not valid");
        return -1;
    }
    if (!m_fragment) {
        send_alarm(ALARM_OP_FAILED, "%4X [CAppSipMessageService::%s] %s", getInstNumber(), "applyToMessage",
                   "No Message to be set in message's body");
        return 0;
    }
    BodyAlarms const reports{.className = "CAppSipMessageService",
                             .initHeader = 0,
                             .setHeader = 0,
                             .setMediaType = 0,
                             .initUnknown = 0,
                             .setBuffer = 0,
                             .initBody = 0,
                             .fillBody = 0,
                             .initMime = 0,
                             .setContentTypeInMime = 0,
                             .setMimeInBody = 0,
                             .bodyCount = 0,
                             .insertBody = 0,
                             .traced = true,
                             .instNumber = getInstNumber()};
    SipMessage* fragment = m_fragment.get();
    return putFirstBody(*message, reports, "message/sipfrag", [&reports, fragment] {
        return makeBody(reports, SipAppSipBody, "sip_setSipMessageInMsgBody",
                        [fragment](SipMsgBody* body, SipError* err) {
                            return sip_setSipMessageInMsgBody(body, fragment, err);
                        });
    });
}
