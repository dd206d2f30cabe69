#pragma once

// What the transport tests share: the event loop, a receiver that records what the transports
// report, and raw peers on loopback.

#include <sip/platform/support/Timer.h>
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CMessageReceiver.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace transport_test {

/// Runs the Tcl event loop until `done` holds or `limit` of real time has passed; answers `done()`.
/// With a test clock, zero-delay timers are fired as the loop turns.
bool runUntil(std::function<bool()> const& done, std::chrono::milliseconds limit = std::chrono::seconds(5),
              CTestClock* clock = nullptr);
/// Turns the loop for a while, for things that must not happen.
void runFor(std::chrono::milliseconds span, CTestClock* clock = nullptr);

/// A received message as the receiver saw it.
struct Received
{
    std::string bytes;
    std::string source;
    int port;
    CTransport::_TransportProtocol protocol;
    std::string local;
};

struct Closed
{
    std::string host;
    int port;
    CTransport::_TransportProtocol protocol;
};

/// Records every report. Over TCP and TLS it consumes whole messages as the communicator does:
/// a header block ending with an empty line, then as many body bytes as its Content-Length says;
/// an incomplete message stays in the buffer object. Hooks let a test act inside a callback.
class RecordingReceiver : public CMessageReceiver
{
public:
    void onReceiveMessage(Tcl_Obj* message, char const* source, unsigned short port,
                          CTransport::_TransportProtocol protocol, char const* local,
                          unsigned short localPort) override;
    void onQuarantineIPAddr(char const* address, int status) override;
    void onRemoveConnection(char const* address, int port, CTransport::_TransportProtocol protocol) override;
    void onMessageNotSent(CTransport::SendId sendId, std::string_view bytes, char const* address, int port,
                          CTransport::_TransportProtocol protocol) override;
    int onLinkDown(char const* address, int port) override;
    int onIPAddrChanged(char const* address) override;
    void onSecurityFailure(int code) override { securityFailures.push_back(code); }
    void sipTlsErrorEvent(char const* address, char const* error) override
    {
        tlsErrors.push_back(error);
        if (onTlsError)
            onTlsError();
    }
    int onCheckIsTLSMutual() override { return mutual; }
    int onConfigCertificate(ssl_ctx_st* context) override
    {
        ++contextsConfigured;
        return onConfig ? onConfig(context) : configAnswer;
    }
    int onCheckIsMultiSSLCtx() override { return multiContext; }
    int onGetSSLCtxParam(char const* address, int* mutualAuth, int* tlsEnabled, int* checkCA,
                         char* name) override;
    int checkCertificate(unsigned char* der, int length) override;

    std::vector<Received> messages;
    std::vector<Closed> closed;
    std::vector<std::string> notSent;
    /// The send of each message of `notSent`.
    std::vector<CTransport::SendId> notSentIds;
    std::vector<std::pair<std::string, int>> quarantines;
    std::vector<std::pair<std::string, int>> linkDowns;
    std::vector<std::string> addressChanges;
    std::vector<int> securityFailures;
    std::vector<std::string> tlsErrors;
    std::vector<std::string> peerNames;
    int certificatesChecked = 0;
    int checkAnswer = 0;
    int mutual = 0;
    int configAnswer = -4;
    int contextsConfigured = 0;
    int multiContext = 0;
    /// What `onGetSSLCtxParam` writes as "TLS enabled" (0 refuses the peer).
    int tlsEnabled = 1;
    /// What the buffer object held after the last TCP or TLS delivery.
    std::string leftInBuffer;
    std::function<void(Received const&)> onMessage;
    std::function<void(Closed const&)> onClosed;
    std::function<int(ssl_ctx_st*)> onConfig;
    /// After a TLS failure was recorded.
    std::function<void()> onTlsError;
    /// After a link or address event was recorded.
    std::function<void()> onLinkEvent;
};

/// Takes the texts of alarms while it lives.
class AlarmCatcher
{
public:
    AlarmCatcher();
    ~AlarmCatcher();
    std::vector<std::string> alarms;

private:
    TraceHost m_previous;
};

/// A new string object of these bytes, its count raised (release with Tcl_DecrRefCount).
Tcl_Obj* bytesObject(std::string_view bytes);

/// A blocking loopback socket of a test's own: a peer that the transports talk to.
class RawSocket
{
public:
    explicit RawSocket(int fd = -1) : m_fd(fd) {}
    RawSocket(RawSocket&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    RawSocket& operator=(RawSocket&& other) noexcept;
    ~RawSocket();
    int fd() const { return m_fd; }

    static RawSocket udp(char const* host = "127.0.0.1");
    static RawSocket tcpListener(char const* host = "127.0.0.1", int receiveBuffer = 0);
    static RawSocket tcpConnect(char const* host, int port);
    RawSocket accept() const;

    int port() const;
    /// The port of the other end of a connected socket.
    int peerPort() const;
    void sendTo(std::string_view bytes, char const* host, int port) const;
    void write(std::string_view bytes) const;
    /// What arrives within the time limit (empty when nothing does); UDP: one datagram.
    std::string read(std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    /// Reads until `size` bytes have come, or the peer closes, or the limit passes.
    std::string readExactly(std::size_t size,
                            std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    /// One datagram with its source port.
    std::pair<std::string, int> receiveFrom(std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    /// Closes with a reset rather than an orderly close.
    void reset();

private:
    int m_fd;
};

/// A loopback port where a connect never completes: a listening socket with a backlog of 0 whose
/// accept queue one connection already fills, so that the system drops the SYN of every further
/// connect (the client retries for minutes, as against a peer that silently drops SYNs).
struct DeafListener
{
    DeafListener();
    int port() const { return listener.port(); }
    RawSocket listener;
    RawSocket filler;
};

/// The calling thread's own network namespace while the object lives: only a loopback interface,
/// up, with the MTU asked (0 keeps the system's). The thread returns to its namespace when the
/// object goes; sockets made inside stay there. Making one needs the right to (root here); when it
/// cannot be made, `why()` says why and the test skips.
class PrivateNetwork
{
public:
    explicit PrivateNetwork(int loopbackMtu = 0);
    ~PrivateNetwork();
    PrivateNetwork(PrivateNetwork const&) = delete;
    PrivateNetwork& operator=(PrivateNetwork const&) = delete;
    bool ready() const { return m_ready; }
    std::string const& why() const { return m_why; }

private:
    int m_home = -1;
    bool m_ready = false;
    std::string m_why;
};

/// The descriptor of this process's socket of that type bound to that local port (and, when
/// `peerPort` is not 0, connected to that peer port), -1 when there is none: a test reads the
/// options of the transport's own sockets with it.
int findSocket(int type, int localPort, int peerPort = 0);

/// What a socket holds of the settings that the transports apply, read back with getsockopt.
struct SocketSettings
{
    int tos;      // IP_TOS, or IPV6_TCLASS on an IPv6 socket
    int priority; // SO_PRIORITY
    int pmtu;     // IP_MTU_DISCOVER or IPV6_MTU_DISCOVER: IP_PMTUDISC_DO means don't fragment
    friend bool operator==(SocketSettings const&, SocketSettings const&) = default;
};
SocketSettings settingsOf(int fd);
std::ostream& operator<<(std::ostream& out, SocketSettings const& settings);

/// A free loopback port for a listener of the transport's own.
int freePort(int type, char const* host = "127.0.0.1");

} // namespace transport_test
