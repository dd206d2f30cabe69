#pragma once

#include <sip/platform/parser/SipHeaderType.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/CBrvString.h>
#include <sip/platform/transport/CDnsRequest.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/stack/EthIndex.h>
#include <sip/stack/StackDefaults.h>

#include <memory>

class CBrvList;
class CDnsLocate;
class CIOCom;
class CRequest;
class CTspListener;
class Logger;
struct ssl_ctx_st;

/// The stack's settings: its identity on each of its two Ethernet interfaces, the SIP timers, the
/// outbound proxy, subscription limits, transport and TLS settings, DNS servers and black list, and
/// the switches that the other parts consult.
///
/// The constructor sets the defaults and then reads the configuration file. Every reader goes
/// through the virtual getters, so a derived class can answer in the base's place; the setters that
/// the file reaches are virtual too. The configuration owns its `CDnsLocate` hook, and neither the
/// communicator nor the capture writer. It reports nothing by trace or alarm, but for a value of
/// the file that it refuses.
class CMngData
{
public:
    /// One DNS server: a type that the DNS manager understands, and its address.
    struct DnsSt
    {
        unsigned int m_uiType = 1;
        CBrvString m_address;
    };

    /// The file that the default constructor reads.
    static constexpr char DEFAULT_CONFIGURATION_FILE[] = "/QNT5data/sip/sipvorta.cfg";

    /// Every default, then the lines of DEFAULT_CONFIGURATION_FILE.
    CMngData();
    /// Every default, then the lines of the given file; a null path reads no file.
    explicit CMngData(char const* configurationFile);
    /// The settings that `copy` carries, and the ordinary defaults for the others (no file is read,
    /// no DNS locate hook nor capture writer is taken over).
    CMngData(CMngData const& other);
    CMngData& operator=(CMngData const& other);
    /// Copies the identity, timers, proxy, limits, transport values and DNS servers of `other`; TLS
    /// settings, parsed-header flags, black-list settings, hooks and the capture writer stay.
    void copy(CMngData const& other);

    // Hooks for a derived class; the library calls neither.
    virtual int createBaseInstances() { return 0; }
    virtual void setDefaultValues() {}
    virtual ~CMngData();

    // Identity on each interface. An interface other than ETH_0 and ETH_1 changes nothing, and
    // its getters give 0 or null.

    /// Interface 0: a null or empty URL stores the host name. Interface 1: stores the empty text.
    virtual void setStackUrl(char const* url, ETH_INDEX eth);
    virtual char const* getStackUrl(ETH_INDEX eth) const;
    /// Interface 0: stores the address, the host's IPv4 address for a null or empty one; 0.
    /// Interface 1: stores a non-empty address that differs from interface 0's and turns the
    /// multi-interface flag on; 0, else -1 with nothing changed.
    virtual int setStackIpAddress(char const* address, ETH_INDEX eth);
    virtual char const* getStackIpAddress(ETH_INDEX eth) const;
    /// As `setStackIpAddress`, for the IPv6 addresses.
    virtual int setStackIpAddress_v6(char const* address, ETH_INDEX eth);
    virtual char const* getStackIpAddress_v6(ETH_INDEX eth) const;
    virtual void setStackPort(unsigned short port, ETH_INDEX eth);
    virtual void setStackSecurePort(unsigned short port, ETH_INDEX eth);
    /// Store, then push the transport values (`setTransportDynamicParam`).
    virtual void setTransportDontFragment(int dontFragment, ETH_INDEX eth);
    virtual int getTransportDontFragment(ETH_INDEX eth);
    /// Also sets the interface's don't-fragment to 1 for a non-zero switch and 0 for 0, then pushes.
    virtual void setStackMtuSwitchUdpToTcp(char udpToTcp, ETH_INDEX eth);
    virtual char getStackMtuSwitchUdpToTcp(ETH_INDEX eth) const;
    /// The interface's secure port for TLS, its plain port (shared by UDP and TCP) otherwise.
    virtual unsigned short getStackPort(CTransport::_TransportProtocol protocol, ETH_INDEX eth) const;
    virtual void setTransportIpTos(unsigned char ipTos, ETH_INDEX eth);
    virtual unsigned char getTransportIpTos(ETH_INDEX eth) const;
    /// 1 when host and port designate this stack on that interface: the port is one of its two
    /// ports, and the host is its URL (any case) or one of its addresses.
    virtual int isResponsibleForThisURI(char const* host, int port, ETH_INDEX eth) const;
    /// Kept for old configuration files; does nothing.
    virtual void setStackUnsecurePort(unsigned short) {}

    // TLS
    virtual void setTLSMutual(bool on) { m_bTLSMutual = on; }
    /// Called when the transport library sets up a TLS context; the base answers -4.
    virtual int onConfigCertificate(ssl_ctx_st*) { return -4; }
    virtual bool isTLSMutual() { return m_bTLSMutual; }
    /// Kept for the application; the stack does not act on it.
    virtual void setActivationNativeEncryption(bool on) { m_bNativeEncryption = on; }
    virtual bool isNativeEncryption() { return m_bNativeEncryption; }
    virtual void setActivationSIPTLS(bool on) { m_bSIPTLS = on; }
    virtual bool isSIPTLS() { return m_bSIPTLS; }
    virtual void setMultiSSLCtx(bool on) { m_bMultiSSLCtx = on; }
    virtual bool isMultiSSLCtx() { return m_bMultiSSLCtx ? 1 : 0; }
    /// Asked for the TLS parameters of a peer; the base answers 0 and writes nothing.
    virtual int onGetSSLCtxParam(char const* remote, int* mutual, int* enabled, int*, char*) { return 0; }
    /// Told of a TLS failure with a peer; the base does nothing.
    virtual void sipTlsErrorEvent(char const* remote, char const* error) {}

    // SIP timers (RFC 3261, 17). The Ctx forms answer for one request; the base gives the plain value.
    virtual void setStackInitialTimeout(int t1) { m_iTimerT1 = t1; }
    virtual int getStackInitialTimeout() const { return m_iTimerT1; }
    virtual int getStackCtxInitialTimeout(CRequest*) const { return getStackInitialTimeout(); }
    /// T2 is never set below stack::DEFAULT_TIMER_T2.
    virtual void setStackTimerT2(int t2);
    virtual int getStackTimerT2() const { return m_iTimerT2; }
    virtual int getStackCtxTimerT2(CRequest*) const { return getStackTimerT2(); }
    /// T4 is never set below stack::DEFAULT_TIMER_T4.
    virtual void setStackTimerT4(int t4);
    virtual int getStackTimerT4() const { return m_iTimerT4; }
    virtual void setStackRetransNbForTimerB(int count) { m_iRetransNbForTimerB = count; }
    virtual int getStackRetransNbForTimerB() const { return m_iRetransNbForTimerB; }
    virtual int getStackCtxRetransNbForTimerB(CRequest*) const { return getStackRetransNbForTimerB(); }

    /// A null or empty realm stores the stack URL of interface 0; the getter gives null while empty.
    virtual void setStackAuthRealm(char const* realm);
    virtual char const* getStackAuthRealm() const;

    // Outbound proxy. A null or empty URL stores the empty text; the getters give null while empty.
    virtual void setStackOutboundProxyUrl_v6(char const* url);
    virtual char const* getStackOutboundProxyUrl_v6() const;
    virtual void setStackOutboundProxyUrl(char const* url);
    virtual char const* getStackOutboundProxyUrl() const;
    virtual void setStackOutboundProxyPort(unsigned short port) { m_usOutboundProxyPort = port; }
    virtual unsigned short getStackOutboundProxyPort() const { return m_usOutboundProxyPort; }
    /// TCP stays TCP; every other transport becomes UDP.
    virtual void setStackOutboundProxyTransport(CTransport::_TransportProtocol protocol);
    virtual CTransport::_TransportProtocol getStackOutboundProxyTransport() const
    {
        return m_outboundProxyTransport;
    }
    virtual void setStackOutboundProxyIsInbound(char inbound) { m_cOutboundProxyIsInbound = inbound; }
    virtual char getStackOutboundProxyIsInbound() const { return m_cOutboundProxyIsInbound; }

    // Subscriptions and dialogs
    virtual void setStackSubscribeMinDuration(int seconds) { m_iSubscribeMinDuration = seconds; }
    virtual int getStackSubscribeMinDuration() const { return m_iSubscribeMinDuration; }
    /// Kept for the application: the stack bounds a subscription's duration from below only.
    virtual void setStackSubscribeMaxDuration(int seconds) { m_iSubscribeMaxDuration = seconds; }
    virtual int getStackSubscribeMaxDuration() const { return m_iSubscribeMaxDuration; }
    /// Seconds, at most 4000000; a negative value means no time to live.
    virtual void setStackDialogTTL(int seconds);
    virtual int getStackDialogTTL() const { return m_iDialogTTL; }

    /// Does nothing in the base; the library does not call it.
    virtual void configCertificate(ssl_ctx_st*) {}

    // DNS servers, read by the communicator when the DNS locate hook gives none.
    /// A null address stores the stack URL of interface 0; any other text, the empty one too, is
    /// stored as it is.
    virtual void setPrimaryDnsServerAd(char const* address);
    virtual void setPrimaryDnsType(unsigned int type) { m_primaryDns.m_uiType = type; }
    /// A null or empty address stores the stack URL of interface 0.
    virtual void setSecondaryDnsServerAd(char const* address);
    /// Kept for the application: the DNS manager is given the primary server's type for both.
    virtual void setSecondaryDnsType(unsigned int type) { m_secondaryDns.m_uiType = type; }
    /// Copies type and address of the record; null changes nothing.
    virtual void setDnsPrimary(DnsSt* server);
    virtual unsigned int getPrimaryDnsType() const { return m_primaryDns.m_uiType; }
    virtual CBrvString getPrimaryDnsServerAd() const { return m_primaryDns.m_address; }
    virtual void setDnsSecondary(DnsSt* server);
    virtual unsigned int getSecondaryDnsType() const { return m_secondaryDns.m_uiType; }
    virtual CBrvString getSecondaryDnsServerAd() const { return m_secondaryDns.m_address; }

    // DNS timing and black list
    virtual unsigned int getDnsDelay() const { return m_uiDnsDelay; }
    /// 0 stores the default of 3. Then the communicator's DNS timers follow.
    virtual void setDnsDelay(unsigned int delay);
    /// Seconds, at least 60. Then the communicator's DNS timers follow.
    virtual void setBlackListTtl(unsigned int seconds);
    virtual unsigned int getBlackListTtl() const { return m_uiBlackListTtl; }
    /// The black-list time to live for one host; the base gives `getBlackListTtl()`.
    virtual unsigned int getCtxBlackListTtl(CBrvStr const& host) const { return getBlackListTtl(); }
    /// Switching the black list off also empties the communicator's.
    virtual void useBlackList(char use);
    virtual char isBlackListUsed() const { return m_cUseBlackList; }
    /// Whether the black list is used for one host; the base gives `isBlackListUsed()`.
    virtual char isCtxBlackListUsed(CBrvStr const& host) const { return isBlackListUsed(); }
    /// Callbacks for the DNS manager, whose context is the configuration: with a null context
    /// 14400 and 1, else the context's answer for the host.
    static unsigned int fnGetBlackListTtl(void* context, CBrvStr const& host);
    static char fnIsBlackListUsed(void* context, CBrvStr const& host);

    // The communicator's DNS cache and black list. Each does nothing, and the counts give 0,
    // until a communicator is attached.
    virtual void resetBlackList();
    virtual void resetDnsCache();
    virtual void dumpDnsBlackList();
    virtual void dumpDnsCache();
    virtual void dumpDnsAll();
    virtual int getBlackListCount();
    virtual int getDnsCacheCount();
    virtual int getDnsCacheCount(CBrvStr const& domain, CTransport::_TransportProtocol protocol);
    virtual void getBlackListNext(CBrvString& out, unsigned int index);
    virtual void getDnsCacheNext(CBrvString& out, unsigned int index);
    /// `*list` receives a new list (the caller's) of the domain's cached addresses; untouched
    /// without communicator.
    virtual void getDnsList(CDnsRequest::RequestType type, CBrvStr const& domain, CBrvList** list,
                            CTransport::_TransportProtocol protocol);
    virtual void setExpandSrvList(char expand);

    /// Kept for the application: session timers follow the Session-Expires of the messages.
    virtual void setSessionTimerEnabled(char on) { m_cSessionTimerEnabled = on; }
    virtual char getSessionTimerEnabled() const { return m_cSessionTimerEnabled; }

    // Transport values. The setters that concern running transports push the values afterwards.
    virtual void setTransportVlanPrio(unsigned char prio);
    virtual unsigned char getTransportVlanPrio() const { return m_ucVlanPrio; }
    virtual void setTransportMaxNbConnections(int count) { m_iMaxNbConnections = count; }
    virtual int getTransportMaxNbConnections() const { return m_iMaxNbConnections; }
    /// For TLS sets the TLS period and, in every case, the period of UDP and TCP; then pushes.
    virtual void setTransportKeepOpenPeriodMilliS(int period, CTransport::_TransportProtocol protocol);
    virtual int getTransportKeepOpenPeriodMilliS(CTransport::_TransportProtocol protocol) const;
    virtual char useTransportCnxKeepAlive() const { return m_cUseCnxKeepAlive; }
    virtual void setTransportUseCnxKeepAlive(char use) { m_cUseCnxKeepAlive = use; }
    virtual void setTransportCnxKeepAlivePeriod(int period) { m_iCnxKeepAlivePeriod = period; }
    virtual int getTransportCnxKeepAlivePeriod() const { return m_iCnxKeepAlivePeriod; }
    virtual void setTransportDosNbMsgByPeriodSec(unsigned int count);
    virtual unsigned int getTransportDosNbMsgByPeriodSec() const { return m_uiDosNbMsgByPeriod; }
    virtual void setTransportDosPeriodSec(unsigned long seconds);
    virtual unsigned long getTransportDosPeriodSec() const { return m_ulDosPeriodSec; }

    // The transport library's flood guard holds the quarantine period and the address lists. The
    // list setters add to what the guard already holds; the list texts are its syntax.
    virtual void setTransportQuarantinePeriodMilliS(int period);
    virtual int getTransportQuarantinePeriodMilliS() const;
    virtual void setTransportQuarantinedIPaddresses(CBrvStr const& addresses);
    /// Appends the denied addresses as texts owned by the guard; their number.
    virtual int getTransportQuarantinedIPaddresses(CBrvList& addresses) const;
    virtual int dumpTransportQuarantinedIPaddresses(CBrvStr& out) const;
    virtual void addTransportQuarantinedIPaddress(char const* address);
    virtual void removeTransportQuarantinedIPaddress(char const* address);
    /// Told when the guard puts an address in quarantine or lets it out; the base does nothing.
    virtual void updateTransportQuarantineIPAddress(char const* address, int quarantined) const {}
    virtual void setTransportTrustedIPaddresses(CBrvStr const& addresses);
    virtual int getTransportTrustedIPaddresses(CBrvList& addresses) const;
    virtual int dumpTransportTrustedIPaddresses(CBrvStr& out) const;
    virtual void addTransportTrustedIPaddress(char const* address);
    virtual void removeTransportTrustedIPaddress(char const* address);

    // The rport parameter (RFC 3581) in requests sent over UDP and over TCP.
    virtual void setStackRportEmitInUdpReq(char emit) { m_cRportEmitInUdpReq = emit; }
    virtual char getStackMRportEmitInUdpReq() const { return m_cRportEmitInUdpReq; }
    virtual char getStackCtxMRportEmitInUdpReq(CRequest*) const { return getStackMRportEmitInUdpReq(); }
    virtual void setStackRportEmitInTcpReq(char emit) { m_cRportEmitInTcpReq = emit; }
    virtual char getStackMRportEmitInTcpReq() const { return m_cRportEmitInTcpReq; }
    virtual char getStackCtxMRportEmitInTcpReq(CRequest*) const { return getStackMRportEmitInTcpReq(); }

    /// What `setTransportDynamicParam` hands the communicator: the values of interface 0 and, with
    /// two interfaces, of interface 1 (zeros otherwise).
    struct TransportDynamicParams
    {
        unsigned short port;
        unsigned int dosNbMsgByPeriod;
        unsigned long dosPeriodSec;
        unsigned char ipTos;
        unsigned char vlanPrio;
        unsigned int dontFragment;
        char mtuSwitchUdpToTcp;
        int keepOpenMilliS;
        unsigned short portEth1;
        unsigned int dontFragmentEth1;
        char mtuSwitchUdpToTcpEth1;
        unsigned char ipTosEth1;
    };
    TransportDynamicParams getTransportDynamicParams() const;
    /// Pushes the transport values to the running transports; nothing without a communicator.
    virtual void setTransportDynamicParam();
    /// Opens one more listener at the interface-0 IPv4 address: the communicator's answer, -1
    /// without communicator.
    virtual int addTransportListener(CTspListener const& listener);
    /// Changes the interface-0 listener: the communicator's answer, -1 without communicator.
    virtual int updateTransportListener(CTspListener const& listener);

    // TLS transport
    /// Kept for the application; whether TLS listens is `setActivationSIPTLS`.
    virtual char isTLSUsed() const { return m_cTLSUsed; }
    virtual void setTLSUsed(char used) { m_cTLSUsed = used; }
    virtual void setTransportBindSecureListener(char bind) { m_cBindSecureListener = bind; }
    virtual char isTransportBindSecureListener() const { return m_cBindSecureListener; }
    virtual void setTransportServerCertificatePath(char const* path);
    virtual char const* getTransportServerCertificatePath() const { return m_certificatePath.chars(); }
    virtual void setTransportServerPrivateKeyPath(char const* path);
    virtual char const* getTransportServerPrivateKeyPath() const { return m_privateKeyPath.chars(); }
    virtual void setTransportCheckCACertificate(char check) { m_cCheckCACertificate = check; }
    virtual char transportCheckCACertificate() const { return m_cCheckCACertificate; }
    virtual void setTransportCACertificatePath(char const* path);
    virtual char const* getTransportCACertificatePath() const { return m_caCertificatePath.chars(); }
    /// 1 in the base; the library does not call it.
    virtual int hasServerCertificate() { return 1; }
    /// Kept for the application, as are the TCP secure link and the secure device below; a level
    /// outside the enumeration changes nothing.
    virtual void setSecureLevel(CTransport::_TransportSecureLevel level);
    virtual CTransport::_TransportSecureLevel getSecureLevel() const { return m_secureLevel; }
    virtual char isTCPSecureLinkUsed() const { return m_cTCPSecureLink; }
    virtual void setTCPSecureLinkUsed(char used) { m_cTCPSecureLink = used; }
    virtual void setSecureDeviceAddress(char const* address);
    virtual char const* getSecureDeviceAddress() const { return m_secureDeviceAddress.chars(); }
    virtual void setSecureDevicePort(unsigned short port) { m_usSecureDevicePort = port; }
    virtual unsigned short getSecureDevicePort() const { return m_usSecureDevicePort; }
    virtual void setPhysicalStackAddress(char const* address);
    virtual char const* getPhysicalStackAddress() const { return m_physicalStackAddress.chars(); }

    // Load
    virtual void setStackUseDegradedMode(char use) { m_cUseDegradedMode = use; }
    virtual char getStackUseDegradedMode() const { return m_cUseDegradedMode; }
    virtual void setStackDegradedModeEnabled(char on) { m_cDegradedModeEnabled = on; }
    virtual char getStackDegradedModeEnabled() const { return m_cDegradedModeEnabled; }
    virtual void setStackCallsNbThreshold(unsigned long count) { m_ulCallsNbThreshold = count; }
    virtual unsigned long getStackCallsNbThreshold() const { return m_ulCallsNbThreshold; }
    /// Kept for the application: the transactions retransmit over UDP whatever it holds.
    virtual void setStackRetrans(char on) { m_cStackRetrans = on; }
    virtual char getStackRetrans() const { return m_cStackRetrans; }
    virtual void useAdns(char use) { m_cUseAdns = use; }
    virtual char isAdnsUsed() const { return m_cUseAdns; }

    // What the parser core decodes of a received message
    virtual void parseMessageBody(char parse) { m_cParseMessageBody = parse; }
    virtual char isMessageBodyParsed() const { return m_cParseMessageBody; }
    /// Only the headers that the stack itself needs.
    virtual void initParsedHeaders();
    /// Every header kind that the stack has a class for.
    virtual void parseAllHeaders();
    /// Adds one kind; a kind outside the table changes nothing.
    virtual void parseHeader(en_HeaderType kind);
    /// One flag per header kind, for the parser core.
    virtual int const* getParsedHeaders() const { return m_aiParsedHeaders; }

    // The configuration file: one key and its value per line.
    /// Applies every line of the file; 0 when it could be read, -1 for a null path or an unreadable file.
    virtual int initFromFile(char const* path);
    /// Applies one line: 0 when its key names a setting (or the line holds no word), -1 otherwise.
    /// A numeric setting takes only a whole number within its range; any other value raises an
    /// alarm naming the setting, which keeps what it held.
    virtual int updateParameter(CBrvString line);

    /// Kept for the application: IPv6 transports follow the IPv6 addresses.
    virtual void setIPv6Status(bool on) { m_bIPv6Status = on; }
    virtual bool getIPv6Status() const { return m_bIPv6Status; }
    /// The capture writer that the communicator takes when it is created; not owned.
    virtual void setSecureLog(Logger* writer) { m_pSecureLog = writer; }
    virtual Logger* getSecureLog() { return m_pSecureLog; }

    /// 1 once interface 1 has an address of its own.
    char isMultiETH_enabled() const { return m_cMultiETH; }
    /// The interface whose addresses and transports a message meant for `wanted` uses: interface
    /// 0 while interface 1 has no address of its own.
    ETH_INDEX interfaceInUse(ETH_INDEX wanted) const { return m_cMultiETH ? wanted : ETH_0; }
    void setMultiETH_enabled() { m_cMultiETH = 1; }
    /// The communicator, not owned; null until the dispatcher attaches one.
    void setIOCom(CIOCom* ioCom);
    CIOCom* getIOCom() const { return m_pIOCom; }
    /// Takes the hook, deleting the one held before unless it is the same.
    void setDnsLocate(CDnsLocate* hook);
    CDnsLocate* getDnsLocate() const { return m_pDnsLocate.get(); }

    // Keys of the configuration file
    static constexpr char MNG_STACK_URL[] = "StackUrl";
    static constexpr char MNG_STACK_IP_ADDRESS[] = "StackIpAddress";
    static constexpr char MNG_STACK_URL_ETH1[] = "StackUrl_eth1";
    static constexpr char MNG_STACK_IP_ADDRESS_E1[] = "StackIpAddress_eth1";
    static constexpr char MNG_STACK_PORT[] = "StackPort";
    static constexpr char MNG_STACK_PORT_E1[] = "StackPort_e1";
    static constexpr char MNG_STACK_SECURE_PORT[] = "StackSecurePort";
    static constexpr char MNG_STACK_SECURE_PORT_E1[] = "StackSecurePort_e1";
    static constexpr char MNG_STACK_MTU_SWITCH_UDP_TO_TCP[] = "StackMtuSwitchFromUdpToTcp";
    static constexpr char MNG_STACK_MTU_SWITCH_UDP_TO_TCP_ETH1[] = "StackMtuSwitchFromUdpToTcp_eth1";
    static constexpr char MNG_TRANSPORT_DONT_FRAGMENT[] = "TransportDontFragment";
    static constexpr char MNG_TRANSPORT_DONT_FRAGMENT_ETH1[] = "TransportDontFragment_eth1";
    static constexpr char MNG_STACK_PHYSICAL_IP_ADDRESS[] = "StackPhySicalIpAddress";
    static constexpr char MNG_STACK_PORT_OLD[] = "StackPortOld";
    static constexpr char MNG_STACK_UNSECURE_PORT[] = "StackUnsecurePort";
    static constexpr char MNG_STACK_INITIAL_TIMEOUT[] = "StackInitialTimeout";
    static constexpr char MNG_STACK_TIMER_T2[] = "StackTimerT2";
    static constexpr char MNG_STACK_TIMER_T4[] = "StackTimerT4";
    static constexpr char MNG_STACK_RETRANS_NB_FOR_TIMER_B[] = "StackNbRetransForTimerB";
    static constexpr char MNG_STACK_AUTH_REALM[] = "StackAuthRealm";
    static constexpr char MNG_STACK_OUTBOUND_PROXY_URL[] = "StackOutboundProxyUrl";
    static constexpr char MNG_STACK_OUTBOUND_PROXY_PORT[] = "StackOutboundProxyPort";
    static constexpr char MNG_STACK_OUTBOUND_PROXY_TRANSPORT[] = "StackOutboundProxyTransport";
    static constexpr char MNG_STACK_OUTBOUND_PROXY_IS_INBOUND[] = "StackOutboundProxyIsInbound";
    static constexpr char MNG_STACK_SUBSCRIBE_MIN_DURATION[] = "StackSubscribeMinDuration";
    static constexpr char MNG_STACK_SUBSCRIBE_MAX_DURATION[] = "StackSubscribeMaxDuration";
    static constexpr char MNG_STACK_RETRANS[] = "StackRetrans";
    static constexpr char MNG_STACK_RPORT_EMIT_IN_UDP_REQ[] = "StackRportEmission";
    static constexpr char MNG_STACK_RPORT_EMIT_IN_TCP_REQ[] = "StackRportEmissioninTCP";
    static constexpr char MNG_STACK_USE_DEGRADED_MODE[] = "StackUseDegradedMode";
    static constexpr char MNG_STACK_CALLS_NB_THRESHOLD[] = "StackCallsNbThreshold";
    static constexpr char MNG_STACK_PRIMARY_DNS_TYPE[] = "ServerPrimaryDnsType";
    static constexpr char MNG_STACK_PRIMARY_DNS_ADDRESS[] = "ServerPrimaryDnsAddress";
    static constexpr char MNG_STACK_SECONDARY_DNS_TYPE[] = "ServerSecondaryDnsType";
    static constexpr char MNG_STACK_SECONDARY_DNS_ADDRESS[] = "ServerSecondaryDnsAddress";
    static constexpr char MNG_STACK_DNS_DELAY[] = "ServerDnsDelay";
    static constexpr char MNG_STACK_SESSION_TIMER_ENABLED[] = "StackSessionTimerEnabled";
    static constexpr char MNG_FW_IP_TOS[] = "FrameworkIpTosDs";
    static constexpr char MNG_TRANSPORT_VLAN_PRIO[] = "TransportVlanPrio";
    static constexpr char MNG_FW_MAX_NB_CONNECTIONS[] = "FrameworkMaxNbConnections";
    static constexpr char MNG_FW_KEEP_OPEN_PERIOD_MS[] = "FrameworkKeepOpenPeriodMilliS";
    static constexpr char MNG_FW_MAX_NB_MSG_BY_PERIOD_SEC[] = "FrameworkNbMsgByPeriodSec";
    static constexpr char MNG_FW_PERIOD_SEC[] = "FrameworkPeriodSec";
    static constexpr char MNG_FW_QUARANTINE_PERIOD_MS[] = "FrameworkQuarantinePeriodMilliS";
    static constexpr char MNG_FW_QUARANTINED_IP[] = "FrameworkQuarantinedIPaddresses";
    static constexpr char MNG_FW_TRUSTED_IP[] = "FrameworkTrustedIPaddresses";
    static constexpr char MNG_STACK_IP_ADDRESS_IP6_ETH1[] = "ip6_eth1_StackIpAddress";
    static constexpr char MNG_STACK_IP_ADDRESS_IP6[] = "ip6_StackIpAddress";
    static constexpr char MNG_STACK_OUTBOUND_PROXY_URL_IP6[] = "ip6_StackOutboundProxyUrl";
    static constexpr char MNG_TRANSPORT_USE_CNX_KEEP_ALIVE[] = "TransportUseKeepAlive";
    static constexpr char MNG_TRANSPORT_CNX_KEEPALIVEPERIOD[] = "TransportKeepAlivePeriod";
    static constexpr char MNG_TRANSPORT_BIND_SECURE_LISTENER[] = "TransportBindSecureListener";
    static constexpr char MNG_TRANSPORT_SERVER_CERTIFICATE_PATH[] = "TransportServerCertificatePath";
    static constexpr char MNG_TRANSPORT_SERVER_PRIVATE_KEY_PATH[] = "TransportServerPrivateKeyPath";
    static constexpr char MNG_TRANSPORT_CHECK_CA_CERTIFICATE[] = "TransportCheckCACertificate";
    static constexpr char MNG_TRANSPORT_CA_CERTIFICATE_PATH[] = "TransportCACertificatePath";
    static constexpr char MNG_SECURE_LEVEL[] = "SecureLevel";
    // Names of transport settings that no line of the file reaches (the Framework keys do).
    static constexpr char MNG_TRANSPORT_IP_TOS[] = "TransportIpTosDs";
    static constexpr char MNG_TRANSPORT_MAX_NB_CONNECTIONS[] = "TransportMaxNbConnections";
    static constexpr char MNG_TRANSPORT_KEEP_OPEN_PERIOD_MS[] = "TransportKeepOpenPeriodMilliS";
    static constexpr char MNG_TRANSPORT_MAX_NB_MSG_BY_PERIOD_SEC[] = "TransportNbMsgByPeriodSec";
    static constexpr char MNG_TRANSPORT_PERIOD_SEC[] = "TransportPeriodSec";
    static constexpr char MNG_TRANSPORT_QUARANTINE_PERIOD_MS[] = "TransportQuarantinePeriodMilliS";
    static constexpr char MNG_TRANSPORT_QUARANTINED_IP[] = "TransportQuarantinedIPaddresses";
    static constexpr char MNG_TRANSPORT_TRUSTED_IP[] = "TransportTrustedIPaddresses";

private:
    /// What the stack is on one Ethernet interface.
    struct Interface
    {
        CBrvStr m_url;
        CBrvStr m_ipAddress;
        CBrvStr m_ipAddressV6;
        unsigned short m_usPort = stack::DEFAULT_SIP_PORT;
        unsigned short m_usSecurePort = stack::DEFAULT_SIP_PORT + 1;
        int m_iDontFragment = 1;
        unsigned char m_ucIpTos = 0;
        char m_cMtuSwitchUdpToTcp = stack::DEFAULT_MTU_SWITCH_UDP_TO_TCP;
    };

    Interface* interfaceAt(ETH_INDEX eth);
    Interface const* interfaceAt(ETH_INDEX eth) const;
    /// The defaults that come from the host: stack URL, IPv4 address and realm of interface 0.
    void takeHostDefaults();

    Interface m_interfaces[2];
    char m_cMultiETH = 0;
    bool m_bTLSMutual = false;
    bool m_bNativeEncryption = false;
    bool m_bSIPTLS = false;
    int m_iTimerT1 = stack::DEFAULT_TIMER_T1;
    int m_iTimerT2 = stack::DEFAULT_TIMER_T2;
    int m_iTimerT4 = stack::DEFAULT_TIMER_T4;
    int m_iRetransNbForTimerB = stack::DEFAULT_RETRANS_NB_FOR_TIMER_B;
    CBrvStr m_authRealm;
    CBrvStr m_outboundProxyUrlV6;
    CBrvStr m_outboundProxyUrl;
    unsigned short m_usOutboundProxyPort = stack::DEFAULT_SIP_PORT;
    CTransport::_TransportProtocol m_outboundProxyTransport = CTransport::UDP;
    char m_cOutboundProxyIsInbound = 0;
    int m_iSubscribeMinDuration = 1800;
    int m_iSubscribeMaxDuration = 1800;
    int m_iDialogTTL = -1;
    char m_cRportEmitInUdpReq = stack::DEFAULT_RPORT_EMIT_IN_UDP_REQ;
    char m_cRportEmitInTcpReq = stack::DEFAULT_RPORT_EMIT_IN_TCP_REQ;
    char m_cUseDegradedMode = 1;
    char m_cDegradedModeEnabled = 0;
    unsigned long m_ulCallsNbThreshold = 2000;
    char m_cStackRetrans = 1;
    CIOCom* m_pIOCom = nullptr;
    char m_cUseAdns = 1;
    char m_cParseMessageBody = 1;
    int m_aiParsedHeaders[SipHeaderKindCount] = {};
    char m_cSessionTimerEnabled = 0;
    bool m_bIPv6Status = false;
    unsigned char m_ucVlanPrio = 0;
    int m_iMaxNbConnections = 64;
    int m_iKeepOpenPeriodMilliS = 180000;
    int m_iKeepOpenPeriodMilliSTls = 600000;
    unsigned int m_uiDosNbMsgByPeriod = 40;
    unsigned long m_ulDosPeriodSec = 3;
    char m_cUseCnxKeepAlive = 0;
    int m_iCnxKeepAlivePeriod = 60000;
    DnsSt m_primaryDns;
    DnsSt m_secondaryDns;
    unsigned int m_uiDnsDelay = 3;
    unsigned int m_uiBlackListTtl = 14400;
    char m_cUseBlackList = 1;
    std::unique_ptr<CDnsLocate> m_pDnsLocate;
    char m_cTLSUsed = 0;
    char m_cBindSecureListener = 1;
    CBrvStr m_certificatePath{"/mnt/shared/Server_certificate.pem"};
    CBrvStr m_privateKeyPath{"/mnt/shared/Server_key.pem"};
    char m_cCheckCACertificate = 1;
    CBrvStr m_caCertificatePath{"/mnt/shared/truststore/links"};
    CTransport::_TransportSecureLevel m_secureLevel = CTransport::SECURE_LEVEL_SIGNALLING;
    char m_cTCPSecureLink = 0;
    CBrvStr m_secureDeviceAddress;
    unsigned short m_usSecureDevicePort = 5062;
    CBrvStr m_physicalStackAddress;
    bool m_bMultiSSLCtx = false;
    Logger* m_pSecureLog = nullptr;
};
