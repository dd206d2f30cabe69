#pragma once

#include <sip/platform/support/Timer.h>
#include <sip/platform/transport/CAdnsMngt.h>
#include <sip/platform/transport/CDnsRequest.h>

#include <memory>
#include <string>
#include <vector>

namespace sip::transport {

class AresChannel;

/// One resolution of a domain for a transport: SRV first when asked (falling back to the domain's
/// own addresses when it has none), then the addresses of each target. It ends when every query
/// has answered or when its time is up, whichever comes first, and then tells its callers from the
/// event loop.
class DnsLookup : public std::enable_shared_from_this<DnsLookup>
{
public:
    struct Options
    {
        bool srvFirst;
        bool ipv6;
        bool expandSrv;
        std::chrono::milliseconds timeout;
    };

    DnsLookup(CAdnsMngt& manager, AresChannel& channel, std::string key, std::string domain,
              CTransport::_TransportProtocol protocol, Options const& options);
    DnsLookup(DnsLookup const&) = delete;
    DnsLookup& operator=(DnsLookup const&) = delete;

    void start();
    void addCaller(CAdnsMngt::Callback callback, void* arg) { m_callers.push_back({callback, arg}); }

private:
    enum class Kind
    {
        Srv,
        A,
        Aaaa,
    };
    struct Query
    {
        std::weak_ptr<DnsLookup> lookup;
        Kind kind;
        std::size_t target;
    };
    struct Target
    {
        std::string name;
        std::uint16_t port;
        std::vector<sockaddr_in6> v4;
        std::vector<sockaddr_in6> v6;
    };
    struct Caller
    {
        CAdnsMngt::Callback callback;
        void* arg;
    };

    static void onAnswer(void* arg, int status, int timeouts, unsigned char* answer, int length);
    void ask(Kind kind, std::string const& name, std::size_t target);
    void onSrv(int status, unsigned char const* answer, int length);
    void onAddresses(Kind kind, std::size_t target, int status, unsigned char const* answer, int length);
    void askAddresses();
    void finish();
    void deliver();

    CAdnsMngt& m_manager;
    AresChannel& m_channel;
    std::string m_key;
    std::string m_domain;
    CTransport::_TransportProtocol m_protocol;
    Options m_options;
    std::vector<Target> m_targets;
    std::vector<Caller> m_callers;
    int m_outstanding = 0;
    unsigned int m_ttl = 0xffffffffu;
    bool m_finished = false;
    std::shared_ptr<CDnsRequest> m_result;
    CTimer m_deadline;
    CTimer m_delivery;
};

} // namespace sip::transport
