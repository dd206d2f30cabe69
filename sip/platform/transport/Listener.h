#pragma once

#include <sip/platform/transport/Endpoint.h>
#include <sip/platform/transport/ListenerSettings.h>
#include <sip/platform/transport/Poller.h>
#include <sip/platform/transport/Socket.h>

#include <string>

class CTransport;

namespace sip::transport {

/// One listening socket of a transport (a bound datagram socket for UDP, a listening stream socket
/// for TCP and TLS) with its settings.
class Listener : public PollClient
{
public:
    Listener(CTransport& owner, Socket socket, Endpoint local, ListenerSettings const& settings);
    ~Listener();
    Listener(Listener const&) = delete;
    Listener& operator=(Listener const&) = delete;

    int fd() const { return m_socket.fd(); }
    Endpoint const& local() const { return m_local; }
    /// The local address as text, bare.
    std::string const& host() const { return m_host; }
    ListenerSettings const& settings() const { return m_settings; }
    void setSettings(ListenerSettings const& settings);

    /// Stops or resumes watching the socket (a listener that ran out of descriptors rests).
    void pause();
    void resume();

    void onPollEvents(std::uint32_t events) override;

private:
    CTransport& m_owner;
    Socket m_socket;
    Endpoint m_local;
    std::string m_host;
    ListenerSettings m_settings;
};

} // namespace sip::transport
