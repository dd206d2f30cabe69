/*
 * Keeps one domain's resolved addresses for one transport and prints them with the time they have
 * left.
 */
#include <sip/platform/transport/CDnsRequest.h>
#include <sip/platform/transport/Endpoint.h>

#include <algorithm>

CDnsRequest::CDnsRequest(std::string domain, CTransport::_TransportProtocol protocol,
                         std::vector<Answer> answers, std::chrono::milliseconds expiry)
    : m_domain(std::move(domain)), m_protocol(protocol), m_answers(std::move(answers)), m_expiry(expiry)
{}

std::string CDnsRequest::describe(std::chrono::milliseconds now) const
{
    static char const* const protocols[] = {"UDP", "TCP", "TLS", "", ""};
    // An expired entry shows ttl=0, not a negative number; part seconds are cut, so 1999 ms left
    // prints as 1.
    auto const left = std::chrono::duration_cast<std::chrono::seconds>(std::max(m_expiry - now, now - now));
    std::string line = m_domain + " " + protocols[m_protocol] + " ttl=" + std::to_string(left.count());
    for (Answer const& answer : m_answers) {
        auto const endpoint = sip::transport::Endpoint::fromSockaddrIn6(answer.address);
        // Brackets keep the colons of an IPv6 host apart from the one before the port.
        line += " " + (endpoint.family() == AF_INET6 ? "[" + endpoint.host() + "]" : endpoint.host()) + ":" +
                std::to_string(endpoint.port());
    }
    return line + "\n";
}
