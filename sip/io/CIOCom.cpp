#include <sip/io/CIOCom.h>

#include <sip/message/MessageOwners.h>

#include <sip/platform/support/Host.h>
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CAdnsMngt.h>
#include <sip/platform/transport/CDosManager.h>
#include <sip/platform/transport/CTransportTcp.h>
#include <sip/platform/transport/CTransportTls.h>
#include <sip/platform/transport/CTransportUdp.h>
#include <sip/stack/CMngData.h>

namespace {

// The two constants that the DNS manager takes beside the delay: how often a server is asked,
// and how long a domain that resolved to nothing answers at once (seconds).
constexpr unsigned short DNS_TRIES = 5;
constexpr unsigned short DNS_FAILURE_MEMORY_SEC = 1;

bool hasAddress(char const* address, int (*isLiteral)(char const*))
{
    return address != nullptr && isLiteral(address) != 0;
}

/// Where a message without transaction and dialog reports a failed send: the communicator of its
/// configuration.
void reportSendFailuresHere()
{
    sip::message::owners().ioComSendFailed = [](CMngData const* mng, CMessage* message,
                                                stack::SipResponseValue code) {
        CIOCom* ioCom = mng ? mng->getIOCom() : nullptr;
        if (ioCom == nullptr)
            return false;
        ioCom->onSendFailed(message, code);
        return true;
    };
}

} // namespace

void CIOCom::AdnsDeleter::operator()(CAdnsMngt* manager) const
{
    delete manager;
}

CIOCom::CIOCom(CMngData* mngData, CDispatcher* receiver) : m_pReceiver(receiver), m_pMngData(mngData)
{
    reportSendFailuresHere();
    if (mngData == nullptr)
        return;
    reinitTransport(mngData);
    makeDnsManager(mngData);
    set_host_address(mngData->getStackIpAddress(ETH_0));
    set_host_address_v6(mngData->getStackIpAddress_v6(ETH_0));
    m_pSecureLog = mngData->getSecureLog();
}

CIOCom::~CIOCom()
{
    // The flood guard outlives every communicator: it must not report to a deleted one.
    CDosManager& floodGuard = *CDosManager::GetInstance();
    if (floodGuard.getMessageReceiver() == this)
        floodGuard.setMessageReceiver(nullptr);
    removeTransport();
    m_pAdnsMngt.reset();
    abandonDnsWaits();
}

void CIOCom::makeDnsManager(CMngData* mngData)
{
    m_pAdnsMngt.reset(new CAdnsMngt(static_cast<unsigned short>(mngData->getDnsDelay()), DNS_TRIES,
                                    DNS_FAILURE_MEMORY_SEC, mngData->isBlackListUsed(),
                                    static_cast<unsigned short>(mngData->getBlackListTtl()), mngData,
                                    &CMngData::fnIsBlackListUsed, &CMngData::fnGetBlackListTtl));
    if (m_pAdnsMngt->isAdnsInitOk() == 0)
        m_pAdnsMngt.reset();
}

void CIOCom::reinitTransport(CMngData* mngData)
{
    if (m_pWire != nullptr)
        return;
    CMngData& mng = *mngData;
    bool const twoInterfaces = mng.isMultiETH_enabled() != 0;
    auto udp = [&](char const* address, ETH_INDEX eth) {
        return std::make_unique<CTransportUdp>(
            address, mng.getStackPort(CTransport::UDP, eth), this, mng.getTransportDosNbMsgByPeriodSec(),
            mng.getTransportDosPeriodSec(), mng.getTransportKeepOpenPeriodMilliS(CTransport::UDP),
            mng.getTransportMaxNbConnections(), mng.getTransportIpTos(eth), mng.getTransportVlanPrio(),
            mng.getTransportDontFragment(eth), mng.getStackMtuSwitchUdpToTcp(eth), 0, 0);
    };
    // UDP and TCP of one interface share its plain port.
    auto tcp = [&](char const* address, ETH_INDEX eth) {
        return std::make_unique<CTransportTcp>(
            address, mng.getStackPort(CTransport::UDP, eth), this, mng.getTransportDosNbMsgByPeriodSec(),
            mng.getTransportDosPeriodSec(), mng.getTransportKeepOpenPeriodMilliS(CTransport::UDP),
            mng.getTransportMaxNbConnections(), mng.getTransportIpTos(eth), mng.getTransportVlanPrio(), 0, 0);
    };
    int tlsResult = 0;
    auto tls = [&](ETH_INDEX eth) {
        SIP_TRACE(TRACE_TRANSPORT, "TLS transport port=%d Keep_alive=%d",
                  mng.getStackPort(CTransport::TLS, eth), mng.getTransportCnxKeepAlivePeriod());
        return std::make_unique<CTransportTls>(
            mng.getStackIpAddress(eth), mng.getPhysicalStackAddress(), mng.getStackPort(CTransport::TLS, eth),
            this, tlsResult, mng.getTransportDosNbMsgByPeriodSec(), mng.getTransportDosPeriodSec(),
            mng.getTransportKeepOpenPeriodMilliS(CTransport::TLS), mng.getTransportMaxNbConnections(),
            mng.getTransportIpTos(eth), mng.getTransportVlanPrio(), mng.isTransportBindSecureListener(),
            mng.isTLSMutual(), mng.useTransportCnxKeepAlive(), mng.getTransportCnxKeepAlivePeriod(),
            mng.getTransportServerCertificatePath(), mng.getTransportServerPrivateKeyPath(),
            mng.getTransportCACertificatePath(), mng.transportCheckCACertificate());
    };

    // An interface without an IPv4 address gets no IPv4 transport.
    char const* const ipv4[2] = {mng.getStackIpAddress(ETH_0), mng.getStackIpAddress(ETH_1)};
    char const* const ipv6[2] = {mng.getStackIpAddress_v6(ETH_0), mng.getStackIpAddress_v6(ETH_1)};
    bool const hasIpv4[2] = {hasAddress(ipv4[0], isipv4), hasAddress(ipv4[1], isipv4)};
    bool const hasIpv6[2] = {hasAddress(ipv6[0], isipv6), hasAddress(ipv6[1], isipv6)};

    if (!m_pUdpTransport && hasIpv4[0])
        m_pUdpTransport = udp(ipv4[0], ETH_0);
    if (!m_pUdpTransport_eth1 && twoInterfaces && hasIpv4[1])
        m_pUdpTransport_eth1 = udp(ipv4[1], ETH_1);
    if (!m_pUdpTransport_v6_eth1 && twoInterfaces && hasIpv6[1])
        m_pUdpTransport_v6_eth1 = udp(ipv6[1], ETH_1);
    if (!m_pUdpTransport_v6 && hasIpv6[0])
        m_pUdpTransport_v6 = udp(ipv6[0], ETH_0);
    if (!m_pTcpTransport && hasIpv4[0])
        m_pTcpTransport = tcp(ipv4[0], ETH_0);
    if (!m_pTcpTransport_eth1 && twoInterfaces && hasIpv4[1])
        m_pTcpTransport_eth1 = tcp(ipv4[1], ETH_1);
    if (!m_pTcpTransport_v6 && hasIpv6[0])
        m_pTcpTransport_v6 = tcp(ipv6[0], ETH_0);
    // The number of interfaces is not asked here: an IPv6 address on interface 1 is enough.
    if (!m_pTcpTransport_v6_eth1 && hasIpv6[1])
        m_pTcpTransport_v6_eth1 = tcp(ipv6[1], ETH_1);

    if (!m_pTlsTransport && tlsResult == 0 && hasIpv4[0]) {
        if (mng.isSIPTLS())
            m_pTlsTransport = tls(ETH_0);
        else
            SIP_TRACE(TRACE_TRANSPORT, "TSL transport SIP TLS disable");
    }
    if (!m_pTlsTransport_eth1 && tlsResult == 0 && twoInterfaces && hasIpv4[1]) {
        if (mng.isSIPTLS())
            m_pTlsTransport_eth1 = tls(ETH_1);
        else
            SIP_TRACE(TRACE_TRANSPORT, "TSL transport SIP TLS disable");
    }
}

void CIOCom::removeTransport()
{
    m_pUdpTransport.reset();
    m_pUdpTransport_eth1.reset();
    m_pTcpTransport_eth1.reset();
    m_pTlsTransport_eth1.reset();
    m_pUdpTransport_v6.reset();
    m_pTcpTransport.reset();
    m_pTcpTransport_v6.reset();
    m_pUdpTransport_v6_eth1.reset();
    m_pTcpTransport_v6_eth1.reset();
    m_pTlsTransport.reset();
}

void CIOCom::setWire(CTransport* wire)
{
    m_pWire = wire;
    if (wire != nullptr)
        removeTransport();
}

CTransport* CIOCom::getTransportUdp(char ipv6, ETH_INDEX eth) const
{
    if (m_pWire != nullptr)
        return m_pWire;
    switch (eth) {
    case ETH_0:
        return ipv6 ? m_pUdpTransport_v6.get() : m_pUdpTransport.get();
    case ETH_1:
        return ipv6 ? m_pUdpTransport_v6_eth1.get() : m_pUdpTransport_eth1.get();
    default:
        return nullptr;
    }
}

CTransport* CIOCom::getTransportTcp(char ipv6, ETH_INDEX eth) const
{
    if (m_pWire != nullptr)
        return m_pWire;
    switch (eth) {
    case ETH_0:
        return ipv6 ? m_pTcpTransport_v6.get() : m_pTcpTransport.get();
    case ETH_1:
        return ipv6 ? m_pTcpTransport_v6_eth1.get() : m_pTcpTransport_eth1.get();
    default:
        return nullptr;
    }
}

CTransport* CIOCom::getTransportTls(ETH_INDEX eth) const
{
    if (m_pWire != nullptr)
        return m_pWire;
    switch (eth) {
    case ETH_0:
        return m_pTlsTransport.get();
    case ETH_1:
        return m_pTlsTransport_eth1.get();
    default:
        return nullptr;
    }
}

void CIOCom::unRegisterReceiver(CDispatcher* receiver)
{
    if (m_pReceiver == receiver)
        m_pReceiver = nullptr;
}

CMngData* CIOCom::getMngData() const
{
    return m_pMngData;
}
