/*
 * Reports to the receiver when the address under a listener stops being usable or is replaced.
 * `watchLink` records the state of the interface when a listener opens; `onInterfacesChanged`
 * compares a fresh list with those records, stores the new state and only then calls the receiver.
 * Listeners bound to every address are left out of both.
 */
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CMessageReceiver.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/platform/transport/LinkWatcher.h>
#include <sip/platform/transport/Listener.h>

#include <algorithm>

using sip::transport::Endpoint;
using sip::transport::InterfaceAddress;

namespace {
bool onEveryAddress(std::string const& host)
{
    return host == "0.0.0.0" || host == "::";
}

InterfaceAddress const* find(std::vector<InterfaceAddress> const& all, std::string const& host)
{
    // The result points into `all` and is valid only as long as that vector is unchanged.
    auto const found =
        std::find_if(all.begin(), all.end(), [&](InterfaceAddress const& each) { return each.host == host; });
    return found == all.end() ? nullptr : &*found;
}

std::set<std::string> ipv4AddressesOf(std::vector<InterfaceAddress> const& all, std::string const& interface)
{
    std::set<std::string> addresses;
    for (InterfaceAddress const& each : all) {
        // An empty name means that the interface was never found, so it yields no addresses
        // instead of matching some entry.
        if (each.family == AF_INET && !interface.empty() && each.interface == interface)
            addresses.insert(each.host);
    }
    return addresses;
}
} // namespace

void CTransport::watchLink(Endpoint const& local)
{
    std::string const host = local.host();
    if (onEveryAddress(host))
        return;
    auto const all = sip::transport::interfaceAddresses();
    LinkState state;
    if (InterfaceAddress const* here = find(all, host)) {
        state.interface = here->interface;
        state.usable = here->usable;
    }
    state.addresses = ipv4AddressesOf(all, state.interface);
    // If the address was not found, the record says unusable, so no link-down is reported until it
    // has been seen usable once.
    m_links[local.key()] = std::move(state);
}

void CTransport::onInterfacesChanged()
{
    auto const all = sip::transport::interfaceAddresses();
    std::vector<std::pair<std::string, int>> down;
    std::vector<std::string> changed;
    std::map<std::string, LinkState> next;
    for (sip::transport::Listener* listener : listeners()) {
        std::string const& host = listener->host();
        if (onEveryAddress(host))
            continue;
        std::string const key = listener->local().key();
        auto const known = m_links.find(key);
        LinkState state = known != m_links.end() ? known->second : LinkState{};
        InterfaceAddress const* here = find(all, host);
        // When the address is gone, the last known interface name stays, so that the addresses
        // which replaced it can still be looked up.
        if (here)
            state.interface = here->interface;
        bool const usable = here && here->usable;
        bool const seenBefore = known != m_links.end();
        // Only the step from usable to unusable counts. Later passes find `usable` already false
        // and stay silent until the address has come back.
        if (seenBefore && state.usable && !usable)
            down.emplace_back(host, listener->local().port());
        std::set<std::string> addresses = ipv4AddressesOf(all, state.interface);
        // The listener's own address is gone and its interface took another one instead.
        if (seenBefore && !here && listener->local().family() == AF_INET) {
            for (std::string const& address : addresses) {
                // If an interface had A and C and now has B and C, only B is reported: C was there
                // before. Two listeners that lost A still report B once.
                if (!state.addresses.contains(address) &&
                    std::find(changed.begin(), changed.end(), address) == changed.end())
                    changed.push_back(address);
            }
        }
        // Updated only after the comparisons above, which need the previous values.
        state.usable = usable;
        state.addresses = std::move(addresses);
        next[key] = std::move(state);
    }
    // Replaced before the receiver is called, so that a listener opened inside a callback adds its
    // record to the new map. Records of listeners that no longer exist drop out here.
    m_links = std::move(next);

    // The receiver may delete this transport: everything it is given was copied above.
    auto const alive = lifeToken();
    CMessageReceiver* const receiver = m_pReceiver;
    if (!receiver)
        return;
    for (auto const& [host, port] : down) {
        SIP_TRACE(TRACE_TRANSPORT, "[CTransport::onInterfacesChanged] link down under %s:%d", host.c_str(),
                  port);
        receiver->onLinkDown(host.c_str(), port);
        if (alive.expired())
            return;
    }
    for (std::string const& address : changed) {
        SIP_TRACE(TRACE_TRANSPORT, "[CTransport::onInterfacesChanged] address changed to %s",
                  address.c_str());
        receiver->onIPAddrChanged(address.c_str());
        if (alive.expired())
            return;
    }
}
