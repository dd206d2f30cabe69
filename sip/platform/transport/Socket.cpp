/*
 * Moves and closes owned descriptors, and translates listener settings into socket options for the
 * address family at hand.
 */
#include <sip/platform/transport/Socket.h>

#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sip::transport {

Socket& Socket::operator=(Socket&& other) noexcept
{
    // reset() closes the descriptor held so far, and the source is left at -1, so a descriptor has
    // one owner.
    if (this != &other)
        reset(std::exchange(other.m_fd, -1));
    return *this;
}

void Socket::reset(int fd)
{
    // The old descriptor is closed first, so the new one must not be the same number.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

void setDontFragment(int fd, int family, bool on)
{
    if (family == AF_INET6) {
        int const value = on ? IPV6_PMTUDISC_DO : IPV6_PMTUDISC_DONT;
        setsockopt(fd, IPPROTO_IPV6, IPV6_MTU_DISCOVER, &value, sizeof value);
        return;
    }
    int const value = on ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT;
    setsockopt(fd, IPPROTO_IP, IP_MTU_DISCOVER, &value, sizeof value);
}

void applySocketSettings(int fd, int family, ListenerSettings const& settings, bool datagram)
{
    // The options are passed as int, so the unsigned char is widened first.
    int const tos = settings.ipTos;
    if (family == AF_INET6)
        setsockopt(fd, IPPROTO_IPV6, IPV6_TCLASS, &tos, sizeof tos);
    else
        setsockopt(fd, IPPROTO_IP, IP_TOS, &tos, sizeof tos);
    int const priority = settings.vlanPrio;
    setsockopt(fd, SOL_SOCKET, SO_PRIORITY, &priority, sizeof priority);
    if (datagram)
        setDontFragment(fd, family, settings.dontFragment != 0);
}

int pendingError(int fd)
{
    // Reading SO_ERROR also clears it: keep the result, as a second call may return 0.
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

char const* errorText(int error)
{
    return std::strerror(error);
}

} // namespace sip::transport
