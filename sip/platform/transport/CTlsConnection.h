#pragma once

#include <sip/platform/transport/CConnection.h>

#include <memory>

struct ssl_st;
struct ssl_ctx_st;
class CTransportTls;

/// A connection of the TLS transport: the record layer between the socket and the buffers, with
/// the handshake, the peer's verification and the keep-alive.
class CTlsConnection : public CConnection
{
public:
    CTlsConnection(CTransportTls& owner, sip::transport::Socket socket, sip::transport::Endpoint const& peer,
                   sip::transport::Endpoint const& local, bool outgoing, bool followsMainListener,
                   sip::transport::ListenerSettings const& settings);
    ~CTlsConnection() override;

protected:
    Io readStream(char* buffer, std::size_t size) override;
    Io writeStream(char const* bytes, std::size_t size) override;
    void onConnected() override;
    bool continueHandshake() override;
    bool wantsWritable() const override { return m_wantsWritable; }
    bool hasBufferedInput() const override;
    void onClosing() override;
    void onOpenTimedOut() override;

private:
    bool setUp();
    bool verifyPeer();
    /// Ends the handshake in failure: the receiver hears of it, then the connection closes.
    void refuse(int code, std::string const& reason);
    Io ioResult(int answer);
    void sendKeepAlive();

    CTransportTls& m_tls;
    std::unique_ptr<ssl_ctx_st, void (*)(ssl_ctx_st*)> m_ownContext;
    ssl_st* m_ssl = nullptr;
    bool m_wantsWritable = false;
    bool m_verifyServer = false;
    bool m_requireClientCertificate = false;
    CTimer m_keepAlive;
};
