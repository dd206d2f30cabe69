#include <sip/platform/support/Host.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int DEFAULT_MTU = 1500;

/// An IPv6 literal, bare or in brackets, as its 16 bytes.
bool readIpv6(std::string_view literal, in6_addr& address)
{
    if (!literal.empty() && literal.front() == '[') {
        if (literal.size() < 2 || literal.back() != ']') {
            return false;
        }
        literal = literal.substr(1, literal.size() - 2);
    }
    // Every text form of an IPv6 address has a colon: a host name or an IPv4 address, which
    // most hosts asked about are, is turned away without a copy.
    if (literal.size() >= INET6_ADDRSTRLEN || literal.find(':') == std::string_view::npos) {
        return false;
    }
    std::string const bare(literal);
    return inet_pton(AF_INET6, bare.c_str(), &address) == 1;
}

struct HostState
{
    bool discovered = false;
    std::string name;
    std::string foundV4 = "127.0.0.1";
    std::string foundV6;
    std::string setV4;
    std::string setV6;
    int mtu = DEFAULT_MTU;
};

HostState& state()
{
    static HostState host;
    return host;
}

bool isGlobalV6(in6_addr const& address)
{
    return !IN6_IS_ADDR_LOOPBACK(&address) && !IN6_IS_ADDR_LINKLOCAL(&address) &&
           !IN6_IS_ADDR_UNSPECIFIED(&address) && !IN6_IS_ADDR_MULTICAST(&address) &&
           !IN6_IS_ADDR_V4MAPPED(&address);
}

void discover(HostState& host)
{
    if (host.discovered) {
        return;
    }
    host.discovered = true;

    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) == 0) {
        host.name = name;
    }

    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return;
    }
    bool haveV4 = false;
    for (ifaddrs* it = interfaces; it != nullptr; it = it->ifa_next) {
        if (it->ifa_addr == nullptr || (it->ifa_flags & IFF_UP) == 0 || (it->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        char text[INET6_ADDRSTRLEN] = {};
        if (it->ifa_addr->sa_family == AF_INET && !haveV4) {
            auto const* address = reinterpret_cast<sockaddr_in const*>(it->ifa_addr);
            if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) {
                host.foundV4 = text;
                haveV4 = true;
            }
        } else if (it->ifa_addr->sa_family == AF_INET6 && host.foundV6.empty()) {
            auto const* address = reinterpret_cast<sockaddr_in6 const*>(it->ifa_addr);
            if (isGlobalV6(address->sin6_addr) &&
                inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text)) {
                host.foundV6 = text;
            }
        }
    }
    freeifaddrs(interfaces);
}

HostState& known()
{
    HostState& host = state();
    discover(host);
    return host;
}

} // namespace

char const* get_host_name()
{
    return known().name.c_str();
}

char const* get_host_address()
{
    HostState const& host = known();
    return host.setV4.empty() ? host.foundV4.c_str() : host.setV4.c_str();
}

char const* get_host_address_v6()
{
    HostState const& host = known();
    return host.setV6.empty() ? host.foundV6.c_str() : host.setV6.c_str();
}

void set_host_address(char const* address)
{
    state().setV4 = address == nullptr ? "" : address;
}

void set_host_address_v6(char const* address)
{
    state().setV6 = address == nullptr ? "" : address;
}

bool readIpv4(std::string_view text, unsigned char (&address)[4])
{
    // Four numbers of one to three digits, without leading zeros, up to 255, between three dots.
    char const* at = text.data();
    char const* const end = at + text.size();
    unsigned char parts[4];
    for (unsigned char& part : parts) {
        if (&part != parts) {
            if (at == end || *at != '.')
                return false;
            ++at;
        }
        unsigned int value = at != end ? static_cast<unsigned char>(*at - '0') : 10u;
        if (value > 9)
            return false;
        ++at;
        for (int more = 0; more < 2 && at != end; ++more) {
            auto const digit = static_cast<unsigned char>(*at - '0');
            if (digit > 9)
                break;
            if (value == 0)
                return false; // a leading zero
            value = value * 10 + digit;
            ++at;
        }
        if (value > 255)
            return false;
        part = static_cast<unsigned char>(value);
    }
    if (at != end)
        return false;
    std::memcpy(address, parts, sizeof parts);
    return true;
}

int isipv4(char const* text)
{
    unsigned char address[4];
    return text != nullptr && readIpv4(text, address) ? 1 : 0;
}

int isipv6(char const* text)
{
    in6_addr address;
    return text != nullptr && readIpv6(text, address) ? 1 : 0;
}

int same_host(char const* a, char const* b)
{
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    // One text names one host, whichever way it reads: the sent-by of most requests is their source.
    if (std::strcmp(a, b) == 0) {
        return 1;
    }
    unsigned char a4[4];
    unsigned char b4[4];
    if (readIpv4(a, a4) && readIpv4(b, b4)) {
        return std::memcmp(a4, b4, sizeof a4) == 0 ? 1 : 0;
    }
    in6_addr a6;
    in6_addr b6;
    if (readIpv6(a, a6) && readIpv6(b, b6)) {
        return std::memcmp(&a6, &b6, sizeof a6) == 0 ? 1 : 0;
    }
    return strcasecmp(a, b) == 0 ? 1 : 0;
}

int get_mtu()
{
    return state().mtu;
}

void set_mtu(int mtu)
{
    state().mtu = mtu > 0 ? mtu : DEFAULT_MTU;
}
