#pragma once

#include <sip/platform/transport/Poller.h>
#include <sip/platform/transport/Socket.h>

#include <functional>
#include <string>
#include <vector>

namespace sip::transport {

/// One address of one of the host's interfaces, as the system lists them now.
struct InterfaceAddress
{
    std::string interface;
    /// The address as text, bare.
    std::string host;
    int family;
    /// The interface is up and its link runs.
    bool usable;
};

/// Every address of every interface of the host (of the network namespace of the caller).
std::vector<InterfaceAddress> interfaceAddresses();

/// Hears of the changes of the host's interfaces and addresses, through a route netlink socket on
/// the poller: the callback runs once for each burst of changes, from the event loop. A watcher
/// that cannot open its socket (after a trace) stays silent.
class LinkWatcher : public PollClient
{
public:
    explicit LinkWatcher(std::function<void()> onChange);
    ~LinkWatcher();
    LinkWatcher(LinkWatcher const&) = delete;
    LinkWatcher& operator=(LinkWatcher const&) = delete;

    /// The callback may delete the watcher.
    void onPollEvents(std::uint32_t events) override;

private:
    Socket m_socket;
    std::function<void()> m_onChange;
};

} // namespace sip::transport
