#include <sip/io/CIOCom.h>

#include <sip/io/CKeepaliveManager.h>
#include <sip/io/CReceptionContext.h>
#include <sip/io/SrtpKeyMask.h>
#include <sip/message/CMessage.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CTransportTcp.h>
#include <sip/platform/transport/MessageBytes.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CoreErrors.h>
#include <sip/stack/Logger.h>
#include <sip/stack/ProtocolStates.h>

#include <tcl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Decode options of a received buffer, and the bit that keeps bodies as bytes.
constexpr SipU32bit RECEIVE_OPTIONS = 0x28;
// What the stack never decodes: a keep-alive ping, or a scrap of a datagram.
constexpr std::size_t SHORT_BUFFER = 5;
// The verbosity bits under which the full text is traced, and under which nothing is printed.
constexpr unsigned int FULL_TEXT_BIT = 0x4;
constexpr unsigned int TRANSPORT_BIT = 0x10000;

bool isStream(CTransport::_TransportProtocol protocol)
{
    return protocol == CTransport::TCP || protocol == CTransport::TLS;
}

SipU32bit receiveOptions(CMngData const* mng)
{
    return RECEIVE_OPTIONS | (mng && mng->isMessageBodyParsed() == 0 ? SIP_OPT_NOPARSEBODY : 0);
}

/// The interface that the bytes came in on: 1 when two are configured and they came to
/// interface 1's address.
ETH_INDEX interfaceAddressed(CMngData const* mng, char const* localAddress)
{
    if (mng == nullptr || !mng->isMultiETH_enabled() || localAddress == nullptr)
        return ETH_0;
    char const* second = mng->getStackIpAddress(ETH_1);
    return second != nullptr && std::strcmp(second, localAddress) == 0 ? ETH_1 : ETH_0;
}

std::string connectionKey(CTransport::_TransportProtocol protocol, char const* host, unsigned short port)
{
    return std::to_string(protocol) + "|" + (host ? host : "") + "|" + std::to_string(port);
}

/// Leaves in the object exactly the bytes from `consumed` on.
void keepRest(Tcl_Obj* object, std::string_view bytes, std::size_t consumed)
{
    if (consumed == 0)
        return;
    if (consumed >= bytes.size()) {
        Tcl_SetObjLength(object, 0);
        return;
    }
    // The bytes are the object's own: copied before the object is set.
    std::string const rest(bytes.substr(consumed));
    Tcl_SetStringObj(object, rest.data(), static_cast<int>(rest.size()));
}

} // namespace

void CIOCom::onReceiveMessage(Tcl_Obj* message, char const* sourceAddress, unsigned short sourcePort,
                              CTransport::_TransportProtocol protocol, char const* localAddress,
                              unsigned short localPort)
{
    if (message == nullptr) {
        send_alarm(ALARM_CORE_FAILED, "[CIOCom::onReceiveMessage] Received message is not valid");
        return;
    }
    std::string_view const bytes = sip::transport::messageBytes(message);
    keepRest(message, bytes,
             receiveBytes(bytes, sourceAddress, sourcePort, protocol, localAddress, localPort));
}

void CIOCom::onReceiveDatagram(std::string_view bytes, char const* sourceAddress, unsigned short sourcePort,
                               char const* localAddress, unsigned short localPort)
{
    receiveBytes(bytes, sourceAddress, sourcePort, CTransport::UDP, localAddress, localPort);
}

std::size_t CIOCom::receiveBytes(std::string_view bytes, char const* sourceAddress, unsigned short sourcePort,
                                 CTransport::_TransportProtocol protocol, char const* localAddress,
                                 unsigned short localPort)
{
    CMngData const* mng = getMngData();
    ETH_INDEX const eth = interfaceAddressed(mng, localAddress);
    if (bytes.size() <= SHORT_BUFFER && bytes.starts_with("\r\n") &&
        sip::transport::lineEndsAtStart(bytes) == bytes.size()) {
        answerPing(std::string(bytes).c_str(), sourceAddress, sourcePort, protocol, eth);
        return bytes.size();
    }
    // A stream may cut a message anywhere: its short reads are kept, only a datagram is dropped.
    if (bytes.size() <= SHORT_BUFFER && !isStream(protocol))
        return bytes.size();
    return decodeBuffer(bytes.data(), bytes.size(), sourceAddress, sourcePort, protocol, eth, localPort);
}

void CIOCom::answerPing(char const* text, char const* sourceAddress, unsigned short sourcePort,
                        CTransport::_TransportProtocol protocol, ETH_INDEX eth)
{
    if (m_pKeepaliveManager == nullptr || m_pKeepaliveManager->onPingReceived(sourceAddress, text) != 1)
        return;
    CTransport* transport = protocol == CTransport::UDP   ? getTransportUdp(0, eth)
                            : protocol == CTransport::TCP ? getTransportTcp(0, eth)
                                                          : getTransportTls(eth);
    if (transport == nullptr)
        return;
    Tcl_Obj* pong = Tcl_NewStringObj("\r\n", 2);
    Tcl_IncrRefCount(pong);
    if (protocol == CTransport::TLS) {
        SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::onReceiveMessage] The transport Tls is selected ");
        int const sent = transport->send(sourceAddress, sourcePort, pong, 0, 1);
        SIP_TRACE(TRACE_TRANSPORT,
                  "[CIOCom::onReceiveMessage] The message was sent to the network the return value is %d ",
                  sent);
    } else {
        transport->send(sourceAddress, sourcePort, pong, 1, 1);
    }
    Tcl_DecrRefCount(pong);
}

std::size_t CIOCom::decodeBuffer(char const* text, std::size_t length, char const* sourceAddress,
                                 unsigned short sourcePort, CTransport::_TransportProtocol protocol,
                                 ETH_INDEX eth, unsigned short localPort)
{
    bool const stream = isStream(protocol);
    bool const onInterface1 = eth == ETH_1;
    SipU32bit const options = receiveOptions(getMngData());
    std::string const key = stream ? connectionKey(protocol, sourceAddress, sourcePort) : std::string();

    std::size_t at = stream ? sip::transport::lineEndsAtStart(std::string_view(text, length)) : 0;
    for (int n = 1; at < length; ++n) {
        std::string_view const rest(text + at, length - at);
        // On a stream, the length of a message whose Content-Length is known: the decoder reads
        // only its bytes, and a refused one costs only itself.
        std::size_t framed = 0;
        if (stream) {
            sip::transport::StreamFrame& frame = m_heldMessages[key];
            // A message is held from its first byte: bytes that were searched before belong to it.
            if (!sip::transport::mayBeComplete(rest, frame)) {
                if (rest.size() < CTransportTcp::MAX_RECEIVE_BUFFER &&
                    frame.total <= CTransportTcp::MAX_RECEIVE_BUFFER)
                    return at;
                m_heldMessages.erase(key);
                dumpReceivedMessage(rest.data(), sourceAddress, sourcePort, protocol, 0,
                                    static_cast<unsigned int>(rest.size()), onInterface1);
                SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::onReceiveMessage] Message is incomplete");
                rejectBuffer(rest.data(), rest.size(), sourceAddress, sourcePort, protocol, eth, localPort);
                return length;
            }
            framed = frame.total;
            m_heldMessages.erase(key);
        }
        std::string_view const message = framed != 0 ? rest.substr(0, framed) : rest;
        // Each message is traced and captured once, whole, however many reads brought it.
        if (n > 1)
            SIP_TRACE(TRACE_TRANSPORT, "Next message in packet (No %d) :", n - 1);
        dumpReceivedMessage(message.data(), sourceAddress, sourcePort, protocol, 0,
                            static_cast<unsigned int>(message.size()), onInterface1);

        CReceptionContext reception;
        reception.setAddress(sourceAddress);
        reception.m_iPort = sourcePort;
        reception.m_iLocalPort = localPort;
        reception.m_eProtocol = protocol;
        reception.m_pIOCom = this;
        reception.setEthernetInterface(eth);
        SipEventContext event{};
        event.pList = getMngData() ? getMngData()->getParsedHeaders() : nullptr;
        event.pData = &reception;
        SipError err = E_NO_ERROR;
        // No remainder is asked for: the rest is read in place, so that a buffer of many messages
        // is not copied once per message.
        if (sip_decodeMessage(message.data(), options, static_cast<SipU32bit>(message.size()), nullptr,
                              &event, &err)) {
            at += message.size() - event.dRemainingLength;
            CMessage const* received = reception.getReceivedMessage();
            unsigned int declared = 0;
            // A datagram carries one request that says its own length: what follows is not SIP.
            if (!stream && at < length && received != nullptr && received->getMessageType() == 0 &&
                received->getContentLength(declared) == 0)
                return length;
            if (stream)
                at += sip::transport::lineEndsAtStart(std::string_view(text + at, length - at));
            continue;
        }

        bool const incomplete = err == E_MAYBE_INCOMPLETE || err == E_INCOMPLETE;
        if (incomplete) {
            SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::onReceiveMessage] Message is incomplete");
            if (stream && framed == 0 && rest.size() < CTransportTcp::MAX_RECEIVE_BUFFER)
                return at;
        } else if (err == E_PARSER_ERROR && !isTraceEnabled(TRACE_TRANSPORT)) {
            // Shown even without traces; it was captured already.
            traceReceivedMessage(message, sourceAddress, sourcePort, protocol, true);
        }
        rejectBuffer(message.data(), message.size(), sourceAddress, sourcePort, protocol, eth, localPort);
        if (!incomplete)
            send_alarm(ALARM_OP_FAILED, "[%s] %s FAILED => %s", "CIOCom::onReceiveMessage", "parsing",
                       stack::getVoziruErrorAsString(err));
        if (framed == 0)
            return length;
        at += framed;
        at += sip::transport::lineEndsAtStart(std::string_view(text + at, length - at));
    }
    return length;
}

void CIOCom::forgetHeldMessage(CTransport::_TransportProtocol protocol, char const* host, int port)
{
    m_heldMessages.erase(connectionKey(protocol, host, static_cast<unsigned short>(port)));
}

void CIOCom::rejectBuffer(char const* text, std::size_t length, char const* sourceAddress,
                          unsigned short sourcePort, CTransport::_TransportProtocol protocol, ETH_INDEX eth,
                          unsigned short localPort)
{
    incrTotalRejectedMessagesNb();
    CMngData const* mng = getMngData();
    if (mng != nullptr && mng->getStackDegradedModeEnabled())
        return;
    // The answer decodes its own copy: the text is the transport's.
    std::string copy(text, length);
    onMalformedMessage(copy.data(), static_cast<int>(copy.size()), sourceAddress, sourcePort, protocol, eth,
                       nullptr, localPort);
}

void CIOCom::dumpReceivedMessage(char const* text, char const* sourceAddress, unsigned short sourcePort,
                                 CTransport::_TransportProtocol protocol, unsigned int force,
                                 unsigned int length, bool onInterface1)
{
    if (text == nullptr)
        return;
    ETH_INDEX const eth = onInterface1 ? ETH_1 : ETH_0;
    std::size_t const size = length != 0 ? length : std::strlen(text);
    traceReceivedMessage(std::string_view(text, size), sourceAddress, sourcePort, protocol, force == 1);
    // The capture holds the bytes as they came, keys included: its file is its owner's alone.
    CMngData const* mng = getMngData();
    if (protocol == CTransport::TLS && m_pSecureLog != nullptr && m_pSecureLog->isEnabled() &&
        mng != nullptr) {
        m_pSecureLog->tracePcap(reinterpret_cast<unsigned char const*>(text), static_cast<unsigned int>(size),
                                sourceAddress ? sourceAddress : "", sourcePort, mng->getStackIpAddress(eth),
                                static_cast<unsigned short>(mng->getStackPort(protocol, ETH_0)));
    }
    if ((verbosity & FULL_TEXT_BIT) && isTraceEnabled(TRACE_MESSAGE_TEXT)) {
        std::string_view const whole(text, size);
        std::size_t const end = whole.find("\r\n");
        if (end != std::string_view::npos)
            trace_out("RECEIVE (%s:%d [%s]) %s", sourceAddress ? sourceAddress : "", sourcePort,
                      stack::transportProtocolText(protocol), std::string(whole.substr(0, end)).c_str());
    }
}

void CIOCom::traceReceivedMessage(std::string_view text, char const* sourceAddress, unsigned short sourcePort,
                                  CTransport::_TransportProtocol protocol, bool force)
{
    if (!force && !isTraceEnabled(TRACE_TRANSPORT))
        return;
    char const* address = sourceAddress ? sourceAddress : "";
    char const* transport = stack::transportProtocolText(protocol);
    int const length = static_cast<int>(text.size());
    std::string const shown = sip::io::traceText(text.data(), text.size());
    if (verbosity & FULL_TEXT_BIT) {
        trace_out("RECEIVE MESSAGE FROM NETWORK (%s:%d [%s]) (BUFF LEN = %d)\n"
                  "----------------------utf8-----------------------\n%s"
                  "-------------------------------------------------",
                  address, sourcePort, transport, length, shown.c_str());
    } else if ((verbosity & (TRANSPORT_BIT | FULL_TEXT_BIT)) == 0 && protocol != CTransport::TLS) {
        // What a peer sent over TLS stays off the standard output.
        std::printf("RECEIVE MESSAGE FROM NETWORK (%s:%d [%s]) (BUFF LEN = %d)\n"
                    "----------------------utf8-----------------------\n%s"
                    "-------------------------------------------------\n",
                    address, sourcePort, transport, length, shown.c_str());
        std::fflush(stdout);
    }
}
