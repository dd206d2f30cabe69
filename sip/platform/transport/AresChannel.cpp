/*
 * Runs a c-ares channel on the event loop without blocking. c-ares reports which sockets it wants
 * watched through `onSocketState`, which keeps one `Watch` per socket registered with the
 * `Poller`. Socket events and the single timeout timer both lead to `ares_process_fd`, after which
 * the timer is set again, since the next deadline may have moved.
 */
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/AresChannel.h>
#include <sip/platform/transport/Endpoint.h>

#include <arpa/inet.h>
#include <sys/epoll.h>

#include <cstring>

namespace sip::transport {

namespace {
struct Library
{
    Library() { ok = ares_library_init(ARES_LIB_INIT_ALL) == ARES_SUCCESS; }
    bool ok;
};
} // namespace

AresChannel::AresChannel(std::string const& servers, std::string const& localAddress, int timeoutMs,
                         int tries)
{
    // A function-local static, so the library is initialised once, by the first channel.
    static Library const library;
    if (!library.ok || !Poller::instance().open())
        return;
    ares_options options{};
    options.sock_state_cb = &AresChannel::onSocketState;
    options.sock_state_cb_data = this;
    options.timeout = timeoutMs;
    options.tries = tries;
    int const mask = ARES_OPT_SOCK_STATE_CB | ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES;
    if (ares_init_options(&m_channel, &options, mask) != ARES_SUCCESS) {
        m_channel = nullptr;
        return;
    }
    // An early return here leaves `m_usable` unset although the channel exists; the destructor
    // still frees it.
    if (!servers.empty() && ares_set_servers_ports_csv(m_channel, servers.c_str()) != ARES_SUCCESS) {
        send_alarm(ALARM_OP_FAILED, "[CAdnsMngt] DNS servers \"%s\" FAILED => unreadable", servers.c_str());
        return;
    }
    if (auto local = Endpoint::parse(localAddress, 0)) {
        sockaddr_in6 const address = local->toSockaddrIn6();
        if (local->family() == AF_INET) {
            in_addr v4{};
            // An IPv4 address sits in the last four bytes of its IPv4-mapped IPv6 form; c-ares
            // takes it in host byte order, hence `ntohl`.
            std::memcpy(&v4, &address.sin6_addr.s6_addr[12], 4);
            ares_set_local_ip4(m_channel, ntohl(v4.s_addr));
        } else {
            ares_set_local_ip6(m_channel, address.sin6_addr.s6_addr);
        }
    }
    m_usable = true;
}

AresChannel::~AresChannel()
{
    // The timer stops first, as its callback uses the channel. The channel goes before the
    // watches, because closing its sockets calls `onSocketState`, which still edits `m_watches`.
    m_timeout.stop();
    if (m_channel)
        ares_destroy(m_channel); // calls back every pending query with ARES_EDESTRUCTION
    for (auto& [fd, watch] : m_watches)
        Poller::instance().remove(fd);
}

void AresChannel::query(std::string const& name, int type, ares_callback callback, void* arg)
{
    ares_query(m_channel, name.c_str(), 1 /* IN */, type, callback, arg);
    // A new query can bring the earliest deadline forward.
    armTimeout();
}

void AresChannel::onSocketState(void* data, ares_socket_t fd, int readable, int writable)
{
    auto* self = static_cast<AresChannel*>(data);
    std::uint32_t const events = (readable ? EPOLLIN : 0u) | (writable ? EPOLLOUT : 0u);
    auto found = self->m_watches.find(fd);
    // Neither direction wanted means that c-ares has finished with the socket.
    if (events == 0) {
        if (found != self->m_watches.end()) {
            Poller::instance().remove(fd);
            self->m_watches.erase(found);
        }
        return;
    }
    if (found != self->m_watches.end()) {
        Poller::instance().modify(fd, events);
        return;
    }
    // The poller keeps a raw pointer to the watch, so it lives on the heap, where its address
    // survives changes to the map. If `add` fails, it is freed here.
    auto watch = std::make_unique<Watch>(*self, fd);
    if (Poller::instance().add(fd, events, watch.get()))
        self->m_watches.emplace(fd, std::move(watch));
}

void AresChannel::Watch::onPollEvents(std::uint32_t events)
{
    // Taken before the call, since `m_channel` cannot be read once this watch is destroyed.
    AresChannel& channel = m_channel;
    // Hang-ups and errors count as readable, so that c-ares reads the socket and meets the failure
    // itself.
    int const readable = (events & (EPOLLIN | EPOLLHUP | EPOLLERR)) ? m_fd : ARES_SOCKET_BAD;
    int const writable = (events & EPOLLOUT) ? m_fd : ARES_SOCKET_BAD;
    // This watch may be gone after the call (c-ares closed the socket).
    ares_process_fd(channel.m_channel, readable, writable);
    channel.armTimeout();
}

void AresChannel::armTimeout()
{
    timeval left{};
    // A null result means that no query is waiting for a timeout.
    if (!ares_timeout(m_channel, nullptr, &left)) {
        m_timeout.stop();
        return;
    }
    // Fractions of a millisecond are dropped: 2 s and 345678 µs give 2345 ms.
    auto const delay = std::chrono::milliseconds(left.tv_sec * 1000 + left.tv_usec / 1000);
    m_timeout.start(delay, [this] {
        // With no socket given, c-ares handles only expired queries. The timer is one-shot, so it
        // must be armed again for those left.
        ares_process_fd(m_channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
        armTimeout();
    });
}

} // namespace sip::transport
