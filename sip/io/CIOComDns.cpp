#include <sip/io/CIOCom.h>

#include <sip/io/Outgoing.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/CBrvString.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CAdnsMngt.h>
#include <sip/stack/CDnsLocate.h>
#include <sip/stack/CMngData.h>

#include <arpa/inet.h>

#include <cstring>
#include <string>

namespace {

// The server buffers hold 20 bytes; a configured server text must leave room to spare.
constexpr std::size_t MAX_SERVER_TEXT = 17;

void copyServer(char* buffer, CBrvString const& server)
{
    if (server.length() <= MAX_SERVER_TEXT)
        std::memcpy(buffer, server.chars(), server.length() + 1);
}

/// The address of a host text as the DNS manager keeps it: IPv6, or IPv4-mapped. All zero for a
/// text that is no address literal: a name is never reported as a failed address.
sockaddr_in6 socketAddressOf(char const* host)
{
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    if (isipv4(host)) {
        in_addr_t const ipv4 = inet_addr(host);
        address.sin6_addr.s6_addr[10] = 0xff;
        address.sin6_addr.s6_addr[11] = 0xff;
        std::memcpy(&address.sin6_addr.s6_addr[12], &ipv4, sizeof ipv4);
    } else if (isipv6(host)) {
        std::string text = host;
        if (text.front() == '[')
            text = text.substr(1, text.size() - 2);
        inet_pton(AF_INET6, text.c_str(), &address.sin6_addr);
    }
    return address;
}

bool isUnspecified(sockaddr_in6 const& address)
{
    return IN6_IS_ADDR_UNSPECIFIED(&address.sin6_addr);
}

} // namespace

void CIOCom::fnDnsLookupEnded(void* wait)
{
    auto const* ended = static_cast<DnsWait const*>(wait);
    auto const [owner, callback, argument] = *ended;
    owner->m_dnsWaits.remove_if([ended](DnsWait const& each) { return &each == ended; });
    callback(argument);
}

void CIOCom::abandonDnsWaits()
{
    std::list<DnsWait> const abandoned = std::move(m_dnsWaits);
    m_dnsWaits.clear();
    for (DnsWait const& wait : abandoned)
        wait.callback(wait.argument);
}

void CIOCom::getDnsInfo(CMessage* message, char* primary, char* secondary, unsigned int* type)
{
    if (auto outgoing = sip::io::messageOutgoing(message))
        getDnsInfo(*outgoing, primary, secondary, type);
}

void CIOCom::getDnsInfo(sip::io::Outgoing& message, char* primary, char* secondary, unsigned int* type)
{
    primary[0] = '\0';
    secondary[0] = '\0';
    CMngData const* mng = message.mngData();
    if (mng == nullptr)
        return;
    if (CDnsLocate* hook = mng->getDnsLocate()) {
        if (hook->getDnsServers(message.message(), primary, secondary, type) == 0 && primary[0] != '\0')
            return;
    }
    copyServer(primary, mng->getPrimaryDnsServerAd());
    copyServer(secondary, mng->getSecondaryDnsServerAd());
    *type = mng->getPrimaryDnsType();
}

int CIOCom::DnsQueryInCache(CBrvStr const& domain, sockaddr_in6& address,
                            CTransport::_TransportProtocol protocol)
{
    return m_pAdnsMngt ? m_pAdnsMngt->DnsQueryInCache(domain, address, protocol) : 0;
}

void CIOCom::sendRequestFails(CMessage* message)
{
    if (auto outgoing = sip::io::messageOutgoing(message))
        sendRequestFails(*outgoing);
}

void CIOCom::sendRequestFails(sip::io::Outgoing& message)
{
    if (!m_pAdnsMngt)
        return;
    char const* host = message.remoteHost();
    char const* domain = message.initialDomain();
    sockaddr_in6 const address = socketAddressOf(host);
    SIP_TRACE(TRACE_DETAIL, "[CIOCom::sendRequestFails] domain=%s host=%s ipAddr=%s", domain, host, host);
    if (isUnspecified(address))
        return;
    m_pAdnsMngt->requestFailed_BL_or_Remove(CBrvStr(domain), address, message.protocol());
}

int CIOCom::checkAnotherProxy(CMessage* message)
{
    auto outgoing = sip::io::messageOutgoing(message);
    return outgoing ? checkAnotherProxy(*outgoing) : 0;
}

int CIOCom::checkAnotherProxy(sip::io::Outgoing& message)
{
    if (!m_pAdnsMngt)
        return 0;
    char const* domain = message.initialDomain();
    SIP_TRACE(TRACE_DETAIL, "[CIOCom::checkAnotherProxy] domain=%s", domain);
    sockaddr_in6 address{};
    if (m_pAdnsMngt->DnsQueryForFailover(CBrvStr(domain), address, message.protocol()) != 1)
        return 0;
    if (isTraceEnabled(TRACE_DETAIL)) {
        char text[INET6_ADDRSTRLEN] = "";
        inet_ntop(AF_INET6, &address.sin6_addr, text, sizeof text);
        trace_out("[CIOCom::checkAnotherProxy] domain=%s ipAddr=%s port=%d", domain, text,
                  ntohs(address.sin6_port));
    }
    return message.updateAfterDnsResolution(address) == 1 ? 1 : 0;
}

void CIOCom::checkHostInBlackList(char const* host)
{
    if (host == nullptr || !m_pAdnsMngt) {
        SIP_TRACE(TRACE_DETAIL, "[CIOCom::checkHostInBlackList] host NULL or no ADNS");
        return;
    }
    SIP_TRACE(TRACE_DETAIL, "[CIOCom::checkHostInBlackList] host=%s", host);
    m_pAdnsMngt->checkHostInBlackList(host);
}

// What the configuration forwards: each does nothing, or gives 0, without DNS manager.

void CIOCom::dumpDnsCache()
{
    if (m_pAdnsMngt)
        m_pAdnsMngt->dumpAllRequests(nullptr, 0, 0);
}

void CIOCom::resetDnsCache()
{
    if (m_pAdnsMngt)
        m_pAdnsMngt->resetDnsCache();
}

void CIOCom::setExpandSrvList(char expand)
{
    if (m_pAdnsMngt)
        m_pAdnsMngt->setExpandSrvList(expand);
}

void CIOCom::getDnsList(CDnsRequest::RequestType type, CBrvStr const& domain, CBrvList** list,
                        CTransport::_TransportProtocol protocol)
{
    if (m_pAdnsMngt)
        m_pAdnsMngt->getDnsList(type, domain, list, protocol);
}

int CIOCom::getDnsCacheCount(CBrvStr const& domain, CTransport::_TransportProtocol protocol)
{
    return m_pAdnsMngt ? m_pAdnsMngt->getDnsCacheCount(domain, protocol) : 0;
}

int CIOCom::getDnsCacheCount()
{
    return m_pAdnsMngt ? m_pAdnsMngt->getDnsCacheCount() : 0;
}

// Without DNS manager the entry is a bare line feed; with one it is the manager's line as it is.

void CIOCom::getDnsCacheNext(CBrvString& out, unsigned int index)
{
    if (m_pAdnsMngt)
        m_pAdnsMngt->getDnsCacheNext(out, index);
    else
        out = "\n";
}

void CIOCom::dumpDnsBlackList()
{
    if (m_pAdnsMngt)
        m_pAdnsMngt->dumpAllBlackList(nullptr, 0, 0);
}

void CIOCom::resetBlackList()
{
    if (m_pAdnsMngt)
        m_pAdnsMngt->resetBlackList();
}

int CIOCom::getBlackListCount()
{
    return m_pAdnsMngt ? m_pAdnsMngt->getBlackListCount() : 0;
}

void CIOCom::getBlackListNext(CBrvString& out, unsigned int index)
{
    if (m_pAdnsMngt)
        m_pAdnsMngt->getBlackListNext(out, index);
    else
        out = "\n";
}

void CIOCom::updateUseBlackList(char use)
{
    if (m_pAdnsMngt)
        m_pAdnsMngt->updateUseBlackList(use);
}

void CIOCom::updateDnsTimers(unsigned short delay, unsigned short tries, unsigned short failureMemorySec,
                             unsigned short blackListTtl)
{
    if (m_pAdnsMngt)
        m_pAdnsMngt->updateDnsTimers(delay, tries, failureMemorySec, blackListTtl);
}

void CIOCom::dumpDnsAll()
{
    if (m_pAdnsMngt)
        m_pAdnsMngt->dumpAll(nullptr, 0, 0);
}
