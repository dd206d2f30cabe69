/*
 * Sends messages from a communicator over TLS to a real TLS transport on the loopback and checks
 * what arrives, what is captured and what is reported as failed. The fixture configures the stack,
 * builds the communicator on it and lets each test start a peer with a certificate of its choice.
 * A send only starts the work: the tests then turn the event loop until the peer's receiver holds
 * the message or the sender hears of a failure.
 */
#include "IoTesting.h"
#include "platform/transport/TestPki.h"

#include <sip/platform/transport/CDosManager.h>
#include <sip/platform/transport/CTransportTls.h>
#include <sip/stack/Logger.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace io_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using transport_test::RecordingReceiver;
using transport_test::runUntil;
using transport_test::TestPki;

namespace {

/// A configuration whose application hears of TLS failures.
class TlsConfiguration : public LoopbackConfiguration
{
public:
    void sipTlsErrorEvent(char const* remote, char const* error) override { errors.push_back(error); }
    std::vector<std::string> errors;
};

/// Whether a socket can be bound to ::1.
bool haveIpv6Loopback()
{
    int const fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    // The port stays 0, so the system picks a free one and a busy port cannot make the bind fail.
    bool const bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

class TlsSend : public ::testing::Test
{
protected:
    TlsSend()
    {
        // The manager is one instance for the whole process, so what earlier tests left in it
        // would otherwise reach this one.
        CDosManager::GetInstance()->clear();
        mng.setActivationSIPTLS(true);
        mng.setTransportServerCertificatePath(stackIdentity.certificate.c_str());
        mng.setTransportServerPrivateKeyPath(stackIdentity.key.c_str());
        mng.setTransportCACertificatePath(pki.caFile().c_str());
        capture.enablePcap(capturePath.c_str());
        mng.setSecureLog(&capture);
        // Comes after the TLS settings because the communicator opens its transports from the
        // configuration while it is built.
        ioCom = std::make_unique<CIOCom>(&mng, nullptr);
        mng.setIOCom(ioCom.get());
    }

    std::unique_ptr<CTransportTls> peer(TestPki::Issued const& identity, char const* host = "127.0.0.1")
    {
        int result = -1;
        return std::make_unique<CTransportTls>(host, "", 0, &peerSide, result, 0, 0, 0, 0, 0, 0, 1, false, 0,
                                               0, identity.certificate.c_str(), identity.key.c_str(),
                                               pki.caFile().c_str(), 1);
    }

    std::uintmax_t captured() const { return std::filesystem::file_size(capturePath); }

    // The order of the members matters: the identities and the capture path are made from pki, and
    // ioCom is destroyed before the configuration and the log that it works with.
    TestPki pki;
    TestPki::Issued stackIdentity = pki.issue("stack", {"127.0.0.1"});
    TestPki::Issued peerIdentity = pki.issue("peer", {"127.0.0.1"});
    std::string capturePath = pki.folder() + "/capture.pcap";
    Logger capture;
    TlsConfiguration mng;
    std::unique_ptr<CIOCom> ioCom;
    RecordingReceiver peerSide;
};

TEST_F(TlsSend, SendsOverTlsAndCapturesOnlyTlsMessages)
{
    ASSERT_NE(ioCom->getTransportTls(ETH_0), nullptr);
    auto server = peer(peerIdentity);
    TestMessage message(&mng);
    message.transport = CTransport::TLS;
    message.port = server->getPort();
    std::string const text = requestText(500);
    std::uintmax_t const empty = captured();

    EXPECT_EQ(message.send(text), 1);
    ASSERT_TRUE(runUntil([&] { return peerSide.messages.size() == 1; }));
    EXPECT_EQ(peerSide.messages[0].bytes, text);
    std::uintmax_t const withTls = captured();
    // Strictly more than the text, since a capture record also has a header of its own.
    EXPECT_GT(withTls, empty + text.size());

    RawSocket udpPeer = RawSocket::udp();
    TestMessage overUdp(&mng);
    overUdp.port = udpPeer.port();
    EXPECT_EQ(overUdp.send(text), 1);
    // Shows that the UDP message really left, so the unchanged file size below cannot come from a
    // send that did nothing.
    EXPECT_EQ(udpPeer.receiveFrom().first, text);
    EXPECT_EQ(captured(), withTls);
}

TEST_F(TlsSend, SendsToAnIpv6Peer)
{
    if (!haveIpv6Loopback())
        GTEST_SKIP() << "this host has no IPv6 loopback";
    // A stack of both families: its one TLS transport opens the connection toward ::1.
    mng.setStackIpAddress_v6("::1", ETH_0);
    // The communicator already has its transports, so the new address counts only once they are
    // set up again.
    ioCom->reinitTransport(&mng);
    auto server = peer(pki.issue("peer-v6", {"::1"}), "::1");
    ASSERT_TRUE(server->isListening());
    TestMessage message(&mng);
    message.transport = CTransport::TLS;
    message.host = "::1";
    message.port = server->getPort();
    std::string const text = requestText(300);

    EXPECT_EQ(message.send(text), 1);
    // A failure ends the wait too, so the next check shows its code instead of a bare timeout.
    ASSERT_TRUE(runUntil([&] { return peerSide.messages.size() == 1 || !message.failures.empty(); }));
    EXPECT_THAT(message.failures, ::testing::IsEmpty());
    ASSERT_EQ(peerSide.messages.size(), 1U);
    EXPECT_EQ(peerSide.messages[0].bytes, text);
    EXPECT_EQ(peerSide.messages[0].source, "::1");
}

TEST_F(TlsSend, AnswersToTheAdvertisedPortOnceTheRequestsConnectionIsGone)
{
    auto server = peer(peerIdentity);
    TestMessage message(&mng);
    message.request = false;
    message.transport = CTransport::TLS;
    message.port = server->getPort();
    // Nothing is connected from this port, so the answer can arrive only through a new connection
    // to message.port, where the server listens.
    message.emitPort = freeSipPort(); // the request's connection has closed
    std::string const text = "SIP/2.0 200 OK\r\nContent-Length: 0\r\n\r\n";

    EXPECT_EQ(message.send(text), 1);
    ASSERT_TRUE(runUntil([&] { return peerSide.messages.size() == 1 || !message.failures.empty(); }));
    EXPECT_THAT(message.failures, ::testing::IsEmpty());
    ASSERT_EQ(peerSide.messages.size(), 1U);
    EXPECT_EQ(peerSide.messages[0].bytes, text);
}

TEST_F(TlsSend, ReportsAPeerThatFailsVerificationAfterTheSendAsUnavailable)
{
    // The certificate names the right address, so what fails is its issuer, which the stack does
    // not find in its CA file.
    auto rogue = pki.issue("rogue", {"127.0.0.1"}, true);
    auto server = peer(rogue);
    TestMessage message(&mng);
    message.transport = CTransport::TLS;
    message.port = server->getPort();

    // Still 1: the message is accepted before the handshake has shown the peer's certificate, and
    // the refusal comes later through failures.
    EXPECT_EQ(message.send(requestText(300)), 1);

    ASSERT_TRUE(runUntil([&] { return !message.failures.empty(); }));
    // Exactly one report for the one message, with the code for unavailable.
    EXPECT_THAT(message.failures, ElementsAre(503));
    EXPECT_THAT(mng.errors, ElementsAre(HasSubstr("unable to get local issuer certificate")));
}

} // namespace
