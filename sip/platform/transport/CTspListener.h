#pragma once

/// The settings of one listener, filled by its user and read by the communicator when it opens an
/// extra listener or changes the main one. The fields are kept in this order, the port first.
class CTspListener
{
public:
    unsigned short getPort() const { return m_usPort; }
    unsigned char getTos() const { return m_ucTos; }
    unsigned char getVlanPrio() const { return m_ucVlanPrio; }
    unsigned int getDontFragment() const { return m_uiDontFragment; }
    /// Whether a UDP request too long for the MTU may go over TCP.
    char isSwitchUdp2TcpAllowed() const { return m_bSwitchUdp2Tcp; }
    /// How long an idle connection is kept open, in milliseconds.
    int getKeepOpenCnxDuration() const { return m_iKeepOpenCnxDuration; }

    void setPort(unsigned short port) { m_usPort = port; }
    void setTos(unsigned char tos) { m_ucTos = tos; }
    void setVlanPrio(unsigned char vlanPrio) { m_ucVlanPrio = vlanPrio; }
    void setDontFragment(unsigned int dontFragment) { m_uiDontFragment = dontFragment; }
    void setSwitchUdp2TcpAllowed(char allowed) { m_bSwitchUdp2Tcp = allowed; }
    void setKeepOpenCnxDuration(int milliseconds) { m_iKeepOpenCnxDuration = milliseconds; }

    unsigned short m_usPort = 0;
    unsigned char m_ucTos = 0;
    unsigned char m_ucVlanPrio = 0;
    unsigned int m_uiDontFragment = 0;
    char m_bSwitchUdp2Tcp = 0;
    int m_iKeepOpenCnxDuration = 0;
};
