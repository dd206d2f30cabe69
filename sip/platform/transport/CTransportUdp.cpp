#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CMessageReceiver.h>
#include <sip/platform/transport/CTransportUdp.h>
#include <sip/platform/transport/Listener.h>
#include <sip/platform/transport/MessageBytes.h>

#include <tcl.h>

#include <cerrno>

using sip::transport::Endpoint;
using sip::transport::Listener;
using sip::transport::ListenerSettings;

namespace {
// Datagrams read per wake-up: enough to drain a burst, few enough that timers and the other
// sockets keep their turn.
constexpr int DATAGRAMS_PER_TURN = 64;
constexpr int MAX_DATAGRAM = 65535;
constexpr int DEFAULT_RECEIVE_BUFFER = 4 * 1024 * 1024;
} // namespace

CTransportUdp::CTransportUdp(char const* address, unsigned short port, CMessageReceiver* receiver,
                             unsigned int dosNbMsgByPeriod, unsigned long dosPeriodSec, int keepOpenMilliS,
                             int /*maxNbConnections*/, unsigned char ipTos, unsigned char vlanPrio,
                             unsigned int dontFragment, char mtuSwitchUdpToTcp, char bNoListener,
                             int socketBufferBytes)
    : CTransport(bNoListener ? "" : address, bNoListener ? 0 : port, receiver, dosNbMsgByPeriod, dosPeriodSec,
                 ListenerSettings{ipTos, vlanPrio, dontFragment, mtuSwitchUdpToTcp, keepOpenMilliS}),
      m_socketBufferBytes(socketBufferBytes > 0 ? socketBufferBytes : DEFAULT_RECEIVE_BUFFER)
{
    openMainListener("CTransportUdp::CTransportUdp");
}

CTransportUdp::~CTransportUdp() = default;

int CTransportUdp::openListenerSocket(Endpoint const& local)
{
    sip::transport::Socket socket(::socket(local.family(), SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket)
        return -1;
    int const on = 1;
    if (local.family() == AF_INET6)
        setsockopt(socket.fd(), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    setsockopt(socket.fd(), SOL_SOCKET, SO_RCVBUF, &m_socketBufferBytes, sizeof m_socketBufferBytes);
    if (bind(socket.fd(), local.address(), local.length()) != 0)
        return -1;
    return socket.release();
}

int CTransportUdp::createListener(char const* address, unsigned short port, unsigned char ipTos,
                                  unsigned char vlanPrio, unsigned int dontFragment, char switchUdpToTcp,
                                  int keepOpenMilliS)
{
    ListenerSettings const settings{ipTos, vlanPrio, dontFragment, switchUdpToTcp, keepOpenMilliS};
    return addListener("CTransportUdp::createListener", address, port, settings) ? 1 : 0;
}

void CTransportUdp::onListenerReadable(Listener& listener)
{
    auto const alive = lifeToken();
    // The listener may go away with the transport inside the receiver, so its address is copied.
    std::string const localHost = listener.host();
    int const fd = listener.fd();
    static thread_local char buffer[MAX_DATAGRAM + 1];
    for (int i = 0; i < DATAGRAMS_PER_TURN; ++i) {
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        ssize_t const got =
            recvfrom(fd, buffer, MAX_DATAGRAM, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got < 0)
            return;
        Endpoint const source = Endpoint::fromSockaddr(reinterpret_cast<sockaddr*>(&from), fromLength);
        std::string const sourceHost = source.host();
        if (!admits(sourceHost.c_str()))
            continue;
        Tcl_Obj* message = sip::transport::newMessageObject({buffer, static_cast<std::size_t>(got)});
        m_pReceiver->onReceiveMessage(message, sourceHost.c_str(), static_cast<unsigned short>(source.port()),
                                      UDP, localHost.c_str());
        Tcl_DecrRefCount(message);
        if (alive.expired())
            return;
    }
}

int CTransportUdp::send(char const* host, int port, Tcl_Obj* message, char /*mayOpen*/, int localPort)
{
    auto const destination = Endpoint::parse(host ? host : "", port);
    Listener* from = listenerForPort(localPort);
    if (!destination || !from || destination->family() != from->local().family() || port <= 0)
        return -1;
    std::string_view const bytes = sip::transport::messageBytes(message);
    ssize_t sent = sendto(from->fd(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                          destination->address(), destination->length());
    if (sent < 0 && errno == EMSGSIZE && from->settings().dontFragment) {
        // Longer than the path allows with don't-fragment: this one goes fragmented.
        sip::transport::setDontFragment(from->fd(), from->local().family(), false);
        sent = sendto(from->fd(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                      destination->address(), destination->length());
        sip::transport::setDontFragment(from->fd(), from->local().family(), true);
    }
    if (sent < 0) {
        SIP_TRACE(TRACE_TRANSPORT, "[CTransportUdp::send] to %s:%d FAILED => %s", host, port,
                  sip::transport::errorText(errno));
        return -1;
    }
    return static_cast<int>(sent);
}
