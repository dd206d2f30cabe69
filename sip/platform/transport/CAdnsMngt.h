#pragma once

#include <sip/platform/transport/CDnsRequest.h>
#include <sip/platform/transport/CTransport.h>

#include <netinet/in.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBrvList;
class CBrvStr;
class CBrvString;

namespace sip::transport {
class AresChannel;
class DnsLookup;
} // namespace sip::transport

/// The asynchronous DNS manager: resolves a domain for a transport as RFC 3263 does (SRV for the
/// transport, by priority and weight, then A, and AAAA when IPv6 is wanted), on the Tcl event loop,
/// and keeps the answers in a cache bounded in size that honours their TTLs. Addresses that failed
/// go on a black list for a while, or leave the cache, so that failover moves to the next one.
///
/// A lookup tells each of its callers exactly once, also when it fails, and never from inside the
/// call that started it. Every query goes to the servers that the caller names.
class CAdnsMngt
{
public:
    using IsBlackListUsedFn = char (*)(void* context, CBrvStr const& host);
    using BlackListTtlFn = unsigned int (*)(void* context, CBrvStr const& host);
    using Callback = void (*)(void* arg);

    /// `delay`: the time-out of one lookup, in seconds. `tries`: how many times c-ares asks a server
    /// before it gives up. `failureMemorySec`: how long a domain that resolved to nothing answers
    /// "failed" at once, without asking again. `useBlackList` and `blackListTtl` (seconds) are the
    /// defaults; the two functions, asked with `context` and a domain, override them per domain.
    CAdnsMngt(unsigned short delay, unsigned short tries, unsigned short failureMemorySec, char useBlackList,
              unsigned short blackListTtl, void* context, IsBlackListUsedFn isBlackListUsed,
              BlackListTtlFn getBlackListTtl);
    /// Ends every lookup; their callers not told yet are not told (a callback may delete the
    /// manager).
    ~CAdnsMngt();
    CAdnsMngt(CAdnsMngt const&) = delete;
    CAdnsMngt& operator=(CAdnsMngt const&) = delete;

    /// 0 when the resolver library cannot be used.
    int isAdnsInitOk() const { return m_initOk ? 1 : 0; }

    /// Starts resolving `host` for the transport. `type` 0 asks for addresses only, any other value
    /// SRV first. `primary` and `secondary` are server texts ("address" or "address:port", IPv6 in
    /// brackets with a port); both empty means the system's servers. `localAddress` is the address
    /// the queries leave from (may be null).
    /// 0: the answer is in the cache, `callback` is not called. 1: a lookup is under way and
    /// `callback(arg)` comes once when it ends. -1: failure (empty host, unusable servers, or a
    /// domain that just resolved to nothing), `callback` is not called.
    int firstDnsQuery(CBrvStr const& host, CTransport::_TransportProtocol protocol, unsigned int type,
                      CBrvStr const& primary, CBrvStr const& secondary, Callback callback, void* arg,
                      char const* localAddress);
    /// The first address of the domain that has not failed: 1 with `address` written, else 0.
    int DnsQueryInCache(CBrvStr const& domain, sockaddr_in6& address,
                        CTransport::_TransportProtocol protocol);
    /// The same for a request that was sent to an address of the domain and failed there: the
    /// domain's last answer serves also after its TTL ran out, since a transaction moves on along
    /// the list that routed it (RFC 3263, 4.3), however long it waited before giving up.
    int DnsQueryForFailover(CBrvStr const& domain, sockaddr_in6& address,
                            CTransport::_TransportProtocol protocol);
    /// The address failed for the domain (its port is not looked at): it goes on the black list when
    /// the black list is used for that domain, else it leaves the domain's cache entry.
    void requestFailed_BL_or_Remove(CBrvStr const& domain, sockaddr_in6 const& address,
                                    CTransport::_TransportProtocol protocol);
    /// Non-zero asks AAAA records too.
    void setIpv6Config(char on) { m_ipv6 = on != 0; }
    char getIpv6Config() const { return m_ipv6 ? 1 : 0; }
    /// A message came from `host`: an address of it on the black list is taken off. 1 when it was.
    int checkHostInBlackList(char const* host);

    /// Lists the cached domains (one line each), the black list, or both, into `out`, or to the
    /// trace when `out` is null: `count` entries from `first` (0 for all).
    void dumpAllRequests(CBrvStr* out, int first, int count);
    void dumpAllBlackList(CBrvStr* out, int first, int count);
    void dumpAll(CBrvStr* out, int first, int count);

    void resetDnsCache();
    /// Non-zero (the default) keeps the addresses of every SRV target; 0 only the first target's.
    void setExpandSrvList(char on) { m_expandSrv = on != 0; }
    char getExpandSrvList() const { return m_expandSrv ? 1 : 0; }
    /// `*list` receives a new list, which the caller deletes, of the cached addresses of the domain
    /// of that kind (A: IPv4, AAAA: IPv6, SRV: those that SRV gave), as `sockaddr_in6 const*` owned
    /// by the cache and valid until it next changes; null when the domain is not cached.
    void getDnsList(CDnsRequest::RequestType type, CBrvStr const& domain, CBrvList** list,
                    CTransport::_TransportProtocol protocol);
    /// The number of usable addresses cached for the domain, or of cached domains.
    int getDnsCacheCount(CBrvStr const& domain, CTransport::_TransportProtocol protocol);
    int getDnsCacheCount();
    /// The line of the cached domain at `index`, or an empty text past the end.
    void getDnsCacheNext(CBrvString& out, unsigned int index);

    void resetBlackList();
    int getBlackListCount();
    /// The line of the black-listed address at `index` (the address and the seconds left), or an
    /// empty text past the end.
    void getBlackListNext(CBrvString& out, unsigned int index);
    void updateUseBlackList(char on) { m_useBlackList = on != 0; }
    /// New values for the four of the constructor; lookups under way keep theirs.
    void updateDnsTimers(unsigned short delay, unsigned short tries, unsigned short failureMemorySec,
                         unsigned short blackListTtl);

    /// The domain that an address was last resolved from by any manager, or empty.
    static std::string dialledDomainOf(std::string const& address);

    /// At most this many domains are cached, and this many addresses black-listed.
    static constexpr std::size_t MAX_CACHED = 1024;
    static constexpr std::size_t MAX_BLACK_LISTED = 4096;

private:
    friend class sip::transport::DnsLookup;
    /// A lookup ended: its answers go to the cache (none: the domain is remembered as failed).
    std::shared_ptr<CDnsRequest> store(std::string const& key, std::string const& domain,
                                       CTransport::_TransportProtocol protocol,
                                       std::vector<CDnsRequest::Answer> answers, unsigned int ttlSeconds);
    /// A lookup told its callers: it goes, and an answer whose TTL ran out meanwhile is retired.
    void release(sip::transport::DnsLookup* lookup, std::string const& key);
    sip::transport::AresChannel* channelFor(std::string const& servers, std::string const& localAddress);
    /// The entry of the key while its TTL lasts; an expired one is retired.
    CDnsRequest* cached(std::string const& key);
    /// The entry of the key, or the retired one when its TTL ran out.
    CDnsRequest* lastAnswer(std::string const& key);
    /// Moves an expired entry out of the cache to the retired answers.
    void retire(std::map<std::string, std::shared_ptr<CDnsRequest>>::iterator entry);
    void retireExpired();
    /// The first address of the entry that is not black-listed.
    int firstUsable(CDnsRequest const* request, sockaddr_in6& address);
    bool isBlackListed(sockaddr_in6 const& address);
    std::weak_ptr<char> lifeToken() const { return m_life; }

    bool m_initOk;
    std::chrono::milliseconds m_delay;
    int m_tries;
    std::chrono::seconds m_failureMemory;
    bool m_useBlackList;
    unsigned int m_blackListTtl;
    void* m_pContext;
    IsBlackListUsedFn m_isBlackListUsed;
    BlackListTtlFn m_getBlackListTtl;
    bool m_ipv6 = false;
    bool m_expandSrv = true;

    std::map<std::string, std::shared_ptr<CDnsRequest>> m_cache;
    /// Answers whose TTL ran out, kept for the failover of the requests they routed until a new
    /// lookup of their domain replaces them; at most MAX_CACHED.
    std::map<std::string, std::shared_ptr<CDnsRequest>> m_retired;
    std::map<std::string, std::chrono::milliseconds> m_failed;
    std::map<std::string, std::chrono::milliseconds> m_blackList;
    std::map<std::string, sip::transport::DnsLookup*> m_pending;
    std::vector<std::shared_ptr<sip::transport::DnsLookup>> m_lookups;
    std::map<std::string, std::unique_ptr<sip::transport::AresChannel>> m_channels;
    std::shared_ptr<char> m_life = std::make_shared<char>(0);
};
