/*
 * Decides for each message whether its source may be heard, using three tables keyed by canonical
 * address: denials, trusted addresses and running counts. isCanonicalSourceAllowed consults them
 * in that order, and a source that passes its limit moves from the counts to the denials.
 * Permanent and timed denials share one table; a timed one owns the timer that removes it. The
 * receiver hears of entries made by quarantine and of those that leave through release, while
 * other changes to the tables are silent.
 */
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Timer.h>
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/AddressText.h>
#include <sip/platform/transport/CDosManager.h>
#include <sip/platform/transport/CMessageReceiver.h>

#include <algorithm>

using namespace std::chrono_literals;
using sip::transport::canonicalAddress;
using sip::transport::splitBlanks;

namespace {
constexpr std::chrono::milliseconds DEFAULT_QUARANTINE = 30s;
} // namespace

CDosManager* CDosManager::GetInstance()
{
    // Never destroyed: its timers must not outlive the timer queue at exit.
    static CDosManager* const instance = new CDosManager;
    return instance;
}

CDosManager::CDosManager() : m_quarantinePeriod(DEFAULT_QUARANTINE) {}

CDosManager::~CDosManager() = default;

void CDosManager::setQuarantinePeriodMilliS(int period)
{
    // Read only when a denial starts, so entries already running keep the time they were given.
    m_quarantinePeriod = period > 0 ? std::chrono::milliseconds(period) : DEFAULT_QUARANTINE;
}

void CDosManager::addListToDenied(char const* list)
{
    for (auto const& address : splitBlanks(list ? list : ""))
        addSingleToDenied(address.c_str(), 1);
}

void CDosManager::addSingleToDenied(char const* address, char permanent)
{
    if (!address || !*address)
        return;
    std::string const key = canonicalAddress(address);
    if (permanent) {
        // Replacing the whole entry destroys the timer of an earlier timed denial, which would
        // otherwise erase the permanent one when it fired.
        m_denied[key] = Denial{true, {}, nullptr};
        return;
    }
    // A timed request must not shorten a permanent denial, so it leaves that entry as it is.
    auto found = m_denied.find(key);
    if (found != m_denied.end() && found->second.permanent)
        return;
    auto& denial = m_denied[key];
    denial.permanent = false;
    denial.until = CTimer::now() + m_quarantinePeriod;
    if (!denial.release)
        denial.release = std::make_unique<CTimer>();
    // Denying the address again restarts the period from now on the same timer. The key is
    // captured by value because the callback runs long after this call.
    denial.release->start(m_quarantinePeriod, [this, key] { m_denied.erase(key); });
}

void CDosManager::removeFromDenied(char const* address)
{
    if (address)
        m_denied.erase(canonicalAddress(address));
}

void CDosManager::addListToTrusted(char const* list)
{
    for (auto const& address : splitBlanks(list ? list : ""))
        addSingleToTrusted(address.c_str());
}

void CDosManager::addSingleToTrusted(char const* address)
{
    if (!address || !*address)
        return;
    std::string const key = canonicalAddress(address);
    m_trusted[key] = true;
    // Trusted sources are not counted, so the old count is dropped; if trust is withdrawn later,
    // counting starts afresh.
    m_counts.erase(key);
    // Only a timed denial ends here. A permanent one stays and still wins, since
    // isCanonicalSourceAllowed looks at denials before trust.
    auto found = m_denied.find(key);
    if (found != m_denied.end() && !found->second.permanent)
        release(key);
}

void CDosManager::removeFromTrusted(char const* address)
{
    if (address)
        m_trusted.erase(canonicalAddress(address));
}

int CDosManager::getAllDenied(CBrvList& list) const
{
    // The pointers lead to the map's own keys, which stay in place while other entries come and
    // go.
    for (auto const& [address, denial] : m_denied)
        list.push_back(const_cast<char*>(address.c_str()));
    return static_cast<int>(m_denied.size());
}

int CDosManager::dumpAllDenied(CBrvStr& out) const
{
    auto const now = CTimer::now();
    for (auto const& [address, denial] : m_denied) {
        out << address.c_str() << ' ';
        // A deadline that has passed before its timer has run prints as 0 ms.
        if (denial.permanent)
            out << "permanent";
        else
            out << static_cast<long long>(std::max(denial.until - now, 0ms).count()) << " ms";
        out << '\n';
    }
    return static_cast<int>(m_denied.size());
}

int CDosManager::getAllTrusted(CBrvList& list) const
{
    for (auto const& [address, trusted] : m_trusted)
        list.push_back(const_cast<char*>(address.c_str()));
    return static_cast<int>(m_trusted.size());
}

int CDosManager::dumpAllTrusted(CBrvStr& out) const
{
    for (auto const& [address, trusted] : m_trusted)
        out << address.c_str() << '\n';
    return static_cast<int>(m_trusted.size());
}

int CDosManager::isDenied(char const* address) const
{
    return address && m_denied.count(canonicalAddress(address)) ? 1 : 0;
}

int CDosManager::isTrusted(char const* address) const
{
    return address && m_trusted.count(canonicalAddress(address)) ? 1 : 0;
}

int CDosManager::isMessageAllowed(char const* source, unsigned int limit, unsigned long periodSec)
{
    // A message without a source address is let in and not counted.
    if (!source)
        return 1;
    return isCanonicalSourceAllowed(canonicalAddress(source), limit, periodSec);
}

int CDosManager::isCanonicalSourceAllowed(std::string const& key, unsigned int limit, unsigned long periodSec)
{
    // Shortcut for the common case: with nothing denied and no limit in force, no lookup is
    // needed.
    if (m_denied.empty() && (limit == 0 || periodSec == 0))
        return 1;
    if (m_denied.count(key))
        return 0;
    if (limit == 0 || periodSec == 0 || m_trusted.count(key))
        return 1;
    auto const now = CTimer::now();
    auto const period = std::chrono::milliseconds(static_cast<long long>(periodSec) * 1000);
    auto found = m_counts.find(key);
    // Room is made before the insertion, so the table never grows beyond MAX_COUNTED_SOURCES.
    if (found == m_counts.end()) {
        makeRoomForCount(now, period);
        m_counts.emplace(key, Count{now, 1});
        return 1;
    }
    Count& count = found->second;
    // The window is fixed, starting at the first message counted in it; the first message after it
    // ends opens a new one with a count of 1.
    if (now - count.windowStart >= period) {
        count = Count{now, 1};
        return 1;
    }
    // With a limit of 5, messages one to five of a window pass and the sixth puts the source into
    // quarantine and is itself dropped.
    if (++count.messages <= limit)
        return 1;
    // Without the old count, the source starts from nothing once its quarantine is over.
    m_counts.erase(found);
    quarantine(key);
    return 0;
}

void CDosManager::makeRoomForCount(std::chrono::milliseconds now, std::chrono::milliseconds period)
{
    if (m_counts.size() < MAX_COUNTED_SOURCES)
        return;
    // Sources whose window has passed are forgotten first; a table full of live windows (spoofed
    // sources, each sending little) gives up arbitrary ones, an eighth at a time so that the sweep
    // is rare.
    std::erase_if(m_counts, [&](auto const& entry) { return now - entry.second.windowStart >= period; });
    // Trims to 16384 - 2048 = 14336 entries, which leaves 2048 free places before the next sweep.
    // Nothing more is removed if the expired windows already freed that many.
    while (m_counts.size() > MAX_COUNTED_SOURCES - MAX_COUNTED_SOURCES / 8)
        m_counts.erase(m_counts.begin());
}

std::size_t CDosManager::quarantinedCount() const
{
    return static_cast<std::size_t>(std::count_if(m_denied.begin(), m_denied.end(),
                                                  [](auto const& entry) { return !entry.second.permanent; }));
}

void CDosManager::quarantine(std::string const& address)
{
    // Timed denials set by the application count towards this bound too, and may be the ones let
    // out. Permanent ones are neither counted nor chosen.
    if (quarantinedCount() >= MAX_QUARANTINED) {
        auto earliest = m_denied.end();
        for (auto it = m_denied.begin(); it != m_denied.end(); ++it) {
            if (!it->second.permanent &&
                (earliest == m_denied.end() || it->second.until < earliest->second.until))
                earliest = it;
        }
        // The key is copied because release erases the entry and still needs the address for its
        // trace and report.
        if (earliest != m_denied.end())
            release(std::string(earliest->first));
    }
    // The caller has already found the address absent from the denials, so this creates a new
    // entry.
    auto& denial = m_denied[address];
    denial.permanent = false;
    denial.until = CTimer::now() + m_quarantinePeriod;
    denial.release = std::make_unique<CTimer>();
    denial.release->start(m_quarantinePeriod, [this, address] { release(address); });
    SIP_TRACE(TRACE_TRANSPORT, "[CDosManager::quarantine] %s enters quarantine for %lld ms", address.c_str(),
              static_cast<long long>(m_quarantinePeriod.count()));
    if (m_pReceiver)
        m_pReceiver->onQuarantineIPAddr(address.c_str(), 1);
}

void CDosManager::release(std::string const& address)
{
    // The timer that calls this belongs to the entry: it is destroyed with it, which it allows.
    m_denied.erase(address);
    SIP_TRACE(TRACE_TRANSPORT, "[CDosManager::release] %s leaves quarantine", address.c_str());
    if (m_pReceiver)
        m_pReceiver->onQuarantineIPAddr(address.c_str(), 0);
}

void CDosManager::clear()
{
    m_counts.clear();
    m_denied.clear();
    m_trusted.clear();
}
