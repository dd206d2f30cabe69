#pragma once

#include <sip/platform/transport/CTransport.h>

#include <netinet/in.h>

#include <string>

namespace sip::transport {

/// The cache key of a domain for a transport.
std::string cacheKey(std::string const& domain, CTransport::_TransportProtocol protocol);
/// The address of the DNS manager's form as text (IPv4 without its mapping).
std::string addressText(sockaddr_in6 const& address);

} // namespace sip::transport
