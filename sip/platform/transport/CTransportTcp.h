#pragma once

#include <sip/platform/support/Timer.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/platform/transport/Endpoint.h>
#include <sip/platform/transport/Socket.h>

#include <memory>
#include <string>
#include <unordered_map>

/// SIP over TCP: listeners that accept connections, and connections opened on demand. A message
/// to a host and port goes over any connection with that peer, accepted or opened.
class CTransportTcp : public CTransport
{
public:
    /// Binds and listens at once; a port that cannot be bound raises an alarm. Idle connections
    /// close after `keepOpenMilliS` (0 or less: never); at most `maxNbConnections` are open at once
    /// (0 or less: no limit). `bNoListener` non-zero makes a transport that only opens
    /// connections; `maxQueuedBytes` (0: 2 MiB) bounds what one connection may hold unsent.
    ///
    /// At the limit a connection from a peer is still taken when another peer holds more
    /// connections than this one would: that peer's connection idle longest closes for it. So no
    /// peer holds every connection while others are turned away, and the peer that holds the most
    /// gets no more. The stack opens no connection of its own beyond the limit.
    CTransportTcp(char const* address, unsigned short port, CMessageReceiver* receiver,
                  unsigned int dosNbMsgByPeriod, unsigned long dosPeriodSec, int keepOpenMilliS,
                  int maxNbConnections, unsigned char ipTos, unsigned char vlanPrio, char bNoListener = 0,
                  int maxQueuedBytes = 0);
    ~CTransportTcp() override;

    _TransportProtocol getProtocol() const override { return TCP; }

    /// Queues the bytes on the connection to host and port, opening one when `mayOpen` allows it.
    /// -1 when there is none and none may be opened, when the connection limit is reached, when
    /// the peer refuses at once, or when the connection's queue is full.
    int send(char const* host, int port, Tcl_Obj* message, char mayOpen, int localPort,
             SendId sendId = 0) override;

    /// Opens one more listener. Non-zero on success, 0 (after an alarm) when refused.
    virtual int createListener(char const* address, unsigned short port, unsigned char ipTos,
                               unsigned char vlanPrio, int keepOpenMilliS);

    int closeConnection(CConnection* connection) override;
    CConnection* findConnection(char const* host, int port) override;
    int getConnectionCount() const override { return static_cast<int>(m_connections.size()); }

    void setMaxNbConnections(int maxNbConnections) { m_maxNbConnections = maxNbConnections; }
    int getMaxNbConnections() const { return m_maxNbConnections; }
    std::size_t maxQueuedBytes() const { return m_maxQueuedBytes; }
    /// How long a new connection may take to open: to connect and, for TLS, to end its handshake,
    /// both ways. A connection that takes longer closes; the messages queued on it are reported
    /// through `onMessageNotSent`, then the close through `onRemoveConnection`. 0 or less: no
    /// limit but the system's. Applies to the connections started afterwards.
    void setConnectTimeoutMilliS(int milliseconds) { m_connectTimeoutMilliS = milliseconds; }
    int getConnectTimeoutMilliS() const { return m_connectTimeoutMilliS; }
    /// The connect time limit of a new transport.
    static constexpr int DEFAULT_CONNECT_TIMEOUT_MS = 10000;
    /// The most that a connection's receive buffer may hold unconsumed.
    static constexpr std::size_t MAX_RECEIVE_BUFFER = 1024 * 1024;

protected:
    /// For the TLS transport, whose connections differ.
    CTransportTcp(char const* className, char const* address, unsigned short port, CMessageReceiver* receiver,
                  unsigned int dosNbMsgByPeriod, unsigned long dosPeriodSec, int keepOpenMilliS,
                  int maxNbConnections, unsigned char ipTos, unsigned char vlanPrio, char bNoListener,
                  int maxQueuedBytes);

    /// Makes the connection object for a connected or connecting socket.
    virtual std::shared_ptr<CConnection> makeConnection(sip::transport::Socket socket,
                                                        sip::transport::Endpoint const& peer,
                                                        sip::transport::Endpoint const& local, bool outgoing,
                                                        bool followsMainListener,
                                                        sip::transport::ListenerSettings const& settings);
    /// Whether a new connection with that peer may be made now.
    virtual bool acceptsPeer(std::string const& peerHost) { return true; }

    int openListenerSocket(sip::transport::Endpoint const& local) override;
    void onListenerReadable(sip::transport::Listener& listener) override;
    void onListenerSettingsChanged(sip::transport::Listener& listener) override;

private:
    friend class CConnection;
    /// Drops a closed connection from the tables (the caller holds it alive).
    void forget(CConnection* connection);
    CConnection* open(sip::transport::Endpoint const& peer, int localPort);
    bool atConnectionLimit() const;
    /// Whether a connection from that peer may be taken now, after the connection that gives way
    /// to it, if any, closed (which the receiver hears of).
    bool makeRoomFor(std::string const& peerHost);

    int m_maxNbConnections;
    std::size_t m_maxQueuedBytes;
    int m_connectTimeoutMilliS = DEFAULT_CONNECT_TIMEOUT_MS;
    std::unordered_map<CConnection*, std::shared_ptr<CConnection>> m_connections;
    std::unordered_map<std::string, CConnection*> m_byPeer;
    CTimer m_resumeAccepting;
};
