#include <sip/io/CIOCom.h>

#include <sip/platform/transport/CTransportTcp.h>
#include <sip/platform/transport/CTransportUdp.h>

namespace {

constexpr int LISTENER_REFUSED = -20;

} // namespace

// A missing transport is not an error: what exists is changed. A refusal by UDP stops before TCP
// is asked; a UDP change stays in force when TCP then refuses.

int CIOCom::addTransportListener(char const* address, CTspListener const& l)
{
    if (!m_pUdpTransport)
        return 0;
    if (m_pUdpTransport->createListener(address, l.getPort(), l.getTos(), l.getVlanPrio(),
                                        l.getDontFragment(), l.isSwitchUdp2TcpAllowed(),
                                        l.getKeepOpenCnxDuration()) == 0)
        return LISTENER_REFUSED;
    if (!m_pTcpTransport)
        return 0;
    if (m_pTcpTransport->createListener(address, l.getPort(), l.getTos(), l.getVlanPrio(),
                                        l.getKeepOpenCnxDuration()) == 0)
        return LISTENER_REFUSED;
    return 0;
}

int CIOCom::updateTransportListener(CTspListener const& l)
{
    if (!m_pUdpTransport)
        return 0;
    if (m_pUdpTransport->updateListener(l.getPort(), l.getTos(), l.getVlanPrio(), l.getDontFragment(),
                                        l.isSwitchUdp2TcpAllowed(), l.getKeepOpenCnxDuration()) != 0)
        return LISTENER_REFUSED;
    if (!m_pTcpTransport)
        return 0;
    // TCP has no don't-fragment bit and nothing to switch.
    if (m_pTcpTransport->updateListener(l.getPort(), l.getTos(), l.getVlanPrio(), 0, 0,
                                        l.getKeepOpenCnxDuration()) != 0)
        return LISTENER_REFUSED;
    return 0;
}

void CIOCom::setTransportDynamicParam(unsigned short port, unsigned int dosNbMsgByPeriod,
                                      unsigned long dosPeriodSec, unsigned char ipTos, unsigned char vlanPrio,
                                      unsigned int dontFragment, char mtuSwitchUdpToTcp, int keepOpenMilliS,
                                      unsigned short port_eth1, unsigned int dontFragment_eth1,
                                      char mtuSwitchUdpToTcp_eth1, unsigned char ipTos_eth1)
{
    struct Row
    {
        CTransport* transport;
        unsigned short port;
        unsigned char ipTos;
        unsigned int dontFragment;
        char mtuSwitch;
    };
    // Streams are never fragmented and have nothing to switch.
    Row const rows[] = {
        {m_pUdpTransport.get(), port, ipTos, dontFragment, mtuSwitchUdpToTcp},
        {m_pUdpTransport_v6.get(), port, ipTos, dontFragment, mtuSwitchUdpToTcp},
        {m_pTcpTransport.get(), port, ipTos, 1, 0},
        {m_pTcpTransport_v6.get(), port, ipTos, 1, 0},
        {m_pUdpTransport_eth1.get(), port_eth1, ipTos_eth1, dontFragment_eth1, mtuSwitchUdpToTcp_eth1},
        {m_pUdpTransport_v6_eth1.get(), port_eth1, ipTos_eth1, dontFragment_eth1, mtuSwitchUdpToTcp_eth1},
        {m_pTcpTransport_eth1.get(), port_eth1, ipTos_eth1, 1, 0},
        {m_pTcpTransport_v6_eth1.get(), port_eth1, ipTos_eth1, 1, 0},
    };
    for (Row const& row : rows) {
        if (row.transport != nullptr)
            row.transport->setDynamicParams(row.port, dosNbMsgByPeriod, dosPeriodSec, row.ipTos, vlanPrio,
                                            row.dontFragment, row.mtuSwitch, keepOpenMilliS);
    }
}
