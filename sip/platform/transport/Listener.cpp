/*
 * Keeps one socket under the shared poller's watch for as long as the object lives. Construction
 * applies the settings and then registers for input; each readiness event is handed to the owning
 * transport, which does the actual reading or accepting.
 */
#include <sip/platform/transport/CTransport.h>
#include <sip/platform/transport/Listener.h>

#include <sys/epoll.h>

namespace sip::transport {

Listener::Listener(CTransport& owner, Socket socket, Endpoint local, ListenerSettings const& settings)
    : m_owner(owner), m_socket(std::move(socket)), m_local(local), m_host(local.host()), m_settings(settings)
{
    applySocketSettings(m_socket.fd(), m_local.family(), m_settings,
                        m_owner.getProtocol() == CTransport::UDP);
    Poller::instance().add(m_socket.fd(), EPOLLIN, this);
}

Listener::~Listener()
{
    // The destructor body runs before m_socket is destroyed, so the descriptor is still open when
    // the poller drops it.
    Poller::instance().remove(m_socket.fd());
}

void Listener::setSettings(ListenerSettings const& settings)
{
    m_settings = settings;
    applySocketSettings(m_socket.fd(), m_local.family(), m_settings,
                        m_owner.getProtocol() == CTransport::UDP);
}

void Listener::pause()
{
    // An empty event mask keeps the registration, so resume() only has to put EPOLLIN back.
    Poller::instance().modify(m_socket.fd(), 0);
}

void Listener::resume()
{
    Poller::instance().modify(m_socket.fd(), EPOLLIN);
}

void Listener::onPollEvents(std::uint32_t /*events*/)
{
    m_owner.onListenerReadable(*this);
}

} // namespace sip::transport
