#pragma once

#include <sip/platform/support/Timer.h>
#include <sip/platform/transport/Poller.h>

#include <ares.h>

#include <map>
#include <memory>
#include <string>

namespace sip::transport {

/// One c-ares channel, its sockets watched by the library's poller and its time-outs by a timer,
/// so that queries run on the Tcl event loop like everything else.
class AresChannel
{
public:
    /// `servers`: c-ares's list of "address[:port]" texts separated by commas, or empty for the
    /// system's servers. `localAddress`: the address queries leave from, or empty.
    AresChannel(std::string const& servers, std::string const& localAddress, int timeoutMs, int tries);
    ~AresChannel();
    AresChannel(AresChannel const&) = delete;
    AresChannel& operator=(AresChannel const&) = delete;

    /// False when c-ares refused the settings (a server text it cannot read).
    bool isUsable() const { return m_usable; }
    /// Starts a query of the IN class; the callback is c-ares's, called exactly once (also when the
    /// channel goes away, with ARES_EDESTRUCTION).
    void query(std::string const& name, int type, ares_callback callback, void* arg);

private:
    class Watch : public PollClient
    {
    public:
        Watch(AresChannel& channel, int fd) : m_channel(channel), m_fd(fd) {}
        void onPollEvents(std::uint32_t events) override;

    private:
        AresChannel& m_channel;
        int m_fd;
    };

    static void onSocketState(void* data, ares_socket_t fd, int readable, int writable);
    void armTimeout();

    ares_channel m_channel = nullptr;
    bool m_usable = false;
    std::map<int, std::unique_ptr<Watch>> m_watches;
    CTimer m_timeout;
};

} // namespace sip::transport
