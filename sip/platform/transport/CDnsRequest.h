#pragma once

#include <sip/platform/transport/CTransport.h>

#include <netinet/in.h>

#include <chrono>
#include <string>
#include <vector>

/// One resolved domain of the DNS manager's cache, for one transport: its addresses in the order in
/// which they are to be tried (SRV priority and weight first, then A and AAAA order), each with
/// the port that SRV gave or 0. Owned by the cache.
class CDnsRequest
{
public:
    /// The kinds of record (their DNS type numbers).
    enum RequestType
    {
        TYPE_A = 1,
        TYPE_AAAA = 28,
        TYPE_SRV = 33,
    };

    struct Answer
    {
        /// IPv4 as ::ffff:a.b.c.d; the port in network order, 0 without SRV.
        sockaddr_in6 address;
        /// The SRV target that gave it, or the domain itself.
        std::string target;
        /// Whether it came through SRV.
        bool fromSrv;
    };

    CDnsRequest(std::string domain, CTransport::_TransportProtocol protocol, std::vector<Answer> answers,
                std::chrono::milliseconds expiry);

    std::string const& getDomain() const { return m_domain; }
    CTransport::_TransportProtocol getProtocol() const { return m_protocol; }
    std::vector<Answer> const& getAnswers() const { return m_answers; }
    std::vector<Answer>& answers() { return m_answers; }
    /// When the shortest TTL of its records runs out (timer clock).
    std::chrono::milliseconds getExpiry() const { return m_expiry; }
    bool isExpired(std::chrono::milliseconds now) const { return !m_delivering && now >= m_expiry; }
    /// While its callers are being told, an answer stays valid whatever its TTL.
    void setDelivering(bool delivering) { m_delivering = delivering; }
    /// One line: domain, transport, seconds left and the addresses with their ports.
    std::string describe(std::chrono::milliseconds now) const;

private:
    std::string m_domain;
    CTransport::_TransportProtocol m_protocol;
    std::vector<Answer> m_answers;
    std::chrono::milliseconds m_expiry;
    bool m_delivering = false;
};
