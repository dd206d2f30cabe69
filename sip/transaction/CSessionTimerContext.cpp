/*
 * Turns the session interval into two timers and passes their firing on to the dialog. A context
 * is seeded from a known interval, a request or a response; a request only records state, while
 * the other two can go on to startTimers. Each timer carries the context as its argument, so a
 * static function finds the object again and calls the report registered in dialogReports, if
 * there is one. Each start first stops both timers, so a refresh replaces the earlier pair.
 */
#include <sip/transaction/CSessionTimerContext.h>

#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/transaction/DialogReports.h>

#include <chrono>
#include <cstdint>

using sip::transaction::dialogReports;

namespace {

char const* roleText(char isClient)
{
    return isClient ? "Client" : "Server";
}

char const* kindText(char proxy)
{
    return proxy ? "Proxy" : "UA";
}

} // namespace

CSessionTimerContext::CSessionTimerContext(CDialog* dialog, int interval, char iRefresh, char proxy)
    : m_pDialog(dialog), m_bProxy(proxy), m_supported(ISupport)
{
    // No message is read here, so support is set directly above; decideAfterReception and
    // decideAfterCreation both require the ISupport bit of a user agent before they start timers.
    updateForDuplication(interval, iRefresh);
}

CSessionTimerContext::CSessionTimerContext(CDialog* dialog, char isClient, CRequest const* request,
                                           char proxy)
    : m_pDialog(dialog), m_bProxy(proxy)
{
    if (!request)
        return;
    SIP_TRACE(TRACE_DETAIL,
              "[CSessionTimerContext::CSessionTimerContext] New CSessionTimerContext from request (%s, %s)",
              roleText(isClient), kindText(proxy));
    if (isClient)
        updateAfterRefreshCreation(request);
    else
        updateAfterRefreshReception(request);
}

CSessionTimerContext::CSessionTimerContext(CDialog* dialog, char isClient, CResponse const* response,
                                           char proxy)
    : m_pDialog(dialog), m_bProxy(proxy)
{
    if (!response)
        return;
    SIP_TRACE(TRACE_DETAIL,
              "[CSessionTimerContext::CSessionTimerContext] New CSessionTimerContext from response (%s, %s)",
              roleText(isClient), kindText(proxy));
    if (isClient) {
        // The request goes first: it records support and values that the response then overrides
        // or leaves standing, and the decision to start the timers reads the sum of both.
        updateAfterRefreshCreation(response->getRequest());
        updateAfterResponseRefreshReception(response);
    } else {
        updateAfterRefreshReception(response->getRequest());
        updateAfterResponseRefreshCreation(response);
    }
}

CSessionTimerContext::~CSessionTimerContext()
{
    SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::~CSessionTimerContext] Free CSessionTimerContext");
    // Both timers hold this object as their context, so neither may fire once it is gone.
    stopTimers();
}

stack::SipRequestMethod CSessionTimerContext::getRefreshMethod() const
{
    // Only the answer falls back to INVITE; the field stays unset, so a later message can still
    // choose, and dump shows the raw value.
    return m_refreshMethod == stack::UNKNOWN_METHOD ? stack::INVITE : m_refreshMethod;
}

void CSessionTimerContext::setRefreshMethod(stack::SipRequestMethod method)
{
    // UNKNOWN_METHOD passes too and takes back an earlier choice, after which the overload that
    // reads a message chooses afresh.
    if (method != stack::UNKNOWN_METHOD && method != stack::INVITE && method != stack::UPDATE)
        return;
    m_refreshMethod = method;
    SIP_TRACE(TRACE_DETAIL,
              "[CSessionTimerContext::setRefreshMethod] setRefreshMethod Method refreshMethod=%s",
              stack::SipRequestMethodChars[method]);
}

void CSessionTimerContext::setSupported(SessionTimerSupported bits)
{
    // Bits add up over the messages, so a side once recorded stays so until None: ISupport and
    // then RemoteSupport give 1 | 2 = 3.
    m_supported = bits == None ? None : (m_supported | bits);
}

void CSessionTimerContext::startTimers()
{
    // Stopping comes before the zero check, so an interval of 0 also ends timers left from an
    // earlier refresh.
    stopTimers();
    // In 64 bits: a peer's interval of any size gives its own delay, never an early one.
    std::int64_t const interval = m_uiSessionExpires;
    std::int64_t const delay = interval * 1000;
    if (delay == 0) {
        SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::startTimers] No refresh");
        return;
    }
    SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::startTimers] Start sesion timer expiration : %llu",
              static_cast<unsigned long long>(delay));
    if (m_cRefresher == RefresherMe) {
        SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::startTimers] Start session timer will expires : %llu",
                  static_cast<unsigned long long>(delay / 2));
        m_willExpireTimer.start(delay / 2, &fnTimerSessionWillExpireFires, this);
        m_bWillExpireHeld = true;
    }
    // Expire before the peer does: 32 s ahead (RFC 4028, 10), or a third ahead for short intervals.
    std::int64_t const expiry = interval > 95 ? delay - 32000 : (interval - interval / 3) * 1000;
    // For 1800 s this is 1768 s; for 90 s it is 90 - 30 = 60 s. The two formulas meet at 96 s, a
    // third of which is 32 s, and both end later than the warning at half the interval.
    m_expiryTimer.start(expiry, &fnTimerSessionExpiresFires, this);
    m_bExpiryHeld = true;
}

void CSessionTimerContext::stopTimers()
{
    m_willExpireTimer.stop();
    m_bWillExpireHeld = false;
    m_expiryTimer.stop();
    m_bExpiryHeld = false;
}

void CSessionTimerContext::onSessionWillExpire()
{
    if (!m_pDialog)
        return;
    SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::onSessionWillExpire] session timer will expires fires");
    // The expiry timer is left running here; only a new start or a stop replaces it, so
    // onSessionExpires still follows when no refresh is made.
    if (auto report = dialogReports().sessionWillExpire)
        report(m_pDialog);
}

void CSessionTimerContext::onSessionExpires()
{
    if (!m_pDialog)
        return;
    SIP_TRACE(TRACE_DETAIL, "[CSessionTimerContext::onSessionExpires] session timer expiration fires");
    if (auto report = dialogReports().sessionExpires)
        report(m_pDialog);
}

void CSessionTimerContext::fnTimerSessionWillExpireFires(void* context)
{
    // startTimers passes a CSessionTimerContext pointer as the context, so the cast back must name
    // that same type.
    if (context)
        static_cast<CSessionTimerContext*>(context)->onSessionWillExpire();
}

void CSessionTimerContext::fnTimerSessionExpiresFires(void* context)
{
    if (context)
        static_cast<CSessionTimerContext*>(context)->onSessionExpires();
}

void CSessionTimerContext::updateForDuplication(int interval, char iRefresh)
{
    m_uiMinSE = static_cast<unsigned int>(interval);
    m_uiSessionExpires = static_cast<unsigned int>(interval);
    // iRefresh is a flag, not a refresher letter: 1 gives RefresherMe, and any other value, even
    // the letter 'i', gives RefresherRemote.
    m_cRefresher = iRefresh == 1 ? RefresherMe : RefresherRemote;
    startTimers();
}

void CSessionTimerContext::dump(CBrvStr* out) const
{
    char const* const prefix = out ? "                   " : "";
    CBrvStr text;
    text << prefix << "isProxy         : " << (m_bProxy ? "yes" : "no") << "\n";
    text << prefix << "supported       : ";
    if (m_supported == None)
        text << "No support\t";
    if (m_supported & ISupport)
        text << "I support\t";
    if (m_supported & RemoteSupport)
        text << "Remote supports\t";
    if (m_supported & UACSupport)
        text << "UAC supports\t";
    if (m_supported & UASSupport)
        text << "UAS supports\t";
    text << "\n";
    text << prefix << "Min-SE          : " << m_uiMinSE << "\n";
    text << prefix << "Session-Expires : " << m_uiSessionExpires << "\n";
    text << prefix << "Refresher       : ";
    switch (m_cRefresher) {
    case RefresherMe:
        text << "I refresh\n";
        break;
    case RefresherRemote:
        text << "Remote refreshes\n";
        break;
    case RefresherUAC:
        text << "UAC\n";
        break;
    case RefresherUAS:
        text << "UAS\n";
        break;
    case RefresherUnknown:
        text << "None\n";
        break;
    default:
        text << "?\n";
        break;
    }
    text << prefix << "Warning timer   : " << (m_bWillExpireHeld ? "started" : "stopped") << "\n";
    text << prefix << "Session timer   : " << (m_bExpiryHeld ? "started" : "stopped") << "\n";
    text << prefix << "Refresh method  : " << stack::SipRequestMethodChars[m_refreshMethod] << "\n";
    if (out)
        *out = text;
    else
        SIP_TRACE(TRACE_DETAIL, "%s", text.chars());
}
