#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/LinkWatcher.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/epoll.h>
#include <sys/socket.h>

#include <cerrno>

namespace sip::transport {

namespace {
// Reads per wake-up: a burst of changes (an interface that goes down takes its addresses along)
// is one report, and a storm of them does not hold the loop.
constexpr int READS_PER_TURN = 32;
} // namespace

std::vector<InterfaceAddress> interfaceAddresses()
{
    std::vector<InterfaceAddress> all;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return all;
    for (ifaddrs const* each = list; each; each = each->ifa_next) {
        if (!each->ifa_addr ||
            (each->ifa_addr->sa_family != AF_INET && each->ifa_addr->sa_family != AF_INET6))
            continue;
        int const family = each->ifa_addr->sa_family;
        void const* raw =
            family == AF_INET
                ? static_cast<void const*>(&reinterpret_cast<sockaddr_in const*>(each->ifa_addr)->sin_addr)
                : static_cast<void const*>(&reinterpret_cast<sockaddr_in6 const*>(each->ifa_addr)->sin6_addr);
        char text[INET6_ADDRSTRLEN] = "";
        if (!inet_ntop(family, raw, text, sizeof text))
            continue;
        bool const usable = (each->ifa_flags & IFF_UP) != 0 && (each->ifa_flags & IFF_RUNNING) != 0;
        all.push_back(InterfaceAddress{each->ifa_name, text, family, usable});
    }
    freeifaddrs(list);
    return all;
}

LinkWatcher::LinkWatcher(std::function<void()> onChange) : m_onChange(std::move(onChange))
{
    Socket socket(::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE));
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (!socket || bind(socket.fd(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        !Poller::instance().add(socket.fd(), EPOLLIN, this)) {
        SIP_TRACE(TRACE_TRANSPORT, "[LinkWatcher] interface changes not watched => %s", errorText(errno));
        return;
    }
    m_socket = std::move(socket);
}

LinkWatcher::~LinkWatcher()
{
    if (m_socket)
        Poller::instance().remove(m_socket.fd());
}

void LinkWatcher::onPollEvents(std::uint32_t /*events*/)
{
    // What changed is read again from the system as a whole: the messages only say when, and an
    // overrun (ENOBUFS) loses some of them.
    alignas(nlmsghdr) char buffer[8192];
    bool changed = false;
    for (int i = 0; i < READS_PER_TURN; ++i) {
        ssize_t const got = recv(m_socket.fd(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && errno == ENOBUFS) {
            changed = true;
            continue;
        }
        if (got <= 0)
            break;
        changed = true;
    }
    if (changed)
        m_onChange(); // last: it may delete this watcher
}

} // namespace sip::transport
