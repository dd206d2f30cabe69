#include <sip/stack/CMngData.h>

#include <sip/stack/ConfigText.h>

using sip::config::takeText;

// The settings that live in the running transports are pushed to them as soon as they change.

void CMngData::setTransportDontFragment(int dontFragment, ETH_INDEX eth)
{
    if (Interface* itf = interfaceAt(eth)) {
        itf->m_iDontFragment = dontFragment;
    }
    setTransportDynamicParam();
}

int CMngData::getTransportDontFragment(ETH_INDEX eth)
{
    Interface const* itf = interfaceAt(eth);
    return itf ? itf->m_iDontFragment : 0;
}

void CMngData::setStackMtuSwitchUdpToTcp(char udpToTcp, ETH_INDEX eth)
{
    // A request that may move to TCP must not be fragmented on its way over UDP.
    if (Interface* itf = interfaceAt(eth)) {
        itf->m_cMtuSwitchUdpToTcp = udpToTcp;
        itf->m_iDontFragment = udpToTcp != 0 ? 1 : 0;
    }
    setTransportDynamicParam();
}

char CMngData::getStackMtuSwitchUdpToTcp(ETH_INDEX eth) const
{
    Interface const* itf = interfaceAt(eth);
    return itf ? itf->m_cMtuSwitchUdpToTcp : 0;
}

void CMngData::setTransportIpTos(unsigned char ipTos, ETH_INDEX eth)
{
    if (Interface* itf = interfaceAt(eth)) {
        itf->m_ucIpTos = ipTos;
    }
    setTransportDynamicParam();
}

unsigned char CMngData::getTransportIpTos(ETH_INDEX eth) const
{
    Interface const* itf = interfaceAt(eth);
    return itf ? itf->m_ucIpTos : 0;
}

void CMngData::setTransportVlanPrio(unsigned char prio)
{
    m_ucVlanPrio = prio;
    setTransportDynamicParam();
}

void CMngData::setTransportKeepOpenPeriodMilliS(int period, CTransport::_TransportProtocol protocol)
{
    if (protocol == CTransport::TLS) {
        m_iKeepOpenPeriodMilliSTls = period;
    }
    m_iKeepOpenPeriodMilliS = period;
    setTransportDynamicParam();
}

int CMngData::getTransportKeepOpenPeriodMilliS(CTransport::_TransportProtocol protocol) const
{
    return protocol == CTransport::TLS ? m_iKeepOpenPeriodMilliSTls : m_iKeepOpenPeriodMilliS;
}

void CMngData::setTransportDosNbMsgByPeriodSec(unsigned int count)
{
    m_uiDosNbMsgByPeriod = count;
    setTransportDynamicParam();
}

void CMngData::setTransportDosPeriodSec(unsigned long seconds)
{
    m_ulDosPeriodSec = seconds;
    setTransportDynamicParam();
}

CMngData::TransportDynamicParams CMngData::getTransportDynamicParams() const
{
    Interface const& eth0 = m_interfaces[ETH_0];
    TransportDynamicParams params{
        .port = eth0.m_usPort,
        .dosNbMsgByPeriod = m_uiDosNbMsgByPeriod,
        .dosPeriodSec = m_ulDosPeriodSec,
        .ipTos = eth0.m_ucIpTos,
        .vlanPrio = m_ucVlanPrio,
        .dontFragment = static_cast<unsigned int>(eth0.m_iDontFragment),
        .mtuSwitchUdpToTcp = eth0.m_cMtuSwitchUdpToTcp,
        .keepOpenMilliS = m_iKeepOpenPeriodMilliS,
        .portEth1 = 0,
        .dontFragmentEth1 = 0,
        .mtuSwitchUdpToTcpEth1 = 0,
        .ipTosEth1 = 0,
    };
    if (m_cMultiETH) {
        Interface const& eth1 = m_interfaces[ETH_1];
        params.portEth1 = eth1.m_usPort;
        params.dontFragmentEth1 = static_cast<unsigned int>(eth1.m_iDontFragment);
        params.mtuSwitchUdpToTcpEth1 = eth1.m_cMtuSwitchUdpToTcp;
        params.ipTosEth1 = eth1.m_ucIpTos;
    }
    return params;
}

void CMngData::setTransportServerCertificatePath(char const* path)
{
    takeText(m_certificatePath, path);
}

void CMngData::setTransportServerPrivateKeyPath(char const* path)
{
    takeText(m_privateKeyPath, path);
}

void CMngData::setTransportCACertificatePath(char const* path)
{
    takeText(m_caCertificatePath, path);
}

void CMngData::setSecureLevel(CTransport::_TransportSecureLevel level)
{
    if (level >= CTransport::SECURE_LEVEL_NONE && level <= CTransport::SECURE_LEVEL_ALL) {
        m_secureLevel = level;
    }
}

void CMngData::setSecureDeviceAddress(char const* address)
{
    takeText(m_secureDeviceAddress, address);
}

void CMngData::setPhysicalStackAddress(char const* address)
{
    takeText(m_physicalStackAddress, address);
}
