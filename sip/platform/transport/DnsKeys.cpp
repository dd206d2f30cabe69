#include <sip/platform/transport/DnsKeys.h>
#include <sip/platform/transport/Endpoint.h>

namespace sip::transport {

std::string cacheKey(std::string const& domain, CTransport::_TransportProtocol protocol)
{
    return domain + "|" + std::to_string(static_cast<int>(protocol));
}

std::string addressText(sockaddr_in6 const& address)
{
    return Endpoint::fromSockaddrIn6(address).host();
}

} // namespace sip::transport
