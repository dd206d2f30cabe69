#pragma once

// What the transport tests share: the event loop, a receiver that records what the transports
// report, and raw peers on loopback.

#include <sip/platform/support/Timer.h>
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CMessageReceiver.h>

#include <chrono>
#include <functional>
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
                          CTransport::_TransportProtocol protocol, char const* local) override;
    void onQuarantineIPAddr(char const* address, int status) override;
    void onRemoveConnection(char const* address, int port, CTransport::_TransportProtocol protocol) override;
    void onMessageNotSent(Tcl_Obj* message, char const* address, int port,
                          CTransport::_TransportProtocol protocol) override;
    void onSecurityFailure(int code) override { securityFailures.push_back(code); }
    void sipTlsErrorEvent(char const* address, char const* error) override { tlsErrors.push_back(error); }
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
    std::vector<std::pair<std::string, int>> quarantines;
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

/// A free loopback port for a listener of the transport's own.
int freePort(int type, char const* host = "127.0.0.1");

} // namespace transport_test
