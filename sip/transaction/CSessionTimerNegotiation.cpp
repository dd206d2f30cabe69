// How a session-timer context follows the refresh requests and responses of its dialog
// (RFC 4028): support, Min-SE, the interval and its refresher, the refresh method, and when the
// timers start.

#include <sip/transaction/CSessionTimerContext.h>

#include <sip/headers/routing/CSipAllow.h>
#include <sip/headers/session/CSipMinSE.h>
#include <sip/headers/session/CSipSessionExpires.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/ParamLabels.h>
#include <sip/stack/StackDefaults.h>

#include <cstring>
#include <strings.h>

namespace {

constexpr int RequestType = 0;
constexpr int ResponseType = 1;
constexpr unsigned int MinimumInterval = stack::DEFAULT_SESSION_TIMER_MIN_SE;

} // namespace

void CSessionTimerContext::update(CMessage const* message, char isClient)
{
    // The Min-SE must be updated before the interval, which is held against it: a message with
    // Min-SE 600 and Session-Expires 300 first sets the bound to 600 and then raises the interval
    // to 600. The callers have already ruled out a null message.
    updateSupported(message, isClient);
    updateMinSE(message->getMinSE());
    updateSessionExpires(message->getSessionExpires(), isClient);
}

void CSessionTimerContext::updateAfterRefreshCreation(CRequest const* request)
{
    if (!request)
        return;
    SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateAfterRefreshCreation] Update CSessionTimerContext "
                            "(refresh creation)");
    // The flag tells who sent the request, for responses as well: 1 in both methods where this
    // side is the client, 0 in the two where it is the server.
    update(request, 1);
}

void CSessionTimerContext::updateAfterRefreshReception(CRequest const* request)
{
    if (!request)
        return;
    SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateAfterRefreshReception] Update CSessionTimerContext "
                            "(refresh reception)");
    update(request, 0);
    // The method is learned from received messages only, because the peer's Allow list tells what
    // the peer accepts; the two creation methods leave it alone.
    setRefreshMethod(static_cast<CMessage const*>(request));
}

void CSessionTimerContext::updateAfterResponseRefreshReception(CResponse const* response)
{
    if (!response)
        return;
    SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateAfterResponseRefreshReception] Update "
                            "CSessionTimerContext (response refresh reception)");
    update(response, 1);
    // The decision reads the support, interval and refresher that update has just stored, so it
    // has to come after it.
    decideAfterReception();
    setRefreshMethod(static_cast<CMessage const*>(response));
}

void CSessionTimerContext::updateAfterResponseRefreshCreation(CResponse const* response)
{
    if (!response)
        return;
    SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateAfterResponseRefreshCreation] Update "
                            "CSessionTimerContext (response refresh creation)");
    update(response, 0);
    decideAfterCreation();
}

void CSessionTimerContext::decideAfterReception()
{
    if (m_bProxy) {
        decideAsProxy("updateAfterResponseRefreshReception");
        return;
    }
    // Only this side's own support counts: it asked for the timer in its request.
    if (!(m_supported & ISupport)) {
        SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateAfterResponseRefreshReception] Timer not "
                                "supported on any side : No  refresh");
        return;
    }
    // Interval and refresher persist between messages. If the request asked for 1800 s without a
    // refresher and the response has no Session-Expires, the interval is still 1800, this side
    // becomes the refresher, and the timers are set to 900 s and 1768 s.
    if (m_cRefresher == RefresherUnknown) {
        if (m_uiSessionExpires == 0) {
            SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateAfterResponseRefreshReception] No refresh");
            return;
        }
        m_cRefresher = RefresherMe; // the response named nobody (RFC 4028, 7.2)
    }
    // A known refresher with an interval of 0 also gets here; startTimers then stops both timers
    // and arms none.
    startTimers();
}

void CSessionTimerContext::decideAfterCreation()
{
    if (m_bProxy) {
        decideAsProxy("updateAfterResponseRefreshCreation");
        return;
    }
    // This side's support is needed in either case; beyond that, the peer's support or a named
    // refresher is enough. With both sides supporting and the refresher still unknown, startTimers
    // arms the expiry timer alone, as only RefresherMe gets the warning.
    bool const both = (m_supported & ISupport) && (m_supported & RemoteSupport);
    if (both || ((m_supported & ISupport) && m_cRefresher != RefresherUnknown)) {
        startTimers();
        return;
    }
    SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateAfterResponseRefreshCreation] No refresh");
}

void CSessionTimerContext::decideAsProxy(char const* operation)
{
    // The operation name selects the trace wording and nothing else, but it is matched as text, so
    // the callers must pass exactly this spelling.
    bool const reception = std::strcmp(operation, "updateAfterResponseRefreshReception") == 0;
    if (!(m_supported & (UACSupport | UASSupport))) {
        if (reception)
            SIP_TRACE(TRACE_DETAIL,
                      "[CSessionTimerContext::%s] Proxy case, timer not supported on any side : "
                      "No  refresh",
                      operation);
        else
            SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::%s] No refresh", operation);
        return;
    }
    if (m_cRefresher == RefresherUnknown) {
        if (!(m_supported & UACSupport) || m_uiSessionExpires == 0) {
            SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::%s] No refresh", operation);
            return;
        }
        // The UAC is the fallback only if it supports timers and an interval is known. Being
        // neither side itself, the proxy gets no warning timer from this choice, just the expiry
        // timer.
        m_cRefresher = RefresherUAC;
    }
    startTimers();
}

void CSessionTimerContext::updateSupported(CMessage const* message, char isClient)
{
    if (!message)
        return;
    int const type = message->getMessageType();
    // A request shows its sender's support by the option tag, a response by carrying
    // Session-Expires. The sender of a request is the UAC and that of a response the UAS, hence
    // the opposite mappings of isClient in the two branches.
    if (type == RequestType && message->isSupported(stack::SIP_TIMER_OPTION_TAG)) {
        SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateSupported] Request timer supported ");
        setSupported(m_bProxy ? UACSupport : isClient ? ISupport : RemoteSupport);
    } else if (type == ResponseType && message->getSessionExpires()) {
        setSupported(m_bProxy ? UASSupport : isClient ? RemoteSupport : ISupport);
    }
}

void CSessionTimerContext::updateMinSE(CSipMinSE const* minSE)
{
    if (!minSE)
        return;
    unsigned int seconds = 0;
    if (minSE->getDeltaSeconds(seconds) != 0)
        seconds = 0;
    if (seconds < MinimumInterval)
        seconds = MinimumInterval; // RFC 4028, 4: no Min-SE below 90 seconds
    // Unreadable or small values have become 90 by now. Headers of 60, 120 and 100 in turn give
    // 90, 120 and again 120.
    if (seconds > m_uiMinSE) {
        m_uiMinSE = seconds;
        SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateMinSE] Min-SE updated : %u", m_uiMinSE);
    }
}

void CSessionTimerContext::updateSessionExpires(CSipSessionExpires const* sessionExpires, char isClient)
{
    if (sessionExpires) {
        unsigned int seconds = 0;
        if (sessionExpires->getDeltaSeconds(seconds) != 0)
            seconds = 0;
        SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateSessionExpires] header value : %u", seconds);
        SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateSessionExpires] updated");
        m_uiSessionExpires = seconds;
        // The names refer to the roles in this exchange, so they are mapped anew for each message:
        // "uac" in a received request means the remote side, in a sent one this side. A missing or
        // unknown name keeps the earlier refresher.
        char const* refresher = sessionExpires->getRefresher();
        char named = 0;
        if (refresher && strcasecmp(refresher, "uac") == 0)
            named = m_bProxy ? RefresherUAC : isClient ? RefresherMe : RefresherRemote;
        else if (refresher && strcasecmp(refresher, "uas") == 0)
            named = m_bProxy ? RefresherUAS : isClient ? RefresherRemote : RefresherMe;
        if (named) {
            m_cRefresher = named;
            SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateSessionExpires] Refresher updated : %c",
                      m_cRefresher);
        }
    }
    // This runs without a header too, since the Min-SE may just have grown: a held 1800 with a new
    // Min-SE of 3600 becomes 3600. An interval of 0 means no session timer and must stay 0 rather
    // than be raised to a bound.
    if (m_uiSessionExpires != 0 && m_uiSessionExpires < m_uiMinSE)
        m_uiSessionExpires = m_uiMinSE;
    else if (m_uiSessionExpires != 0 && m_uiSessionExpires < MinimumInterval)
        m_uiSessionExpires = MinimumInterval;
    SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::updateSessionExpires] Session-Expires updated : %u",
              m_uiSessionExpires);
}

void CSessionTimerContext::setRefreshMethod(CMessage const* message)
{
    // UPDATE is final here, and a proxy makes no choice.
    if (!message || m_bProxy || m_refreshMethod == stack::UPDATE)
        return;
    if (message->getMessageType() == RequestType && message->getMethod() == stack::UPDATE) {
        m_refreshMethod = stack::UPDATE;
        SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::setRefreshMethod] Update refreshMethod=%s", "UPDATE");
        return;
    }
    // Once INVITE is held, Allow lists no longer count; only a received UPDATE request, handled
    // above, still changes it.
    if (m_refreshMethod == stack::INVITE)
        return;
    // UPDATE wins wherever it stands in the Allow list; method names are case-sensitive.
    for (unsigned int i = message->getAllowHeadersCount(); i-- > 0;) {
        CSipAllow const* allow = message->getAllowAtIndex(i);
        char const* method = allow ? allow->getMethod() : nullptr;
        if (!method)
            continue;
        if (std::strcmp(method, stack::SipRequestMethodChars[stack::UPDATE]) == 0) {
            m_refreshMethod = stack::UPDATE;
            SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::setRefreshMethod] Allow refreshMethod=%s",
                      "UPDATE");
            return;
        }
        // The loop goes on after INVITE, because UPDATE may stand earlier in the list, which is
        // walked from its end. For UPDATE, INVITE it notes INVITE first and then replaces it.
        if (std::strcmp(method, stack::SipRequestMethodChars[stack::INVITE]) == 0)
            m_refreshMethod = stack::INVITE;
    }
    if (m_refreshMethod == stack::INVITE)
        SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::setRefreshMethod] Allow refreshMethod=%s", "INVITE");
    else
        SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::setRefreshMethod] default refreshMethod not set");
}
