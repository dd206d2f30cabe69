#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <optional>
#include <string>
#include <string_view>

namespace sip::transport {

/// An IPv4 or IPv6 address with a port, as sockets take it. An IPv4-mapped IPv6 address is kept as
/// plain IPv4, so that the two spellings of one peer meet.
class Endpoint
{
public:
    /// From a host text, bare or bracketed ("[::1]"), and a port; nothing for a text that is not an
    /// address literal or a port outside 0 to 65535.
    static std::optional<Endpoint> parse(std::string_view host, int port);
    /// From what a socket call wrote.
    static Endpoint fromSockaddr(sockaddr const* address, socklen_t length);
    /// From the IPv6 form that the DNS manager exchanges.
    static Endpoint fromSockaddrIn6(sockaddr_in6 const& address);

    sockaddr const* address() const { return reinterpret_cast<sockaddr const*>(&m_storage); }
    socklen_t length() const { return m_length; }
    int family() const { return m_storage.any.sa_family; }
    /// The address as text, bare ("10.0.0.1", "::1").
    std::string host() const;
    int port() const;
    /// The same address with another port.
    Endpoint withPort(int port) const;
    /// The address in the IPv6 form (IPv4 as ::ffff:a.b.c.d).
    sockaddr_in6 toSockaddrIn6() const;
    /// "host|port", the same text for every spelling of the peer.
    std::string key() const;

    friend bool operator==(Endpoint const& a, Endpoint const& b) { return a.key() == b.key(); }

private:
    /// Room for either family and no more: an endpoint is made and copied with every datagram.
    /// The IPv6 form comes first, so that `{}` clears all of it.
    union Storage {
        sockaddr_in6 v6;
        sockaddr_in v4;
        sockaddr any;
    };
    Storage m_storage{};
    socklen_t m_length = 0;
};

/// The host text without its brackets.
std::string_view unbracketed(std::string_view host);

} // namespace sip::transport
