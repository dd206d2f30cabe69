/*
 * Accepts SIP connections on non-blocking sockets and opens outgoing ones when a message needs
 * one: the event loop enters through `onListenerReadable`, callers through `send`. Both paths go
 * through `makeConnection` and `start()` and share two tables. `m_connections` owns the
 * connections; `m_byPeer` holds a bare pointer to the latest one for an address and port, which is
 * the one `send` finds. `forget` takes a connection out of both, so no bare pointer outlasts its
 * owning entry. Closing or starting a connection may call the receiver, which may delete the
 * transport or change its listeners, so the accept path checks a life token and the listener
 * change count afterwards.
 */
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CConnection.h>
#include <sip/platform/transport/CDosManager.h>
#include <sip/platform/transport/CTransportTcp.h>
#include <sip/platform/transport/Listener.h>
#include <sip/platform/transport/MessageBytes.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

using namespace std::chrono_literals;
using sip::transport::Endpoint;
using sip::transport::Listener;
using sip::transport::ListenerSettings;
using sip::transport::Socket;

namespace {
// Bounds one wake-up, so that a flood of connections does not hold up timers and other sockets;
// the rest of the backlog waits for the next one.
constexpr int ACCEPTS_PER_TURN = 64;
// Taken when the constructor gets 0 or a negative `maxQueuedBytes`, which as a `std::size_t` would
// turn into a huge bound.
constexpr std::size_t DEFAULT_MAX_QUEUED = 2 * 1024 * 1024;
// A listener that ran out of descriptors rests this long instead of waking up at once again.
constexpr std::chrono::milliseconds ACCEPT_REST = 100ms;
} // namespace

// Delegates to the protected constructor, adding only the name under which opening the main
// listener is reported.
CTransportTcp::CTransportTcp(char const* address, unsigned short port, CMessageReceiver* receiver,
                             unsigned int dosNbMsgByPeriod, unsigned long dosPeriodSec, int keepOpenMilliS,
                             int maxNbConnections, unsigned char ipTos, unsigned char vlanPrio,
                             char bNoListener, int maxQueuedBytes)
    : CTransportTcp("CTransportTcp::CTransportTcp", address, port, receiver, dosNbMsgByPeriod, dosPeriodSec,
                    keepOpenMilliS, maxNbConnections, ipTos, vlanPrio, bNoListener, maxQueuedBytes)
{}

CTransportTcp::CTransportTcp(char const* className, char const* address, unsigned short port,
                             CMessageReceiver* receiver, unsigned int dosNbMsgByPeriod,
                             unsigned long dosPeriodSec, int keepOpenMilliS, int maxNbConnections,
                             unsigned char ipTos, unsigned char vlanPrio, char bNoListener,
                             int maxQueuedBytes)
    : CTransport(address, port, receiver, dosNbMsgByPeriod, dosPeriodSec,
                 ListenerSettings{ipTos, vlanPrio, 1, 0, keepOpenMilliS}),
      m_maxNbConnections(maxNbConnections),
      m_maxQueuedBytes(maxQueuedBytes > 0 ? static_cast<std::size_t>(maxQueuedBytes) : DEFAULT_MAX_QUEUED)
{
    // Opened here and not in the `CTransport` constructor, where a virtual call would not yet
    // reach this class's `openListenerSocket`. For the same reason a derived class that needs its
    // own overrides or members first passes a non-zero `bNoListener` and opens the listener in its
    // own constructor.
    if (!bNoListener)
        openMainListener(className);
}

CTransportTcp::~CTransportTcp()
{
    // Connections were given a reference to this transport, and a `shared_ptr` held elsewhere,
    // such as `keep` in `makeRoomFor`, can outlast the tables. So each one is told before the
    // transport goes, not merely dropped.
    for (auto& [raw, connection] : m_connections)
        connection->abandon();
    m_byPeer.clear();
    m_connections.clear();
}

// Returns a listening descriptor that the caller owns, or -1. Until `release()`, `socket` owns it,
// so the early returns leave no descriptor open. It must be non-blocking: the accept loop ends
// when `accept4` finds the backlog empty, and would otherwise hang there.
int CTransportTcp::openListenerSocket(Endpoint const& local)
{
    Socket socket(::socket(local.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket)
        return -1;
    int const on = 1;
    // A restarted stack takes its port back while old connections linger in TIME_WAIT.
    setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (local.family() == AF_INET6)
        setsockopt(socket.fd(), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    if (bind(socket.fd(), local.address(), local.length()) != 0 || listen(socket.fd(), SOMAXCONN) != 0)
        return -1;
    return socket.release();
}

int CTransportTcp::createListener(char const* address, unsigned short port, unsigned char ipTos,
                                  unsigned char vlanPrio, int keepOpenMilliS)
{
    // The 1 and 0 fill the don't-fragment and switch-to-TCP settings, which only matter to callers
    // of the UDP transport; the constructor passes the same pair.
    ListenerSettings const settings{ipTos, vlanPrio, 1, 0, keepOpenMilliS};
    return addListener(getProtocol() == TLS ? "CTransportTls::createListener"
                                            : "CTransportTcp::createListener",
                       address, port, settings)
               ? 1
               : 0;
}

// Accepted and opened connections count alike, and a closed one counts until `forget` removes it.
// The test for a positive limit comes first because a negative one would become huge in the cast.
bool CTransportTcp::atConnectionLimit() const
{
    return m_maxNbConnections > 0 && m_connections.size() >= static_cast<std::size_t>(m_maxNbConnections);
}

void CTransportTcp::onListenerReadable(Listener& listener)
{
    // Settled before the loop, since the receiver may replace the main listener while connections
    // are being accepted.
    bool const isMain = &listener == mainListener();
    unsigned int const changes = listenerChanges();
    // A changed count means that `listener` may no longer exist, so it is compared before each use
    // of the reference.
    for (int i = 0; i < ACCEPTS_PER_TURN && listenerChanges() == changes; ++i) {
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        int const fd = accept4(listener.fd(), reinterpret_cast<sockaddr*>(&from), &fromLength,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
        // An empty backlog also ends here, with EAGAIN: the normal way out of the loop.
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The pending connection stays in the backlog and would wake us at once again.
                send_alarm(ALARM_OP_FAILED, "[%s::accept] FAILED => %s",
                           getProtocol() == TLS ? "CTransportTls" : "CTransportTcp",
                           sip::transport::errorText(errno));
                listener.pause();
                // Descriptors are shared by the whole process, so several listeners may have
                // paused by the time this one timer fires; it resumes them all.
                m_resumeAccepting.start(ACCEPT_REST, [this] {
                    for (Listener* each : listeners())
                        each->resume();
                });
            }
            return;
        }
        // Owns the descriptor from here on: each `continue` or `return` below closes a connection
        // that was not handed over.
        Socket socket(fd);
        Endpoint const peer = Endpoint::fromSockaddr(reinterpret_cast<sockaddr*>(&from), fromLength);
        std::string const peerHost = peer.host();
        // Comes before `makeRoomFor`, so that a peer that is refused anyway does not cost another
        // peer its connection.
        if (CDosManager::GetInstance()->isDenied(peerHost.c_str()) || !acceptsPeer(peerHost))
            continue;
        auto const alive = lifeToken();
        bool const room = makeRoomFor(peerHost);
        // Told of the close that made room, the receiver may have deleted the transport or
        // replaced this listener.
        if (alive.expired() || listenerChanges() != changes)
            return;
        if (!room) {
            SIP_TRACE(TRACE_TRANSPORT, "[CTransportTcp::accept] %s:%d refused: %d connections open",
                      peerHost.c_str(), peer.port(), getConnectionCount());
            continue;
        }
        // A listener on a wildcard address does not know which local address the peer reached; the
        // accepted socket does.
        sockaddr_storage local{};
        socklen_t localLength = sizeof local;
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength);
        int const on = 1;
        // Turns off Nagle's algorithm, so that a short SIP message is not held back until earlier
        // data is acknowledged.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto connection = makeConnection(
            std::move(socket), peer, Endpoint::fromSockaddr(reinterpret_cast<sockaddr*>(&local), localLength),
            false, isMain, listener.settings());
        CConnection* raw = connection.get();
        // Entered before `start()`, so that a receiver called from there already finds the
        // connection. `m_byPeer` is overwritten if the same address and port is still listed; the
        // older connection then stays open in `m_connections` only.
        m_connections.emplace(raw, connection);
        m_byPeer[peer.key()] = raw;
        // A TLS connection starts its handshake here, and may already report to the receiver.
        if (!raw->start()) {
            raw->abandon();
            forget(raw);
        }
        if (alive.expired())
            return;
    }
}

// Below the limit it changes nothing. At the limit it counts connections by host, whatever their
// ports, and closes the idlest one of the host that holds the most, if the newcomer's host holds
// at least two fewer.
bool CTransportTcp::makeRoomFor(std::string const& peerHost)
{
    if (!atConnectionLimit())
        return true;
    std::unordered_map<std::string, std::size_t> held;
    for (auto const& [raw, connection] : m_connections)
        ++held[connection->peerHost()];
    auto const most = std::max_element(held.begin(), held.end(),
                                       [](auto const& a, auto const& b) { return a.second < b.second; });
    // A peer takes the place of another only while that one would still hold more than it.
    std::size_t const newcomer = held.count(peerHost) ? held[peerHost] : 0;
    // With a newcomer that holds 4, a peer with 6 gives one up and both have 5. A peer with 5
    // keeps them (5 <= 4 + 1): otherwise the two would swap places and could take connections from
    // each other forever.
    if (most == held.end() || most->first == peerHost || most->second <= newcomer + 1)
        return false;
    CConnection* idlest = nullptr;
    for (auto const& [raw, connection] : m_connections) {
        if (connection->peerHost() == most->first &&
            (idlest == nullptr || connection->lastActivity() < idlest->lastActivity()))
            idlest = raw;
    }
    SIP_TRACE(TRACE_TRANSPORT, "[CTransportTcp::accept] %s:%d gives way to %s: %d connections open",
              idlest->peerHost().c_str(), idlest->peerPort(), peerHost.c_str(), getConnectionCount());
    // Keeps the connection alive while `close` runs, even if its table entry is erased meanwhile.
    auto const keep = m_connections.at(idlest);
    auto const alive = lifeToken();
    idlest->close("gives way to another peer");
    // The receiver, told of the close, may have deleted the transport.
    return !alive.expired() && !atConnectionLimit();
}

void CTransportTcp::onListenerSettingsChanged(Listener& listener)
{
    // Copied first, because a connection that leaves `m_connections` during `applySettings` would
    // break an iteration over the table itself.
    std::vector<std::shared_ptr<CConnection>> following;
    for (auto& [raw, connection] : m_connections) {
        if (connection->followsMainListener())
            following.push_back(connection);
    }
    for (auto& connection : following)
        connection->applySettings(listener.settings());
}

std::shared_ptr<CConnection> CTransportTcp::makeConnection(Socket socket, Endpoint const& peer,
                                                           Endpoint const& local, bool outgoing,
                                                           bool followsMainListener,
                                                           ListenerSettings const& settings)
{
    return std::make_shared<CConnection>(*this, std::move(socket), peer, local, outgoing, followsMainListener,
                                         settings);
}

// Starts a non-blocking connect and returns the connection, usually before the peer has answered;
// null when it fails at once. Unlike the accept path it closes no other connection to make room.
CConnection* CTransportTcp::open(Endpoint const& peer, int localPort)
{
    if (atConnectionLimit()) {
        SIP_TRACE(TRACE_TRANSPORT, "[CTransportTcp::open] %s:%d refused: %d connections open",
                  peer.host().c_str(), peer.port(), getConnectionCount());
        return nullptr;
    }
    Socket socket(::socket(peer.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket)
        return nullptr;
    int const on = 1;
    setsockopt(socket.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // The connection starts from the address of the listener it belongs to.
    Listener* from = listenerForPort(localPort);
    ListenerSettings settings{};
    bool followsMain = true;
    if (from) {
        settings = from->settings();
        followsMain = from == mainListener();
        // Port 0 lets the system choose a free port, since the listener's own is taken. A wildcard
        // names no address to start from, and one of the other family cannot be bound. The result
        // of `bind` is not needed: if it fails, `connect` picks the source address itself.
        Endpoint const source = from->local().withPort(0);
        bool const wildcard = from->host() == "0.0.0.0" || from->host() == "::";
        if (source.family() == peer.family() && !wildcard)
            bind(socket.fd(), source.address(), source.length());
    }
    if (connect(socket.fd(), peer.address(), peer.length()) != 0 && errno != EINPROGRESS)
        return nullptr;
    // A peer that refuses on the spot (a closed port nearby) is known without waiting.
    if (int const error = sip::transport::pendingError(socket.fd())) {
        errno = error; // for the caller's trace
        return nullptr;
    }
    // Read after `connect`, which is what gives an unbound socket its local address and port.
    sockaddr_storage local{};
    socklen_t localLength = sizeof local;
    getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&local), &localLength);
    auto connection = makeConnection(std::move(socket), peer,
                                     Endpoint::fromSockaddr(reinterpret_cast<sockaddr*>(&local), localLength),
                                     true, followsMain, settings);
    CConnection* raw = connection.get();
    if (!raw->start())
        return nullptr;
    // Listed only once started, so a failed start leaves nothing to remove from the tables.
    m_connections.emplace(raw, connection);
    m_byPeer[peer.key()] = raw;
    return raw;
}

int CTransportTcp::send(char const* host, int port, Tcl_Obj* message, char mayOpen, int localPort,
                        SendId sendId)
{
    auto const peer = Endpoint::parse(host ? host : "", port);
    if (!peer || port <= 0)
        return -1;
    CConnection* connection = findConnection(host, port);
    if (!connection) {
        if (!mayOpen)
            return -1;
        connection = open(*peer, localPort);
        if (!connection) {
            SIP_TRACE(TRACE_TRANSPORT, "[CTransportTcp::send] no connection to %s:%d => %s", host, port,
                      sip::transport::errorText(errno));
            return -1;
        }
    }
    // On a connection just opened the bytes may have to wait until it is established.
    return connection->queue(sip::transport::messageBytes(message), sendId);
}

CConnection* CTransportTcp::findConnection(char const* host, int port)
{
    auto const peer = Endpoint::parse(host ? host : "", port);
    if (!peer)
        return nullptr;
    auto found = m_byPeer.find(peer->key());
    // A closed connection can stay listed until it is forgotten; treating it as absent lets `send`
    // open a new one.
    if (found == m_byPeer.end() || found->second->state() == CConnection::Closed)
        return nullptr;
    return found->second;
}

int CTransportTcp::closeConnection(CConnection* connection)
{
    // The pointer serves only as a key until it is found, so one to a connection already gone
    // yields -1 without being followed.
    auto found = m_connections.find(connection);
    if (!connection || found == m_connections.end())
        return -1;
    found->second->close("closed by the stack");
    return 0;
}

void CTransportTcp::forget(CConnection* connection)
{
    auto byPeer = m_byPeer.find(connection->peer().key());
    // A later connection with the same peer may have taken this entry over; it must stay
    // reachable.
    if (byPeer != m_byPeer.end() && byPeer->second == connection)
        m_byPeer.erase(byPeer);
    // Comes last, because it may release the table's last hold on the connection, whose `peer()`
    // is read above.
    m_connections.erase(connection);
}
