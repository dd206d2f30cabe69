/*
 * Serves domains from a cache where it can and starts asynchronous lookups where it cannot;
 * firstDnsQuery chooses between a literal, a cached answer, a remembered failure, a pending lookup
 * and a new one. A lookup that ends hands its answers to store, and release then drops it from
 * m_lookups, which owns it, while m_pending only points at it. Entries whose TTL ran out move
 * through retire to m_retired, where lastAnswer finds them for failover. The black list is keyed
 * by address alone, so an address that failed for one domain is passed over for others too.
 */
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/CBrvString.h>
#include <sip/platform/support/Timer.h>
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/AddressText.h>
#include <sip/platform/transport/AresChannel.h>
#include <sip/platform/transport/CAdnsMngt.h>
#include <sip/platform/transport/DnsKeys.h>
#include <sip/platform/transport/DnsLookup.h>
#include <sip/platform/transport/Endpoint.h>

#include <algorithm>
#include <cstring>

using namespace std::chrono_literals;
using sip::transport::addressText;
using sip::transport::AresChannel;
using sip::transport::cacheKey;
using sip::transport::canonicalAddress;
using sip::transport::DnsLookup;
using sip::transport::Endpoint;

namespace {
// A literal needs no lookup; it stays as long as anything is cached.
constexpr std::chrono::hours LITERAL_LIFETIME{24};
constexpr std::size_t MAX_DIALLED = 4096;

// One map for all managers. It is allocated once and not destroyed, so that a call made while
// static objects go down at exit still finds it.
std::map<std::string, std::string>& dialledDomains()
{
    static auto* const domains = new std::map<std::string, std::string>;
    return *domains;
}

// Compares the 16 address bytes only: two peers that differ in port or scope count as the same
// address.
bool sameAddress(sockaddr_in6 const& a, sockaddr_in6 const& b)
{
    return std::memcmp(&a.sin6_addr, &b.sin6_addr, sizeof a.sin6_addr) == 0;
}

std::string serverList(CBrvStr const& primary, CBrvStr const& secondary)
{
    std::string list;
    for (CBrvStr const* server : {&primary, &secondary}) {
        if (server->empty())
            continue;
        // The comma goes in only after a first server: `a` and `b` give `a,b`, and `b` alone gives
        // `b`. Two empty texts give an empty list, which means the system's servers.
        if (!list.empty())
            list += ",";
        list += server->chars();
    }
    return list;
}

} // namespace

CAdnsMngt::CAdnsMngt(unsigned short delay, unsigned short tries, unsigned short failureMemorySec,
                     char useBlackList, unsigned short blackListTtl, void* context,
                     IsBlackListUsedFn isBlackListUsed, BlackListTtlFn getBlackListTtl)
    : m_initOk(ares_library_init(ARES_LIB_INIT_ALL) == ARES_SUCCESS), m_pContext(context),
      m_isBlackListUsed(isBlackListUsed), m_getBlackListTtl(getBlackListTtl)
{
    updateDnsTimers(delay, tries, failureMemorySec, blackListTtl);
    m_useBlackList = useBlackList != 0;
}

CAdnsMngt::~CAdnsMngt()
{
    // The lookups go first, so that the channels' last answers find none.
    m_pending.clear();
    m_lookups.clear();
    // The channels must be gone before ares_library_cleanup below; left to the member destructors,
    // they would be destroyed after it.
    m_channels.clear();
    if (m_initOk)
        ares_library_cleanup();
}

void CAdnsMngt::updateDnsTimers(unsigned short delay, unsigned short tries, unsigned short failureMemorySec,
                                unsigned short blackListTtl)
{
    // A delay of 0 becomes 3 seconds, and 0 tries become 1, since channelFor divides by m_tries.
    m_delay = std::chrono::seconds(delay > 0 ? delay : 3);
    m_tries = tries > 0 ? tries : 1;
    m_failureMemory = std::chrono::seconds(failureMemorySec);
    m_blackListTtl = blackListTtl;
    // Channels are made with their time-outs: idle ones are made again with the new values.
    if (m_lookups.empty())
        m_channels.clear();
}

// One channel for each pair of server list and local address. updateDnsTimers clears the map only
// while m_lookups is empty, so a running lookup keeps a valid pointer.
AresChannel* CAdnsMngt::channelFor(std::string const& servers, std::string const& localAddress)
{
    std::string const key = servers + "|" + localAddress;
    auto found = m_channels.find(key);
    if (found != m_channels.end())
        return found->second.get();
    // Each try has its share of the lookup's time.
    int const perTry = std::max(200, static_cast<int>(m_delay.count()) / m_tries);
    // With a delay of 3 s and 4 tries each try gets 750 ms; 1 s and 10 tries would give 100 ms,
    // which the floor raises to 200. A channel that is not usable is not kept, so the next call
    // tries again.
    auto channel = std::make_unique<AresChannel>(servers, localAddress, perTry, m_tries);
    if (!channel->isUsable())
        return nullptr;
    return m_channels.emplace(key, std::move(channel)).first->second.get();
}

CDnsRequest* CAdnsMngt::cached(std::string const& key)
{
    auto found = m_cache.find(key);
    if (found == m_cache.end())
        return nullptr;
    if (found->second->isExpired(CTimer::now())) {
        retire(found);
        return nullptr;
    }
    return found->second.get();
}

void CAdnsMngt::retireExpired()
{
    auto const now = CTimer::now();
    for (auto entry = m_cache.begin(); entry != m_cache.end();) {
        // retire erases the entry from m_cache, which ends its iterator, so the next one is taken
        // first.
        auto const next = std::next(entry);
        if (entry->second->isExpired(now))
            retire(entry);
        entry = next;
    }
}

CDnsRequest* CAdnsMngt::lastAnswer(std::string const& key)
{
    // cached moves an expired entry to m_retired, so the search there must come second.
    if (CDnsRequest* request = cached(key))
        return request;
    auto found = m_retired.find(key);
    return found == m_retired.end() ? nullptr : found->second.get();
}

void CAdnsMngt::retire(std::map<std::string, std::shared_ptr<CDnsRequest>>::iterator entry)
{
    // A full map gives up the answer that expired longest ago, unless the key is already there and
    // is just overwritten.
    if (m_retired.size() >= MAX_CACHED && !m_retired.count(entry->first)) {
        auto oldest = std::min_element(m_retired.begin(), m_retired.end(), [](auto const& a, auto const& b) {
            return a.second->getExpiry() < b.second->getExpiry();
        });
        m_retired.erase(oldest);
    }
    // The erase comes last, because it destroys the key that this line still reads.
    m_retired[entry->first] = std::move(entry->second);
    m_cache.erase(entry);
}

int CAdnsMngt::firstDnsQuery(CBrvStr const& host, CTransport::_TransportProtocol protocol, unsigned int type,
                             CBrvStr const& primary, CBrvStr const& secondary, Callback callback, void* arg,
                             char const* localAddress)
{
    std::string const domain = canonicalAddress(host.view());
    if (!m_initOk || domain.empty() || !callback) {
        SIP_TRACE(TRACE_DNS, "[CAdnsMngt::firstDnsQuery] nothing to resolve");
        return -1;
    }
    std::string const key = cacheKey(domain, protocol);
    // A literal is stored anew at each call, for 86400 seconds and not marked as coming from SRV,
    // so that DnsQueryInCache finds it like a resolved domain.
    if (auto literal = Endpoint::parse(domain, 0)) {
        store(key, domain, protocol, {{literal->toSockaddrIn6(), domain, false}},
              static_cast<unsigned int>(std::chrono::seconds(LITERAL_LIFETIME).count()));
        return 0;
    }
    if (cached(key))
        return 0;
    // While the failure is remembered the caller gets -1 at once; after that the mark goes and a
    // new lookup may start.
    auto failed = m_failed.find(key);
    if (failed != m_failed.end()) {
        if (CTimer::now() < failed->second)
            return -1;
        m_failed.erase(failed);
    }
    // A second caller for the same key joins the running lookup, and its own callback is told when
    // that one ends.
    if (auto pending = m_pending.find(key); pending != m_pending.end()) {
        pending->second->addCaller(callback, arg);
        return 1;
    }
    AresChannel* channel = channelFor(serverList(primary, secondary), localAddress ? localAddress : "");
    if (!channel)
        return -1;
    DnsLookup::Options const options{type != 0, m_ipv6, m_expandSrv, m_delay};
    auto lookup = std::make_shared<DnsLookup>(*this, *channel, key, domain, protocol, options);
    lookup->addCaller(callback, arg);
    // The lookup is registered before it starts, so that an end reported from within start would
    // find its entries to remove.
    m_lookups.push_back(lookup);
    m_pending[key] = lookup.get();
    SIP_TRACE(TRACE_DNS, "[CAdnsMngt::firstDnsQuery] %s: lookup started", domain.c_str());
    lookup->start();
    return 1;
}

std::shared_ptr<CDnsRequest> CAdnsMngt::store(std::string const& key, std::string const& domain,
                                              CTransport::_TransportProtocol protocol,
                                              std::vector<CDnsRequest::Answer> answers,
                                              unsigned int ttlSeconds)
{
    // From here on a new query for the key no longer joins this lookup. The retired answer goes
    // too, even when the new result is empty, so failover does not fall back on it.
    m_pending.erase(key);
    m_retired.erase(key);
    auto const now = CTimer::now();
    if (answers.empty()) {
        m_failed[key] = now + m_failureMemory;
        m_cache.erase(key);
        return nullptr;
    }
    // Replacing a key does not grow the cache and needs no room. For a new key the expired entries
    // are retired first; only if the cache is still full does the entry closest to its expiry go,
    // without being retired.
    if (m_cache.size() >= MAX_CACHED && !m_cache.count(key)) {
        retireExpired();
        if (m_cache.size() >= MAX_CACHED) {
            auto soonest = std::min_element(m_cache.begin(), m_cache.end(), [](auto const& a, auto const& b) {
                return a.second->getExpiry() < b.second->getExpiry();
            });
            m_cache.erase(soonest);
        }
    }
    auto& dialled = dialledDomains();
    if (dialled.size() > MAX_DIALLED)
        dialled.clear();
    // When two domains share an address, the one resolved last is remembered for it.
    for (CDnsRequest::Answer const& answer : answers)
        dialled[addressText(answer.address)] = domain;
    auto request = std::make_shared<CDnsRequest>(domain, protocol, std::move(answers),
                                                 now + std::chrono::seconds(ttlSeconds));
    m_cache[key] = request;
    return request;
}

void CAdnsMngt::release(DnsLookup* lookup, std::string const& key)
{
    auto found = m_cache.find(key);
    if (found != m_cache.end() && found->second->isExpired(CTimer::now()))
        retire(found);
    // This may destroy the lookup, and `key` may be part of it, so the cache is searched before.
    // The pointer is only compared.
    std::erase_if(m_lookups, [&](auto const& each) { return each.get() == lookup; });
}

bool CAdnsMngt::isBlackListed(sockaddr_in6 const& address)
{
    auto found = m_blackList.find(addressText(address));
    if (found == m_blackList.end())
        return false;
    if (CTimer::now() < found->second)
        return true;
    // An entry whose time ran out is removed when it is next asked for.
    m_blackList.erase(found);
    return false;
}

int CAdnsMngt::DnsQueryInCache(CBrvStr const& domain, sockaddr_in6& address,
                               CTransport::_TransportProtocol protocol)
{
    return firstUsable(cached(cacheKey(canonicalAddress(domain.view()), protocol)), address);
}

int CAdnsMngt::DnsQueryForFailover(CBrvStr const& domain, sockaddr_in6& address,
                                   CTransport::_TransportProtocol protocol)
{
    return firstUsable(lastAnswer(cacheKey(canonicalAddress(domain.view()), protocol)), address);
}

int CAdnsMngt::firstUsable(CDnsRequest const* request, sockaddr_in6& address)
{
    if (!request)
        return 0;
    // The answers are tried in their stored order. When all are black-listed, `address` stays as
    // it was and the result is 0.
    for (CDnsRequest::Answer const& answer : request->getAnswers()) {
        if (isBlackListed(answer.address))
            continue;
        address = answer.address;
        return 1;
    }
    return 0;
}

void CAdnsMngt::requestFailed_BL_or_Remove(CBrvStr const& domain, sockaddr_in6 const& address,
                                           CTransport::_TransportProtocol protocol)
{
    // The function is asked only when the manager's own switch is on, so it can exempt a domain
    // but not turn the black list on for one.
    bool const useBlackList =
        m_useBlackList && (!m_isBlackListUsed || m_isBlackListUsed(m_pContext, domain) != 0);
    std::string const text = addressText(address);
    if (useBlackList) {
        unsigned int const ttl = m_getBlackListTtl ? m_getBlackListTtl(m_pContext, domain) : m_blackListTtl;
        // A full list gives up the address whose time ends soonest. An address already listed just
        // starts its time again.
        if (m_blackList.size() >= MAX_BLACK_LISTED && !m_blackList.count(text)) {
            auto soonest = std::min_element(m_blackList.begin(), m_blackList.end(),
                                            [](auto const& a, auto const& b) { return a.second < b.second; });
            m_blackList.erase(soonest);
        }
        m_blackList[text] = CTimer::now() + std::chrono::seconds(ttl);
        SIP_TRACE(TRACE_DNS, "[CAdnsMngt::requestFailed_BL_or_Remove] %s black-listed for %u s", text.c_str(),
                  ttl);
        return;
    }
    if (CDnsRequest* request = lastAnswer(cacheKey(canonicalAddress(domain.view()), protocol))) {
        // The entry itself changes, cached or retired: with answers A, B and C, once A has failed
        // the next DnsQueryForFailover gives B.
        std::erase_if(request->answers(),
                      [&](auto const& answer) { return sameAddress(answer.address, address); });
        SIP_TRACE(TRACE_DNS, "[CAdnsMngt::requestFailed_BL_or_Remove] %s removed from %s", text.c_str(),
                  request->getDomain().c_str());
    }
}

int CAdnsMngt::checkHostInBlackList(char const* host)
{
    if (!host || m_blackList.empty())
        return 0;
    // The keys were written by addressText, so this finds an address only as long as
    // canonicalAddress gives the same text. dialledDomainOf relies on the same match.
    return m_blackList.erase(canonicalAddress(host)) ? 1 : 0;
}

void CAdnsMngt::resetDnsCache()
{
    // Retired answers and remembered failures go as well, so a domain that just failed is asked
    // again at once. Lookups under way go on and store their answers later.
    m_cache.clear();
    m_retired.clear();
    m_failed.clear();
}

void CAdnsMngt::resetBlackList()
{
    m_blackList.clear();
}

std::string CAdnsMngt::dialledDomainOf(std::string const& address)
{
    auto const& dialled = dialledDomains();
    auto found = dialled.find(canonicalAddress(address));
    return found == dialled.end() ? std::string() : found->second;
}
