/*
 * Creates and ends an event subscription and describes it as text. The constructor fixes the
 * minimum duration and uses it as the first duration without starting a timer. Setting the state
 * to terminated stops the timers and reports to the dialog through dialogReports, which deletes
 * the object, so that call must be the caller's last use of it.
 */
#include <sip/transaction/CSubscription.h>

#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/DialogReports.h>

#include <strings.h>

using sip::transaction::dialogReports;

namespace {

/// The implicit subscription of a REFER lasts at least this long, whatever the configuration.
constexpr unsigned int ReferMinDuration = 180;
constexpr unsigned int ConfiguredMinDurationDefault = 1800;
constexpr char DefaultEventId[] = "defaultId";

unsigned int configuredMinDuration(CDialog* dialog)
{
    auto mngData = dialogReports().mngData;
    CMngData const* configuration = mngData && dialog ? mngData(dialog) : nullptr;
    // The default applies when no configuration can be reached, also for a null dialog; a
    // configured value of zero or less gives 0 instead.
    if (!configuration)
        return ConfiguredMinDurationDefault;
    int const seconds = configuration->getStackSubscribeMinDuration();
    return seconds > 0 ? static_cast<unsigned int>(seconds) : 0;
}

char const* stateText(stack::SipSubscriptionState state)
{
    switch (state) {
    case stack::SubscriptionPending:
        return "pending";
    case stack::SubscriptionActive:
        return "active";
    case stack::SubscriptionTerminated:
        return "terminated";
    default:
        return "unknown";
    }
}

} // namespace

unsigned int CSubscription::updateInstCount()
{
    // Numbers repeat after 256 draws, so they label traces but do not identify a subscription for
    // good.
    m_iCSubscriptionCpt = m_iCSubscriptionCpt == 255 ? 0 : m_iCSubscriptionCpt + 1;
    return m_iCSubscriptionCpt;
}

CSubscription::CSubscription(CDialog* dialog, char subscriber, char const* eventType, char const* eventId)
    : m_pDialog(dialog), m_eventType(eventType ? eventType : ""), m_eventId(eventId ? eventId : ""),
      m_bSubscriber(subscriber), m_uiInstNumber(updateInstCount())
{
    // The stored copy is compared, so a null event type counts as empty text and takes the
    // configured minimum.
    bool const refer = strcasecmp(m_eventType.chars(), "refer") == 0;
    m_uiMinDuration = refer ? ReferMinDuration : configuredMinDuration(dialog);
    m_uiDuration = m_uiMinDuration;
    SIP_TRACE(TRACE_DEBUG, "%4x [CSubscription::CSubscription]", m_uiInstNumber);
}

CSubscription::~CSubscription()
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CSubscription::~CSubscription]", m_uiInstNumber);
    stopSubscriptionTimer();
    m_pDialog = nullptr;
}

void CSubscription::setSubscriptionState(stack::SipSubscriptionState state)
{
    m_state = state;
    if (state != stack::SubscriptionTerminated)
        return;
    SIP_TRACE(TRACE_DEBUG, "%4x [CSubscription::setSubscriptionState] state = terminated", m_uiInstNumber);
    // State and timers are settled before the report, because no member may be touched after it.
    // Without a report function or a dialog the object lives on as terminated.
    stopSubscriptionTimer();
    if (auto report = dialogReports().subscriptionTerminated; report && m_pDialog)
        report(m_pDialog, this); // deletes this subscription
}

void CSubscription::dump(CBrvStr* out)
{
    if (!out)
        return;
    CBrvStr text;
    text << "\tCSubscription #" << m_uiInstNumber << "\n";
    text << (m_bSubscriber ? "\tSubscriber side\n" : "\tNotifier side\n");
    text << "\tEvent type\t\t: " << m_eventType << "\n";
    // The default id is shown as empty here, while getEventID returns it unchanged.
    text << "\tEvent ID\t\t: " << (m_eventId.view() == DefaultEventId ? "" : m_eventId.chars()) << "\n";
    text << "\tSubscription state\t: " << stateText(m_state) << "\n";
    if (m_expiryTimer.isPending())
        text << "\tTimer has not yet fired\n";
    *out = text;
}
