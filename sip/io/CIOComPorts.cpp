#include <sip/io/CIOCom.h>

#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/io/CReceptionContext.h>
#include <sip/message/CRequest.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/stack/StackDefaults.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// A peer that reaches the stack over a stream connects from a port of its own choosing while its
// Contact and Via name the port on which it listens. The two maps, always changed together, bind
// that contact port to the source port of the peer's connection, so that a send to the contact
// port reuses the peer's connection.

namespace {

std::string keyOf(char const* host, int port)
{
    return std::string(host ? host : "") + "|" + std::to_string(port);
}

void* asValue(int port)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(port));
}

int asPort(void* value)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(value));
}

/// The port of the first Contact of a core message: the written one, else the default of its
/// scheme. 0 when the message has no Contact with a SIP or SIPS URI.
int firstContactPort(SipMessage* message, int fallback)
{
    SipHeader* header = nullptr;
    SipError err = E_NO_ERROR;
    if (!sip_initSipHeader(&header, SipHdrTypeAny, &err))
        return fallback;
    int port = fallback;
    if (sip_getHeader(message, SipHdrTypeContactAny, header, &err) && header->pHeader != nullptr) {
        auto const* contact = static_cast<SipContactHeader const*>(header->pHeader);
        SipAddrSpec const* uri = contact->pAddrSpec;
        if (uri != nullptr && (uri->dType == SipAddrSipUri || uri->dType == SipAddrSipSUri) &&
            uri->u.pSipUrl != nullptr) {
            SipU16bit const* written = uri->u.pSipUrl->dPort;
            if (written != nullptr)
                port = *written;
            else
                port = uri->dType == SipAddrSipSUri ? stack::DEFAULT_SIPS_PORT : stack::DEFAULT_SIP_PORT;
        }
        if (isTraceEnabled(TRACE_GENERAL))
            trace_out(" [CIOCom::bindPorts] In bind ports %d ", port);
    }
    sip_freeSipHeader(header);
    std::free(header);
    return port;
}

/// The sent-by port of the top Via of a core message, `fallback` without one.
int topViaPort(SipMessage* message, int fallback)
{
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!sip_getHeaderCount(message, SipHdrTypeVia, &count, &err) || count == 0)
        return fallback;
    SipHeader* header = nullptr;
    if (!sip_initSipHeader(&header, SipHdrTypeAny, &err))
        return fallback;
    int port = fallback;
    if (sip_getHeader(message, SipHdrTypeVia, header, &err) && header->pHeader != nullptr) {
        auto const* via = static_cast<SipViaHeader const*>(header->pHeader);
        if (via->pSentBy != nullptr)
            port = sip_getPortFromSentBy(via->pSentBy);
    }
    sip_freeSipHeader(header);
    std::free(header);
    return port;
}

} // namespace

int sip_getPortFromSentBy(char* sentBy)
{
    char const* colon = sentBy ? std::strchr(sentBy, ':') : nullptr;
    if (colon == nullptr)
        return stack::DEFAULT_SIPS_PORT;
    // A peer may write any number of digits: what cannot be a port is none.
    constexpr int HIGHEST_PORT = 65535;
    int port = 0;
    for (char const* c = colon + 1; *c >= '0' && *c <= '9'; ++c) {
        port = port * 10 + (*c - '0');
        if (port > HIGHEST_PORT)
            return 0;
    }
    return port;
}

void CIOCom::bindPort(char const* host, int contactPort, int remotePort)
{
    std::string const contactKey = keyOf(host, contactPort);
    std::string const remoteKey = keyOf(host, remotePort);
    void* previous = nullptr;
    if (m_contactPortMap.erase(contactKey.c_str(), &previous) == 0)
        m_remotePortMap.erase(keyOf(host, asPort(previous)).c_str());
    m_contactPortMap.insert(contactKey.c_str(), asValue(remotePort));
    m_remotePortMap.insert(remoteKey.c_str(), asValue(contactPort));
    SIP_TRACE(TRACE_DETAIL, "[CIOCom::bindPorts] host:%s contact:%d remote:%d", host, contactPort,
              remotePort);
}

void CIOCom::bindPorts(CRequest* request)
{
    if (request == nullptr)
        return;
    char const* host = request->getRemoteHost();
    int const remotePort = request->getRemoteEmitPort();
    if (CSipContact const* contact = request->getFirstSipContact()) {
        CSipAddrSpec const* uri = contact->getAddrSpec();
        char const* contactHost = uri ? uri->getHost() : nullptr;
        if (contactHost != nullptr && host != nullptr && std::strcmp(contactHost, host) == 0 &&
            uri->getPort() != remotePort)
            bindPort(host, uri->getPort(), remotePort);
    }
    if (CSipVia const* via = request->getFirstViaHeader(); via && via->getSentByPort() != remotePort)
        bindPort(host, via->getSentByPort(), remotePort);
}

void CIOCom::bindPorts(SipMessage* message, SipEventContext* context)
{
    SIP_TRACE(TRACE_DETAIL, "[CIOCom::bindPorts] New bind ports ");
    if (message == nullptr)
        return;
    int contactPort = stack::DEFAULT_SIPS_PORT;
    SipU32bit contacts = 0;
    SipError err = E_NO_ERROR;
    if (sip_getHeaderCount(message, SipHdrTypeContactAny, &contacts, &err)) {
        if (contacts > 0)
            contactPort = firstContactPort(message, contactPort);
    } else {
        contactPort = topViaPort(message, contactPort);
    }
    auto const* reception = context ? static_cast<CReceptionContext const*>(context->pData) : nullptr;
    if (reception == nullptr)
        return;
    int const remotePort = reception->m_iPort;
    SIP_TRACE(TRACE_DETAIL, "[CIOCom::bindPorts] iRemotePort %d ", remotePort);
    if (contactPort != remotePort)
        bindPort(reception->m_pszAddress, contactPort, remotePort);
}

int CIOCom::getFromMapByContactPort(char const* host, int contactPort)
{
    std::string const contactKey = keyOf(host, contactPort);
    if (!m_contactPortMap.contains(contactKey.c_str()))
        return 0;
    int const remotePort = asPort(m_contactPortMap.find(contactKey.c_str()));
    SIP_TRACE(TRACE_DETAIL, "[CIOCom::getFromMapByContactPort] host:%s contact:%d remote:%d", host,
              contactPort, remotePort);
    return remotePort;
}

void CIOCom::unBindPort(char const* host, int remotePort)
{
    std::string const remoteKey = keyOf(host, remotePort);
    void* contact = nullptr;
    if (m_remotePortMap.erase(remoteKey.c_str(), &contact) != 0)
        return;
    int const contactPort = asPort(contact);
    SIP_TRACE(TRACE_DETAIL, "[CIOCom::unBindPort] host:%s contact:%d remote:%d", host, contactPort,
              remotePort);
    m_contactPortMap.erase(keyOf(host, contactPort).c_str());
    // A request whose Contact and Via named different ports bound both to this connection: the
    // connection takes all its bindings with it.
    std::string const prefix = std::string(host ? host : "") + "|";
    for (void* value = m_contactPortMap.getFirst(); m_contactPortMap.getKey() != nullptr;
         value = m_contactPortMap.getNext()) {
        std::string_view const key = m_contactPortMap.getKey();
        if (asPort(value) == remotePort && key.starts_with(prefix))
            m_contactPortMap.erase(std::string(key).c_str());
    }
}

void CIOCom::onRemoveConnection(char const* address, int port, CTransport::_TransportProtocol protocol)
{
    SIP_TRACE(TRACE_DETAIL, "[CIOCom::onRemoveConnection] host:%s remote:%d", address, port);
    std::erase_if(m_inFlight, [&](InFlight const& message) {
        return message.protocol == protocol && message.port == port &&
               message.host == (address ? address : "");
    });
    forgetHeldMessage(protocol, address, port);
    unBindPort(address, port);
}

void CIOCom::dumpPortBinding(CBrvStr& out)
{
    void* value = m_remotePortMap.getFirst();
    if (m_remotePortMap.getKey() == nullptr)
        return;
    out << "Port mapping: @ | port | contact \n";
    for (; m_remotePortMap.getKey() != nullptr; value = m_remotePortMap.getNext())
        out << m_remotePortMap.getKey() << "|" << asPort(value) << "\n";
}
