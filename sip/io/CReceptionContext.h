#pragma once

#include <sip/platform/transport/CTransport.h>
#include <sip/stack/EthIndex.h>

class CIOCom;
class CMessage;

/// Where a received buffer came from, carried from the communicator through the parser core's
/// decode to the receive callbacks, and the message that the receive road made of it: one per
/// decode call.
class CReceptionContext
{
public:
    CReceptionContext() = default;
    /// Frees the address copy and releases the message held.
    ~CReceptionContext();
    CReceptionContext(CReceptionContext const&) = delete;
    CReceptionContext& operator=(CReceptionContext const&) = delete;

    /// Takes a copy of the source address (null keeps none).
    void setAddress(char const* address);
    void setEthernetInterface(ETH_INDEX eth) { m_ethIndex = eth; }
    ETH_INDEX getEthernetInterface() const { return m_ethIndex; }

    /// Releases the message held so far and holds one reference on `message` (null holds none).
    void setMessage(CMessage* message);
    /// The message held (borrowed), or null.
    CMessage* getReceivedMessage() const { return m_pReceivedMessage; }

    /// The source address (owned), null when the transport gave none.
    char* m_pszAddress = nullptr;
    int m_iPort = 0;
    /// The port of the listener that took the buffer: the answers leave from it.
    int m_iLocalPort = -1;
    CTransport::_TransportProtocol m_eProtocol = CTransport::UDP;
    CIOCom* m_pIOCom = nullptr;
    ETH_INDEX m_ethIndex = ETH_0;
    /// The request or response made from the decoded message; one counted reference.
    CMessage* m_pReceivedMessage = nullptr;
};
