#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CConnection.h>
#include <sip/platform/transport/CDosManager.h>
#include <sip/platform/transport/CMessageReceiver.h>
#include <sip/platform/transport/CTransportTcp.h>
#include <sip/platform/transport/MessageBytes.h>

#include <sys/epoll.h>
#include <tcl.h>

#include <algorithm>
#include <cerrno>
#include <vector>

using namespace std::chrono_literals;
using sip::transport::Endpoint;
using sip::transport::ListenerSettings;

namespace {
constexpr std::size_t READ_CHUNK = 64 * 1024;
// Reads per wake-up, so that one fast peer leaves the others their turn.
constexpr int READS_PER_TURN = 16;
} // namespace

CConnection::CConnection(CTransportTcp& owner, sip::transport::Socket socket, Endpoint const& peer,
                         Endpoint const& local, bool outgoing, bool followsMainListener,
                         ListenerSettings const& settings)
    : m_owner(owner), m_socket(std::move(socket)), m_peer(peer), m_peerHost(peer.host()),
      m_localHost(local.host()), m_localPort(static_cast<unsigned short>(local.port())), m_outgoing(outgoing),
      m_followsMainListener(followsMainListener), m_settings(settings),
      m_state(outgoing ? Connecting : Handshaking), m_pBuffer(Tcl_NewObj()), m_lastActivity(CTimer::now())
{
    Tcl_IncrRefCount(m_pBuffer);
    sip::transport::applySocketSettings(m_socket.fd(), m_peer.family(), m_settings, false);
}

CConnection::~CConnection()
{
    abandon();
    Tcl_DecrRefCount(m_pBuffer);
}

CMessageReceiver* CConnection::receiver() const
{
    return m_owner.m_pReceiver;
}

std::weak_ptr<char> CConnection::ownerLife() const
{
    return m_owner.lifeToken();
}

bool CConnection::start()
{
    m_watched = m_state == Connecting ? EPOLLOUT : EPOLLIN;
    if (!sip::transport::Poller::instance().add(m_socket.fd(), m_watched, this))
        return false;
    applySettings(m_settings);
    // A peer that drops the SYN, or that never ends the handshake, is given up after a bounded
    // time rather than when the system stops retrying (minutes) or the idle time runs out.
    if (int const limit = m_owner.getConnectTimeoutMilliS(); limit > 0)
        m_openLimit.start(std::chrono::milliseconds(limit), [this] {
            auto const self = shared_from_this();
            if (m_state == Connecting || m_state == Handshaking)
                onOpenTimedOut();
        });
    if (m_state == Handshaking)
        onConnected();
    return true;
}

void CConnection::becomeOpen()
{
    m_state = Open;
    m_openLimit.stop();
}

void CConnection::onOpenTimedOut()
{
    close(m_state == Connecting ? "connect timed out" : "handshake timed out");
}

void CConnection::applySettings(ListenerSettings const& settings)
{
    m_settings = settings;
    if (m_socket)
        sip::transport::applySocketSettings(m_socket.fd(), m_peer.family(), m_settings, false);
    if (m_settings.keepOpenMilliS <= 0) {
        m_idle.stop();
        return;
    }
    m_idle.start(std::chrono::milliseconds(m_settings.keepOpenMilliS), [this] { onIdleCheck(); });
}

void CConnection::onIdleCheck()
{
    auto const keepOpen = std::chrono::milliseconds(m_settings.keepOpenMilliS);
    auto const idle = CTimer::now() - m_lastActivity;
    if (idle < keepOpen) {
        m_idle.start(keepOpen - idle, [this] { onIdleCheck(); });
        return;
    }
    auto const self = shared_from_this();
    close("idle");
}

void CConnection::onConnected()
{
    becomeOpen();
    touch();
    flush();
}

void CConnection::watch()
{
    if (m_state == Closed)
        return;
    std::uint32_t wanted = EPOLLIN;
    if (m_state == Connecting)
        wanted = EPOLLOUT;
    // While a handshake waits for the peer, what is queued waits with it: only the handshake's
    // own writes ask for a writable socket, which would otherwise be reported without end.
    else if ((m_state == Open && !m_pending.empty()) || wantsWritable())
        wanted |= EPOLLOUT;
    if (wanted == m_watched)
        return;
    m_watched = wanted;
    sip::transport::Poller::instance().modify(m_socket.fd(), wanted);
}

CConnection::Io CConnection::readStream(char* buffer, std::size_t size)
{
    ssize_t const got = ::recv(m_socket.fd(), buffer, size, MSG_DONTWAIT);
    if (got > 0)
        return {Io::Done, static_cast<std::size_t>(got)};
    if (got == 0)
        return {Io::Ended};
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return {Io::WouldBlock};
    return {Io::Failed, 0, errno};
}

CConnection::Io CConnection::writeStream(char const* bytes, std::size_t size)
{
    // MSG_NOSIGNAL: a peer that went away gives EPIPE here, never SIGPIPE to the process.
    ssize_t const sent = ::send(m_socket.fd(), bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent >= 0)
        return {Io::Done, static_cast<std::size_t>(sent)};
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return {Io::WouldBlock};
    return {Io::Failed, 0, errno};
}

int CConnection::queue(std::string_view bytes, CTransport::SendId sendId)
{
    if (m_state == Closed || m_deferredClose.isPending())
        return -1;
    if (m_pendingBytes + bytes.size() > m_owner.maxQueuedBytes()) {
        // The peer does not read: what it was sent so far is reported as not sent.
        closeLater("peer does not read");
        return -1;
    }
    std::size_t written = 0;
    if (m_state == Open && m_pending.empty()) {
        while (written < bytes.size()) {
            Io const io = writeStream(bytes.data() + written, bytes.size() - written);
            if (io.kind == Io::Done) {
                written += io.bytes;
                touch();
                continue;
            }
            if (io.kind == Io::WouldBlock)
                break;
            closeLater(sip::transport::errorText(io.error));
            return -1;
        }
    }
    if (written < bytes.size()) {
        m_pending.push_back(Pending{std::string(bytes), written, sendId});
        m_pendingBytes += bytes.size() - written;
    }
    watch();
    return static_cast<int>(bytes.size());
}

void CConnection::flush()
{
    while (!m_pending.empty() && m_state == Open) {
        Pending& front = m_pending.front();
        Io const io = writeStream(front.bytes.data() + front.written, front.bytes.size() - front.written);
        if (io.kind == Io::WouldBlock)
            break;
        if (io.kind != Io::Done) {
            close(io.kind == Io::Failed ? sip::transport::errorText(io.error) : "closed by peer");
            return;
        }
        touch();
        front.written += io.bytes;
        m_pendingBytes -= io.bytes;
        if (front.written == front.bytes.size())
            m_pending.pop_front();
    }
    watch();
}

void CConnection::onPollEvents(std::uint32_t events)
{
    auto const self = shared_from_this();
    if (m_state == Connecting) {
        if (int const error = sip::transport::pendingError(m_socket.fd())) {
            close(sip::transport::errorText(error));
            return;
        }
        m_state = Handshaking;
        onConnected();
        if (m_state == Closed)
            return;
        watch();
        return;
    }
    if (m_state == Handshaking) {
        if (!continueHandshake() || m_state == Closed) {
            watch();
            return;
        }
    }
    if (events & (EPOLLIN | EPOLLHUP | EPOLLERR))
        onReadable();
    if (m_state == Open && (events & EPOLLOUT))
        flush();
    watch();
}

void CConnection::onReadable()
{
    static thread_local std::vector<char> chunk(READ_CHUNK);
    std::string incoming;
    char const* endReason = nullptr;
    for (int i = 0; (i < READS_PER_TURN || hasBufferedInput()) && m_state == Open; ++i) {
        Io const io = readStream(chunk.data(), chunk.size());
        if (io.kind == Io::Done) {
            incoming.append(chunk.data(), io.bytes);
            continue;
        }
        if (io.kind == Io::Ended)
            endReason = "closed by peer";
        else if (io.kind == Io::Failed)
            endReason = sip::transport::errorText(io.error);
        break;
    }
    if (!incoming.empty()) {
        touch();
        auto const alive = m_owner.lifeToken();
        deliver(incoming);
        if (alive.expired() || m_state == Closed)
            return;
    }
    if (endReason)
        close(endReason);
}

void CConnection::deliver(std::string_view incoming)
{
    // A source in quarantine is dropped silently, and its connection with it.
    if (CDosManager::GetInstance()->isDenied(m_peerHost.c_str())) {
        close("source in quarantine");
        return;
    }
    // What the receiver left, then the new bytes, as raw bytes in a plain string object.
    if (sip::transport::messageBytes(m_pBuffer).size() + incoming.size() >
        CTransportTcp::MAX_RECEIVE_BUFFER) {
        close("receive buffer full");
        return;
    }
    sip::transport::appendMessageBytes(m_pBuffer, incoming);
    std::size_t const whole = sip::transport::messageBytes(m_pBuffer).size();
    std::size_t const admitted = admitCompletedMessages(sip::transport::messageBytes(m_pBuffer));
    // The source went into quarantine at a message: the ones before it still go, the rest is
    // dropped with the connection.
    bool const quarantined = admitted < whole;
    if (quarantined)
        Tcl_SetObjLength(m_pBuffer, static_cast<int>(admitted));
    auto const alive = m_owner.lifeToken();
    if (admitted > 0) {
        // The receiver may close this connection or delete the transport: the names it gets are
        // copies, and nothing of the transport is touched once it is gone.
        std::string const peerHost = m_peerHost;
        std::string const localHost = m_localHost;
        // The object is not shared, so that the receiver may change it; this connection, kept
        // alive by the caller, keeps it.
        m_owner.m_pReceiver->onReceiveMessage(m_pBuffer, peerHost.c_str(),
                                              static_cast<unsigned short>(m_peer.port()),
                                              m_owner.getProtocol(), localHost.c_str(), m_localPort);
        if (alive.expired() || m_state == Closed)
            return;
    }
    if (quarantined) {
        close("source in quarantine");
        return;
    }
    std::size_t const left = sip::transport::messageBytes(m_pBuffer).size();
    // The receiver consumed the bytes before what it left; the count goes on from the same byte.
    std::size_t const consumed = admitted - std::min(left, admitted);
    if (consumed > m_countingStart) {
        m_counting = {};
        m_countingStart = 0;
    } else {
        m_countingStart -= consumed;
    }
    // All was consumed: the room that a large message took goes back, so that an idle
    // connection holds none.
    if (left == 0)
        Tcl_SetStringObj(m_pBuffer, "", 0);
    if (left > CTransportTcp::MAX_RECEIVE_BUFFER)
        close("receive buffer full");
}

/// Counts with the flood guard each message that the buffer now holds whole, so that a message
/// counts once however many reads bring it, and each of many that one read brings counts. The
/// bytes that may go to the receiver: all of them, or those before the message at which the
/// source went into quarantine.
std::size_t CConnection::admitCompletedMessages(std::string_view bytes)
{
    while (m_countingStart < bytes.size()) {
        // Line ends between messages are no message (RFC 5626, 3.5.1).
        if (m_counting.scanned == 0)
            m_countingStart += sip::transport::lineEndsAtStart(bytes.substr(m_countingStart));
        std::string_view const message = bytes.substr(m_countingStart);
        if (message.empty() || !sip::transport::mayBeComplete(message, m_counting))
            break;
        // Without a Content-Length the message takes what there is.
        std::size_t const end = m_counting.total != 0 ? m_countingStart + m_counting.total : bytes.size();
        m_counting = {};
        if (!m_owner.admits(m_peerHost))
            return m_countingStart;
        m_countingStart = end;
    }
    return bytes.size();
}

void CConnection::closeLater(char const* reason)
{
    if (m_deferredClose.isPending())
        return;
    m_deferredReason = reason;
    m_deferredClose.start(0ms, [this] {
        auto const self = shared_from_this();
        close(m_deferredReason.c_str());
    });
}

void CConnection::close(char const* reason)
{
    if (m_state == Closed)
        return;
    auto const self = shared_from_this();
    std::string const why = reason;
    onClosing();
    m_state = Closed;
    m_idle.stop();
    m_openLimit.stop();
    m_deferredClose.stop();
    sip::transport::Poller::instance().remove(m_socket.fd());
    m_socket.reset();
    std::deque<Pending> unsent = std::move(m_pending);
    m_pending.clear();
    m_pendingBytes = 0;

    CTransportTcp& owner = m_owner;
    auto const alive = owner.lifeToken();
    CMessageReceiver* const receiver = owner.m_pReceiver;
    CTransport::_TransportProtocol const protocol = owner.getProtocol();
    std::string const host = m_peerHost;
    int const port = m_peer.port();
    SIP_TRACE(TRACE_TRANSPORT, "[CConnection::close] %s:%d [%s] => %s", host.c_str(), port,
              protocol == CTransport::TLS ? "TLS" : "TCP", why.c_str());
    owner.forget(this);

    for (Pending const& message : unsent) {
        receiver->onMessageNotSent(message.sendId, message.bytes, host.c_str(), port, protocol);
        if (alive.expired())
            return;
    }
    receiver->onRemoveConnection(host.c_str(), port, protocol);
}

void CConnection::abandon()
{
    if (m_state == Closed && !m_socket)
        return;
    m_state = Closed;
    m_idle.stop();
    m_openLimit.stop();
    m_deferredClose.stop();
    if (m_socket) {
        sip::transport::Poller::instance().remove(m_socket.fd());
        m_socket.reset();
    }
    m_pending.clear();
    m_pendingBytes = 0;
}
