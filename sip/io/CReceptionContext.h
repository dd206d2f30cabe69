#pragma once

#include <sip/platform/transport/CTransport.h>
#include <sip/stack/EthIndex.h>

class CIOCom;

/// Where a received buffer came from, carried from the communicator through the parser core's
/// decode to the receive callbacks: one per decode call.
class CReceptionContext
{
public:
    CReceptionContext() = default;
    ~CReceptionContext();
    CReceptionContext(CReceptionContext const&) = delete;
    CReceptionContext& operator=(CReceptionContext const&) = delete;

    /// Takes a copy of the source address (null keeps none).
    void setAddress(char const* address);
    void setEthernetInterface(ETH_INDEX eth) { m_ethIndex = eth; }
    ETH_INDEX getEthernetInterface() const { return m_ethIndex; }

    /// The source address (owned), null when the transport gave none.
    char* m_pszAddress = nullptr;
    int m_iPort = 0;
    CTransport::_TransportProtocol m_eProtocol = CTransport::UDP;
    CIOCom* m_pIOCom = nullptr;
    ETH_INDEX m_ethIndex = ETH_0;
};
