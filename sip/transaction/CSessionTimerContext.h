#pragma once

#include <sip/headers/PoolAllocated.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Timer.h>
#include <sip/stack/SipMethods.h>

class CDialog;
class CMessage;
class CRequest;
class CResponse;
class CSipMinSE;
class CSipSessionExpires;

/// The session-timer state of one INVITE dialog (RFC 4028): the session interval, its lower bound,
/// who refreshes, which sides support the "timer" extension and the method to refresh with.
///
/// The dialog owns it, feeds it each refresh request and response that it sends or receives, and
/// hears from its two timers: a will-expire timer at half the interval, on the refreshing side only,
/// and an expiry timer shortly before the interval ends. A proxy's context only watches: it names
/// the UAC or the UAS as the refresher, never itself. Every trace uses the detail bit alone.
/// Every INVITE dialog makes one: a small block of the core's pool.
class CSessionTimerContext : public PoolAllocated
{
public:
    /// Which sides support session timers (bits).
    enum SessionTimerSupported : unsigned int
    {
        None = 0,
        ISupport = 1,      ///< this user agent
        RemoteSupport = 2, ///< the other user agent
        UACSupport = 4,    ///< the UAC, seen by a proxy
        UASSupport = 8,    ///< the UAS, seen by a proxy
    };

    /// Who refreshes.
    static constexpr char RefresherMe = 'i';
    static constexpr char RefresherRemote = 'r';
    static constexpr char RefresherUAC = 'c';
    static constexpr char RefresherUAS = 's';
    static constexpr char RefresherUnknown = 'n';

    /// A context with a known interval (call duplication): this side supports, Min-SE and
    /// Session-Expires are `interval`, and the timers start at once.
    CSessionTimerContext(CDialog* dialog, int interval, char iRefresh, char proxy);
    /// A context from the first request of the session; `isClient` 1 when this side sent it. No
    /// timer starts.
    CSessionTimerContext(CDialog* dialog, char isClient, CRequest const* request, char proxy);
    /// A context from the response to the first request; the timers start as for that response.
    CSessionTimerContext(CDialog* dialog, char isClient, CResponse const* response, char proxy);
    CSessionTimerContext(CSessionTimerContext const&) = delete;
    CSessionTimerContext& operator=(CSessionTimerContext const&) = delete;
    ~CSessionTimerContext();

    // --- For the application -------------------------------------------------------------------
    unsigned int getSessionExpires() const { return m_uiSessionExpires; }
    unsigned int getMinSE() const { return m_uiMinSE; }
    char getRefresher() const { return m_cRefresher; }
    unsigned int getSupported() const { return m_supported; }
    char isProxy() const { return m_bProxy; }
    /// The refresh method, INVITE when none has been chosen.
    stack::SipRequestMethod getRefreshMethod() const;
    bool IsLocalUARefresher() const { return m_cRefresher == RefresherMe; }
    bool IsRemoteUARefresher() const { return m_cRefresher == RefresherRemote; }
    /// Accepts 0, INVITE and UPDATE; any other method changes nothing.
    void setRefreshMethod(stack::SipRequestMethod method);
    /// Ors the bits into the supported sides; 0 clears them.
    void setSupported(SessionTimerSupported bits);

    // --- Updates from the dialog's messages (a null message is ignored) -------------------------
    /// This side sends an INVITE or UPDATE.
    void updateAfterRefreshCreation(CRequest const* request);
    /// This side received one.
    void updateAfterRefreshReception(CRequest const* request);
    /// This side received the response to its INVITE or UPDATE: the timers may start.
    void updateAfterResponseRefreshReception(CResponse const* response);
    /// This side sends the response to a received INVITE or UPDATE: the timers may start.
    void updateAfterResponseRefreshCreation(CResponse const* response);

    void updateSupported(CMessage const* message, char isClient);
    /// Raises the Min-SE to the header's (at least 90 s); it never decreases.
    void updateMinSE(CSipMinSE const* minSE);
    /// Takes the header's interval and refresher, then holds the interval at or above the Min-SE.
    void updateSessionExpires(CSipSessionExpires const* sessionExpires, char isClient);
    /// Chooses UPDATE when the message is an UPDATE or allows it, else INVITE when it allows that.
    void setRefreshMethod(CMessage const* message);

    // --- Timers --------------------------------------------------------------------------------
    void startTimers();
    void stopTimers();
    void onSessionWillExpire();
    void onSessionExpires();
    static void fnTimerSessionWillExpireFires(void* context);
    static void fnTimerSessionExpiresFires(void* context);
    /// Re-arms a duplicated session: interval, refresher, then the timers.
    void updateForDuplication(int interval, char iRefresh);

    /// Eight lines of state; with a string they replace its content, without one they are traced.
    void dump(CBrvStr* out) const;

private:
    void update(CMessage const* message, char isClient);
    void decideAfterReception();
    void decideAfterCreation();
    /// The proxy's decision, the same for both directions.
    void decideAsProxy(char const* operation);

    CDialog* m_pDialog;
    char m_bProxy;
    stack::SipRequestMethod m_refreshMethod = stack::UNKNOWN_METHOD; // not chosen
    unsigned int m_supported = None;
    unsigned int m_uiMinSE = 0;
    unsigned int m_uiSessionExpires = 0;
    char m_cRefresher = RefresherUnknown;
    CTimer m_willExpireTimer;
    CTimer m_expiryTimer;
    // A timer that fired is still shown as held until the next stop or start.
    bool m_bWillExpireHeld = false;
    bool m_bExpiryHeld = false;
};
