#pragma once

#include <sip/platform/transport/ListenerSettings.h>

#include <cstdint>
#include <utility>

namespace sip::transport {

/// An owned descriptor, closed with its owner.
class Socket
{
public:
    Socket() = default;
    explicit Socket(int fd) : m_fd(fd) {}
    Socket(Socket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Socket& operator=(Socket&& other) noexcept;
    Socket(Socket const&) = delete;
    Socket& operator=(Socket const&) = delete;
    ~Socket() { reset(); }

    int fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void reset(int fd = -1);
    /// Gives the descriptor up without closing it.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

/// Type of service (traffic class for IPv6), socket priority and don't-fragment for one socket.
void applySocketSettings(int fd, int family, ListenerSettings const& settings, bool datagram);
/// Sets or clears the don't-fragment behaviour of a datagram socket.
void setDontFragment(int fd, int family, bool on);
/// The last error of a socket (SO_ERROR), 0 when none.
int pendingError(int fd);
/// The text of an errno value.
char const* errorText(int error);

} // namespace sip::transport
