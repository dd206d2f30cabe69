#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/AresChannel.h>
#include <sip/platform/transport/DnsLookup.h>
#include <sip/platform/transport/SrvOrder.h>

#include <ares.h>
#include <arpa/nameser.h>

#include <algorithm>
#include <cstring>

using namespace std::chrono_literals;

namespace sip::transport {

namespace {
// Answers beyond these are not kept: a SIP domain has a handful of servers.
constexpr int MAX_ADDRESSES = 16;

std::uint16_t read16(unsigned char const* at)
{
    return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
}

// The shortest TTL among the answer records of a reply (c-ares gives none for SRV).
unsigned int shortestTtl(unsigned char const* reply, int length)
{
    if (length < HFIXEDSZ)
        return 0;
    unsigned int const questions = read16(reply + 4);
    unsigned int const answers = read16(reply + 6);
    unsigned char const* at = reply + HFIXEDSZ;
    unsigned char const* const end = reply + length;
    auto skipName = [&]() {
        char* name = nullptr;
        long used = 0;
        if (ares_expand_name(at, reply, length, &name, &used) != ARES_SUCCESS)
            return false;
        ares_free_string(name);
        at += used;
        return at <= end;
    };
    for (unsigned int i = 0; i < questions; ++i) {
        if (!skipName() || end - at < QFIXEDSZ)
            return 0;
        at += QFIXEDSZ;
    }
    unsigned int shortest = 0xffffffffu;
    for (unsigned int i = 0; i < answers; ++i) {
        if (!skipName() || end - at < RRFIXEDSZ)
            break;
        unsigned int const ttl = (static_cast<unsigned int>(read16(at + 4)) << 16) | read16(at + 6);
        shortest = std::min(shortest, ttl);
        at += RRFIXEDSZ + read16(at + 8);
    }
    return shortest;
}

std::minstd_rand& random()
{
    static std::minstd_rand generator{std::random_device{}()};
    return generator;
}

char const* srvPrefix(CTransport::_TransportProtocol protocol)
{
    switch (protocol) {
    case CTransport::TCP:
        return "_sip._tcp.";
    case CTransport::TLS:
        return "_sips._tcp.";
    default:
        return "_sip._udp.";
    }
}
} // namespace

DnsLookup::DnsLookup(CAdnsMngt& manager, AresChannel& channel, std::string key, std::string domain,
                     CTransport::_TransportProtocol protocol, Options const& options)
    : m_manager(manager), m_channel(channel), m_key(std::move(key)), m_domain(std::move(domain)),
      m_protocol(protocol), m_options(options)
{}

void DnsLookup::start()
{
    m_deadline.start(m_options.timeout, [this] {
        SIP_TRACE(TRACE_DNS, "[CAdnsMngt] %s: time-out", m_domain.c_str());
        finish();
    });
    if (m_options.srvFirst) {
        ask(Kind::Srv, srvPrefix(m_protocol) + m_domain, 0);
        return;
    }
    m_targets.push_back({m_domain, 0, {}, {}});
    askAddresses();
}

void DnsLookup::ask(Kind kind, std::string const& name, std::size_t target)
{
    ++m_outstanding;
    int const type = kind == Kind::Srv ? ns_t_srv : kind == Kind::A ? ns_t_a : ns_t_aaaa;
    // c-ares may answer from inside the call (a name it cannot send): the answer is then only
    // recorded, and the callers are told from the event loop all the same.
    m_channel.query(name, type, &DnsLookup::onAnswer, new Query{weak_from_this(), kind, target});
}

void DnsLookup::askAddresses()
{
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        ask(Kind::A, m_targets[i].name, i);
        if (m_options.ipv6)
            ask(Kind::Aaaa, m_targets[i].name, i);
    }
}

void DnsLookup::onAnswer(void* arg, int status, int /*timeouts*/, unsigned char* answer, int length)
{
    std::unique_ptr<Query> const query(static_cast<Query*>(arg));
    auto const lookup = query->lookup.lock();
    if (!lookup || lookup->m_finished)
        return;
    --lookup->m_outstanding;
    if (query->kind == Kind::Srv)
        lookup->onSrv(status, answer, length);
    else
        lookup->onAddresses(query->kind, query->target, status, answer, length);
    if (lookup->m_outstanding == 0)
        lookup->finish();
}

void DnsLookup::onSrv(int status, unsigned char const* answer, int length)
{
    ares_srv_reply* replies = nullptr;
    std::vector<SrvRecord> records;
    if (status == ARES_SUCCESS && ares_parse_srv_reply(answer, length, &replies) == ARES_SUCCESS) {
        for (ares_srv_reply* r = replies; r; r = r->next)
            records.push_back({r->host, r->port, r->priority, r->weight});
        ares_free_data(replies);
        m_ttl = std::min(m_ttl, shortestTtl(answer, length));
    }
    if (records.empty()) {
        // No SRV record: the domain's own addresses, on the transport's default port.
        m_targets.push_back({m_domain, 0, {}, {}});
    } else {
        for (SrvRecord const& record : orderSrvRecords(std::move(records), random())) {
            m_targets.push_back({record.target, record.port, {}, {}});
            if (!m_options.expandSrv)
                break;
        }
    }
    askAddresses();
}

void DnsLookup::onAddresses(Kind kind, std::size_t target, int status, unsigned char const* answer,
                            int length)
{
    if (status != ARES_SUCCESS || target >= m_targets.size())
        return;
    Target& into = m_targets[target];
    int count = MAX_ADDRESSES;
    if (kind == Kind::A) {
        ares_addrttl found[MAX_ADDRESSES];
        if (ares_parse_a_reply(answer, length, nullptr, found, &count) != ARES_SUCCESS)
            return;
        for (int i = 0; i < count; ++i) {
            sockaddr_in6 address{};
            address.sin6_family = AF_INET6;
            address.sin6_port = htons(into.port);
            address.sin6_addr.s6_addr[10] = 0xff;
            address.sin6_addr.s6_addr[11] = 0xff;
            std::memcpy(&address.sin6_addr.s6_addr[12], &found[i].ipaddr, 4);
            into.v4.push_back(address);
            m_ttl = std::min(m_ttl, static_cast<unsigned int>(std::max(found[i].ttl, 0)));
        }
        return;
    }
    ares_addr6ttl found[MAX_ADDRESSES];
    if (ares_parse_aaaa_reply(answer, length, nullptr, found, &count) != ARES_SUCCESS)
        return;
    for (int i = 0; i < count; ++i) {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(into.port);
        std::memcpy(&address.sin6_addr, &found[i].ip6addr, 16);
        into.v6.push_back(address);
        m_ttl = std::min(m_ttl, static_cast<unsigned int>(std::max(found[i].ttl, 0)));
    }
}

void DnsLookup::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_deadline.stop();
    std::vector<CDnsRequest::Answer> answers;
    for (Target const& target : m_targets) {
        for (auto const* family : {&target.v4, &target.v6}) {
            for (sockaddr_in6 const& address : *family)
                answers.push_back({address, target.name, target.port != 0});
        }
    }
    SIP_TRACE(TRACE_DNS, "[CAdnsMngt] %s: %zu address(es), ttl %u", m_domain.c_str(), answers.size(),
              answers.empty() ? 0u : m_ttl);
    m_result = m_manager.store(m_key, m_domain, m_protocol, std::move(answers), m_ttl);
    m_delivery.start(0ms, [this] { deliver(); });
}

void DnsLookup::deliver()
{
    auto const self = shared_from_this();
    auto const alive = m_manager.lifeToken();
    if (m_result)
        m_result->setDelivering(true);
    for (Caller const& caller : m_callers) {
        caller.callback(caller.arg);
        if (alive.expired())
            return;
    }
    if (m_result)
        m_result->setDelivering(false);
    m_manager.release(this, m_key);
}

} // namespace sip::transport
