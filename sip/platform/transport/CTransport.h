#pragma once

#include <sip/platform/transport/ListenerSettings.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct Tcl_Obj;
class CMessageReceiver;
class CConnection;

namespace sip::transport {
class Listener;
class Endpoint;
class LinkWatcher;
} // namespace sip::transport

/// A transport: the listening sockets of one protocol on one local address, and for TCP and TLS the
/// connections made through them. Received bytes and connection events go to the receiver given at
/// construction; the transport never owns it. Everything runs on the Tcl event loop's thread.
///
/// The transport watches the host's interfaces for its listeners that are bound to one address:
/// when that address goes (removed, or its interface down) the receiver hears `onLinkDown` with
/// the listener's address and port, once until the address is usable again; when an IPv4
/// listener's address is gone and its interface has gained another IPv4 address, the receiver
/// hears `onIPAddrChanged` with the new one. A listener on every address reports neither.
class CTransport
{
public:
    /// The transport protocols; 3 and 4 stand for none of the three (4 for an unknown text).
    enum _TransportProtocol
    {
        UDP = 0,
        TCP = 1,
        TLS = 2,
        RESERVED = 3,
        UNKNOWN = 4,
    };
    /// How much of the signalling is to be protected; kept by the configuration for the application.
    enum _TransportSecureLevel
    {
        SECURE_LEVEL_NONE = 0,
        SECURE_LEVEL_SIGNALLING = 1,
        SECURE_LEVEL_ALL = 2,
    };

    CTransport(CTransport const&) = delete;
    CTransport& operator=(CTransport const&) = delete;
    /// Closes every socket. Connections closed by the destructor are not reported.
    virtual ~CTransport();

    virtual _TransportProtocol getProtocol() const = 0;

    /// Applies new settings to the main listener and its connections: a non-zero port different from
    /// the current one moves the listener there, the flood-guard counts change, and type of service,
    /// VLAN priority, don't-fragment, the UDP-to-TCP switch and the idle-close period take effect on
    /// the open sockets too. 0, or -1 when the new port cannot be bound (the old one is kept).
    virtual int setDynamicParams(unsigned short port, unsigned int dosNbMsgByPeriod,
                                 unsigned long dosPeriodSec, unsigned char ipTos, unsigned char vlanPrio,
                                 unsigned int dontFragment, char mtuSwitchUdpToTcp, int keepOpenMilliS);

    /// Closes a connection that `findConnection` gave; the close is reported through
    /// `onRemoveConnection`. 0, or -1 for a null or unknown handle. Safe inside a callback.
    virtual int closeConnection(CConnection* connection);

    /// The open (or opening) connection to that host and port, null when none; the handle stays
    /// valid until the connection closes.
    virtual CConnection* findConnection(char const* host, int port);

    /// The number of open connections.
    virtual int getConnectionCount() const { return 0; }

    /// Names one message handed to `send`: a connection that fails before writing it reports it
    /// by this name (`CMessageReceiver::onMessageNotSent`), whatever other message has the same
    /// bytes. The sender chooses it; 0 names none.
    using SendId = std::uint64_t;

    /// Sends the bytes of `message` to host and port (the host bare or bracketed). The caller keeps
    /// its reference. `mayOpen` allows a new connection (TCP, TLS). `localPort` names the listener
    /// to send from (UDP) or whose address a new connection starts from; a port that is no
    /// listener's means the main listener. `sendId` goes with the bytes that a connection queues.
    /// Never waits on the network and never calls the receiver. The number of bytes taken, or -1
    /// when nothing will be sent.
    virtual int send(char const* host, int port, Tcl_Obj* message, char mayOpen, int localPort,
                     SendId sendId = 0) = 0;
    /// Sends `bytes` as `send` does, with no `sendId`. A transport that needs no Tcl object for them
    /// (UDP) sends them as they are; the others are handed a new object that holds a copy.
    virtual int sendBytes(char const* host, int port, std::string_view bytes, char mayOpen, int localPort);

    /// Changes the main listener's settings as `setDynamicParams` does. 0, or non-zero when refused.
    int updateListener(unsigned short port, unsigned char ipTos, unsigned char vlanPrio,
                       unsigned int dontFragment, char switchUdpToTcp, int keepOpenMilliS);

    /// Non-zero when a UDP request too long for the MTU may go over TCP, as the listener on that
    /// local port (else the main listener) says.
    int isSwitchUdpToTcpAllowed(int localPort) const;

    /// The main listener's local address text and port (0 when it could not be bound).
    char const* getAddress() const { return m_address.c_str(); }
    unsigned short getPort() const;
    /// 1 when the main listener is bound.
    int isListening() const;

protected:
    CTransport(char const* address, unsigned short port, CMessageReceiver* receiver,
               unsigned int dosNbMsgByPeriod, unsigned long dosPeriodSec,
               sip::transport::ListenerSettings const& settings);

    /// Opens the main listener; a failure raises an alarm and leaves the transport without one.
    void openMainListener(char const* className);
    /// Opens one more listener; null (after an alarm) when it cannot be bound.
    sip::transport::Listener* addListener(char const* className, char const* address, unsigned short port,
                                          sip::transport::ListenerSettings const& settings);

    /// Makes the socket of a new listener, bound to `local`: -1 with errno set on failure.
    virtual int openListenerSocket(sip::transport::Endpoint const& local) = 0;
    /// A listener's socket is ready to read.
    virtual void onListenerReadable(sip::transport::Listener& listener) = 0;
    /// The settings of a listener changed; open sockets that follow it are updated.
    virtual void onListenerSettingsChanged(sip::transport::Listener& listener) {}

    /// The listener on that local port, else the main one (null when there is none).
    sip::transport::Listener* listenerForPort(int localPort) const;
    sip::transport::Listener* mainListener() const;

    /// True while the receiver may be called: once it is false the transport was deleted.
    std::weak_ptr<char> lifeToken() const { return m_life; }

    /// Whether the flood guard lets one more message of that source (as `Endpoint::host` names
    /// it) in.
    bool admits(std::string const& sourceHost) const;

    CMessageReceiver* m_pReceiver;
    std::string m_address;
    unsigned int m_dosNbMsgByPeriod;
    unsigned long m_dosPeriodSec;

    /// Every listener, the main one first when it exists.
    std::vector<sip::transport::Listener*> listeners() const;
    /// Changes whenever a listener is opened or replaced: a loop over a listener's socket stops
    /// when the receiver changed the listeners under it.
    unsigned int listenerChanges() const { return m_listenerChanges; }

private:
    friend class sip::transport::Listener;
    std::unique_ptr<sip::transport::Listener> openListener(char const* className, char const* address,
                                                           unsigned short port,
                                                           sip::transport::ListenerSettings const& settings);
    int changeMainListener(char const* className, unsigned short port,
                           sip::transport::ListenerSettings const& settings);
    /// What the transport last saw of the interface under one listener's address.
    struct LinkState
    {
        std::string interface;
        bool usable = false;
        /// The IPv4 addresses of that interface.
        std::set<std::string> addresses;
    };
    void watchLink(sip::transport::Endpoint const& local);
    void onInterfacesChanged();

    unsigned int m_listenerChanges = 0;
    unsigned short m_mainPort;
    sip::transport::ListenerSettings m_mainSettings;
    std::unique_ptr<sip::transport::Listener> m_main;
    std::vector<std::unique_ptr<sip::transport::Listener>> m_extra;
    /// By the listener's endpoint key.
    std::map<std::string, LinkState> m_links;
    std::unique_ptr<sip::transport::LinkWatcher> m_linkWatcher;
    std::shared_ptr<char> m_life = std::make_shared<char>(0);
};
