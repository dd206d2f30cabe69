#include <sip/io/CCallManager.h>

#include <sip/io/CCall.h>
#include <sip/io/CObserver.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/RollingNumber.h>
#include <sip/platform/support/TextCopy.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>

#include <cstdint>
#include <cstdio>

namespace {

// A pass deletes at most this many more than the last index once a backlog builds up.
constexpr std::size_t PASS_SPAN = 64;
// The shortest period between two passes, in ms.
constexpr unsigned int SHORTEST_PERIOD = 300;
// Past this backlog a pass deletes everything beyond it too, so that memory stays bounded however
// fast calls close.
constexpr std::size_t LARGEST_BACKLOG = 1000;

} // namespace

CCallManager::CCallManager() : m_ulInstCounter(nextRollingNumber<CCallManager>())
{
    m_garbageTimer.start(m_ulGarbagePeriod, &CCallManager::fnCollectGarbage, this);
}

CCallManager::CCallManager(CMngData* mngData) : CCallManager()
{
    setMngData(mngData);
}

CCallManager::~CCallManager()
{
    deleteClosedCallsNow();
    {
        // Out of the map first: a call that closes while it is deleted finds nothing to move. The
        // calls go before the configuration that they read as they go.
        m_callIndex.clear();
        auto const live = std::move(m_callMap);
        m_callMap.clear();
    }
    m_garbageTimer.stop();
    if (m_ownsMngData)
        delete m_pMngData;
}

void CCallManager::setMngData(CMngData* mngData)
{
    if (m_pMngData != mngData)
        delete m_pMngData;
    // One that the manager makes is its own, and goes with it.
    m_ownsMngData = mngData == nullptr;
    m_pMngData = mngData != nullptr ? mngData : new CMngData();
}

void CCallManager::useSharedMngData(CMngData* mngData)
{
    if (m_ownsMngData && mngData != m_pMngData)
        delete m_pMngData;
    m_ownsMngData = false;
    m_pMngData = mngData;
}

CCall* CCallManager::callFactory(char const* callId)
{
    return new CCall(callId, this, m_pMngData);
}

CCall* CCallManager::callFactory()
{
    return new CCall(this, m_pMngData);
}

void CCallManager::onNotifyCallClosed(char const*) {}

CCall* CCallManager::getInCallMap(char const* callId) const
{
    if (callId == nullptr)
        return nullptr;
    auto const found = m_callIndex.find(std::string_view(callId));
    return found == m_callIndex.end() ? nullptr : found->second->second.get();
}

void CCallManager::insertInCallMap(char const* callId, CCall* call)
{
    std::unique_ptr<CCall> owned(call);
    if (callId == nullptr || call == nullptr)
        return;
    auto const [entry, inserted] = m_callMap.try_emplace(callId, std::move(owned));
    if (inserted)
        m_callIndex.emplace(entry->first, entry);
}

void CCallManager::eraseInCallMap(char const* callId)
{
    if (callId == nullptr)
        return;
    auto const indexed = m_callIndex.find(std::string_view(callId));
    if (indexed == m_callIndex.end())
        return;
    auto const found = indexed->second;
    (void)found->second.release();
    m_callIndex.erase(indexed);
    m_callMap.erase(found);
}

void CCallManager::onCallClosed(char const* callId)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCallManager::onCallClosed]", getInstNumber());
    if (callId == nullptr)
        return;
    auto const indexed = m_callIndex.find(std::string_view(callId));
    if (indexed == m_callIndex.end())
        return;
    auto const found = indexed->second;
    SIP_TRACE(TRACE_DEBUG,
              "%4x [CCallManager::onCallClosed()] Call %4x closed. Removing call %d from the maps",
              getInstNumber(), found->second->getInstNumber(),
              static_cast<int>(reinterpret_cast<std::uintptr_t>(found->second.get())));
    // The Call-ID may be the call's own text, which goes with the entry: keep a copy.
    sip::support::TextCopy const key(found->first.c_str());
    onNotifyCallClosed(key.c_str());
    auto const still = m_callIndex.find(std::string_view(key.c_str()));
    if (still == m_callIndex.end())
        return;
    auto const again = still->second;
    m_closedCalls.push_back(std::move(again->second));
    m_callIndex.erase(still);
    m_callMap.erase(again);
}

void CCallManager::deleteClosedCalls(std::size_t highest, std::size_t lowest)
{
    for (std::size_t i = highest + 1; i-- > lowest;) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCallManager::removeGarbage] at index i = %d", getInstNumber(),
                  static_cast<int>(i));
        if (i >= m_closedCalls.size())
            continue;
        // Out of the list before the observer hears of it and the call goes, so that neither can
        // meet a half-deleted call.
        std::unique_ptr<CCall> call = std::move(m_closedCalls[i]);
        m_closedCalls.erase(m_closedCalls.begin() + static_cast<std::ptrdiff_t>(i));
        if (call && m_pObserver != nullptr)
            m_pObserver->closeCall(call->get_m_callID()->getValue());
    }
}

void CCallManager::deleteClosedCallsNow()
{
    if (!m_closedCalls.empty())
        deleteClosedCalls(m_closedCalls.size() - 1, 0);
}

int CCallManager::removeGarbage()
{
    std::size_t const waiting = m_closedCalls.size();
    unsigned int period = m_ulGarbagePeriod;
    if (waiting > 0) {
        std::size_t const highest = waiting - 1;
        std::size_t lowest = 0;
        if (highest > PASS_SPAN - 1) {
            lowest = highest - PASS_SPAN;
            period = static_cast<unsigned int>(m_ulGarbagePeriod * 32u / highest);
            if (period < SHORTEST_PERIOD) {
                SIP_TRACE(TRACE_DEBUG, "%4x [CCallManager::removeGarbage] bursting %d ms", getInstNumber(),
                          static_cast<int>(period));
                period = SHORTEST_PERIOD;
            }
            SIP_TRACE(TRACE_LIFECYCLE, "%4x [CCallManager::removeGarbage] Max=%d Min=%d tempo:%d",
                      getInstNumber(), static_cast<int>(highest), static_cast<int>(lowest),
                      static_cast<int>(period));
        }
        deleteClosedCalls(highest, lowest);
        // The oldest calls beyond the bound go as well.
        if (m_closedCalls.size() > LARGEST_BACKLOG)
            deleteClosedCalls(m_closedCalls.size() - LARGEST_BACKLOG - 1, 0);
    }
    m_garbageTimer.start(period, &CCallManager::fnCollectGarbage, this);
    return 0;
}

void CCallManager::fnCollectGarbage(void* manager)
{
    static_cast<CCallManager*>(manager)->removeGarbage();
}

void CCallManager::dump(CBrvStr* out, char withCalls)
{
    if (out == nullptr && !isTraceEnabled(TRACE_DISPATCH))
        return;
    char line[96];
    if (out != nullptr) {
        std::snprintf(line, sizeof line, "%4X [CCallManager] Dump - %zu CCall instance(s) \n",
                      getInstNumber(), m_callMap.size());
        *out = line;
    } else {
        SIP_TRACE(TRACE_DISPATCH, "%4X [CCallManager] Dump - %d CCall instance(s)", getInstNumber(),
                  static_cast<int>(m_callMap.size()));
    }
    for (auto const& [callId, call] : m_callMap) {
        CBrvStr text;
        if (out != nullptr) {
            std::snprintf(line, sizeof line, "[%4X] ", call->getInstNumber());
            text << line;
        }
        text << "Call ID : " << std::string_view(callId);
        if (withCalls != 0) {
            CBrvStr own;
            call->dump(&own, 1);
            text << "\n" << own;
        }
        if (out != nullptr)
            *out << text << "\n";
        else
            SIP_TRACE(TRACE_DISPATCH, "%s", text.chars());
    }
    if (out == nullptr)
        SIP_TRACE(TRACE_DISPATCH, "-------------------------------------------------");
}
