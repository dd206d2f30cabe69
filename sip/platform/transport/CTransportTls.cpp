/*
 * Turns the TCP transport into a TLS one by building an OpenSSL context and making
 * `CTlsConnection` objects in place of plain ones; accepting, opening and sending are inherited.
 * The constructor depends on its order: the base without a listener, then the context, then the
 * listener, if the context holds a certificate with its key. The context is filled either by the
 * receiver or from the configured PEM files. The earliest fault met on the way is the one that
 * stays in `result`.
 */
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CMessageReceiver.h>
#include <sip/platform/transport/CTlsConnection.h>
#include <sip/platform/transport/CTransportTls.h>

#include <dirent.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/stat.h>

#include <string>

namespace {
// The receiver's answer to `onConfigCertificate` that asks for the configured files.
constexpr int LOAD_CONFIGURED_FILES = -4;

// Gives the oldest error in this thread's OpenSSL queue and empties the rest, so that a later
// failure is not explained by a leftover of this one.
std::string openSslError()
{
    unsigned long const code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// A certificate and the key that goes with it.
bool hasIdentity(ssl_ctx_st* context)
{
    // The null test covers a refused context and must come first. The last call checks that the
    // private key matches the certificate.
    bool const has = context != nullptr && SSL_CTX_get0_certificate(context) != nullptr &&
                     SSL_CTX_check_private_key(context) == 1;
    // A failed check leaves an entry in the error queue, which `SSL_get_error` could later take
    // for a failure of some connection.
    ERR_clear_error();
    return has;
}

// A free function, because its result is needed for the base constructor, before any member of the
// transport exists.
char const* listenAddress(char const* address, char const* physicalAddress)
{
    return physicalAddress && *physicalAddress ? physicalAddress : address;
}

// Every certificate of every PEM file of a folder: a folder of links or of plain files works.
bool loadFolder(X509_STORE* store, std::string const& folder)
{
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return false;
    bool any = false;
    while (dirent* entry = readdir(directory)) {
        std::string const path = folder + "/" + entry->d_name;
        struct stat info
        {};
        // Names with a leading dot include the folder itself and its parent. `stat` follows links,
        // so a link to a file counts as a file and a dangling one is skipped.
        if (entry->d_name[0] == '.' || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // The load stands left of `||` on purpose: the other way round, nothing more would be
        // loaded after the first success.
        any = X509_STORE_load_file(store, path.c_str()) == 1 || any;
        ERR_clear_error(); // a file that holds no certificate is skipped
    }
    closedir(directory);
    return any;
}
} // namespace

// Passes 1 for `bNoListener`, so that the base opens no port before a context exists, and 0 for
// the default queue bound. The receiver is already called during construction, through
// `makeContext`, so it must be ready by then.
CTransportTls::CTransportTls(char const* address, char const* physicalAddress, unsigned short port,
                             CMessageReceiver* receiver, int& result, unsigned int dosNbMsgByPeriod,
                             unsigned long dosPeriodSec, int keepOpenMilliS, int maxNbConnections,
                             unsigned char ipTos, unsigned char vlanPrio, char bindSecureListener,
                             bool isTLSMutual, char keepAlive, int keepAlivePeriodMilliS,
                             char const* certificatePath, char const* privateKeyPath,
                             char const* caCertificatePath, char checkCACertificate)
    : CTransportTcp("CTransportTls::CTransportTls", listenAddress(address, physicalAddress), port, receiver,
                    dosNbMsgByPeriod, dosPeriodSec, keepOpenMilliS, maxNbConnections, ipTos, vlanPrio, 1, 0),
      m_mutual(isTLSMutual), m_checkCA(checkCACertificate != 0), m_bindSecureListener(bindSecureListener),
      m_keepAlive(keepAlive != 0), m_keepAlivePeriodMilliS(keepAlivePeriodMilliS),
      m_certificatePath(certificatePath ? certificatePath : ""),
      m_privateKeyPath(privateKeyPath ? privateKeyPath : ""),
      m_caPath(caCertificatePath ? caCertificatePath : "")
{
    // Set first, because the steps below write `result` only when they fail.
    result = INIT_OK;
    m_context = makeContext(result);
    // A server without its certificate would accept connections only to fail every handshake; it
    // still opens connections as a client.
    if (hasIdentity(m_context.get())) {
        openMainListener("CTransportTls::CTransportTls");
        // An earlier fault is kept: with an unusable trust store and a port that is taken,
        // `result` stays `INIT_BAD_TRUST_STORE`.
        if (result == INIT_OK && !isListening())
            result = INIT_NO_LISTENER;
    } else {
        SIP_TRACE(TRACE_TRANSPORT, "[CTransportTls::CTransportTls] no certificate: not listening on port %u",
                  unsigned{port});
    }
    SIP_TRACE(TRACE_TRANSPORT, "[CTransportTls::CTransportTls] port %u keep-alive %d => %d",
              unsigned{getPort()}, m_keepAlive ? m_keepAlivePeriodMilliS : 0, result);
}

CTransportTls::~CTransportTls() = default;

// Defined here because the header only declares `ssl_ctx_st`. The call drops one reference: an SSL
// object made from the context holds its own, so the context lasts until the last of them is
// freed.
void CTransportTls::ContextDeleter::operator()(ssl_ctx_st* context) const
{
    SSL_CTX_free(context);
}

CTransportTls::Context CTransportTls::makeContext(int& result)
{
    // `TLS_method` suits both roles, so one context can serve accepted and opened connections.
    Context context(SSL_CTX_new(TLS_method()));
    if (!context) {
        send_alarm(ALARM_INIT_FAILED, "[CTransportTls::makeContext] SSL_CTX_new FAILED => %s",
                   openSslError().c_str());
        result = INIT_CONTEXT_REFUSED;
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
    // Queued bytes live in a deque that may move them between two tries of one write.
    SSL_CTX_set_mode(context.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // The protocol minimum and write modes are set before this call, so the receiver gets a
    // context that already has them. An answer of 0 means that it has set up the context itself,
    // and the configured paths are then not read.
    int const answer = m_pReceiver->onConfigCertificate(context.get());
    if (answer == LOAD_CONFIGURED_FILES) {
        // A file that fails does not discard the context: the fault goes into `result`, and the
        // transport can still open connections.
        loadConfiguredFiles(context.get(), result);
        return context;
    }
    if (answer != 0) {
        send_alarm(ALARM_INIT_FAILED,
                   "[CTransportTls::makeContext] TLS context refused by the application (%d)", answer);
        result = INIT_CONTEXT_REFUSED;
        return nullptr;
    }
    return context;
}

// Loads the certificate chain and key, then the trust store, and goes on to the second even if the
// first fails, so that one start reports both faults.
bool CTransportTls::loadConfiguredFiles(ssl_ctx_st* context, int& result)
{
    bool ok = true;
    // One path is enough to enter: a certificate configured without its key, or the reverse, then
    // fails with an alarm and does not pass as having no certificate.
    if (!m_certificatePath.empty() || !m_privateKeyPath.empty()) {
        if (SSL_CTX_use_certificate_chain_file(context, m_certificatePath.c_str()) != 1) {
            send_alarm(ALARM_INIT_FAILED, "[CTransportTls] certificate %s FAILED => %s",
                       m_certificatePath.c_str(), openSslError().c_str());
            result = INIT_BAD_CERTIFICATE;
            ok = false;
        } else if (SSL_CTX_use_PrivateKey_file(context, m_privateKeyPath.c_str(), SSL_FILETYPE_PEM) != 1 ||
                   SSL_CTX_check_private_key(context) != 1) {
            send_alarm(ALARM_INIT_FAILED, "[CTransportTls] private key %s FAILED => %s",
                       m_privateKeyPath.c_str(), openSslError().c_str());
            result = INIT_BAD_CERTIFICATE;
            ok = false;
        }
    }
    if (m_caPath.empty())
        return ok;
    struct stat info
    {};
    // A path that does not exist counts as a file, so that the load fails and OpenSSL supplies the
    // reason for the alarm.
    bool const isFolder = stat(m_caPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    bool const loaded =
        isFolder ? loadFolder(store, m_caPath) : X509_STORE_load_file(store, m_caPath.c_str()) == 1;
    if (!loaded) {
        send_alarm(ALARM_INIT_FAILED, "[CTransportTls] trust store %s FAILED => %s", m_caPath.c_str(),
                   isFolder ? "no certificate in the folder" : openSslError().c_str());
        // A certificate fault takes precedence: if both fail, `result` stays
        // `INIT_BAD_CERTIFICATE`, though both alarms are raised.
        if (result == INIT_OK)
            result = INIT_BAD_TRUST_STORE;
        ok = false;
    }
    return ok;
}

// Called by the inherited accept and open paths, which handle the result as a plain `CConnection`;
// its `start()` is where the handshake of an accepted connection begins.
std::shared_ptr<CConnection> CTransportTls::makeConnection(sip::transport::Socket socket,
                                                           sip::transport::Endpoint const& peer,
                                                           sip::transport::Endpoint const& local,
                                                           bool outgoing, bool followsMainListener,
                                                           sip::transport::ListenerSettings const& settings)
{
    return std::make_shared<CTlsConnection>(*this, std::move(socket), peer, local, outgoing,
                                            followsMainListener, settings);
}
