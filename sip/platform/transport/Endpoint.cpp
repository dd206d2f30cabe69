#include <sip/platform/transport/Endpoint.h>

#include <sip/platform/support/Host.h>

#include <arpa/inet.h>

#include <cstring>

namespace sip::transport {

std::string_view unbracketed(std::string_view host)
{
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

std::optional<Endpoint> Endpoint::parse(std::string_view host, int port)
{
    if (port < 0 || port > 65535)
        return std::nullopt;
    std::string_view const literal = unbracketed(host);
    Endpoint result;
    sockaddr_in v4{};
    unsigned char v4Bytes[4];
    if (readIpv4(literal, v4Bytes)) {
        std::memcpy(&v4.sin_addr, v4Bytes, sizeof v4Bytes);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<uint16_t>(port));
        std::memcpy(&result.m_storage, &v4, sizeof v4);
        result.m_length = sizeof v4;
        return result;
    }
    std::string const text(literal);
    sockaddr_in6 v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr) != 1)
        return std::nullopt;
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(static_cast<uint16_t>(port));
    return fromSockaddrIn6(v6);
}

Endpoint Endpoint::fromSockaddrIn6(sockaddr_in6 const& address)
{
    Endpoint result;
    if (IN6_IS_ADDR_V4MAPPED(&address.sin6_addr)) {
        sockaddr_in v4{};
        v4.sin_family = AF_INET;
        v4.sin_port = address.sin6_port;
        std::memcpy(&v4.sin_addr, &address.sin6_addr.s6_addr[12], 4);
        std::memcpy(&result.m_storage, &v4, sizeof v4);
        result.m_length = sizeof v4;
        return result;
    }
    sockaddr_in6 v6 = address;
    v6.sin6_family = AF_INET6;
    std::memcpy(&result.m_storage, &v6, sizeof v6);
    result.m_length = sizeof v6;
    return result;
}

Endpoint Endpoint::fromSockaddr(sockaddr const* address, socklen_t length)
{
    if (address->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6))
        return fromSockaddrIn6(*reinterpret_cast<sockaddr_in6 const*>(address));
    Endpoint result;
    if (address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
        std::memcpy(&result.m_storage, address, sizeof(sockaddr_in));
        result.m_length = sizeof(sockaddr_in);
    }
    return result;
}

std::string Endpoint::host() const
{
    char text[INET6_ADDRSTRLEN] = "";
    if (family() == AF_INET) {
        // Every received datagram is named by its source: the C library's formatting (sprintf
        // inside inet_ntop) would cost more than the rest of the receive.
        auto const* bytes = reinterpret_cast<unsigned char const*>(
            &reinterpret_cast<sockaddr_in const*>(&m_storage)->sin_addr);
        char* at = text;
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                *at++ = '.';
            unsigned int const value = bytes[i];
            if (value >= 100)
                *at++ = static_cast<char>('0' + value / 100);
            if (value >= 10)
                *at++ = static_cast<char>('0' + value / 10 % 10);
            *at++ = static_cast<char>('0' + value % 10);
        }
        return std::string(text, at);
    }
    if (family() == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 const*>(&m_storage)->sin6_addr, text, sizeof text);
    return text;
}

int Endpoint::port() const
{
    if (family() == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in const*>(&m_storage)->sin_port);
    if (family() == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6 const*>(&m_storage)->sin6_port);
    return 0;
}

Endpoint Endpoint::withPort(int port) const
{
    Endpoint result = *this;
    if (family() == AF_INET)
        reinterpret_cast<sockaddr_in*>(&result.m_storage)->sin_port = htons(static_cast<uint16_t>(port));
    else if (family() == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&result.m_storage)->sin6_port = htons(static_cast<uint16_t>(port));
    return result;
}

sockaddr_in6 Endpoint::toSockaddrIn6() const
{
    sockaddr_in6 result{};
    result.sin6_family = AF_INET6;
    if (family() == AF_INET6)
        return *reinterpret_cast<sockaddr_in6 const*>(&m_storage);
    if (family() == AF_INET) {
        auto const* v4 = reinterpret_cast<sockaddr_in const*>(&m_storage);
        result.sin6_port = v4->sin_port;
        result.sin6_addr.s6_addr[10] = 0xff;
        result.sin6_addr.s6_addr[11] = 0xff;
        std::memcpy(&result.sin6_addr.s6_addr[12], &v4->sin_addr, 4);
    }
    return result;
}

std::string Endpoint::key() const
{
    return host() + "|" + std::to_string(port());
}

} // namespace sip::transport
