#include <sip/io/CIOCom.h>

#include <sip/io/Outgoing.h>
#include <sip/io/SendRoad.h>
#include <sip/io/SrtpKeyMask.h>
#include <sip/platform/parser/SipCallbacks.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CAdnsMngt.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/Logger.h>
#include <sip/stack/ParamLabels.h>
#include <sip/stack/ProtocolStates.h>

#include <tcl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

using sip::io::Outgoing;

namespace {

// A UDP request longer than the MTU less this much goes over TCP (RFC 3261, 18.1.1).
constexpr unsigned int MTU_MARGIN = 200;
// How many messages that connections took are remembered for a late failure.
constexpr std::size_t MAX_IN_FLIGHT = 256;
// What a send answers when the top Via could not be rewritten: a failure that is not reported.
constexpr int VIA_NOT_FOUND = -2;

// Core transport flags, read only when the address carries a host text.
constexpr unsigned char FLAG_TCP = 0x1;
constexpr unsigned char FLAG_UDP = 0x2;
constexpr unsigned char FLAG_TLS = 0x10;

/// A Tcl object holding one reference for as long as the send uses it.
class HeldObject
{
public:
    explicit HeldObject(Tcl_Obj* object) : m_object(object) { Tcl_IncrRefCount(m_object); }
    ~HeldObject() { Tcl_DecrRefCount(m_object); }
    HeldObject(HeldObject const&) = delete;
    HeldObject& operator=(HeldObject const&) = delete;
    Tcl_Obj* get() const { return m_object; }

private:
    Tcl_Obj* m_object;
};

/// Rewrites the transport of the top Via in place ("SIP/2.0/UDP" to "SIP/2.0/TCP" and back).
bool rewriteTopVia(char* text, char const* from, char const* to)
{
    std::string const prefix = std::string("\r\nVia: ") + stack::SIP_VERSION + "/";
    char* found = std::strstr(text, (prefix + from).c_str());
    if (found == nullptr)
        return false;
    std::memcpy(found + prefix.size(), to, 3);
    return true;
}

void stopRetransmission(Outgoing& message)
{
    switch (message.transactionState()) {
    case stack::Calling:
        message.stopTransactionTimer(stack::TimerA);
        break;
    case stack::Trying:
        message.stopTransactionTimer(stack::TimerE);
        break;
    default:
        break;
    }
}

void restartRetransmission(Outgoing& message)
{
    stack::SipTransactionState const state = message.transactionState();
    if (state == stack::NullState)
        return;
    SIP_TRACE(TRACE_DEBUG, "Found the transaction state : %s",
              state < stack::SipTransactionStateCount ? stack::SipTransactionStateChars[state] : "");
    if (state == stack::Calling)
        message.startTransactionTimer(stack::TimerA);
    else if (state == stack::Trying)
        message.startTransactionTimer(stack::TimerE);
}

bool hasIpv6Address(CMngData const& mng, ETH_INDEX eth)
{
    char const* address = mng.getStackIpAddress_v6(eth);
    return address != nullptr && isipv6(address) != 0;
}

/// Whether two tokens stand for the same message.
bool sameMessage(std::weak_ptr<void const> const& a, std::weak_ptr<void const> const& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

int fail(SipError* err, SipError code)
{
    *err = code;
    return 0;
}

} // namespace

namespace sip::io {

int sendToNetwork(Outgoing* message, char const* buffer, unsigned int length, SipTranspAddr const* address,
                  unsigned char flags, SipError* err)
{
    *err = E_NO_ERROR;
    if (address == nullptr || message == nullptr) {
        send_alarm(ALARM_OP_FAILED, "[sip_sendToNetwork] SipTranspAddr parameter is not valid");
        return fail(err, E_INV_PARAM);
    }
    CMngData const* mng = message->mngData();
    if (mng == nullptr) {
        send_alarm(ALARM_OP_FAILED, "[sip_sendToNetwork] Management Data is not valid for this message");
        return fail(err, E_INV_PARAM);
    }
    CIOCom* ioCom = mng->getIOCom();
    if (ioCom == nullptr) {
        send_alarm(ALARM_OP_FAILED,
                   "[sip_sendToNetwork] Input/Output Communicator is not valid for this message");
        return fail(err, E_INV_PARAM);
    }
    return ioCom->sendToNetwork(*message, buffer, length, *address, flags, err);
}

} // namespace sip::io

int CIOCom::sendOnceResolved(Outgoing& message, CMngData const& mng, SipError* err)
{
    char const* remoteHost = message.remoteHost();
    if (!mng.isAdnsUsed()) {
        send_alarm(ALARM_INIT_FAILED, "%lX [sip_sendToNetwork] Hostname without adns", message.instNumber());
        return fail(err, E_SEND_FAILED);
    }
    if (!m_pAdnsMngt) {
        SIP_TRACE(TRACE_DNS, "[sip_sendToNetwork] AdnsMngt not initialized");
        return fail(err, E_SEND_FAILED);
    }
    char primary[20] = "";
    char secondary[20] = "";
    unsigned int type = 0;
    getDnsInfo(message, primary, secondary, &type);
    message.setInitialDomain();
    if (hasIpv6Address(mng, mng.interfaceInUse(message.ethernetInterface())))
        m_pAdnsMngt->setIpv6Config(1);
    SIP_TRACE(TRACE_DNS, "[sip_sendToNetwork] setIpv6Config: %d", m_pAdnsMngt->getIpv6Config());
    auto const [callback, argument] = message.dnsCompletion();
    auto const wait = m_dnsWaits.insert(m_dnsWaits.end(), DnsWait{this, callback, argument});
    // The host is copied: the re-send from the cache replaces the message's destination.
    int const answer = m_pAdnsMngt->firstDnsQuery(
        CBrvStr(remoteHost ? remoteHost : ""), message.protocol(), type, CBrvStr(primary), CBrvStr(secondary),
        &CIOCom::fnDnsLookupEnded, &*wait, mng.getStackIpAddress(message.ethernetInterface()));
    if (answer != 1)
        m_dnsWaits.erase(wait);
    if (answer == 0) {
        SIP_TRACE(TRACE_DNS, "[sip_sendToNetwork] DnsRequest is in cache");
        if (message.callBackAfterDns() != 1)
            return fail(err, E_SEND_FAILED);
        SIP_TRACE(TRACE_DNS, "[sip_sendToNetwork] Request sent");
        return 1;
    }
    if (answer == 1) {
        SIP_TRACE(TRACE_DNS, "[sip_sendToNetwork] DnsRequest is Processing");
        message.waitForDns();
        return 1;
    }
    SIP_TRACE(TRACE_DNS, "[sip_sendToNetwork] DnsRequest Failed");
    message.onSendFailed(404);
    return fail(err, E_SEND_FAILED);
}

CIOCom::HostKind CIOCom::hostKindOf(std::string_view host)
{
    if (!m_lastKindRead || host != m_lastKindHost) {
        m_lastKindHost = host;
        m_lastKindRead = true;
        // An IPv4 text is never an IPv6 one: it has no colon.
        char const* const text = m_lastKindHost.c_str();
        m_lastKind = isipv4(text) ? HostKind::Ipv4 : isipv6(text) ? HostKind::Ipv6 : HostKind::Name;
    }
    return m_lastKind;
}

int CIOCom::sendToNetwork(Outgoing& message, char const* buffer, unsigned int length,
                          SipTranspAddr const& address, unsigned char flags, SipError* err)
{
    *err = E_NO_ERROR;
    if (message.mngData() == nullptr)
        return fail(err, E_INV_PARAM);
    CMngData const& mng = *message.mngData();
    if (message.preformed() == nullptr && buffer != nullptr)
        message.setPreformed(buffer, length);
    if (message.preformed() == nullptr)
        return fail(err, E_INV_PARAM);

    bool const hasHostText = address.dIpv4[0] != '\0' || address.dIpv6[0] != '\0';
    char const* remoteHost = message.remoteHost();
    std::string_view const remoteText = remoteHost ? remoteHost : "";
    HostKind const kind = hostKindOf(remoteText);
    bool const ipv4 = kind == HostKind::Ipv4;
    bool const ipv6 = kind == HostKind::Ipv6;
    if (!hasHostText && !ipv4 && !ipv6)
        return sendOnceResolved(message, mng, err);

    bool const request = message.isRequest();
    if (request)
        incrTotalSentRequestsNb(message.method());
    else
        incrTotalSentResponsesNb(message.responseClass());

    CTransport::_TransportProtocol protocol = message.protocol();
    if (hasHostText) {
        if (flags & FLAG_UDP)
            protocol = CTransport::UDP;
        else if (flags & FLAG_TCP)
            protocol = CTransport::TCP;
        else if (flags & FLAG_TLS)
            protocol = CTransport::TLS;
    }

    char const* addressText = ipv6 ? address.dIpv6 : address.dIpv4;
    std::string const host = addressText[0] != '\0' ? std::string(addressText) : std::string(remoteText);
    int port = addressText[0] != '\0' ? address.dPort : message.remotePort();
    int const remotePort = port;
    if (protocol == CTransport::TCP || protocol == CTransport::TLS) {
        if (int const emitPort = message.remoteEmitPort(); emitPort != 0)
            port = emitPort;
    }

    ETH_INDEX const eth = mng.interfaceInUse(message.ethernetInterface());
    CTransport* udp = getTransportUdp(ipv6, eth);
    if (udp == nullptr) {
        send_alarm(ALARM_OP_FAILED,
                   "[sip_sendToNetwork] IPV6 transport parameter is not valid for this message");
        return fail(err, E_INV_PARAM);
    }

    bool switched = false;
    if (udp->isSwitchUdpToTcpAllowed(message.localPort()) && request && !hasHostText &&
        message.protocol() == CTransport::UDP &&
        message.preformedLength() > static_cast<unsigned int>(get_mtu()) - MTU_MARGIN &&
        !hasFallenBack(message)) {
        SIP_TRACE(TRACE_DEBUG, "Switching to TCP because of MTU");
        protocol = CTransport::TCP;
        message.setProtocol(CTransport::TCP);
        switched = true;
        if (!rewriteTopVia(message.preformed(), "UDP", "TCP"))
            return fail(err, E_SEND_FAILED);
        stopRetransmission(message);
    }

    char const* text = message.preformed();
    std::size_t const textLength = message.preformedLength();
    if (isTraceEnabled(TRACE_SEND)) {
        trace_out("sip_sendToNetwork SEND1 MESSAGE TO NETWORK (%s:%d [%s]) (BUFF LEN = %d)\n"
                  "----------------------utf8-----------------------\n%s"
                  "-------------------------------------------------",
                  host.c_str(), port, stack::transportProtocolText(protocol), static_cast<int>(textLength),
                  sip::io::traceText(text, textLength).c_str());
    }
    // The capture holds the bytes as they leave, keys included: its file is its owner's alone.
    if (protocol == CTransport::TLS && m_pSecureLog != nullptr && m_pSecureLog->isEnabled()) {
        CMngData const* own = getMngData();
        m_pSecureLog->tracePcap(
            reinterpret_cast<unsigned char const*>(text), static_cast<unsigned int>(textLength),
            mng.getStackIpAddress(message.ethernetInterface()), own ? own->getStackPort(protocol, ETH_0) : 0,
            host.c_str(), static_cast<unsigned short>(port));
    }
    if (message.isAppliTraceEnabled())
        message.traceAppli(host.c_str(), static_cast<unsigned int>(port), protocol);
    if (isTraceEnabled(TRACE_MESSAGE_TEXT)) {
        if (char const* end = std::strstr(text, "\r\n")) {
            trace_out("SEND1 (%s:%d [%s] %s", host.c_str(), port, stack::transportProtocolText(protocol),
                      std::string(text, end).c_str());
        }
    }

    // A connection that fails before writing the bytes names them so, whatever else reads the same.
    CTransport::SendId const sendId = ++m_lastSendId;
    int answer = -1;
    if (protocol == CTransport::TCP) {
        SIP_TRACE(TRACE_DEBUG, "TCP Message: Create ByteArray Object");
        HeldObject const object(
            Tcl_NewByteArrayObj(reinterpret_cast<unsigned char const*>(text), static_cast<int>(textLength)));
        answer =
            sendStream(message, object.get(), sendId, host.c_str(), port, remotePort, ipv6, eth, switched);
    } else if (protocol == CTransport::UDP) {
        answer = udp->sendBytes(host.c_str(), port, {text, textLength}, 1, message.localPort());
    } else if (protocol == CTransport::TLS) {
        // The one TLS transport of the interface opens connections toward either family.
        HeldObject const object(Tcl_NewStringObj(text, static_cast<int>(textLength)));
        answer = sendTls(message, object.get(), sendId, host.c_str(), port, remotePort, eth);
    }

    if (answer == VIA_NOT_FOUND)
        return fail(err, E_SEND_FAILED);
    if (answer < 0) {
        if (!message.isSendInProgress())
            message.onSendFailed(503);
        return fail(err, E_SEND_FAILED);
    }
    return 1;
}

int CIOCom::sendStream(Outgoing& message, Tcl_Obj* object, CTransport::SendId sendId, char const* host,
                       int port, int remotePort, bool ipv6, ETH_INDEX eth, bool switched)
{
    SIP_TRACE(TRACE_DEBUG, "sip_sendToNetwork tcp Port =%d", port);
    if (int const mapped = getFromMapByContactPort(host, port); mapped != 0) {
        SIP_TRACE(TRACE_DEBUG, "sip_sendToNetwork tcp: map port from %d to %d for %s", port, mapped, host);
        if (CTransport* tcp = getTransportTcp(0, eth)) {
            int const answer = tcp->send(host, mapped, object, 0, 1, sendId);
            if (answer >= 0) {
                SIP_TRACE(TRACE_DEBUG, "sip_sendToNetwork return success connection reuse");
                remember(message, sendId, host, mapped, CTransport::TCP, false);
                return answer;
            }
        }
        unBindPort(host, mapped);
        SIP_TRACE(TRACE_DEBUG, "Unbind");
    }

    CTransport* tcp = getTransportTcp(ipv6, eth);
    if (tcp == nullptr)
        return switched ? fallBackToUdp(message, host, port, ipv6, eth) : -1;
    // A response goes to the source port of its request over the connection that brought it; only
    // then to the port it names, where a connection may be opened (RFC 3261, 18.2.2).
    bool const mayOpen = message.isRequest() || port == remotePort;
    int answer = tcp->send(host, port, object, mayOpen ? 1 : 0, message.localPort(), sendId);
    int sentTo = port;
    if (!mayOpen && answer < 0) {
        answer = tcp->send(host, remotePort, object, 1, message.localPort(), sendId);
        sentTo = remotePort;
    }
    if (answer < 0 && switched)
        return fallBackToUdp(message, host, port, ipv6, eth);
    if (answer >= 0)
        remember(message, sendId, host, sentTo, CTransport::TCP, switched);
    return answer;
}

int CIOCom::sendTls(Outgoing& message, Tcl_Obj* object, CTransport::SendId sendId, char const* host, int port,
                    int remotePort, ETH_INDEX eth)
{
    CTransport* tls = getTransportTls(eth);
    int const mapped = getFromMapByContactPort(host, port);
    SIP_TRACE(TRACE_DEBUG, "sip_sendToNetwork: map port from %d to %d for %s, TranspotObject = %4x", port,
              mapped, host, static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(tls)));
    if (tls == nullptr)
        return -1;
    if (mapped != 0) {
        SIP_TRACE(TRACE_DEBUG, "sip_sendToNetwork: map port from %d to %d for %s", port, mapped, host);
        int const answer = tls->send(host, mapped, object, 0, message.isAVekSip(), sendId);
        if (answer >= 0) {
            remember(message, sendId, host, mapped, CTransport::TLS, false);
            return answer;
        }
        unBindPort(host, mapped);
    }
    // As over TCP: a response goes to the source port of its request over the connection that
    // brought it; only then to the port it names, where a connection may be opened (RFC 3261, 18.2.2).
    bool const mayOpen = message.isRequest() || port == remotePort;
    int answer = tls->send(host, port, object, mayOpen ? 1 : 0, -1, sendId);
    int sentTo = port;
    if (!mayOpen && answer < 0) {
        answer = tls->send(host, remotePort, object, 1, -1, sendId);
        sentTo = remotePort;
    }
    if (answer >= 0)
        remember(message, sendId, host, sentTo, CTransport::TLS, false);
    return answer;
}

int CIOCom::fallBackToUdp(Outgoing& message, char const* host, int port, bool ipv6, ETH_INDEX eth)
{
    SIP_TRACE(TRACE_DEBUG, "MTU Transport switched to TCP - connection failed : trying UDP");
    message.setProtocol(CTransport::UDP);
    if (!rewriteTopVia(message.preformed(), "TCP", "UDP"))
        return VIA_NOT_FOUND;
    char const* text = message.preformed();
    std::size_t const length = message.preformedLength();
    // Its retransmissions stay on UDP (RFC 3261, 18.1.1).
    std::erase_if(m_fellBack, [](std::weak_ptr<void const> const& gone) { return gone.expired(); });
    if (m_fellBack.size() >= MAX_IN_FLIGHT)
        m_fellBack.pop_front();
    m_fellBack.push_back(message.identity());
    if (isTraceEnabled(TRACE_SEND)) {
        trace_out("MTU - TCP CONNECTION FAILURE : SENDING OVER UDP(%s:%d) (BUFF LEN = %d)\n"
                  "----------------------utf8-----------------------\n%s"
                  "-------------------------------------------------",
                  host, port, static_cast<int>(length), sip::io::traceText(text, length).c_str());
    }
    int answer = -1;
    if (CTransport* udp = getTransportUdp(ipv6, eth))
        answer = udp->sendBytes(host, port, {text, length}, 1, message.localPort());
    restartRetransmission(message);
    return answer;
}

bool CIOCom::hasFallenBack(Outgoing& message) const
{
    std::weak_ptr<void const> const self = message.identity();
    return std::ranges::any_of(
        m_fellBack, [&](std::weak_ptr<void const> const& fell) { return sameMessage(fell, self); });
}

void CIOCom::remember(Outgoing& message, CTransport::SendId sendId, char const* host, int port,
                      CTransport::_TransportProtocol protocol, bool switched)
{
    if (m_inFlight.size() >= MAX_IN_FLIGHT)
        m_inFlight.pop_front();
    m_inFlight.push_back(
        InFlight{sendId, message.finder(), host, port, protocol, switched, message.remotePort()});
}

void CIOCom::onMessageNotSent(CTransport::SendId sendId, std::string_view /*bytes*/, char const* address,
                              int port, CTransport::_TransportProtocol protocol)
{
    std::string const host = address ? address : "";
    auto const found = std::find_if(m_inFlight.begin(), m_inFlight.end(), [&](InFlight const& sent) {
        return sent.sendId == sendId && sent.protocol == protocol && sent.port == port && sent.host == host;
    });
    if (found == m_inFlight.end())
        return;
    InFlight const sent = *found;
    m_inFlight.erase(found);
    std::shared_ptr<Outgoing> message = sent.find ? sent.find() : nullptr;
    if (!message || message->mngData() == nullptr)
        return;
    if (sent.switchedFromUdp) {
        bool const ipv6 = isipv6(host.c_str()) != 0;
        if (fallBackToUdp(*message, host.c_str(), sent.destinationPort, ipv6,
                          message->mngData()->interfaceInUse(message->ethernetInterface())) >= 0)
            return;
    }
    message->onSendFailed(503);
}
