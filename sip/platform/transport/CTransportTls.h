#pragma once

#include <sip/platform/transport/CTransportTcp.h>

#include <memory>
#include <string>

struct ssl_ctx_st;

/// SIP over TLS (1.2 or later), as client and server, on the TCP transport's connections.
///
/// The certificate and key are PEM files; the trust store is a PEM file or a folder of them. When
/// the CA check is on, a server is verified against the trust store and against the name that was
/// dialled (the domain that the address was resolved from, or else the address). A server with
/// mutual authentication requires a verified client certificate. The receiver is asked for the
/// context (`onConfigCertificate`), for mutual authentication (`onCheckIsTLSMutual`), for one
/// context per connection (`onCheckIsMultiSSLCtx`) and for each peer's parameters
/// (`onGetSSLCtxParam`), may refuse a verified peer (`checkCertificate`), and hears of every
/// failure (`sipTlsErrorEvent`, `onSecurityFailure`).
class CTransportTls : public CTransportTcp
{
public:
    /// What the constructor reports in `result`: 0 when the transport is complete.
    enum InitResult
    {
        INIT_OK = 0,
        INIT_NO_LISTENER = 1,
        INIT_BAD_CERTIFICATE = 2,
        INIT_BAD_TRUST_STORE = 3,
        INIT_CONTEXT_REFUSED = 4,
    };

    /// Listens on `physicalAddress` when one is set, else on `address`. `keepAlive` non-zero sends
    /// CR LF CR LF on each connection every `keepAlivePeriodMilliS`. `checkCACertificate` non-zero
    /// verifies servers (see the class). A file that cannot be used raises an alarm naming it and
    /// sets `result`; the transport still works as far as it can. Without a certificate and its key
    /// (from the files, or set up by the receiver) it does not listen, and only opens connections.
    CTransportTls(char const* address, char const* physicalAddress, unsigned short port,
                  CMessageReceiver* receiver, int& result, unsigned int dosNbMsgByPeriod,
                  unsigned long dosPeriodSec, int keepOpenMilliS, int maxNbConnections, unsigned char ipTos,
                  unsigned char vlanPrio, char bindSecureListener, bool isTLSMutual, char keepAlive,
                  int keepAlivePeriodMilliS, char const* certificatePath, char const* privateKeyPath,
                  char const* caCertificatePath, char checkCACertificate = 1);
    ~CTransportTls() override;

    _TransportProtocol getProtocol() const override { return TLS; }

    /// Whether the ports of peers that reach the stack are to be bound for reuse (kept for the
    /// communicator).
    char isBindSecureListener() const { return m_bindSecureListener; }
    void setCheckCACertificate(char on) { m_checkCA = on != 0; }
    char getCheckCACertificate() const { return m_checkCA ? 1 : 0; }

protected:
    std::shared_ptr<CConnection> makeConnection(sip::transport::Socket socket,
                                                sip::transport::Endpoint const& peer,
                                                sip::transport::Endpoint const& local, bool outgoing,
                                                bool followsMainListener,
                                                sip::transport::ListenerSettings const& settings) override;

private:
    friend class CTlsConnection;
    struct ContextDeleter
    {
        void operator()(ssl_ctx_st* context) const;
    };
    using Context = std::unique_ptr<ssl_ctx_st, ContextDeleter>;

    /// A new context, set up by the receiver or from the configured files; null when refused.
    Context makeContext(int& result);
    bool loadConfiguredFiles(ssl_ctx_st* context, int& result);

    bool m_mutual;
    bool m_checkCA;
    char m_bindSecureListener;
    bool m_keepAlive;
    int m_keepAlivePeriodMilliS;
    std::string m_certificatePath;
    std::string m_privateKeyPath;
    std::string m_caPath;
    Context m_context;
};
