/*
 * Supplies what the transport tests share: running the Tcl event loop, recording the transport's
 * callbacks, plain sockets to act as the peer, a network namespace for one thread, and a look at
 * the process's own sockets. Tests drive the code under test with runUntil() or runFor(), during
 * which the callbacks fill the receiver's lists. The socket helpers block in poll() and run no Tcl
 * events while they wait.
 */
#include "Harness.h"

#include <sip/platform/transport/MessageBytes.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <tcl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

using namespace std::chrono_literals;

namespace transport_test {

namespace {
class TclEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { Tcl_FindExecutable(nullptr); } // as every Tcl host does first
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// object and deletes it.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new TclEnvironment);

sockaddr_storage loopback(char const* host, int port, socklen_t& length)
{
    sockaddr_storage address{};
    // A colon occurs only in IPv6 text, so it decides the family. The host must be a numeric
    // address, since inet_pton() resolves no names, and port 0 lets a later bind() choose one.
    if (std::strchr(host, ':')) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET6, host, &v6->sin6_addr);
        length = sizeof *v6;
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, host, &v4->sin_addr);
        length = sizeof *v4;
    }
    return address;
}

int localPortOf(sockaddr_storage const& address)
{
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6 const*>(&address)->sin6_port);
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in const*>(&address)->sin_port);
    // Other families, such as Unix sockets, have no port. With -1 they match no real port in
    // findSocket(), and peerPort() gives -1 for a socket without a peer.
    return -1;
}

bool waitReadable(int fd, std::chrono::milliseconds limit)
{
    pollfd entry{fd, POLLIN, 0};
    // poll() also reports a hang-up or an error as ready, so a caller learns of a closed peer from
    // the recv() that follows and not from a timeout.
    return poll(&entry, 1, static_cast<int>(limit.count())) > 0;
}

// The length of the first whole message of the buffer, 0 while it is incomplete.
std::size_t wholeMessage(std::string_view buffer)
{
    std::size_t const end = buffer.find("\r\n\r\n");
    if (end == std::string_view::npos)
        return 0;
    std::size_t body = 0;
    std::size_t const header = buffer.substr(0, end).find("Content-Length: ");
    // 16 is the length of "Content-Length: ", and strtoul() stops at the line's end. Without the
    // header, in this exact spelling, the body counts as empty.
    if (header != std::string_view::npos)
        body = std::strtoul(std::string(buffer.substr(header + 16, 10)).c_str(), nullptr, 10);
    // With the blank line found at 40 and a body of 5, the message takes 40 + 4 + 5 = 49 bytes; a
    // buffer of 45 gives 0 until the rest arrives.
    std::size_t const total = end + 4 + body;
    return total <= buffer.size() ? total : 0;
}
} // namespace

bool runUntil(std::function<bool()> const& done, std::chrono::milliseconds limit, CTestClock* clock)
{
    // The limit is measured in real time, so a test whose own clock stands still cannot hang here.
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // limit of zero.
    auto const deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (clock)
            clock->advance(0ms);
        // Events are taken without blocking so that the condition and the deadline are looked at
        // again after each one. The short sleep keeps an idle loop from using a whole processor.
        if (!Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT))
            std::this_thread::sleep_for(1ms);
    }
    return true;
}

void runFor(std::chrono::milliseconds span, CTestClock* clock)
{
    auto const end = std::chrono::steady_clock::now() + span;
    // The extra second keeps the deadline of runUntil() behind the end of the span, so the wait
    // ends through its condition.
    runUntil([&] { return std::chrono::steady_clock::now() >= end; }, span + 1s, clock);
}

void RecordingReceiver::onReceiveMessage(Tcl_Obj* message, char const* source, unsigned short port,
                                         CTransport::_TransportProtocol protocol, char const* local,
                                         unsigned short /*localPort*/)
{
    std::string_view bytes = sip::transport::messageBytes(message);
    // A datagram is one message, whatever its Content-Length says. Only the stream protocols below
    // need to be cut into messages.
    if (protocol == CTransport::UDP) {
        messages.push_back({std::string(bytes), source, port, protocol, local});
        if (onMessage)
            onMessage(messages.back());
        return;
    }
    std::string rest(bytes);
    std::vector<Received> whole;
    // One read may hold several messages, or a part of one. Whole ones are cut from the front
    // until wholeMessage() returns 0, and what remains is the start of a message still arriving.
    while (std::size_t const length = wholeMessage(rest)) {
        whole.push_back({rest.substr(0, length), source, port, protocol, local});
        rest.erase(0, length);
    }
    leftInBuffer = rest;
    // The object is the connection's buffer: the unused tail is written back so that later bytes
    // can complete it. This is done before any onMessage call, so a callback finds the buffer
    // already consumed.
    Tcl_SetStringObj(message, rest.data(), static_cast<int>(rest.size()));
    for (auto const& each : whole) {
        messages.push_back(each);
        if (onMessage)
            onMessage(each);
    }
}

int RecordingReceiver::onLinkDown(char const* address, int port)
{
    // Recorded before the callback runs, so that onLinkEvent can already look at the new entry.
    linkDowns.emplace_back(address, port);
    if (onLinkEvent)
        onLinkEvent();
    return 0;
}

int RecordingReceiver::onIPAddrChanged(char const* address)
{
    addressChanges.emplace_back(address);
    if (onLinkEvent)
        onLinkEvent();
    return 0;
}

void RecordingReceiver::onQuarantineIPAddr(char const* address, int status)
{
    quarantines.emplace_back(address, status);
}

void RecordingReceiver::onRemoveConnection(char const* address, int port,
                                           CTransport::_TransportProtocol protocol)
{
    closed.push_back({address, port, protocol});
    if (onClosed)
        onClosed(closed.back());
}

void RecordingReceiver::onMessageNotSent(CTransport::SendId sendId, std::string_view bytes, char const*, int,
                                         CTransport::_TransportProtocol)
{
    // Both lists grow together, so the same index in each belongs to the same message.
    notSent.emplace_back(bytes);
    notSentIds.push_back(sendId);
}

int RecordingReceiver::onGetSSLCtxParam(char const*, int*, int* enabled, int*, char* name)
{
    // Keeps the name asked about and answers only whether TLS is enabled; the other output
    // parameters are left as they came.
    peerNames.emplace_back(name);
    *enabled = tlsEnabled;
    return 0;
}

int RecordingReceiver::checkCertificate(unsigned char*, int)
{
    ++certificatesChecked;
    // The test chooses the verdict through checkAnswer; the certificate itself is not looked at.
    return checkAnswer;
}

AlarmCatcher::AlarmCatcher()
{
    TraceHost host;
    // The handler refers to this object, so it must not stay installed after the destructor.
    // Catchers that overlap must end in the reverse order of their creation, because each puts
    // back the host it found.
    host.alarm = [this](int, std::string_view text) {
        alarms.emplace_back(text);
    };
    m_previous = setTraceHost(host);
}

AlarmCatcher::~AlarmCatcher()
{
    setTraceHost(m_previous);
}

Tcl_Obj* bytesObject(std::string_view bytes)
{
    return sip::transport::newMessageObject(bytes);
}

RawSocket& RawSocket::operator=(RawSocket&& other) noexcept
{
    // The descriptor held before goes to the other object, whose destructor closes it. Neither is
    // leaked or closed twice.
    std::swap(m_fd, other.m_fd);
    return *this;
}

RawSocket::~RawSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

RawSocket RawSocket::udp(char const* host)
{
    socklen_t length = 0;
    sockaddr_storage address = loopback(host, 0, length);
    RawSocket socket(::socket(address.ss_family, SOCK_DGRAM, 0));
    ::bind(socket.fd(), reinterpret_cast<sockaddr*>(&address), length);
    return socket;
}

RawSocket RawSocket::tcpListener(char const* host, int receiveBuffer)
{
    socklen_t length = 0;
    sockaddr_storage address = loopback(host, 0, length);
    RawSocket socket(::socket(address.ss_family, SOCK_STREAM, 0));
    // Set before listen(), because accepted connections inherit the size and the TCP window is
    // negotiated while connecting. A small buffer lets a test fill the connection quickly.
    if (receiveBuffer > 0)
        setsockopt(socket.fd(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    ::bind(socket.fd(), reinterpret_cast<sockaddr*>(&address), length);
    ::listen(socket.fd(), SOMAXCONN);
    return socket;
}

DeafListener::DeafListener()
{
    socklen_t length = 0;
    sockaddr_storage address = loopback("127.0.0.1", 0, length);
    // With a backlog of 0, Linux queues a single connection. The filler takes that place and
    // nobody accepts it, so later attempts to connect stay pending instead of succeeding or being
    // refused.
    listener = RawSocket(::socket(AF_INET, SOCK_STREAM, 0));
    ::bind(listener.fd(), reinterpret_cast<sockaddr*>(&address), length);
    ::listen(listener.fd(), 0);
    filler = RawSocket::tcpConnect("127.0.0.1", listener.port());
}

RawSocket RawSocket::tcpConnect(char const* host, int port)
{
    socklen_t length = 0;
    sockaddr_storage address = loopback(host, port, length);
    RawSocket socket(::socket(address.ss_family, SOCK_STREAM, 0));
    if (::connect(socket.fd(), reinterpret_cast<sockaddr*>(&address), length) != 0)
        return RawSocket();
    return socket;
}

RawSocket RawSocket::accept() const
{
    // Bounded to five seconds, so a connection that never comes gives an empty socket instead of a
    // hanging test.
    if (!waitReadable(m_fd, 5s))
        return RawSocket();
    return RawSocket(::accept(m_fd, nullptr, nullptr));
}

int RawSocket::port() const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // The sockets are bound to port 0, so the port the kernel chose has to be asked for.
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

int RawSocket::peerPort() const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getpeername(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
    return localPortOf(address);
}

void RawSocket::sendTo(std::string_view bytes, char const* host, int port) const
{
    socklen_t length = 0;
    sockaddr_storage address = loopback(host, port, length);
    ::sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), length);
}

void RawSocket::write(std::string_view bytes) const
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error, where SIGPIPE would end the test process.
        ssize_t const sent = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        done += static_cast<std::size_t>(sent);
    }
}

std::string RawSocket::read(std::chrono::milliseconds limit) const
{
    if (!waitReadable(m_fd, limit))
        return {};
    char buffer[65536];
    ssize_t const got = ::recv(m_fd, buffer, sizeof buffer, 0);
    // An empty result may mean a timeout, a closed connection or an error. On a stream, one call
    // returns whatever has arrived, which may be part of a message or several; readExactly() is
    // for a known size.
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

std::string RawSocket::readExactly(std::size_t size, std::chrono::milliseconds limit) const
{
    std::string all;
    auto const deadline = std::chrono::steady_clock::now() + limit;
    while (all.size() < size) {
        // The limit covers the whole read: each piece waits only for what is left of it. On a
        // timeout, a close or an error the bytes gathered so far are returned, so the result can
        // be shorter than asked.
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms || !waitReadable(m_fd, left))
            break;
        char buffer[65536];
        // Never asks for more than is missing, so bytes beyond the size stay in the socket for the
        // next read.
        ssize_t const got = ::recv(m_fd, buffer, std::min(sizeof buffer, size - all.size()), 0);
        if (got <= 0)
            break;
        all.append(buffer, static_cast<std::size_t>(got));
    }
    return all;
}

std::pair<std::string, int> RawSocket::receiveFrom(std::chrono::milliseconds limit) const
{
    // Port 0 tells a timeout from an empty datagram, which gives empty text with the sender's
    // port.
    if (!waitReadable(m_fd, limit))
        return {{}, 0};
    char buffer[65536];
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    ssize_t const got =
        ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    int const port = from.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&from)->sin6_port)
                                                : ntohs(reinterpret_cast<sockaddr_in*>(&from)->sin_port);
    return {got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string(), port};
}

void RawSocket::reset()
{
    // Lingering for zero seconds makes close() drop unsent data and send a TCP reset in place of
    // the normal shutdown.
    linger const abort{1, 0};
    setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(m_fd);
    // Keeps the destructor from closing the number again, which by then may belong to another
    // socket.
    m_fd = -1;
}

PrivateNetwork::PrivateNetwork(int loopbackMtu)
{
    // The handle to the present namespace has to be taken before unshare(), as it is the way back.
    // Both concern only the calling thread, so the object must be destroyed on the thread that
    // made it.
    m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (m_home < 0 || ::unshare(CLONE_NEWNET) != 0) {
        m_why = std::string("no network namespace of our own: ") + std::strerror(errno);
        return;
    }
    // Made after unshare(), because a socket stays in the namespace it was created in. A new
    // namespace starts with its loopback down, and nothing could connect there until it is up.
    RawSocket control(::socket(AF_INET, SOCK_DGRAM, 0));
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ::ioctl(control.fd(), SIOCGIFFLAGS, &request) == 0;
    // The flags read just before are kept and only IFF_UP is added.
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    ok = ok && ::ioctl(control.fd(), SIOCSIFFLAGS, &request) == 0;
    if (ok && loopbackMtu > 0) {
        // The MTU shares its storage in ifreq with the flags, so it may be filled in only after
        // the flags have been applied.
        request.ifr_mtu = loopbackMtu;
        ok = ::ioctl(control.fd(), SIOCSIFMTU, &request) == 0;
    }
    if (!ok) {
        m_why = std::string("the namespace's loopback cannot be set up: ") + std::strerror(errno);
        return;
    }
    m_ready = true;
}

PrivateNetwork::~PrivateNetwork()
{
    if (m_home < 0)
        return;
    if (::setns(m_home, CLONE_NEWNET) != 0)
        ADD_FAILURE() << "cannot return to the test's network namespace: " << std::strerror(errno);
    ::close(m_home);
}

int findSocket(int type, int localPort, int peerPort)
{
    // Finds a socket the code under test keeps to itself by walking the process's open
    // descriptors. Those that are no sockets, including the one used for this walk, fail
    // getsockopt() and are passed over. The returned descriptor still belongs to its owner and
    // must not be closed by the caller.
    for (auto const& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        int const fd = std::atoi(entry.path().filename().c_str());
        int actual = 0;
        socklen_t length = sizeof actual;
        if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &actual, &length) != 0 || actual != type)
            continue;
        sockaddr_storage local{};
        length = sizeof local;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
            localPortOf(local) != localPort)
            continue;
        sockaddr_storage peer{};
        length = sizeof peer;
        bool const connected = getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
        // A peerPort of 0 asks for a socket without a peer, such as a listener. Otherwise the
        // peer's port must match, which tells apart connections that share a local port.
        if (peerPort == 0 ? !connected : connected && localPortOf(peer) == peerPort)
            return fd;
    }
    return -1;
}

SocketSettings settingsOf(int fd)
{
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    bool const v6 = local.ss_family == AF_INET6;
    // A value that cannot be read stays -1.
    SocketSettings settings{-1, -1, -1};
    length = sizeof(int);
    // IPv4 and IPv6 keep the traffic class and path MTU options at different levels under
    // different names, so the family of the bound address selects them. The priority below is
    // common to both.
    getsockopt(fd, v6 ? IPPROTO_IPV6 : IPPROTO_IP, v6 ? IPV6_TCLASS : IP_TOS, &settings.tos, &length);
    length = sizeof(int);
    getsockopt(fd, SOL_SOCKET, SO_PRIORITY, &settings.priority, &length);
    length = sizeof(int);
    getsockopt(fd, v6 ? IPPROTO_IPV6 : IPPROTO_IP, v6 ? IPV6_MTU_DISCOVER : IP_MTU_DISCOVER, &settings.pmtu,
               &length);
    return settings;
}

std::ostream& operator<<(std::ostream& out, SocketSettings const& settings)
{
    return out << "{tos " << settings.tos << ", priority " << settings.priority << ", pmtu " << settings.pmtu
               << "}";
}

int freePort(int type, char const* host)
{
    socklen_t length = 0;
    sockaddr_storage address = loopback(host, 0, length);
    int const fd = ::socket(address.ss_family, type, 0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    // Binding to port 0 makes the kernel choose a free port for this type, and the number is read
    // back before the socket is closed. Nothing reserves it afterwards, so a caller should bind it
    // soon and be ready to try another.
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    ::close(fd);
    return bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

} // namespace transport_test
