// Responses kept as text after their transaction ended, and sent again when their request is
// repeated: a record of where the response went, then its text.

#include <sip/io/CIOCom.h>

#include <sip/io/Outgoing.h>
#include <sip/io/SendRoad.h>
#include <sip/message/CMessage.h>
#include <sip/stack/CContextID.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using sip::io::Outgoing;

namespace {

/// Where the response went, as its send road saw it; the host text and the response follow it.
struct Destination
{
    std::int32_t port;
    std::int32_t emitPort;
    std::int32_t localPort;
    std::int32_t protocol;
    std::int32_t eth;
    std::uint32_t hostLength;
    char avek;
};

/// The send road's view of a kept response: the destination that it went to the first time. No
/// message stands behind it, so nobody hears of a failure but the caller.
class KeptView final : public Outgoing
{
public:
    KeptView(CMngData const* mng, Destination const& where, std::string host, std::string text)
        : m_mng(mng), m_where(where), m_host(std::move(host)), m_text(std::move(text))
    {}

    CMessage* message() override { return nullptr; }
    CMngData const* mngData() const override { return m_mng; }
    unsigned long instNumber() const override { return 0; }

    char* preformed() override { return m_text.data(); }
    std::size_t preformedLength() const override { return m_text.size(); }
    void setPreformed(char const*, std::size_t) override {}

    char const* remoteHost() const override { return m_host.c_str(); }
    int remotePort() const override { return m_where.port; }
    int remoteEmitPort() const override { return m_where.emitPort; }
    int localPort() const override { return m_where.localPort; }
    CTransport::_TransportProtocol protocol() const override
    {
        return static_cast<CTransport::_TransportProtocol>(m_where.protocol);
    }
    void setProtocol(CTransport::_TransportProtocol) override {}
    ETH_INDEX ethernetInterface() const override { return static_cast<ETH_INDEX>(m_where.eth); }

    bool isRequest() const override { return false; }
    stack::SipRequestMethod method() const override { return stack::INVITE; }
    stack::SipResponseClass responseClass() const override
    {
        // "SIP/2.0 180 ...": the first digit of the code.
        std::size_t const blank = m_text.find(' ');
        char const digit = blank != std::string::npos && blank + 1 < m_text.size() ? m_text[blank + 1] : '0';
        return digit >= '1' && digit <= '6' ? static_cast<stack::SipResponseClass>(digit - '0')
                                            : stack::ClassNone;
    }
    char isAVekSip() const override { return m_where.avek; }

    stack::SipTransactionState transactionState() const override { return stack::NullState; }
    void stopTransactionTimer(stack::SipTransactionTimer) override {}
    void startTransactionTimer(stack::SipTransactionTimer) override {}

    bool isAppliTraceEnabled() override { return false; }
    void traceAppli(char const*, unsigned int, CTransport::_TransportProtocol) override {}

    void setInitialDomain() override {}
    char const* initialDomain() const override { return nullptr; }
    // The destination is an address: no lookup is ever made for it.
    void waitForDns() override {}
    std::pair<CAdnsMngt::Callback, void*> dnsCompletion() override { return {nullptr, nullptr}; }
    int callBackAfterDns() override { return 0; }
    int updateAfterDnsResolution(sockaddr_in6 const&) override { return 0; }

    bool isSendInProgress() const override { return false; }
    void onSendFailed(stack::SipResponseValue) override {}

    std::function<std::shared_ptr<Outgoing>()> finder() const override
    {
        return [] {
            return std::shared_ptr<Outgoing>();
        };
    }
    // Each send of a kept response stands for itself alone.
    std::weak_ptr<void const> identity() const override { return m_identity; }

private:
    CMngData const* m_mng;
    Destination m_where;
    std::string m_host;
    std::string m_text;
    std::shared_ptr<char const> m_identity = std::make_shared<char const>();
};

} // namespace

CExpiringTexts::Ticket CIOCom::keepSentResponse(CMessage* response, std::chrono::milliseconds life)
{
    char const* text = response ? response->getFormedMessage() : nullptr;
    char const* host = response ? response->getRemoteHost() : nullptr;
    if (!text || !host)
        return {};
    std::string_view const hostText = host;
    if (hostKindOf(hostText) == HostKind::Name)
        return {};
    std::size_t const hostLength = hostText.size();
    Destination const where{response->getRemotePort(),
                            response->getRemoteEmitPort(),
                            response->getLocalPort(),
                            static_cast<std::int32_t>(response->getProtocol()),
                            static_cast<std::int32_t>(response->getContext()->getEthernetInterface()),
                            static_cast<std::uint32_t>(hostLength),
                            response->getIsAVekSip()};
    auto const textLength = static_cast<std::size_t>(response->getFormedMessageLength());
    // The record is one text, written in place: the destination, the host, the response.
    return m_keptResponses.keep({std::string_view(reinterpret_cast<char const*>(&where), sizeof where),
                                 std::string_view(host, hostLength), std::string_view(text, textLength)},
                                life);
}

int CIOCom::resendKeptResponse(CExpiringTexts::Ticket ticket)
{
    std::optional<std::string_view> const record = m_keptResponses.find(ticket);
    if (!record || record->size() < sizeof(Destination))
        return 0;
    Destination where{};
    std::memcpy(&where, record->data(), sizeof where);
    std::string_view const rest = record->substr(sizeof where);
    KeptView view(getMngData(), where, std::string(rest.substr(0, where.hostLength)),
                  std::string(rest.substr(where.hostLength)));
    SipTranspAddr const address{};
    SipError err = E_NO_ERROR;
    return sendToNetwork(view, view.preformed(), static_cast<unsigned int>(view.preformedLength()), address,
                         0, &err) == 1
               ? 1
               : -1;
}
