#include "IoTesting.h"

#include <sip/io/SendRoad.h>
#include <sip/platform/parser/SipCallbacks.h>
#include <sip/platform/support/CBrvStr.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace io_test {

namespace {

int boundSocket(int type, unsigned short port, char const* host)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, host, &address.sin_addr);
    int const fd = ::socket(AF_INET, type, 0);
    int const on = 1;
    if (type == SOCK_STREAM)
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

unsigned short freeSipPort(char const* host)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto const port = static_cast<unsigned short>(transport_test::freePort(SOCK_STREAM, host));
        int const udp = boundSocket(SOCK_DGRAM, port, host);
        if (udp >= 0) {
            ::close(udp);
            return port;
        }
    }
    return 0;
}

RawSocket udpPeerAt(unsigned short port, char const* host)
{
    return RawSocket(boundSocket(SOCK_DGRAM, port, host));
}

RawSocket tcpListenerAt(unsigned short port, char const* host)
{
    int const fd = boundSocket(SOCK_STREAM, port, host);
    if (fd >= 0)
        ::listen(fd, 16);
    return RawSocket(fd);
}

LoopbackConfiguration::LoopbackConfiguration() : CMngData(nullptr)
{
    setStackIpAddress("127.0.0.1", ETH_0);
    setStackPort(freeSipPort(), ETH_0);
    setStackSecurePort(freeSipPort(), ETH_0);
    setActivationSIPTLS(false);
}

int LoopbackConfiguration::setStackIpAddress_v6(char const* address, ETH_INDEX eth)
{
    if (eth != ETH_0 && eth != ETH_1)
        return -1;
    m_ipv6[eth] = address ? address : "";
    return 0;
}

char const* LoopbackConfiguration::getStackIpAddress_v6(ETH_INDEX eth) const
{
    if (eth != ETH_0 && eth != ETH_1)
        return nullptr;
    return m_ipv6[eth].empty() ? nullptr : m_ipv6[eth].c_str();
}

std::unique_ptr<LoopbackConfiguration> loopbackConfiguration()
{
    return std::make_unique<LoopbackConfiguration>();
}

std::string requestText(std::size_t length, char const* method)
{
    std::string text = std::string(method) +
                       " sip:bob@127.0.0.1 SIP/2.0\r\n"
                       "Via: SIP/2.0/UDP 127.0.0.1:5060;branch=z9hG4bK1\r\n"
                       "Max-Forwards: 70\r\n"
                       "Call-ID: a@b\r\n"
                       "CSeq: 1 " +
                       method + "\r\nX-Pad: ";
    std::string const end = "\r\nContent-Length: 0\r\n\r\n";
    if (text.size() + end.size() < length)
        text.append(length - text.size() - end.size(), 'x');
    return text + end;
}

std::pair<CAdnsMngt::Callback, void*> TestMessage::dnsCompletion()
{
    auto callback = [](void* argument) {
        auto* message = static_cast<TestMessage*>(argument);
        ++message->dnsCompletions;
        if (message->callBackAfterDns() == 0)
            message->onSendFailed(404);
    };
    return {callback, this};
}

int TestMessage::callBackAfterDns()
{
    CIOCom* ioCom = m_mng->getIOCom();
    sockaddr_in6 address{};
    if (ioCom == nullptr || ioCom->DnsQueryInCache(CBrvStr(domain.c_str()), address, transport) != 1)
        return 0;
    updateAfterDnsResolution(address);
    SipTranspAddr empty{};
    empty.pData = this;
    SipError err = E_NO_ERROR;
    return sip::io::sendToNetwork(this, preformedText.c_str(), static_cast<unsigned int>(preformedSize),
                                  &empty, 0, &err);
}

int TestMessage::updateAfterDnsResolution(sockaddr_in6 const& address)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (IN6_IS_ADDR_V4MAPPED(&address.sin6_addr))
        inet_ntop(AF_INET, &address.sin6_addr.s6_addr[12], text, sizeof text);
    else
        inet_ntop(AF_INET6, &address.sin6_addr, text, sizeof text);
    host = text;
    if (address.sin6_port != 0)
        port = ntohs(address.sin6_port);
    return 1;
}

std::function<std::shared_ptr<sip::io::Outgoing>()> TestMessage::finder() const
{
    // The message itself while it lives, held by nobody.
    std::weak_ptr<TestMessage*> self = m_self;
    return [self]() -> std::shared_ptr<sip::io::Outgoing> {
        auto alive = self.lock();
        return alive ? std::shared_ptr<sip::io::Outgoing>(std::shared_ptr<void>(), *alive) : nullptr;
    };
}

int TestMessage::send(std::string const& text, SipError* err)
{
    SipTranspAddr address{};
    address.pData = this;
    SipError local = E_NO_ERROR;
    return sip::io::sendToNetwork(this, text.c_str(), static_cast<unsigned int>(text.size()), &address, 0,
                                  err ? err : &local);
}

} // namespace io_test

namespace io_test {

bool readableSoon(RawSocket const& socket, std::chrono::milliseconds limit)
{
    return transport_test::runUntil(
        [&] {
            pollfd ready{socket.fd(), POLLIN, 0};
            return ::poll(&ready, 1, 0) == 1;
        },
        limit);
}

int sendTo(TestMessage& message, std::string const& text, char const* host, int port, unsigned char flags,
           SipError* err)
{
    SipTranspAddr address{};
    std::snprintf(address.dIpv4, sizeof address.dIpv4, "%s", host);
    address.dPort = static_cast<SipU16bit>(port);
    address.pData = &message;
    SipError local = E_NO_ERROR;
    return sip::io::sendToNetwork(&message, text.c_str(), static_cast<unsigned int>(text.size()), &address,
                                  flags, err ? err : &local);
}

} // namespace io_test
