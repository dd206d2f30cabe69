/*
 * Puts a TLS session between a connected socket and the buffers of the base connection. `setUp`
 * prepares the session from the transport's settings and the receiver's answers, then
 * `continueHandshake` runs in steps until the peer is verified and the connection opens. From
 * there data passes through `readStream` and `writeStream`, with `ioResult` translating what
 * OpenSSL could not complete, while a timer sends keep-alives. A failed handshake ends in
 * `refuse`, which reports before it closes. A receiver callback may delete the transport, which is
 * what the `ownerLife` tokens are tested for.
 */
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CAdnsMngt.h>
#include <sip/platform/transport/CMessageReceiver.h>
#include <sip/platform/transport/CTlsConnection.h>
#include <sip/platform/transport/CTransportTls.h>
#include <sip/platform/transport/TlsSocketBio.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace {
constexpr std::string_view KEEP_ALIVE = "\r\n\r\n";

// Takes the oldest entry of OpenSSL's error queue and drops the rest, so that nothing is left to
// distort a later `SSL_get_error`. An empty queue means OpenSSL recorded no error of its own.
std::string lastOpenSslError()
{
    unsigned long const code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return "connection closed during the handshake";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}
} // namespace

CTlsConnection::CTlsConnection(CTransportTls& owner, sip::transport::Socket socket,
                               sip::transport::Endpoint const& peer, sip::transport::Endpoint const& local,
                               bool outgoing, bool followsMainListener,
                               sip::transport::ListenerSettings const& settings)
    : CConnection(owner, std::move(socket), peer, local, outgoing, followsMainListener, settings),
      m_tls(owner), m_ownContext(nullptr, &SSL_CTX_free)
{}

CTlsConnection::~CTlsConnection()
{
    // Frees the BIO too, since `SSL_set_bio` handed it over. Null is accepted, for a connection
    // whose `setUp` never created a session.
    SSL_free(m_ssl);
}

void CTlsConnection::onConnected()
{
    // Set before anything can fail or stall: `onOpenTimedOut` reads this state to tell a TLS
    // timeout from a connect timeout.
    setState(Handshaking);
    auto const alive = ownerLife();
    if (!setUp() || alive.expired() || state() == Closed)
        return;
    continueHandshake();
}

bool CTlsConnection::setUp()
{
    ssl_ctx_st* context = m_tls.m_context.get();
    // With a context per connection the shared one is not a fallback: if `makeContext` yields
    // null, the peer is refused below.
    if (receiver()->onCheckIsMultiSSLCtx()) {
        int result = CTransportTls::INIT_OK;
        m_ownContext.reset(m_tls.makeContext(result).release());
        context = m_ownContext.get();
    }
    if (!context) {
        refuse(CMessageReceiver::TLS_HANDSHAKE_FAILED, "no TLS context");
        return false;
    }
    m_ssl = SSL_new(context);
    bio_st* bio = sip::transport::newSocketBio(fd());
    SSL_set_bio(m_ssl, bio, bio);

    // Only accepted connections demand a client certificate; the outgoing branch below does not
    // read `mutual`.
    int mutual = isOutgoing() ? 0 : (m_tls.m_mutual || receiver()->onCheckIsTLSMutual()) ? 1 : 0;
    int enabled = 1;
    int checkCA = m_tls.m_checkCA ? 1 : 0;
    char name[CMessageReceiver::PEER_NAME_SIZE];
    std::string const dialled = CAdnsMngt::dialledDomainOf(peerHost());
    std::snprintf(name, sizeof name, "%s", dialled.empty() ? peerHost().c_str() : dialled.c_str());
    auto const alive = ownerLife();
    // The receiver gets a copy, which stays valid even if it destroys this connection during the
    // call.
    std::string const host = peerHost();
    receiver()->onGetSSLCtxParam(host.c_str(), &mutual, &enabled, &checkCA, name);
    if (alive.expired())
        return false;
    // The receiver may have filled the whole buffer without a terminator.
    name[sizeof name - 1] = '\0';
    if (!enabled) {
        refuse(CMessageReceiver::TLS_PEER_REFUSED, "TLS is disabled for this peer");
        return false;
    }
    if (isOutgoing()) {
        SSL_set_connect_state(m_ssl);
        m_verifyServer = checkCA != 0;
        // Without the CA check no verify mode is set here, so the session keeps the one it
        // inherited from its context.
        if (m_verifyServer) {
            SSL_set_verify(m_ssl, SSL_VERIFY_PEER, nullptr);
            // RFC 5922: the server is the domain that was dialled; an address is checked as such.
            if (sip::transport::Endpoint::parse(name, 0))
                X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl),
                                              std::string(sip::transport::unbracketed(name)).c_str());
            else
                SSL_set1_host(m_ssl, name);
        }
        // Server name indication carries host names only, so a literal address is not sent.
        if (!sip::transport::Endpoint::parse(name, 0))
            SSL_set_tlsext_host_name(m_ssl, name);
        return true;
    }
    SSL_set_accept_state(m_ssl);
    m_requireClientCertificate = mutual != 0;
    SSL_set_verify(m_ssl,
                   m_requireClientCertificate ? SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT
                                              : SSL_VERIFY_NONE,
                   nullptr);
    return true;
}

// Takes the handshake one step further. True only when the connection is open on return; false
// means either that it waits for the socket or that it has ended.
bool CTlsConnection::continueHandshake()
{
    if (!m_ssl)
        return false;
    // `SSL_get_error` also looks at the thread's error queue, where leftovers of another session
    // would turn a plain wait into a failure.
    ERR_clear_error();
    int const answer = SSL_do_handshake(m_ssl);
    if (answer == 1) {
        m_wantsWritable = false;
        auto const alive = ownerLife();
        // The certificate callback may have closed the connection even though it accepted the
        // peer, hence the state test.
        if (!verifyPeer() || alive.expired() || state() == Closed)
            return false;
        becomeOpen();
        touch();
        if (m_tls.m_keepAlive && m_tls.m_keepAlivePeriodMilliS > 0)
            m_keepAlive.start(std::chrono::milliseconds(m_tls.m_keepAlivePeriodMilliS),
                              [this] { sendKeepAlive(); });
        // Anything queued while the handshake ran goes out now. The write can fail and close the
        // connection, so the state is read afresh.
        flush();
        return state() == Open;
    }
    int const error = SSL_get_error(m_ssl, answer);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
        // Waiting to read needs no request for writability; leaving the flag set would keep asking
        // for an event that a writable socket delivers at once.
        m_wantsWritable = error == SSL_ERROR_WANT_WRITE;
        return false;
    }
    // A failed certificate check has a more telling text than the error queue, so it is preferred
    // as the reason.
    long const verified = SSL_get_verify_result(m_ssl);
    refuse(CMessageReceiver::TLS_HANDSHAKE_FAILED,
           verified != X509_V_OK ? X509_verify_cert_error_string(verified) : lastOpenSslError());
    return false;
}

bool CTlsConnection::verifyPeer()
{
    bool const required = isOutgoing() ? m_verifyServer : m_requireClientCertificate;
    if (required && SSL_get_verify_result(m_ssl) != X509_V_OK) {
        refuse(CMessageReceiver::TLS_HANDSHAKE_FAILED,
               X509_verify_cert_error_string(SSL_get_verify_result(m_ssl)));
        return false;
    }
    // Takes a reference of its own, released by `X509_free` below. A required client certificate
    // that was missing has already failed the handshake, through the flags set in `setUp`.
    X509* certificate = SSL_get1_peer_certificate(m_ssl);
    if (!certificate)
        return true;
    // Given a null pointer, `i2d_X509` allocates the buffer itself; it has to be released with
    // `OPENSSL_free`.
    unsigned char* der = nullptr;
    int const length = i2d_X509(certificate, &der);
    X509_free(certificate);
    auto const alive = ownerLife();
    // The application may refuse a verified peer; it cannot accept one that failed.
    int const refused = length > 0 ? receiver()->checkCertificate(der, length) : 0;
    // Released before the life test, so that the early return does not leak it.
    OPENSSL_free(der);
    if (alive.expired())
        return false;
    if (refused != 0) {
        refuse(CMessageReceiver::TLS_CERTIFICATE_REFUSED, "certificate refused by the application");
        return false;
    }
    return true;
}

void CTlsConnection::onOpenTimedOut()
{
    // The socket connected but the peer never ended the handshake: a TLS failure.
    if (state() == Handshaking)
        refuse(CMessageReceiver::TLS_HANDSHAKE_FAILED, "TLS handshake timed out");
    else
        CConnection::onOpenTimedOut();
}

void CTlsConnection::refuse(int code, std::string const& reason)
{
    // Keeps this object alive while the receiver, inside either callback, closes the connection or
    // drops the transport's hold on it.
    auto const self = shared_from_this();
    auto const alive = ownerLife();
    std::string const host = peerHost();
    SIP_TRACE(TRACE_TRANSPORT, "[CTlsConnection] %s:%d => %s", host.c_str(), peerPort(), reason.c_str());
    receiver()->sipTlsErrorEvent(host.c_str(), reason.c_str());
    if (alive.expired())
        return;
    receiver()->onSecurityFailure(code);
    if (alive.expired())
        return;
    close(reason.c_str());
}

// Must directly follow the failed call, which in turn must start with an empty error queue and
// `errno` at 0. The wait flag belongs to the session, not to a direction: a TLS read may need to
// write first, and the reverse.
CConnection::Io CTlsConnection::ioResult(int answer)
{
    int const error = SSL_get_error(m_ssl, answer);
    switch (error) {
    case SSL_ERROR_WANT_READ:
        m_wantsWritable = false;
        return {Io::WouldBlock};
    case SSL_ERROR_WANT_WRITE:
        m_wantsWritable = true;
        return {Io::WouldBlock};
    case SSL_ERROR_ZERO_RETURN:
        return {Io::Ended};
    case SSL_ERROR_SYSCALL:
        ERR_clear_error();
        // `errno` still at 0 means that the stream ended without a close_notify; a reset, for
        // example, gives Failed with ECONNRESET.
        return errno == 0 ? Io{Io::Ended} : Io{Io::Failed, 0, errno};
    default:
        ERR_clear_error();
        // A protocol error has no `errno` of its own, so EPROTO stands for it.
        return {Io::Failed, 0, EPROTO};
    }
}

CConnection::Io CTlsConnection::readStream(char* buffer, std::size_t size)
{
    ERR_clear_error();
    errno = 0;
    int const got = SSL_read(m_ssl, buffer, static_cast<int>(std::min<std::size_t>(size, INT_MAX)));
    if (got > 0)
        return {Io::Done, static_cast<std::size_t>(got)};
    return ioResult(got);
}

CConnection::Io CTlsConnection::writeStream(char const* bytes, std::size_t size)
{
    ERR_clear_error();
    errno = 0;
    // OpenSSL takes an int, so a longer buffer goes out in part and the count tells how much.
    // After WouldBlock it expects the same bytes again, unless the session's modes relax that.
    int const sent = SSL_write(m_ssl, bytes, static_cast<int>(std::min<std::size_t>(size, INT_MAX)));
    if (sent > 0) {
        m_wantsWritable = false;
        return {Io::Done, static_cast<std::size_t>(sent)};
    }
    return ioResult(sent);
}

bool CTlsConnection::hasBufferedInput() const
{
    // Decrypted bytes held in the session no longer make the socket readable. If a 16 KB record is
    // read into a 4 KB buffer, 12 KB wait here without any further event.
    return m_ssl && SSL_pending(m_ssl) > 0;
}

void CTlsConnection::onClosing()
{
    // The timer's callback holds a bare `this`, so it must not fire once the connection is closed.
    m_keepAlive.stop();
    if (m_ssl && state() == Open)
        SSL_shutdown(m_ssl); // close_notify when the socket takes it; no wait for the answer
}

void CTlsConnection::sendKeepAlive()
{
    if (state() != Open)
        return;
    queue(KEEP_ALIVE);
    // Each run arms the next one. Queueing may have closed the connection, and then the chain has
    // to end.
    if (state() == Open)
        m_keepAlive.start(std::chrono::milliseconds(m_tls.m_keepAlivePeriodMilliS),
                          [this] { sendKeepAlive(); });
}
