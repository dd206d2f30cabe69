#pragma once

#include <sip/platform/parser/SipTypes.h>
#include <sip/platform/support/CBrvMapByStr.h>
#include <sip/platform/support/ExpiringTexts.h>
#include <sip/platform/transport/CDnsRequest.h>
#include <sip/platform/transport/CMessageReceiver.h>
#include <sip/platform/transport/CTspListener.h>
#include <sip/platform/transport/StreamFraming.h>
#include <sip/stack/EthIndex.h>
#include <sip/stack/SipMethods.h>
#include <sip/stack/SipResponseCodes.h>

#include <netinet/in.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class CAdnsMngt;
class CBrvList;
class CBrvStr;
class CBrvString;
class CDispatcher;
class CKeepaliveManager;
class CMessage;
class CMngData;
class CHeadersService;
class CReceptionContext;
class CRequest;
class CResponse;
class CSipVia;
class CTransportTcp;
class CTransportTls;
class CTransportUdp;
class Logger;
struct SipEventContext;
struct SipMessage;
struct SipTranspAddr;

namespace sip::io {
class Outgoing;
}

/// The network communicator: the one object through which the stack meets the network. It owns
/// the transports that the configuration asks for (UDP and TCP for each interface and IP version,
/// TLS for each interface) and the DNS manager, receives what the transports report, and sends
/// every encoded message (`sip_sendToNetwork`) with DNS resolution, the switch of long UDP
/// requests to TCP and the reuse of connections that peers opened.
///
/// One thread: everything runs on the Tcl event loop. Results follow the library's habit: 0 or a
/// count, -1 or -20 for a refusal.
class CIOCom : public CMessageReceiver
{
public:
    /// Makes the transports and the DNS manager from the configuration; with a null configuration
    /// the communicator has neither and every send fails.
    CIOCom(CMngData* mngData, CDispatcher* receiver);
    ~CIOCom() override;
    CIOCom(CIOCom const&) = delete;
    CIOCom& operator=(CIOCom const&) = delete;

    // Transports
    /// Makes every transport that the configuration asks for and that does not exist yet.
    void reinitTransport(CMngData* mngData);
    /// Deletes every transport.
    void removeTransport();
    /// The transport of the interface (0 or 1), the IPv6 one when `ipv6` is non-zero; null when
    /// there is none.
    CTransport* getTransportUdp(char ipv6, ETH_INDEX eth) const;
    CTransport* getTransportTcp(char ipv6, ETH_INDEX eth) const;
    CTransport* getTransportTls(ETH_INDEX eth) const;
    /// Puts one transport in the place of all of them, for a host that carries the messages itself
    /// (a test, a fuzzer): every send and every lookup of a transport gets it, and the transports
    /// of the configuration are deleted and not made again while it is set. The wire stays the
    /// caller's; null takes it away (`reinitTransport` then makes the configuration's again).
    void setWire(CTransport* wire);

    void registerReceiver(CDispatcher* receiver) { m_pReceiver = receiver; }
    /// Forgets the dispatcher only when it is the registered one.
    void unRegisterReceiver(CDispatcher* receiver);
    CDispatcher* getReceiver() const { return m_pReceiver; }
    /// The stack's configuration; null without one.
    CMngData* getMngData() const;
    CAdnsMngt* getAdnsMngt() const { return m_pAdnsMngt.get(); }
    CKeepaliveManager* getKeepaliveManager() const { return m_pKeepaliveManager; }
    /// Lets a keep-alive manager answer pings and hear of links going down and of the stack's own
    /// address changing; null takes it away. The manager stays the caller's and must outlive its
    /// use here.
    void setKeepaliveManager(CKeepaliveManager* manager) { m_pKeepaliveManager = manager; }

    // Receiver interface: what the transports report
    void onReceiveMessage(Tcl_Obj* message, char const* sourceAddress, unsigned short sourcePort,
                          CTransport::_TransportProtocol protocol, char const* localAddress,
                          unsigned short localPort) override;
    void onReceiveDatagram(std::string_view bytes, char const* sourceAddress, unsigned short sourcePort,
                           char const* localAddress, unsigned short localPort) override;
    void onQuarantineIPAddr(char const* address, int status) override;
    void onRemoveConnection(char const* address, int port, CTransport::_TransportProtocol protocol) override;
    int onLinkDown(char const* address, int port) override;
    /// Takes the address as the host's IPv4 address.
    int onIPAddrChanged(char const* address) override;
    int onCheckIsMultiSSLCtx() override;
    int onConfigCertificate(ssl_ctx_st* context) override;
    int onCheckIsTLSMutual() override;
    int onGetSSLCtxParam(char const* remoteAddress, int* mutualAuth, int* tlsEnabled, int* checkCA,
                         char* peerName) override;
    void sipTlsErrorEvent(char const* address, char const* error) override;
    /// A connection failed after `send` took a message: the message of that send falls back to UDP
    /// when the send road had switched it to TCP, and is otherwise reported failed with 503.
    void onMessageNotSent(CTransport::SendId sendId, std::string_view bytes, char const* address, int port,
                          CTransport::_TransportProtocol protocol) override;

    // Receive road
    /// Dumps the received text to the traces (full text under TRACE_TRANSPORT with verbosity bit
    /// 0x4, first line under TRACE_MESSAGE_TEXT) and, for TLS, to the capture. `force` prints a
    /// message that the parser refused also without those traces; `length` 0 reads up to the NUL.
    /// The receive road dumps each message once, whole, when it goes to the decoder.
    void dumpReceivedMessage(char const* text, char const* sourceAddress, unsigned short sourcePort,
                             CTransport::_TransportProtocol protocol, unsigned int force, unsigned int length,
                             bool onInterface1);
    /// A decoded request (the communicator owns it from the call on): wrapped, counted, checked,
    /// answered when it must not go further, and otherwise handed to the dispatcher.
    void receiveRequest(SipMessage* message, SipEventContext* context);
    /// A decoded response, the same way; the result is not meant to be read.
    int receiveResponse(SipMessage* message, SipEventContext* context);
    /// Hands a response that the caller wrapped straight to the dispatcher: no check, no count.
    void receiveResponse(CResponse* response);
    /// The kind of the Request-URI of a core request, as `stack::SipAddrSpecType`: 3 sips, 2 sip,
    /// 1 another scheme, 0 none.
    int getUriType(SipMessage* message) const;

    // Malformed messages
    /// Answers a buffer that the parser refused: a request gets 400 with a Warning per fault found
    /// (none for an ACK, nothing at all when its Via is malformed), from the listener of
    /// `localPort` (-1: the main one); a response is dropped.
    void onMalformedMessage(char* text, int length, char const* sourceAddress, unsigned short sourcePort,
                            CTransport::_TransportProtocol protocol, ETH_INDEX eth, char const* reason,
                            int localPort = -1);
    /// The refused text decoded again, leniently, so that its faults can be listed: a new request or
    /// response (the caller's only reference), or null.
    CMessage* getMalformedMessage(char* text, int length);

    // Automatic responses: stateless answers to INVITE kept until their ACK comes
    /// Answers the request without transaction (`headers` may be null, `reason` null gives the
    /// standard phrase); an answer to an INVITE is kept for its ACK. 0, or -1 when no response was
    /// made.
    int sendResponse(stack::SipResponseValue code, CRequest* request, CHeadersService* headers,
                     char const* reason);
    /// Keeps the response (one reference for the map) under its key and starts its timer: 0, or -1
    /// when it lacks one of the headers of the key.
    int addAutomaticResponse(CResponse* response);
    /// The response kept for the request's key (the map keeps its reference), or null.
    CResponse* findAutomaticResponse(CRequest* request);
    /// Takes the entry of the response's key out and stops its timer: 0, and the map's reference
    /// passes to the caller; -1 when there was none.
    int removeAutomaticResponse(CResponse* response);
    /// A message without transaction or dialog could not be sent: a kept response is let go.
    void onSendFailed(CMessage* message, stack::SipResponseValue code);

    // Answers kept for repeated requests
    /// Keeps the text of a response that was sent, with where it went, for `life`: a repeat of its
    /// request is answered with it again by `resendKeptResponse`. The default ticket when the
    /// response has no text yet or did not go to an address.
    CExpiringTexts::Ticket keepSentResponse(CMessage* response, std::chrono::milliseconds life);
    /// Sends the kept response again, as it went the first time: 1 when it went, 0 when it has
    /// expired, -1 when the send failed.
    int resendKeptResponse(CExpiringTexts::Ticket ticket);

    // Send road
    /// Sends one encoded message (the body of `sip_sendToNetwork`): 1 when it was handed to a
    /// transport or to the DNS manager, 0 with `*err` set otherwise.
    int sendToNetwork(sip::io::Outgoing& message, char const* buffer, unsigned int length,
                      SipTranspAddr const& address, unsigned char flags, SipError* err);

    // DNS
    /// The DNS servers for the message: the application's hook (`CDnsLocate`) when it chooses,
    /// else the configuration's. Both buffers hold 20 bytes.
    void getDnsInfo(CMessage* message, char* primary, char* secondary, unsigned int* type);
    void getDnsInfo(sip::io::Outgoing& message, char* primary, char* secondary, unsigned int* type);
    /// The first usable cached address of the domain: 1 when written, 0 otherwise.
    int DnsQueryInCache(CBrvStr const& domain, sockaddr_in6& address,
                        CTransport::_TransportProtocol protocol);
    /// Re-targets the message to another cached address of the domain it was dialled by: 1 when
    /// done, 0 when there is none.
    int checkAnotherProxy(CMessage* message);
    int checkAnotherProxy(sip::io::Outgoing& message);
    /// Reports the message's current destination as failed, so that failover moves on.
    void sendRequestFails(CMessage* message);
    void sendRequestFails(sip::io::Outgoing& message);
    /// A request came from the host: an address of it is taken off the black list.
    void checkHostInBlackList(char const* host);

    void dumpDnsCache();
    void displayDNSCache() { dumpDnsCache(); }
    void resetDnsCache();
    void setExpandSrvList(char expand);
    /// `*list` receives a new list (the caller's) of the cached addresses; untouched without DNS.
    void getDnsList(CDnsRequest::RequestType type, CBrvStr const& domain, CBrvList** list,
                    CTransport::_TransportProtocol protocol);
    int getDnsCacheCount(CBrvStr const& domain, CTransport::_TransportProtocol protocol);
    int getDnsCacheCount();
    /// The cache line at the index; "\n" without DNS manager.
    void getDnsCacheNext(CBrvString& out, unsigned int index);
    void dumpDnsBlackList();
    void displayBlackList() { dumpDnsBlackList(); }
    void resetBlackList();
    int getBlackListCount();
    /// The black-list line at the index; "\n" without DNS manager.
    void getBlackListNext(CBrvString& out, unsigned int index);
    void updateUseBlackList(char use);
    void updateDnsTimers(unsigned short delay, unsigned short tries, unsigned short failureMemorySec,
                         unsigned short blackListTtl);
    void dumpDnsAll();

    // Listeners and dynamic transport settings
    /// Opens one more listener at the address on the interface-0 IPv4 UDP and TCP transports: 0,
    /// or -20 when a transport refused.
    int addTransportListener(char const* address, CTspListener const& listener);
    /// Applies the settings to the interface-0 IPv4 UDP and TCP main listeners: 0, or -20.
    int updateTransportListener(CTspListener const& listener);
    /// Pushes new values to every UDP and TCP transport (TLS keeps its own).
    void setTransportDynamicParam(unsigned short port, unsigned int dosNbMsgByPeriod,
                                  unsigned long dosPeriodSec, unsigned char ipTos, unsigned char vlanPrio,
                                  unsigned int dontFragment, char mtuSwitchUdpToTcp, int keepOpenMilliS,
                                  unsigned short port_eth1, unsigned int dontFragment_eth1,
                                  char mtuSwitchUdpToTcp_eth1, unsigned char ipTos_eth1);

    // Port binding: which source port of a peer's connection stands for the port it advertises.
    /// Records the bindings that a received request shows in its Contact and its top Via.
    void bindPorts(CRequest* request);
    /// The same on a core message and the event context of its decode.
    void bindPorts(SipMessage* message, SipEventContext* context);
    /// Binds the peer's contact port to the source port of its connection.
    void bindPort(char const* host, int contactPort, int remotePort);
    /// The source port bound to the host and contact port, or 0.
    int getFromMapByContactPort(char const* host, int contactPort);
    /// Removes the binding of the host and source port.
    void unBindPort(char const* host, int remotePort);
    /// Appends a listing of the bindings: host, source port and contact port per line.
    void dumpPortBinding(CBrvStr& out);

    // Statistics, shared by every communicator of the process, never reset
    static unsigned int getTotalReceivedRequestsNb() { return m_ulTotalReceivedRequestsNb; }
    static unsigned int getTotalReceivedRequestsNb(stack::SipRequestMethod method);
    static void incrTotalReceivedRequestsNb(stack::SipRequestMethod method);
    static unsigned int getTotalSentRequestsNb() { return m_ulTotalSentRequestsNb; }
    static unsigned int getTotalSentRequestsNb(stack::SipRequestMethod method);
    static void incrTotalSentRequestsNb(stack::SipRequestMethod method);
    static unsigned int getTotalReceivedResponsesNb() { return m_ulTotalReceivedResponsesNb; }
    static unsigned int getTotalReceivedResponsesNb(stack::SipResponseClass responseClass);
    static void incrTotalReceivedResponsesNb(stack::SipResponseClass responseClass);
    static unsigned int getTotalSentResponsesNb() { return m_ulTotalSentResponsesNb; }
    static unsigned int getTotalSentResponsesNb(stack::SipResponseClass responseClass);
    static void incrTotalSentResponsesNb(stack::SipResponseClass responseClass);
    static unsigned int getTotalRejectedMessagesNb() { return m_ulTotalRejectedMessagesNb; }
    static void incrTotalRejectedMessagesNb() { ++m_ulTotalRejectedMessagesNb; }

private:
    struct AdnsDeleter
    {
        void operator()(CAdnsMngt* manager) const;
    };
    /// A message that a connection took: if the connection fails before writing it, the message
    /// is found again by the name of its send.
    struct InFlight
    {
        CTransport::SendId sendId;
        std::function<std::shared_ptr<sip::io::Outgoing>()> find;
        std::string host;
        int port;
        CTransport::_TransportProtocol protocol;
        bool switchedFromUdp;
        /// Where the message goes over UDP if it falls back.
        int destinationPort;
    };

    /// Decodes the messages of a received buffer in turn: the number of bytes consumed (the rest
    /// is an incomplete stream message, held). On a stream a refused message whose Content-Length
    /// is known costs only its own bytes. `localPort` is the listener's that took the buffer.
    std::size_t decodeBuffer(char const* text, std::size_t length, char const* sourceAddress,
                             unsigned short sourcePort, CTransport::_TransportProtocol protocol,
                             ETH_INDEX eth, unsigned short localPort);
    /// The full text of `dumpReceivedMessage`, without the capture and the first line.
    void traceReceivedMessage(std::string_view text, char const* sourceAddress, unsigned short sourcePort,
                              CTransport::_TransportProtocol protocol, bool force);
    /// A connection closed: the message that it held is forgotten.
    void forgetHeldMessage(CTransport::_TransportProtocol protocol, char const* host, int port);
    /// Counts a refused buffer and, unless the stack is degraded, answers it as malformed.
    void rejectBuffer(char const* text, std::size_t length, char const* sourceAddress,
                      unsigned short sourcePort, CTransport::_TransportProtocol protocol, ETH_INDEX eth,
                      unsigned short localPort);
    void answerPing(char const* text, char const* sourceAddress, unsigned short sourcePort,
                    CTransport::_TransportProtocol protocol, ETH_INDEX eth);
    /// Answers a ping, drops a short datagram, or decodes what the bytes hold; how many of them
    /// were taken (a stream keeps the rest for its next bytes).
    std::size_t receiveBytes(std::string_view bytes, char const* sourceAddress, unsigned short sourcePort,
                             CTransport::_TransportProtocol protocol, char const* localAddress,
                             unsigned short localPort);
    /// Fills the request's reception data and applies the checks that need its source: 0 to go on,
    /// -1 when it was answered.
    int noteSource(CRequest& request, CReceptionContext& reception);
    /// Notes on the request's top Via (none: nothing) where the request really came from, so that
    /// an answer goes back there and never to a name that the sender wrote: an empty rport gets the
    /// source port (UDP, TCP), and received the source address when the Via names another host or
    /// its rport was filled.
    void markReturnAddress(CSipVia* via, char const* source, int port,
                           CTransport::_TransportProtocol protocol);
    /// Answers a request that goes no further statelessly with the code, back to the source of its
    /// reception when one is given; an ACK only goes.
    void refuse(CRequest& request, stack::SipResponseValue code,
                CReceptionContext const* reception = nullptr);
    /// 0 when the request may go on, -1 when it did not come through the inbound proxy (answered).
    int checkInboundProxy(CRequest& request);

    void makeDnsManager(CMngData* mngData);
    /// A send that waits for its DNS lookup, whose caller hears of the end of the lookup from here.
    struct DnsWait
    {
        CIOCom* owner;
        void (*callback)(void*);
        void* argument;
    };
    /// The end of a lookup: the wait goes, then its caller is told.
    static void fnDnsLookupEnded(void* wait);
    /// Tells every send still waiting for DNS that its lookup ended without an answer, once the
    /// DNS manager has gone: a message waiting for DNS holds a reference that only this lets go.
    void abandonDnsWaits();
    /// The send of a message whose destination is a host name: a DNS answer in the cache sends it at
    /// once, a lookup under way holds it until its end. 1, or -1 with the error set.
    int sendOnceResolved(sip::io::Outgoing& message, CMngData const& mng, SipError* err);
    /// What a host text names on the send road: an IPv4 address, an IPv6 one, or neither (a name).
    enum class HostKind : unsigned char
    {
        Name,
        Ipv4,
        Ipv6
    };
    /// The kind of `host` (an empty text is a name). The answer for the last text asked about is
    /// kept: the sends of a call go to one host, and reading an address costs more than a compare.
    HostKind hostKindOf(std::string_view host);
    int sendStream(sip::io::Outgoing& message, Tcl_Obj* object, CTransport::SendId sendId, char const* host,
                   int port, int remotePort, bool ipv6, ETH_INDEX eth, bool switched);
    int sendTls(sip::io::Outgoing& message, Tcl_Obj* object, CTransport::SendId sendId, char const* host,
                int port, int remotePort, ETH_INDEX eth);
    /// Puts a message that the switch moved to TCP back on UDP: the answer of the UDP send.
    int fallBackToUdp(sip::io::Outgoing& message, char const* host, int port, bool ipv6, ETH_INDEX eth);
    /// Whether the message fell back to UDP before, so that the switch leaves it there.
    bool hasFallenBack(sip::io::Outgoing& message) const;
    void remember(sip::io::Outgoing& message, CTransport::SendId sendId, char const* host, int port,
                  CTransport::_TransportProtocol protocol, bool switched);

    // Statistics
    static constexpr int METHOD_COUNT = 15;
    static constexpr int CLASS_COUNT = 7;
    static unsigned int m_ulTotalReceivedRequestsNb;
    static unsigned int m_aTotalReceivedRequestsNb[METHOD_COUNT];
    static unsigned int m_ulTotalSentRequestsNb;
    static unsigned int m_aTotalSentRequestsNb[METHOD_COUNT];
    static unsigned int m_ulTotalReceivedResponsesNb;
    static unsigned int m_aTotalReceivedResponsesNb[CLASS_COUNT];
    static unsigned int m_ulTotalSentResponsesNb;
    static unsigned int m_aTotalSentResponsesNb[CLASS_COUNT];
    static unsigned int m_ulTotalRejectedMessagesNb;

    std::unique_ptr<CAdnsMngt, AdnsDeleter> m_pAdnsMngt;
    Logger* m_pSecureLog = nullptr;
    CDispatcher* m_pReceiver = nullptr;
    // Until the dispatcher carries the configuration, the communicator answers with the one it was
    // made with.
    CMngData* m_pMngData = nullptr;
    /// A stateless answer to an INVITE, kept for its ACK until the response's own timer fires.
    struct KeptResponse
    {
        /// One reference, the map's; null once it passed to whoever took the entry out.
        CResponse* response = nullptr;
        ~KeptResponse();
    };
    /// By automatic-response key: Call-ID;To tag;From tag;CSeq number.
    std::map<std::string, std::unique_ptr<KeptResponse>> m_automaticResponseMap;
    /// Responses of ended transactions, kept as text for repeats of their requests.
    CExpiringTexts m_keptResponses;
    std::unique_ptr<CTransportTcp> m_pTcpTransport;
    std::unique_ptr<CTransportTcp> m_pTcpTransport_eth1;
    std::unique_ptr<CTransportUdp> m_pUdpTransport;
    std::unique_ptr<CTransportUdp> m_pUdpTransport_eth1;
    CKeepaliveManager* m_pKeepaliveManager = nullptr;
    CTransport* m_pWire = nullptr;
    std::unique_ptr<CTransportUdp> m_pUdpTransport_v6;
    std::unique_ptr<CTransportUdp> m_pUdpTransport_v6_eth1;
    std::unique_ptr<CTransportTcp> m_pTcpTransport_v6_eth1;
    std::unique_ptr<CTransportTcp> m_pTcpTransport_v6;
    std::unique_ptr<CTransportTls> m_pTlsTransport;
    std::unique_ptr<CTransportTls> m_pTlsTransport_eth1;
    CBrvMapByStr m_remotePortMap;
    CBrvMapByStr m_contactPortMap;
    std::deque<InFlight> m_inFlight;
    /// The name of the last send (`CTransport::SendId`); the next one is one more.
    CTransport::SendId m_lastSendId = 0;
    /// The last host text that hostKindOf read, and what it is.
    std::string m_lastKindHost;
    HostKind m_lastKind = HostKind::Name;
    bool m_lastKindRead = false;
    std::list<DnsWait> m_dnsWaits;
    /// The last messages that fell back to UDP.
    std::deque<std::weak_ptr<void const>> m_fellBack;
    /// The stream messages that wait for their next bytes, by connection ("protocol|host|port").
    std::map<std::string, sip::transport::StreamFrame> m_heldMessages;
};

/// The port of a Via sent-by text: the digits after its first ':' (0 when none or above 65535), 5061
/// without ':'.
int sip_getPortFromSentBy(char* sentBy);
