#pragma once

#include <string>
#include <vector>

namespace transport_test {

/// A dnsmasq of the test's own on a free loopback port, answering only from the records given
/// (`srv-host=...`, `host-record=...`, `address=...` as dnsmasq's options without their dashes),
/// with the TTL given for its records. Stopped with the object.
class DnsServer
{
public:
    explicit DnsServer(std::vector<std::string> const& records, int ttl = 60);
    ~DnsServer();
    DnsServer(DnsServer const&) = delete;
    DnsServer& operator=(DnsServer const&) = delete;

    int port() const { return m_port; }
    /// The server text for the DNS manager: "127.0.0.1:port".
    std::string address() const;
    bool isRunning() const { return m_pid > 0; }

private:
    void start(std::vector<std::string> const& records, int ttl);

    int m_port = 0;
    int m_pid = -1;
    std::string m_pidFile;
};

} // namespace transport_test
