#include <sip/headers/core/CSipVia.h>

#include <sip/platform/parser/SipLineFields.h>
#include <sip/stack/ParamLabels.h>
#include <sip/stack/ProtocolStates.h>

#include <cstdlib>
#include <string_view>
#include <strings.h>

namespace {

/// A number as strtol reads it in base 10. A plain run of digits, the usual port, is read here
/// without the runtime's locale-aware road; blanks, a sign or a run too long for a long go there.
long readPort(char const* text)
{
    constexpr int widest = 18; // digits that a long always holds
    long value = 0;
    int digits = 0;
    auto const isDigit = [](char c) {
        return c >= '0' && c <= '9';
    };
    for (; digits < widest && isDigit(text[digits]); ++digits)
        value = value * 10 + (text[digits] - '0');
    if (digits == 0 || isDigit(text[digits]))
        return std::strtol(text, nullptr, 10);
    return value;
}

} // namespace

CSipVia::CSipVia(CTransport::_TransportProtocol transport, char const* sentBy)
{
    if (!holdsBody())
        return;
    if (transport != 3 && transport != 4)
        setSentProtocol(transport);
    if (sentBy)
        setSentBy(sentBy);
}

CSipVia::CSipVia(CMessage const* message, unsigned int index) : HeaderFamily(message, index)
{
    initSentByParameters();
}

CSipVia::CSipVia(SipHeader const* core) : HeaderFamily(core)
{
    initSentByParameters();
}

CSipVia::CSipVia(CSipVia const& other) : HeaderFamily(other)
{
    if (holdsBody()) {
        m_sentByHost = other.m_sentByHost;
        m_usSentByPort = other.m_usSentByPort;
    }
}

CSipVia::CSipVia(CSipVia const* other) : HeaderFamily(other)
{
    if (holdsBody()) {
        m_sentByHost = other->m_sentByHost;
        m_usSentByPort = other->m_usSentByPort;
    }
}

CSipVia::~CSipVia()
{
    if (!m_sentByHost)
        SIP_TRACE(TRACE_DEBUG, "[DBG: CSipVia::Destructor Start Alert Via !!!!!!!!]:");
}

CSipVia& CSipVia::operator=(CSipVia const& other)
{
    HeaderFamily::operator=(other);
    return *this;
}

void CSipVia::copy(CSipVia const& other)
{
    // The other's cache is taken first, so that an object may copy itself.
    std::optional<std::string> host = other.m_sentByHost;
    unsigned short const port = other.m_usSentByPort;
    m_sentByHost.reset();
    CSipHeader::copy(other);
    if (holdsBody()) {
        m_sentByHost = std::move(host);
        m_usSentByPort = port;
    }
}

void CSipVia::initSentByParameters()
{
    m_sentByHost.reset();
    m_usSentByPort = stack::DEFAULT_SIP_PORT;
    SipViaHeader const* via = body<SipViaHeader>();
    if (!via || !via->pSentBy)
        return;
    std::string_view sentBy(via->pSentBy);
    std::size_t const bracket = sentBy.rfind(']');
    std::size_t const colon =
        bracket == std::string_view::npos ? sentBy.rfind(':') : sentBy.find(':', bracket);
    m_sentByHost.emplace(sentBy.substr(0, colon));
    if (colon != std::string_view::npos)
        m_usSentByPort = static_cast<unsigned short>(readPort(via->pSentBy + colon + 1));
}

bool CSipVia::isValid() const
{
    SipViaHeader const* via = body<SipViaHeader>();
    return via && via->pSentProtocol && via->pSentBy;
}

char const* CSipVia::getSentBy() const
{
    return usable("getSentBy") ? body<SipViaHeader>()->pSentBy : nullptr;
}

char const* CSipVia::getSentByHost() const
{
    if (!usable("getSentByHost") || !m_sentByHost)
        return nullptr;
    return m_sentByHost->c_str();
}

unsigned short CSipVia::getSentByPort() const
{
    return usable("getSentByPort") ? m_usSentByPort : stack::DEFAULT_SIP_PORT;
}

CTransport::_TransportProtocol CSipVia::getSentProtocol() const
{
    if (!usable("getSentProtocol"))
        return static_cast<CTransport::_TransportProtocol>(4);
    char const* protocol = body<SipViaHeader>()->pSentProtocol;
    char const* slash = protocol ? std::strrchr(protocol, '/') : nullptr;
    if (slash)
        for (int transport : {CTransport::UDP, CTransport::TCP, CTransport::TLS})
            if (strcasecmp(slash + 1, stack::TransportProtocolChars[transport]) == 0)
                return static_cast<CTransport::_TransportProtocol>(transport);
    return static_cast<CTransport::_TransportProtocol>(4);
}

int CSipVia::setSentBy(char const* sentBy)
{
    if (setText(sip_setSentByInViaHdr, sentBy, {"setSentBy", "sip_setSentByInViaHdr"}) != 0)
        return -1;
    initSentByParameters();
    return 0;
}

int CSipVia::setSentProtocol(CTransport::_TransportProtocol transport)
{
    if (!usable("setSentProtocol"))
        return -1;
    if (transport != CTransport::UDP && transport != CTransport::TCP && transport != CTransport::TLS) {
        trace("setSentProtocol", "cValue parameter is not valid");
        return -1;
    }
    CBrvStr protocol(stack::SIP_VERSION);
    protocol << '/' << stack::TransportProtocolChars[transport];
    return setText(sip_setSentProtocolInViaHdr, protocol.chars(),
                   {"setSentProtocol", "sip_setSentProtocolInViaHdr"});
}
