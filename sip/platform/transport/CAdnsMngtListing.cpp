/*
 * Gives the application its view of the manager's cache and black list, as counts, single lines,
 * whole dumps and lists of addresses. The counting methods first drop what has run out, and the
 * line and dump methods call them for that effect, so that an index counts live entries only. Both
 * dumps collect their lines and leave the choice of range to writeLines.
 */
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/CBrvString.h>
#include <sip/platform/support/Timer.h>
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/AddressText.h>
#include <sip/platform/transport/CAdnsMngt.h>
#include <sip/platform/transport/DnsKeys.h>

#include <algorithm>

// What the application reads of the DNS manager: counts, listings and lists.

using sip::transport::cacheKey;
using sip::transport::canonicalAddress;

namespace {
// Lines `first` to `first + count` (0: all) of a listing, into the text or to the trace.
void writeLines(std::vector<std::string> const& lines, CBrvStr* out, int first, int count)
{
    // A negative `first` counts as 0. With 10 lines, `first` 8 and `count` 5 give the lines at 8
    // and 9; a `first` past the end gives nothing.
    std::size_t const from = static_cast<std::size_t>(std::max(first, 0));
    std::size_t const to =
        count > 0 ? std::min(lines.size(), from + static_cast<std::size_t>(count)) : lines.size();
    for (std::size_t i = from; i < to; ++i) {
        if (out)
            *out << lines[i].c_str();
        else
            trace_out("%s", lines[i].c_str());
    }
}
} // namespace

int CAdnsMngt::getBlackListCount()
{
    auto const now = CTimer::now();
    // The same limit as in isBlackListed: an address is listed while now is before its end, and no
    // longer at the end itself.
    std::erase_if(m_blackList, [&](auto const& entry) { return now >= entry.second; });
    return static_cast<int>(m_blackList.size());
}

void CAdnsMngt::getBlackListNext(CBrvString& out, unsigned int index)
{
    getBlackListCount();
    // The empty text tells the caller that the index is past the end; dumpAllBlackList stops on
    // it.
    out = "";
    if (index >= m_blackList.size())
        return;
    auto const& [address, until] = *std::next(m_blackList.begin(), index);
    // Part seconds are cut off: 59.4 s left shows as 59, and the last second as 0.
    auto const left = std::chrono::duration_cast<std::chrono::seconds>(until - CTimer::now()).count();
    out = (address + " ttl=" + std::to_string(left) + "\n").c_str();
}

int CAdnsMngt::getDnsCacheCount()
{
    retireExpired();
    return static_cast<int>(m_cache.size());
}

int CAdnsMngt::getDnsCacheCount(CBrvStr const& domain, CTransport::_TransportProtocol protocol)
{
    CDnsRequest* request = cached(cacheKey(canonicalAddress(domain.view()), protocol));
    if (!request)
        return 0;
    // With three answers of which one is black-listed this gives 2. A result of 0 means either
    // that the domain is not cached or that no address of it is usable.
    return static_cast<int>(
        std::count_if(request->getAnswers().begin(), request->getAnswers().end(),
                      [&](auto const& answer) { return !isBlackListed(answer.address); }));
}

void CAdnsMngt::getDnsCacheNext(CBrvString& out, unsigned int index)
{
    getDnsCacheCount();
    out = "";
    if (index < m_cache.size())
        out = std::next(m_cache.begin(), index)->second->describe(CTimer::now()).c_str();
}

void CAdnsMngt::getDnsList(CDnsRequest::RequestType type, CBrvStr const& domain, CBrvList** list,
                           CTransport::_TransportProtocol protocol)
{
    if (!list)
        return;
    CDnsRequest* request = cached(cacheKey(canonicalAddress(domain.view()), protocol));
    // Null means not cached; a cached domain without an address of the wanted kind gives an empty
    // list instead.
    if (!request) {
        *list = nullptr;
        return;
    }
    *list = new CBrvList;
    // Black-listed addresses are listed too, unlike in the count. The pointers lead into the
    // entry's own answers, so requestFailed_BL_or_Remove, which may erase one of them, can make
    // them invalid.
    for (CDnsRequest::Answer const& answer : request->getAnswers()) {
        bool const v4 = IN6_IS_ADDR_V4MAPPED(&answer.address.sin6_addr);
        // IPv4 addresses are held in their IPv6-mapped form, which tells the two families apart. A
        // type other than SRV and AAAA is taken as A.
        bool const wanted = type == CDnsRequest::TYPE_SRV    ? answer.fromSrv
                            : type == CDnsRequest::TYPE_AAAA ? !v4
                                                             : v4;
        if (wanted)
            (*list)->push_back(const_cast<sockaddr_in6*>(&answer.address));
    }
}

void CAdnsMngt::dumpAllRequests(CBrvStr* out, int first, int count)
{
    // Called for its clearing of expired entries; the number is not needed.
    getDnsCacheCount();
    std::vector<std::string> lines;
    for (auto const& [key, request] : m_cache)
        lines.push_back(request->describe(CTimer::now()));
    writeLines(lines, out, first, count);
}

void CAdnsMngt::dumpAllBlackList(CBrvStr* out, int first, int count)
{
    std::vector<std::string> lines;
    CBrvString line;
    // The comma operator fetches the line first and then tests it, so the loop ends at the first
    // empty one.
    for (unsigned int i = 0; getBlackListNext(line, i), !line.empty(); ++i)
        lines.emplace_back(line.chars());
    writeLines(lines, out, first, count);
}

void CAdnsMngt::dumpAll(CBrvStr* out, int first, int count)
{
    // The range applies to each listing by itself: a `count` of 10 may give 20 lines.
    dumpAllRequests(out, first, count);
    dumpAllBlackList(out, first, count);
}
