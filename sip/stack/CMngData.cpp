#include <sip/stack/CMngData.h>

#include <sip/platform/support/Host.h>
#include <sip/stack/CDnsLocate.h>
#include <sip/stack/ConfigText.h>

#include <algorithm>
#include <string_view>
#include <strings.h>

using sip::config::isEmpty;
using sip::config::takeText;

namespace {

// A dialog's time to live cannot exceed this many seconds.
constexpr int MAX_DIALOG_TTL = 4000000;

} // namespace

CMngData::CMngData() : CMngData(DEFAULT_CONFIGURATION_FILE) {}

CMngData::CMngData(char const* configurationFile)
{
    takeHostDefaults();
    parseAllHeaders();
    initFromFile(configurationFile);
    // The IPv6 identity and the capture writer are never taken from the file: an application sets
    // them once the object is built.
    m_interfaces[ETH_1].m_ipAddressV6.clear();
    m_bIPv6Status = false;
    m_interfaces[ETH_0].m_ipAddressV6 = get_host_address_v6();
    m_outboundProxyUrlV6.clear();
    m_pSecureLog = nullptr;
}

CMngData::CMngData(CMngData const& other)
{
    parseAllHeaders();
    copy(other);
}

CMngData& CMngData::operator=(CMngData const& other)
{
    if (&other != this) {
        copy(other);
    }
    return *this;
}

CMngData::~CMngData() = default;

void CMngData::copy(CMngData const& other)
{
    for (int eth : {ETH_0, ETH_1}) {
        Interface& mine = m_interfaces[eth];
        Interface const& theirs = other.m_interfaces[eth];
        mine.m_url = theirs.m_url;
        mine.m_ipAddress = theirs.m_ipAddress;
        mine.m_ipAddressV6 = theirs.m_ipAddressV6;
        mine.m_usPort = theirs.m_usPort;
        mine.m_usSecurePort = theirs.m_usSecurePort;
        mine.m_iDontFragment = theirs.m_iDontFragment;
        mine.m_ucIpTos = theirs.m_ucIpTos;
        mine.m_cMtuSwitchUdpToTcp = theirs.m_cMtuSwitchUdpToTcp;
    }
    m_cMultiETH = other.m_cMultiETH;
    m_bTLSMutual = other.m_bTLSMutual;
    m_bNativeEncryption = other.m_bNativeEncryption;
    m_iTimerT1 = other.m_iTimerT1;
    m_iTimerT2 = other.m_iTimerT2;
    m_iTimerT4 = other.m_iTimerT4;
    m_iRetransNbForTimerB = other.m_iRetransNbForTimerB;
    m_authRealm = other.m_authRealm;
    m_outboundProxyUrlV6 = other.m_outboundProxyUrlV6;
    m_outboundProxyUrl = other.m_outboundProxyUrl;
    m_usOutboundProxyPort = other.m_usOutboundProxyPort;
    m_outboundProxyTransport = other.m_outboundProxyTransport;
    m_cOutboundProxyIsInbound = other.m_cOutboundProxyIsInbound;
    m_iSubscribeMinDuration = other.m_iSubscribeMinDuration;
    m_iSubscribeMaxDuration = other.m_iSubscribeMaxDuration;
    m_iDialogTTL = other.m_iDialogTTL;
    m_cRportEmitInUdpReq = other.m_cRportEmitInUdpReq;
    m_cRportEmitInTcpReq = other.m_cRportEmitInTcpReq;
    m_cUseDegradedMode = other.m_cUseDegradedMode;
    m_cDegradedModeEnabled = other.m_cDegradedModeEnabled;
    m_ulCallsNbThreshold = other.m_ulCallsNbThreshold;
    m_cStackRetrans = other.m_cStackRetrans;
    m_pIOCom = other.m_pIOCom;
    m_cUseAdns = other.m_cUseAdns;
    m_cParseMessageBody = other.m_cParseMessageBody;
    m_ucVlanPrio = other.m_ucVlanPrio;
    m_iMaxNbConnections = other.m_iMaxNbConnections;
    m_iKeepOpenPeriodMilliS = other.m_iKeepOpenPeriodMilliS;
    m_iKeepOpenPeriodMilliSTls = other.m_iKeepOpenPeriodMilliSTls;
    m_uiDosNbMsgByPeriod = other.m_uiDosNbMsgByPeriod;
    m_ulDosPeriodSec = other.m_ulDosPeriodSec;
    m_primaryDns = other.m_primaryDns;
    m_secondaryDns = other.m_secondaryDns;
    m_uiDnsDelay = other.m_uiDnsDelay;
}

void CMngData::takeHostDefaults()
{
    Interface& eth0 = m_interfaces[ETH_0];
    eth0.m_url = get_host_name();
    if (eth0.m_url.empty()) {
        eth0.m_url = get_host_address();
    }
    eth0.m_ipAddress = get_host_address();
    m_authRealm = eth0.m_url;
}

CMngData::Interface* CMngData::interfaceAt(ETH_INDEX eth)
{
    return eth == ETH_0 || eth == ETH_1 ? &m_interfaces[eth] : nullptr;
}

CMngData::Interface const* CMngData::interfaceAt(ETH_INDEX eth) const
{
    return eth == ETH_0 || eth == ETH_1 ? &m_interfaces[eth] : nullptr;
}

void CMngData::setStackUrl(char const* url, ETH_INDEX eth)
{
    Interface* itf = interfaceAt(eth);
    if (itf == nullptr) {
        return;
    }
    if (isEmpty(url)) {
        itf->m_url = eth == ETH_0 ? get_host_name() : "";
        return;
    }
    takeText(itf->m_url, url);
}

char const* CMngData::getStackUrl(ETH_INDEX eth) const
{
    Interface const* itf = interfaceAt(eth);
    return itf ? itf->m_url.chars() : nullptr;
}

namespace {

// Interface 0 takes any address (the host's for none); interface 1 only one of its own, which
// makes the stack a two-interface stack.
int setAddress(CBrvStr& eth0, CBrvStr& eth1, char const* address, ETH_INDEX eth, char const* hostAddress,
               char& multiEth)
{
    if (eth == ETH_0) {
        if (isEmpty(address)) {
            eth0 = hostAddress;
            return 0;
        }
        return takeText(eth0, address) ? 0 : -1;
    }
    if (eth != ETH_1 || isEmpty(address) || eth0 == address) {
        return -1;
    }
    if (!takeText(eth1, address)) {
        return -1;
    }
    multiEth = 1;
    return 0;
}

} // namespace

int CMngData::setStackIpAddress(char const* address, ETH_INDEX eth)
{
    return setAddress(m_interfaces[ETH_0].m_ipAddress, m_interfaces[ETH_1].m_ipAddress, address, eth,
                      get_host_address(), m_cMultiETH);
}

char const* CMngData::getStackIpAddress(ETH_INDEX eth) const
{
    Interface const* itf = interfaceAt(eth);
    return itf ? itf->m_ipAddress.chars() : nullptr;
}

int CMngData::setStackIpAddress_v6(char const* address, ETH_INDEX eth)
{
    return setAddress(m_interfaces[ETH_0].m_ipAddressV6, m_interfaces[ETH_1].m_ipAddressV6, address, eth,
                      get_host_address_v6(), m_cMultiETH);
}

char const* CMngData::getStackIpAddress_v6(ETH_INDEX eth) const
{
    Interface const* itf = interfaceAt(eth);
    return itf ? itf->m_ipAddressV6.chars() : nullptr;
}

void CMngData::setStackPort(unsigned short port, ETH_INDEX eth)
{
    if (Interface* itf = interfaceAt(eth)) {
        itf->m_usPort = port;
    }
}

void CMngData::setStackSecurePort(unsigned short port, ETH_INDEX eth)
{
    if (Interface* itf = interfaceAt(eth)) {
        itf->m_usSecurePort = port;
    }
}

unsigned short CMngData::getStackPort(CTransport::_TransportProtocol protocol, ETH_INDEX eth) const
{
    Interface const* itf = interfaceAt(eth);
    if (itf == nullptr) {
        return 0;
    }
    return protocol == CTransport::TLS ? itf->m_usSecurePort : itf->m_usPort;
}

int CMngData::isResponsibleForThisURI(char const* host, int port, ETH_INDEX eth) const
{
    if (host == nullptr || interfaceAt(eth) == nullptr) {
        return 0;
    }
    if (port != getStackPort(CTransport::UDP, eth) && port != getStackPort(CTransport::TLS, eth)) {
        return 0;
    }
    auto same = [host](char const* mine) {
        return mine != nullptr && std::string_view(mine) == host;
    };
    char const* url = getStackUrl(eth);
    bool isMine = (url != nullptr && strcasecmp(url, host) == 0) || same(getStackIpAddress(eth)) ||
                  same(getStackIpAddress_v6(eth));
    return isMine ? 1 : 0;
}

void CMngData::setStackTimerT2(int t2)
{
    m_iTimerT2 = std::max(t2, stack::DEFAULT_TIMER_T2);
}

void CMngData::setStackTimerT4(int t4)
{
    m_iTimerT4 = std::max(t4, stack::DEFAULT_TIMER_T4);
}

void CMngData::setStackDialogTTL(int seconds)
{
    m_iDialogTTL = std::min(seconds, MAX_DIALOG_TTL);
}

void CMngData::setStackAuthRealm(char const* realm)
{
    if (isEmpty(realm)) {
        m_authRealm = m_interfaces[ETH_0].m_url;
        return;
    }
    takeText(m_authRealm, realm);
}

char const* CMngData::getStackAuthRealm() const
{
    return m_authRealm.empty() ? nullptr : m_authRealm.chars();
}

void CMngData::setStackOutboundProxyUrl_v6(char const* url)
{
    takeText(m_outboundProxyUrlV6, url);
}

char const* CMngData::getStackOutboundProxyUrl_v6() const
{
    return m_outboundProxyUrlV6.empty() ? nullptr : m_outboundProxyUrlV6.chars();
}

void CMngData::setStackOutboundProxyUrl(char const* url)
{
    takeText(m_outboundProxyUrl, url);
}

char const* CMngData::getStackOutboundProxyUrl() const
{
    return m_outboundProxyUrl.empty() ? nullptr : m_outboundProxyUrl.chars();
}

void CMngData::setStackOutboundProxyTransport(CTransport::_TransportProtocol protocol)
{
    m_outboundProxyTransport = protocol == CTransport::TCP ? CTransport::TCP : CTransport::UDP;
}

void CMngData::setDnsLocate(CDnsLocate* hook)
{
    if (hook != m_pDnsLocate.get()) {
        m_pDnsLocate.reset(hook);
    }
}
