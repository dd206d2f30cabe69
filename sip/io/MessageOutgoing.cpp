#include <sip/io/Outgoing.h>
#include <sip/io/SendRoad.h>

#include <sip/message/CMessage.h>
#include <sip/platform/parser/SipCallbacks.h>

namespace sip::io {

namespace {

/// The send road's view of a `CMessage`. The message model does not give the road what it needs
/// yet: the view has no configuration, so a send through it is refused at its first check.
class MessageView final : public Outgoing
{
public:
    explicit MessageView(CMessage* message) : m_message(message) {}

    CMessage* message() override { return m_message; }
    CMngData const* mngData() const override { return nullptr; }
    unsigned long instNumber() const override { return m_message->getInstNumber(); }

    char* preformed() override { return nullptr; }
    std::size_t preformedLength() const override { return 0; }
    void setPreformed(char const*, std::size_t) override {}

    char const* remoteHost() const override { return nullptr; }
    int remotePort() const override { return 0; }
    int remoteEmitPort() const override { return 0; }
    int localPort() const override { return -1; }
    CTransport::_TransportProtocol protocol() const override { return CTransport::UDP; }
    void setProtocol(CTransport::_TransportProtocol) override {}
    ETH_INDEX ethernetInterface() const override { return ETH_0; }

    bool isRequest() const override { return false; }
    stack::SipRequestMethod method() const override { return stack::NO_METHOD; }
    stack::SipResponseClass responseClass() const override { return stack::ClassNone; }
    char isAVekSip() const override { return 0; }

    stack::SipTransactionState transactionState() const override { return stack::NullState; }
    void stopTransactionTimer(stack::SipTransactionTimer) override {}
    void startTransactionTimer(stack::SipTransactionTimer) override {}

    bool isAppliTraceEnabled() override { return false; }
    void traceAppli(char const*, unsigned int, CTransport::_TransportProtocol) override {}

    void setInitialDomain() override {}
    char const* initialDomain() const override { return nullptr; }
    void waitForDns() override {}
    std::pair<CAdnsMngt::Callback, void*> dnsCompletion() override { return {nullptr, nullptr}; }
    int callBackAfterDns() override { return 0; }
    int updateAfterDnsResolution(sockaddr_in6 const&) override { return 0; }

    bool isSendInProgress() const override { return false; }
    void onSendFailed(stack::SipResponseValue) override {}

    std::function<std::shared_ptr<Outgoing>()> finder() const override { return {}; }

private:
    CMessage* m_message;
};

} // namespace

std::unique_ptr<Outgoing> messageOutgoing(CMessage* message)
{
    if (message == nullptr)
        return nullptr;
    return std::make_unique<MessageView>(message);
}

} // namespace sip::io

SipBool sip_sendToNetwork(char* buffer, SipU32bit length, SipTranspAddr* address, SipS8bit transportType,
                          SipError* err)
{
    std::unique_ptr<sip::io::Outgoing> message =
        address ? sip::io::messageOutgoing(static_cast<CMessage*>(address->pData)) : nullptr;
    return sip::io::sendToNetwork(message.get(), buffer, length, address,
                                  static_cast<unsigned char>(transportType), err)
               ? SipSuccess
               : SipFail;
}
