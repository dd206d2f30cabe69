/*
 * Leads the messages that a dispatcher offers to a manager to the call filed under their Call-ID,
 * and has callFactory make a call when none is found. The return value steers the dispatcher:
 * E_MGR_NOT_AFFECTED sends the message on to the next manager, while another value ends the
 * search. In degraded mode known calls go on, but no new ones are made. A manager that refuses a
 * message later takes up the search again through the notifyAsyncRejected methods, which rely on
 * the index that the dispatcher stored in the message.
 */
#include <sip/io/CCallManager.h>

#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/io/CCall.h>
#include <sip/io/CDispatcher.h>
#include <sip/io/CIOCom.h>
#include <sip/io/CObserver.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/TextCopy.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/CHeadersService.h>
#include <sip/stack/CMngData.h>

namespace {

constexpr stack::SipResponseValue SERVICE_UNAVAILABLE = 503;
/// When a peer turned away in degraded mode may try again, in seconds.
constexpr unsigned int DEGRADED_RETRY_AFTER = 120;

// Null when the message has no Call-ID header; the callers then make no call for it.
char const* callIdOf(CMessage const& message)
{
    CSipCallID const* callId = message.getCallId();
    return callId != nullptr ? callId->getValue() : nullptr;
}

// A BYE ends a dialog, so it needs the To tag that names it (RFC 3261, 15.1.2).
bool isByeWithoutToTag(CRequest const& request)
{
    if (request.getMethod() != stack::BYE)
        return false;
    CSipTo const* to = request.getTo();
    // A BYE with no To header at all gives false here, so it goes on to the lookup by Call-ID.
    return to != nullptr && to->getTag() == nullptr;
}

} // namespace

// No call or dialog takes part: the response comes straight from the request, and the message that
// respond() returns is released here because nobody keeps it.
void CCallManager::answerStatelessly(CRequest* request, stack::SipResponseValue code)
{
    CMessage::release(request->respond(code, nullptr, nullptr));
}

void CCallManager::answerDegraded(CRequest* request)
{
    CHeadersService headers;
    headers.setRetryAfter(DEGRADED_RETRY_AFTER);
    CMessage::release(request->respond(SERVICE_UNAVAILABLE, &headers, nullptr));
}

int CCallManager::onIncomingRequest(CRequest* request, stack::SipResponseValue& code)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCallManager::onIncomingRequest()]", getInstNumber());
    if (request == nullptr)
        return -1;
    // Comes before the lookup, so such a BYE is refused even when its Call-ID names a running
    // call. The 1 returned ends the dispatch, which keeps a further manager from answering as
    // well.
    if (isByeWithoutToTag(*request)) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [Warning][CCallManager::onIncomingRequest()] A BYE Request Found without To Tag",
                  getInstNumber());
        answerStatelessly(request, stack::NO_SUCH_CALL);
        return 1;
    }
    char const* const callId = callIdOf(*request);
    CCall* call = getInCallMap(callId);
    if (call == nullptr) {
        stack::SipRequestMethod const method = request->getMethod();
        // Only requests outside known calls get this far. The test precedes the one for BYE, so in
        // degraded mode a stray BYE gets 503 and not NO_SUCH_CALL. The 0 returned stops the
        // dispatcher, whose default manager would otherwise answer too.
        if (m_pMngData != nullptr && m_pMngData->getStackDegradedModeEnabled() != 0) {
            // SIP has no response to an ACK, so it is dropped in silence.
            if (method != stack::ACK)
                answerDegraded(request);
            return 0;
        }
        if (method == stack::ACK) {
            SIP_TRACE(
                TRACE_STACK,
                "%4x [CCallManager::onIncomingRequest()] ACK recieved for a terminated Call - Ignoring ",
                getInstNumber());
            return 0;
        }
        if (method == stack::BYE) {
            SIP_TRACE(
                TRACE_STACK,
                "%4x [CCallManager::onIncomingRequest()] BYE recieved for a terminated Call - Ignoring ",
                getInstNumber());
            answerStatelessly(request, stack::NO_SUCH_CALL);
            return 1;
        }
        SIP_TRACE(TRACE_STACK,
                  "%4x [CCallManager::onIncomingRequest()] creates a new Call if this request doesn't refer "
                  "to any old call",
                  getInstNumber());
        // Without a Call-ID there is no key to file a call under, so none is made and the request
        // fails with -1.
        call = callId != nullptr ? callFactory(callId) : nullptr;
        if (call == nullptr) {
            send_alarm(ALARM_INIT_FAILED, "%4x [CCallManager::onIncomingRequest()] No call", getInstNumber());
            return -1;
        }
        // Filed before it sees the request, so that the lookup further down can find it if it
        // refuses.
        insertInCallMap(callId, call);
    }
    // The Call-ID text may go with the call (every request keeps a copy while its call takes it):
    // the traces below use the copy.
    sip::support::TextCopy const key(callId);
    // The call may change `code`, which is the answer the default manager gives if every manager
    // refuses.
    int const result = call->receiveRequest(request, code);
    // The observer hears only of requests that a call took with 0, not of those dropped above with
    // the same value.
    if (result == 0 && m_pObserver != nullptr)
        m_pObserver->receiveRequest(request);
    if (result == E_MGR_NOT_AFFECTED) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCallManager::onIncomingRequest()] E_MGR_NOT_AFFECTED, for call %s",
                  getInstNumber(), key.c_str());
        // The call may have closed meanwhile.
        if (CCall* still = getInCallMap(key.c_str())) {
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CCallManager::onIncomingRequest()] E_MGR_NOT_AFFECTED, kill session for call %4x",
                      getInstNumber(), still->getInstNumber());
            // The dispatcher now offers the request to the next manager, so this manager's session
            // for it must not stay behind.
            still->killSession();
        }
    }
    return result;
}

int CCallManager::onIncomingResponse(CResponse* response)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCallManager::onIncomingResponse]", getInstNumber());
    if (response == nullptr)
        return -1;
    char const* const callId = callIdOf(*response);
    if (CCall* call = getInCallMap(callId)) {
        int const result = call->receiveResponse(response);
        if (result == 0 && m_pObserver != nullptr)
            m_pObserver->receiveResponse(response);
        return result;
    }
    // A response can't be answered, so a stray one is just dropped; the 0 keeps the dispatcher
    // from offering it further.
    if (m_pMngData != nullptr && m_pMngData->getStackDegradedModeEnabled() != 0)
        return 0;
    CCall* call = callId != nullptr ? callFactory(callId) : nullptr;
    if (call == nullptr)
        return -1;
    insertInCallMap(callId, call);
    // CCall::receiveResponse finds no dialog in a new call, so it reports the response as out of
    // context and lets the call close. The observer isn't told on this path.
    return call->receiveResponse(response);
}

namespace {

// Null as soon as one link is missing: configuration, communicator or receiver. Both methods below
// then return -1.
CDispatcher* dispatcherOf(CMngData const* mngData)
{
    CIOCom const* ioCom = mngData != nullptr ? mngData->getIOCom() : nullptr;
    return ioCom != nullptr ? ioCom->getReceiver() : nullptr;
}

} // namespace

// Resumes the dispatch one past the stored index: a request refused by the manager at index 1 goes
// on at 2. When no registered manager is left from there, the default manager gets it.
int CCallManager::notifyAsyncRejectedRequest(CRequest* request)
{
    SIP_TRACE(TRACE_DEBUG, "[CCallManager::notifyAsyncRejectedRequest()]");
    CDispatcher* dispatcher = dispatcherOf(m_pMngData);
    if (dispatcher == nullptr || request == nullptr)
        return -1;
    return dispatcher->processRequestFromManagerIndex(request, request->getManagerIndex() + 1);
}

// Resumes in the same way for a response, but no default manager waits at the end: unclaimed, it
// yields E_MGR_NOT_AFFECTED.
int CCallManager::notifyAsyncRejectedResponse(CResponse* response)
{
    SIP_TRACE(TRACE_DEBUG, "[CCallManager::notifyAsyncRejectedResponse()]");
    CDispatcher* dispatcher = dispatcherOf(m_pMngData);
    if (dispatcher == nullptr || response == nullptr)
        return -1;
    return dispatcher->processResponseFromManagerIndex(response, response->getManagerIndex() + 1);
}
