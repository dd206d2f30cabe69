/*
 * Keeps the listening sockets of a transport, one main listener and any number of extra ones,
 * together with their settings. Each is opened by `openListener`, which asks the derived class for
 * a bound socket, reads back the real port and starts watching the link under it. Later changes to
 * the main listener go through `changeMainListener`, and lookups by local port fall back to the
 * main listener. The connection methods here give the answers of a transport that has no
 * connections.
 */
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CDosManager.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/platform/transport/LinkWatcher.h>
#include <sip/platform/transport/Listener.h>
#include <sip/platform/transport/Poller.h>

#include <tcl.h>

#include <cerrno>

using sip::transport::Endpoint;
using sip::transport::Listener;
using sip::transport::ListenerSettings;

namespace {
// A local address that is not a literal (empty, or a name) listens on every IPv4 address.
Endpoint localEndpoint(std::string const& address, unsigned short port)
{
    if (auto parsed = Endpoint::parse(address, port))
        return *parsed;
    return *Endpoint::parse("0.0.0.0", port);
}

// Prefix for alarm texts. Whatever is neither UDP nor TCP is named as TLS.
char const* className(CTransport::_TransportProtocol protocol)
{
    switch (protocol) {
    case CTransport::UDP:
        return "CTransportUdp";
    case CTransport::TCP:
        return "CTransportTcp";
    default:
        return "CTransportTls";
    }
}
} // namespace

// Does not open the main listener: `openListenerSocket` is pure virtual here, so
// `openMainListener` can be called only once the derived class is under construction.
CTransport::CTransport(char const* address, unsigned short port, CMessageReceiver* receiver,
                       unsigned int dosNbMsgByPeriod, unsigned long dosPeriodSec,
                       ListenerSettings const& settings)
    : m_pReceiver(receiver), m_address(address ? address : ""), m_dosNbMsgByPeriod(dosNbMsgByPeriod),
      m_dosPeriodSec(dosPeriodSec), m_mainPort(port), m_mainSettings(settings)
{
    sip::transport::Poller::instance().open();
    m_linkWatcher = std::make_unique<sip::transport::LinkWatcher>([this] { onInterfacesChanged(); });
}

// Defined where `Listener` and `LinkWatcher` are complete types, as their unique pointers require.
// Members go in reverse order: the life token expires first, then the watcher goes, then the
// listeners.
CTransport::~CTransport() = default;

std::unique_ptr<Listener> CTransport::openListener(char const* caller, char const* address,
                                                   unsigned short port, ListenerSettings const& settings)
{
    std::string const host(address ? address : "");
    Endpoint const local = localEndpoint(host, port);
    int const fd = openListenerSocket(local);
    if (fd < 0) {
        // Saved at once, since later calls may overwrite `errno`.
        int const error = errno;
        send_alarm(ALARM_INIT_FAILED, "[%s] bind %s port %u FAILED => %s", caller,
                   host.empty() ? "*" : host.c_str(), unsigned{port}, sip::transport::errorText(error));
        return nullptr;
    }
    // Tells a loop that is still reading another listener's socket to stop. Changing only the
    // settings does not count.
    ++m_listenerChanges;
    // The port that the system chose when 0 was asked for.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    Endpoint const boundTo = Endpoint::fromSockaddr(reinterpret_cast<sockaddr*>(&bound), length);
    // Uses the bound endpoint, not the requested one: its key must equal that of
    // `listener->local()`, by which `onInterfacesChanged` finds the record. With port 0 requested
    // the two would differ.
    watchLink(boundTo);
    return std::make_unique<Listener>(*this, sip::transport::Socket(fd), boundTo, settings);
}

void CTransport::openMainListener(char const* caller)
{
    m_main = openListener(caller, m_address.c_str(), m_mainPort, m_mainSettings);
}

Listener* CTransport::addListener(char const* caller, char const* address, unsigned short port,
                                  ListenerSettings const& settings)
{
    auto listener = openListener(caller, address, port, settings);
    if (!listener)
        return nullptr;
    m_extra.push_back(std::move(listener));
    // The pointer survives growth of the vector, because the elements are unique pointers and the
    // listeners themselves do not move.
    return m_extra.back().get();
}

int CTransport::changeMainListener(char const* caller, unsigned short port, ListenerSettings const& settings)
{
    // Kept here as well as in the listener, since `isSwitchUdpToTcpAllowed` reads this copy even
    // when no main listener is bound.
    m_mainSettings = settings;
    // With the main listener on 5060, ports 0 and 5060 leave it in place and 5080 moves it.
    // Without a main listener any non-zero port tries to open one, so a failed first bind can be
    // made good this way.
    bool const moves = port != 0 && (!m_main || port != m_main->local().port());
    if (moves) {
        // The old socket is given up only once the new one is bound.
        auto moved = openListener(caller, m_address.c_str(), port, settings);
        if (!moved)
            return -1;
        m_mainPort = port;
        // Destroys the old listener and with it the socket it owns; pointers obtained from
        // `mainListener` before this are invalid.
        m_main = std::move(moved);
    } else if (m_main) {
        m_main->setSettings(settings);
    }
    if (m_main)
        onListenerSettingsChanged(*m_main);
    return 0;
}

int CTransport::setDynamicParams(unsigned short port, unsigned int dosNbMsgByPeriod,
                                 unsigned long dosPeriodSec, unsigned char ipTos, unsigned char vlanPrio,
                                 unsigned int dontFragment, char mtuSwitchUdpToTcp, int keepOpenMilliS)
{
    m_dosNbMsgByPeriod = dosNbMsgByPeriod;
    m_dosPeriodSec = dosPeriodSec;
    // The values are positional, so their order must match that of `ListenerSettings`.
    ListenerSettings const settings{ipTos, vlanPrio, dontFragment, mtuSwitchUdpToTcp, keepOpenMilliS};
    return changeMainListener((std::string(className(getProtocol())) + "::setDynamicParams").c_str(), port,
                              settings);
}

// Leaves the flood-guard counts as they are, unlike `setDynamicParams`.
int CTransport::updateListener(unsigned short port, unsigned char ipTos, unsigned char vlanPrio,
                               unsigned int dontFragment, char switchUdpToTcp, int keepOpenMilliS)
{
    ListenerSettings const settings{ipTos, vlanPrio, dontFragment, switchUdpToTcp, keepOpenMilliS};
    return changeMainListener((std::string(className(getProtocol())) + "::updateListener").c_str(), port,
                              settings);
}

int CTransport::sendBytes(char const* host, int port, std::string_view bytes, char mayOpen, int localPort)
{
    Tcl_Obj* object = Tcl_NewStringObj(bytes.data(), static_cast<int>(bytes.size()));
    // Holds a reference across the call, so that a `send` which takes and drops its own does not
    // free the object halfway. It goes with the release below unless `send` kept one.
    Tcl_IncrRefCount(object);
    int const answer = send(host, port, object, mayOpen, localPort);
    Tcl_DecrRefCount(object);
    return answer;
}

int CTransport::closeConnection(CConnection* /*connection*/)
{
    return -1;
}

CConnection* CTransport::findConnection(char const* /*host*/, int /*port*/)
{
    return nullptr;
}

Listener* CTransport::mainListener() const
{
    return m_main.get();
}

// The main listener wins when an extra one has the same port. With main on 5060 and an extra on
// 5070, 5070 gives the extra, while 5060 and an unknown 9999 give the main one. Without a main
// listener an unknown port gives the first extra.
Listener* CTransport::listenerForPort(int localPort) const
{
    for (auto const& listener : m_extra) {
        if (listener->local().port() == localPort && (!m_main || m_main->local().port() != localPort))
            return listener.get();
    }
    if (m_main)
        return m_main.get();
    return m_extra.empty() ? nullptr : m_extra.front().get();
}

std::vector<Listener*> CTransport::listeners() const
{
    std::vector<Listener*> all;
    if (m_main)
        all.push_back(m_main.get());
    for (auto const& listener : m_extra)
        all.push_back(listener.get());
    return all;
}

int CTransport::isSwitchUdpToTcpAllowed(int localPort) const
{
    for (auto const& listener : m_extra) {
        if (listener->local().port() == localPort)
            return listener->settings().switchUdpToTcp != 0 ? 1 : 0;
    }
    // Reads the stored settings, not the listener's, so there is an answer even when the main
    // listener could not be bound.
    return m_mainSettings.switchUdpToTcp != 0 ? 1 : 0;
}

unsigned short CTransport::getPort() const
{
    // The bound port, not the one asked for: after a request for 0 it is the port the system
    // chose.
    return m_main ? static_cast<unsigned short>(m_main->local().port()) : 0;
}

int CTransport::isListening() const
{
    return m_main ? 1 : 0;
}

bool CTransport::admits(std::string const& sourceHost) const
{
    // The counts go along with each question, so new ones from `setDynamicParams` apply from the
    // next message on.
    return CDosManager::GetInstance()->isCanonicalSourceAllowed(sourceHost, m_dosNbMsgByPeriod,
                                                                m_dosPeriodSec) != 0;
}
