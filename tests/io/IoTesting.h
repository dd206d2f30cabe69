#pragma once

// What the communicator's tests share: a configuration on loopback ports of their own, peers at
// chosen ports, and a message that the send road can carry without the message model.

#include "platform/transport/Harness.h"

#include <sip/io/CIOCom.h>
#include <sip/io/Outgoing.h>
#include <sip/stack/CMngData.h>

#include <memory>
#include <string>
#include <vector>

namespace io_test {

using transport_test::RawSocket;

/// A loopback port that is free for UDP and for TCP at once.
unsigned short freeSipPort(char const* host = "127.0.0.1");

/// A UDP peer bound to that port.
RawSocket udpPeerAt(unsigned short port, char const* host = "127.0.0.1");
/// A TCP listener bound to that port.
RawSocket tcpListenerAt(unsigned short port, char const* host = "127.0.0.1");

/// A configuration that reads no file: interface 0 is 127.0.0.1 with free plain and secure ports,
/// and no TLS. It takes no IPv6 address from the host: an interface has one only when the test
/// sets it.
class LoopbackConfiguration : public CMngData
{
public:
    LoopbackConfiguration();
    int setStackIpAddress_v6(char const* address, ETH_INDEX eth) override;
    char const* getStackIpAddress_v6(ETH_INDEX eth) const override;

private:
    std::string m_ipv6[2];
};
std::unique_ptr<LoopbackConfiguration> loopbackConfiguration();

/// A SIP text of exactly `length` bytes with a top Via over UDP.
std::string requestText(std::size_t length, char const* method = "INVITE");

/// A message as the send road sees it, with its state open to the test, and a record of what the
/// road did to it.
class TestMessage : public sip::io::Outgoing
{
public:
    explicit TestMessage(CMngData const* mng) : m_mng(mng) {}

    CMessage* message() override { return nullptr; }
    CMngData const* mngData() const override { return m_mng; }
    unsigned long instNumber() const override { return 0x42; }

    char* preformed() override { return preformedText.empty() ? nullptr : preformedText.data(); }
    std::size_t preformedLength() const override { return preformedSize; }
    void setPreformed(char const* text, std::size_t length) override
    {
        preformedText.assign(text, length);
        preformedText.push_back('\0');
        preformedSize = length;
    }

    char const* remoteHost() const override { return host.c_str(); }
    int remotePort() const override { return port; }
    int remoteEmitPort() const override { return emitPort; }
    int localPort() const override { return -1; }
    CTransport::_TransportProtocol protocol() const override { return transport; }
    void setProtocol(CTransport::_TransportProtocol protocol) override { transport = protocol; }
    ETH_INDEX ethernetInterface() const override { return ETH_0; }

    bool isRequest() const override { return request; }
    stack::SipRequestMethod method() const override { return requestMethod; }
    stack::SipResponseClass responseClass() const override { return statusClass; }
    char isAVekSip() const override { return 0; }

    stack::SipTransactionState transactionState() const override { return state; }
    void stopTransactionTimer(stack::SipTransactionTimer timer) override { stopped.push_back(timer); }
    void startTransactionTimer(stack::SipTransactionTimer timer) override { started.push_back(timer); }

    bool isAppliTraceEnabled() override { return false; }
    void traceAppli(char const*, unsigned int, CTransport::_TransportProtocol) override {}

    void setInitialDomain() override { domain = host; }
    char const* initialDomain() const override { return domain.c_str(); }
    void waitForDns() override { ++dnsWaits; }
    std::pair<CAdnsMngt::Callback, void*> dnsCompletion() override;
    /// As the message model does: takes the first cached address of the domain and sends again.
    int callBackAfterDns() override;
    int updateAfterDnsResolution(sockaddr_in6 const& address) override;

    bool isSendInProgress() const override { return inProgress; }
    void onSendFailed(stack::SipResponseValue code) override { failures.push_back(code); }
    std::function<std::shared_ptr<sip::io::Outgoing>()> finder() const override;
    std::weak_ptr<void const> identity() const override { return m_self; }

    /// Sends the message as `CMessage::send` does for a message with its text.
    int send(std::string const& text, SipError* err = nullptr);

    std::string host = "127.0.0.1";
    int port = 5060;
    int emitPort = 0;
    CTransport::_TransportProtocol transport = CTransport::UDP;
    bool request = true;
    stack::SipRequestMethod requestMethod = stack::INVITE;
    stack::SipResponseClass statusClass = stack::ClassSuccess;
    stack::SipTransactionState state = stack::NullState;
    bool inProgress = false;
    std::string domain;
    std::string preformedText;
    std::size_t preformedSize = 0;

    std::vector<stack::SipTransactionTimer> stopped;
    std::vector<stack::SipTransactionTimer> started;
    std::vector<int> failures;
    int dnsWaits = 0;
    int dnsCompletions = 0;

private:
    CMngData const* m_mng;
    std::shared_ptr<TestMessage*> m_self = std::make_shared<TestMessage*>(this);
};

} // namespace io_test

namespace io_test {

/// Turns the event loop until the socket has something to read (or the limit passes).
bool readableSoon(RawSocket const& socket, std::chrono::milliseconds limit = std::chrono::seconds(5));

/// Sends the message to an explicit destination, as `CMessage::send(host, port, transport)` does.
int sendTo(TestMessage& message, std::string const& text, char const* host, int port, unsigned char flags,
           SipError* err = nullptr);

} // namespace io_test
