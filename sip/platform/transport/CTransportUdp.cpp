#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CMessageReceiver.h>
#include <sip/platform/transport/CTransportUdp.h>
#include <sip/platform/transport/Listener.h>
#include <sip/platform/transport/MessageBytes.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <tcl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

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
    // A burst must wait in the socket while the loop serves other work. The ceiling that the
    // system sets for everyone (net.core.rmem_max) is passed when the process has the right to.
    if (setsockopt(socket.fd(), SOL_SOCKET, SO_RCVBUFFORCE, &m_socketBufferBytes,
                   sizeof m_socketBufferBytes) != 0)
        setsockopt(socket.fd(), SOL_SOCKET, SO_RCVBUF, &m_socketBufferBytes, sizeof m_socketBufferBytes);
    // On every address, each datagram tells which of them it came to.
    if (local.host() == "0.0.0.0")
        setsockopt(socket.fd(), IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    else if (local.host() == "::")
        setsockopt(socket.fd(), IPPROTO_IPV6, IPV6_RECVPKTINFO, &on, sizeof on);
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

namespace {
// The address a datagram came to, from its packet information, or the listener's own address.
std::string destinationOf(msghdr& header, std::string const& listenerHost)
{
    for (cmsghdr* control = CMSG_FIRSTHDR(&header); control; control = CMSG_NXTHDR(&header, control)) {
        char text[INET6_ADDRSTRLEN] = "";
        if (control->cmsg_level == IPPROTO_IP && control->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(control), sizeof info);
            return inet_ntop(AF_INET, &info.ipi_addr, text, sizeof text) ? text : listenerHost;
        }
        if (control->cmsg_level == IPPROTO_IPV6 && control->cmsg_type == IPV6_PKTINFO) {
            in6_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(control), sizeof info);
            return inet_ntop(AF_INET6, &info.ipi6_addr, text, sizeof text) ? text : listenerHost;
        }
    }
    return listenerHost;
}
} // namespace

// The datagrams of one read: a burst comes in with one system call, and a read that brings fewer
// than it has room for has emptied the socket, so a quiet socket costs no read that finds nothing.
struct CTransportUdp::ReadBatch
{
    static constexpr int SIZE = 16;

    mmsghdr headers[SIZE];
    iovec data[SIZE];
    sockaddr_storage from[SIZE];
    alignas(cmsghdr) char control[SIZE][128];
    char bytes[SIZE][MAX_DATAGRAM + 1];

    int used = SIZE;         ///< headers that the last read may have changed
    bool delivering = false; ///< its datagrams are being handed to a receiver

    ReadBatch()
    {
        for (int i = 0; i < SIZE; ++i) {
            data[i] = iovec{bytes[i], MAX_DATAGRAM};
            headers[i].msg_hdr = msghdr{};
            headers[i].msg_hdr.msg_name = &from[i];
            headers[i].msg_hdr.msg_iov = &data[i];
            headers[i].msg_hdr.msg_iovlen = 1;
            headers[i].msg_hdr.msg_control = control[i];
        }
    }

    int receive(int fd)
    {
        for (int i = 0; i < used; ++i) {
            headers[i].msg_hdr.msg_namelen = sizeof from[i];
            headers[i].msg_hdr.msg_controllen = sizeof control[i];
        }
        int const count = recvmmsg(fd, headers, SIZE, MSG_DONTWAIT, nullptr);
        // The one after the last read is reset too, in case the system wrote to it before it failed.
        used = std::min(std::max(count, 0) + 1, SIZE);
        return count;
    }
};

CTransportUdp::ReadBatch& CTransportUdp::readBatch()
{
    // On the heap, and only for a thread that reads: its pages are touched only where datagrams land.
    static thread_local std::unique_ptr<ReadBatch> batch;
    if (!batch)
        batch = std::make_unique_for_overwrite<ReadBatch>(); // the bytes are not cleared first
    return *batch;
}

bool CTransportUdp::stillReads(int fd, int port, std::string const& host) const
{
    for (Listener const* listener : listeners()) {
        if (listener->fd() == fd && listener->local().port() == port && listener->host() == host)
            return true;
    }
    return false;
}

void CTransportUdp::onListenerReadable(Listener& listener)
{
    auto const alive = lifeToken();
    unsigned int changes = listenerChanges();
    // The receiver may replace the listener or delete the transport: what is needed is copied.
    std::string const listenerHost = listener.host();
    auto const listenerPort = static_cast<unsigned short>(listener.local().port());
    int const fd = listener.fd();
    // A receiver that turns the event loop may read again on this thread before the datagrams of
    // this read are all handed on: such a read takes a batch of its own.
    std::unique_ptr<ReadBatch> nested;
    ReadBatch* shared = &readBatch();
    if (shared->delivering) {
        nested = std::make_unique_for_overwrite<ReadBatch>();
        shared = nested.get();
    }
    ReadBatch& batch = *shared;
    batch.delivering = true;
    struct Delivered
    {
        ReadBatch& batch;
        ~Delivered() { batch.delivering = false; }
    } const delivered{batch};
    for (int done = 0; done < DATAGRAMS_PER_TURN; done += ReadBatch::SIZE) {
        int const count = batch.receive(fd);
        for (int i = 0; i < count; ++i) {
            msghdr& header = batch.headers[i].msg_hdr;
            auto const got = static_cast<std::size_t>(batch.headers[i].msg_len);
            Endpoint const source =
                Endpoint::fromSockaddr(reinterpret_cast<sockaddr*>(&batch.from[i]), header.msg_namelen);
            std::string const sourceHost = source.host();
            if (!admits(sourceHost))
                continue;
            std::string const localHost = destinationOf(header, listenerHost);
            batch.bytes[i][got] = '\0';
            m_pReceiver->onReceiveDatagram({batch.bytes[i], got}, sourceHost.c_str(),
                                           static_cast<unsigned short>(source.port()), localHost.c_str(),
                                           listenerPort);
            if (alive.expired())
                return;
            // The rest of the read came to this socket: it goes on while a listener still reads it.
            if (listenerChanges() != changes) {
                if (!stillReads(fd, listenerPort, listenerHost))
                    return;
                changes = listenerChanges();
            }
        }
        if (count < ReadBatch::SIZE)
            return;
    }
}

int CTransportUdp::send(char const* host, int port, Tcl_Obj* message, char mayOpen, int localPort,
                        SendId /*sendId*/)
{
    return sendBytes(host, port, sip::transport::messageBytes(message), mayOpen, localPort);
}

std::optional<Endpoint> const& CTransportUdp::peerAddress(char const* host, int port)
{
    std::string_view const text = host ? host : "";
    if (port != m_lastPort || text != m_lastHost) {
        m_lastDestination = Endpoint::parse(text, port);
        m_lastHost = text;
        m_lastPort = port;
    }
    return m_lastDestination;
}

int CTransportUdp::sendBytes(char const* host, int port, std::string_view bytes, char /*mayOpen*/,
                             int localPort)
{
    auto const& destination = peerAddress(host, port);
    Listener* from = listenerForPort(localPort);
    if (!destination || !from || destination->family() != from->local().family() || port <= 0)
        return -1;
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
