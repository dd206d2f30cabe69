#pragma once

// A host name of the test's own: a dnsmasq on loopback holds its record, and a stack prepared with
// it asks that server alone, so that no query leaves the machine.

#include "RunningStack.h"

#include "platform/transport/DnsServer.h"

#include <string>
#include <utility>

namespace io_test {

/// Puts DNS in use with both servers at the test's own, asking as `primaryType` says (the
/// configuration's ServerPrimaryDnsType).
inline void resolveThrough(LoopbackConfiguration& mng, transport_test::DnsServer const& dns,
                           unsigned int primaryType = 0)
{
    mng.useAdns(1);
    mng.setPrimaryDnsServerAd(dns.address().c_str());
    mng.setSecondaryDnsServerAd(dns.address().c_str());
    mng.setPrimaryDnsType(primaryType);
}

/// A name that a DNS server of the test's own resolves to a loopback address.
struct LoopbackName
{
    LoopbackName(std::string name, std::string address)
        : name(std::move(name)), address(std::move(address)),
          dns({"host-record=" + this->name + "," + this->address})
    {}

    /// Prepares a stack's configuration to resolve names through this server.
    void prepare(LoopbackConfiguration& mng) const { resolveThrough(mng, dns); }

    std::string const name;
    std::string const address;
    transport_test::DnsServer const dns;
};

} // namespace io_test
