#pragma once

#include <sip/platform/transport/CTransport.h>
#include <sip/platform/transport/Endpoint.h>

#include <optional>
#include <string>

/// SIP over UDP: one bound socket per listener, from which datagrams also leave.
class CTransportUdp : public CTransport
{
public:
    /// Binds the main listener at once; a port that cannot be bound raises an alarm and leaves the
    /// transport without listener (`isListening()` 0). `keepOpenMilliS` and `maxNbConnections` have
    /// no use over UDP. `bNoListener` non-zero makes a transport that only sends, from a port of the
    /// system's choice; `socketBufferBytes` (0: 4 MiB) is the receive buffer asked for.
    CTransportUdp(char const* address, unsigned short port, CMessageReceiver* receiver,
                  unsigned int dosNbMsgByPeriod, unsigned long dosPeriodSec, int keepOpenMilliS,
                  int maxNbConnections, unsigned char ipTos, unsigned char vlanPrio,
                  unsigned int dontFragment, char mtuSwitchUdpToTcp, char bNoListener = 0,
                  int socketBufferBytes = 0);
    ~CTransportUdp() override;

    _TransportProtocol getProtocol() const override { return UDP; }

    /// Sends one datagram; an oversized one leaves even with don't-fragment set.
    int send(char const* host, int port, Tcl_Obj* message, char mayOpen, int localPort,
             SendId sendId = 0) override;
    int sendBytes(char const* host, int port, std::string_view bytes, char mayOpen, int localPort) override;

    /// Opens one more listener. Non-zero on success, 0 (after an alarm) when refused.
    int createListener(char const* address, unsigned short port, unsigned char ipTos, unsigned char vlanPrio,
                       unsigned int dontFragment, char switchUdpToTcp, int keepOpenMilliS);

protected:
    int openListenerSocket(sip::transport::Endpoint const& local) override;
    void onListenerReadable(sip::transport::Listener& listener) override;

private:
    struct ReadBatch;
    static ReadBatch& readBatch();
    /// Whether a listener still reads the socket `fd`, with the same port and address.
    bool stillReads(int fd, int port, std::string const& host) const;

    /// The address of a host text and port, read once for a run of sends to the same peer.
    std::optional<sip::transport::Endpoint> const& peerAddress(char const* host, int port);

    int m_socketBufferBytes;
    std::string m_lastHost;
    int m_lastPort = -1;
    std::optional<sip::transport::Endpoint> m_lastDestination;
};
