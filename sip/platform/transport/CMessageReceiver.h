#pragma once

#include <sip/platform/transport/CTransport.h>

#include <string_view>

struct Tcl_Obj;
struct ssl_ctx_st;

/// What the transports, the DNS manager's users and the flood guard report to: the communicator
/// derives from it. Every call comes from the Tcl event loop's thread; the receiver may close
/// connections or delete the calling transport from inside any of them.
class CMessageReceiver
{
public:
    virtual ~CMessageReceiver() = default;

    /// Received bytes. For TCP and TLS the object belongs to the connection and keeps what the
    /// receiver leaves in it: the next bytes of the connection are appended to that rest. For UDP it
    /// holds one datagram. `localAddress` and `localPort` are where the bytes came to: for UDP and
    /// for an accepted connection, the port of the listener that took them, from which an answer
    /// is to leave (`CTransport::send`).
    virtual void onReceiveMessage(Tcl_Obj* message, char const* sourceAddress, unsigned short sourcePort,
                                  CTransport::_TransportProtocol protocol, char const* localAddress,
                                  unsigned short localPort) = 0;
    /// One UDP datagram, as `onReceiveMessage` takes it, but borrowed: the bytes (NUL-terminated)
    /// stay valid for the call only. By default they are handed to `onReceiveMessage` in a new object.
    virtual void onReceiveDatagram(std::string_view bytes, char const* sourceAddress,
                                   unsigned short sourcePort, char const* localAddress,
                                   unsigned short localPort);
    /// The flood guard put a source into quarantine (status 1) or let it out (status 0).
    virtual void onQuarantineIPAddr(char const* address, int status) {}
    /// A connection with that peer address and port closed, for whatever reason.
    virtual void onRemoveConnection(char const* address, int port, CTransport::_TransportProtocol protocol) {}
    virtual int onLinkDown(char const* address, int port) { return 0; }
    virtual int onIPAddrChanged(char const* address) { return 0; }
    /// A TLS peer failed verification or the handshake; the code is one of `SecurityFailure`.
    virtual void onSecurityFailure(int code) {}
    /// The peer's certificate (DER) after a successful verification; non-zero refuses the peer.
    virtual int checkCertificate(unsigned char* der, int length) { return 0; }
    /// Non-zero makes the TLS transport build a context of its own for every connection.
    virtual int onCheckIsMultiSSLCtx() { return 0; }
    /// A new TLS context: 0 when the receiver configured it, -4 to have the transport load its
    /// configured certificate, key and trust store, any other value to refuse it.
    virtual int onConfigCertificate(ssl_ctx_st* context) { return -4; }
    /// Non-zero makes TLS servers require a verified client certificate.
    virtual int onCheckIsTLSMutual() { return 0; }
    /// Per-peer TLS parameters, asked before each handshake: mutual authentication, TLS enabled (0
    /// refuses the peer), the CA check, and the name to verify (a text of `PEER_NAME_SIZE` bytes,
    /// holding the dialled domain, or else the address). The answer is not used.
    virtual int onGetSSLCtxParam(char const* remoteAddress, int* mutualAuth, int* tlsEnabled, int* checkCA,
                                 char* peerName)
    {
        return 0;
    }
    /// A TLS failure with that peer, as text.
    virtual void sipTlsErrorEvent(char const* address, char const* error) {}
    /// A message that a TCP or TLS connection took but could not deliver: the connection failed
    /// after `send` accepted it. It is named by the `sendId` given to `send`; `bytes` are what was
    /// given, valid during the call. Called once per message, before `onRemoveConnection`.
    virtual void onMessageNotSent(CTransport::SendId sendId, std::string_view bytes, char const* address,
                                  int port, CTransport::_TransportProtocol protocol)
    {}

    /// Codes of `onSecurityFailure`.
    enum SecurityFailure
    {
        TLS_HANDSHAKE_FAILED = 1,
        TLS_CERTIFICATE_REFUSED = 2,
        TLS_PEER_REFUSED = 3,
    };
    static constexpr int PEER_NAME_SIZE = 256;
};
