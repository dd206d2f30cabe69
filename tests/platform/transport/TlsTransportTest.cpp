#include "DnsServer.h"
#include "Harness.h"
#include "TestPki.h"

#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/transport/CAdnsMngt.h>
#include <sip/platform/transport/CDosManager.h>
#include <sip/platform/transport/CTransportTls.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <tcl.h>

// The options below are given by designated initializers; the members left out keep their
// defaults, which is what GCC's warning would have us spell out.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace std::chrono_literals;
using namespace transport_test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

std::string const INVITE = "INVITE sip:bob@sip.example.test SIP/2.0\r\nCall-ID: tls-1\r\n\r\n";
std::string const OK = "SIP/2.0 200 OK\r\nCall-ID: tls-1\r\n\r\n";

class TlsTransport : public ::testing::Test
{
protected:
    void SetUp() override { CDosManager::GetInstance()->clear(); }

    struct Options
    {
        TestPki::Issued const* identity = nullptr;
        std::string trust;
        bool mutual = false;
        char checkCA = 1;
        char keepAlive = 0;
        int keepAlivePeriod = 0;
        char const* address = "127.0.0.1";
        char const* physical = "";
    };

    std::unique_ptr<CTransportTls> tls(RecordingReceiver& receiver, Options const& options)
    {
        return std::make_unique<CTransportTls>(
            options.address, options.physical, 0, &receiver, result, 0, 0, 0, 0, 0, 0, 1, options.mutual,
            options.keepAlive, options.keepAlivePeriod,
            options.identity ? options.identity->certificate.c_str() : "",
            options.identity ? options.identity->key.c_str() : "", options.trust.c_str(), options.checkCA);
    }

    static int send(CTransport& transport, std::string const& bytes, char const* host, int port,
                    char mayOpen = 1)
    {
        Tcl_Obj* object = bytesObject(bytes);
        int const sent = transport.send(host, port, object, mayOpen, -1);
        Tcl_DecrRefCount(object);
        return sent;
    }

    /// A client that trusts the test's CA sends an INVITE to the server; true once it arrived.
    bool inviteArrives(CTransport& client, CTransport& server, char const* host = "127.0.0.1")
    {
        std::size_t const received = serverSide.messages.size();
        std::size_t const closed = clientSide.closed.size();
        EXPECT_GT(send(client, INVITE, host, server.getPort()), 0);
        return runUntil([&] {
                   return serverSide.messages.size() > received || clientSide.closed.size() > closed;
               }) &&
               serverSide.messages.size() > received;
    }

    TestPki pki;
    TestPki::Issued serverIdentity = pki.issue("server", {"sip.example.test", "127.0.0.1"});
    TestPki::Issued clientIdentity = pki.issue("client", {"client.example.test"});
    RecordingReceiver serverSide;
    RecordingReceiver clientSide;
    int result = -1;
};

TEST_F(TlsTransport, CarriesMessagesBothWaysOverAVerifiedConnection)
{
    auto server = tls(serverSide, {.identity = &serverIdentity, .trust = pki.caFile()});
    EXPECT_EQ(result, CTransportTls::INIT_OK);
    auto client = tls(clientSide, {.identity = &clientIdentity, .trust = pki.caFolder()});
    EXPECT_EQ(result, CTransportTls::INIT_OK);

    ASSERT_TRUE(inviteArrives(*client, *server));
    EXPECT_EQ(serverSide.messages[0].bytes, INVITE);
    EXPECT_EQ(serverSide.messages[0].protocol, CTransport::TLS);
    EXPECT_EQ(clientSide.certificatesChecked, 1); // the application saw the verified server
    EXPECT_THAT(clientSide.peerNames, ElementsAre("127.0.0.1"));

    EXPECT_GT(send(*server, OK, "127.0.0.1", serverSide.messages[0].port, 0), 0);
    ASSERT_TRUE(runUntil([&] { return clientSide.messages.size() == 1; }));
    EXPECT_EQ(clientSide.messages[0].bytes, OK);
    EXPECT_EQ(client->getConnectionCount(), 1);
    EXPECT_THAT(clientSide.tlsErrors, IsEmpty());
}

TEST_F(TlsTransport, CarriesLargeMessagesWrittenInPiecesBothWays)
{
    auto server = tls(serverSide, {.identity = &serverIdentity});
    auto client = tls(clientSide, {.trust = pki.caFile()});
    auto large = [](char const* name, int seed) {
        std::string body(600 * 1024, '\0');
        for (std::size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<char>((i * 7 + seed) & 0xff); // NUL and high bytes too
        return std::string(name) +
               " sip:bob@127.0.0.1 SIP/2.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
               body;
    };
    // Queued before the handshake ends, then written as far as the socket takes each time.
    std::string const first = large("MESSAGE", 1);
    std::string const second = large("INFO", 2);
    EXPECT_EQ(send(*client, first, "127.0.0.1", server->getPort()), static_cast<int>(first.size()));
    EXPECT_EQ(send(*client, second, "127.0.0.1", server->getPort()), static_cast<int>(second.size()));
    ASSERT_TRUE(runUntil([&] { return serverSide.messages.size() == 2; }));
    EXPECT_TRUE(serverSide.messages[0].bytes == first);
    EXPECT_TRUE(serverSide.messages[1].bytes == second);

    std::string const answer = large("SIP/2.0 200 OK", 3);
    EXPECT_GT(send(*server, answer, "127.0.0.1", serverSide.messages[0].port, 0), 0);
    ASSERT_TRUE(runUntil([&] { return clientSide.messages.size() == 1; }));
    EXPECT_TRUE(clientSide.messages[0].bytes == answer);
    EXPECT_THAT(clientSide.closed, IsEmpty());
}

TEST_F(TlsTransport, SpeaksNothingOlderThanTls12EitherWay)
{
    // A peer whose application allows only TLS 1.0 and 1.1, at the lowest security level.
    auto oldOnly = [](TestPki::Issued const* identity) {
        return [identity](ssl_ctx_st* context) {
            SSL_CTX_set_security_level(context, 0);
            SSL_CTX_set_min_proto_version(context, TLS1_VERSION);
            SSL_CTX_set_max_proto_version(context, TLS1_1_VERSION);
            if (identity) {
                SSL_CTX_use_certificate_chain_file(context, identity->certificate.c_str());
                SSL_CTX_use_PrivateKey_file(context, identity->key.c_str(), SSL_FILETYPE_PEM);
            }
            return 0;
        };
    };
    // The floor is the transport's own, not only the system's default: the application finds it set.
    long floor = 0;
    serverSide.onConfig = [&](ssl_ctx_st* context) {
        floor = SSL_CTX_get_min_proto_version(context);
        return -4;
    };
    auto server = tls(serverSide, {.identity = &serverIdentity});
    EXPECT_EQ(floor, TLS1_2_VERSION);
    RecordingReceiver oldClientSide;
    oldClientSide.onConfig = oldOnly(nullptr);
    auto oldClient = tls(oldClientSide, {.checkCA = 0});
    EXPECT_GT(send(*oldClient, INVITE, "127.0.0.1", server->getPort()), 0);
    ASSERT_TRUE(runUntil([&] { return !serverSide.securityFailures.empty(); }));
    EXPECT_THAT(serverSide.tlsErrors, ElementsAre(HasSubstr("protocol")));
    EXPECT_THAT(serverSide.messages, IsEmpty());

    RecordingReceiver oldServerSide;
    oldServerSide.onConfig = oldOnly(&serverIdentity);
    auto oldServer = tls(oldServerSide, {});
    auto client = tls(clientSide, {.trust = pki.caFile()});
    EXPECT_FALSE(inviteArrives(*client, *oldServer));
    EXPECT_THAT(clientSide.tlsErrors, ElementsAre(HasSubstr("protocol")));
    EXPECT_THAT(oldServerSide.messages, IsEmpty());
}

TEST_F(TlsTransport, RefusesAServerThatAnUnknownCaSigned)
{
    auto rogueIdentity = pki.issue("rogue", {"127.0.0.1"}, true);
    auto server = tls(serverSide, {.identity = &rogueIdentity});
    auto client = tls(clientSide, {.trust = pki.caFile()});

    EXPECT_FALSE(inviteArrives(*client, *server));
    ASSERT_TRUE(runUntil([&] { return clientSide.closed.size() == 1; }));
    EXPECT_THAT(clientSide.tlsErrors, ElementsAre(HasSubstr("unable to get local issuer certificate")));
    EXPECT_THAT(clientSide.securityFailures, ElementsAre(CMessageReceiver::TLS_HANDSHAKE_FAILED));
    EXPECT_THAT(clientSide.notSent, ElementsAre(INVITE)); // for the communicator's fallback
    EXPECT_EQ(clientSide.certificatesChecked, 0);         // a failed verification is never overridden
}

TEST_F(TlsTransport, DeletingTheTransportWhenToldOfAFailureIsSafe)
{
    auto rogueIdentity = pki.issue("rogue", {"127.0.0.1"}, true);
    auto server = tls(serverSide, {.identity = &rogueIdentity});
    auto client = tls(clientSide, {.trust = pki.caFile()});
    clientSide.onTlsError = [&] {
        client.reset();
    };
    EXPECT_GT(send(*client, INVITE, "127.0.0.1", server->getPort()), 0);
    ASSERT_TRUE(runUntil([&] { return client == nullptr; }));
    runFor(20ms);
    EXPECT_EQ(clientSide.tlsErrors.size(), 1u);
    EXPECT_THAT(clientSide.securityFailures, IsEmpty()); // nothing is told once the transport is gone
    EXPECT_THAT(clientSide.closed, IsEmpty());
}

TEST_F(TlsTransport, AcceptsAnyServerWhenTheCaCheckIsOff)
{
    auto rogueIdentity = pki.issue("rogue", {"192.0.2.9"}, true);
    auto server = tls(serverSide, {.identity = &rogueIdentity});
    auto client = tls(clientSide, {.trust = pki.caFile(), .checkCA = 0});
    EXPECT_TRUE(inviteArrives(*client, *server));
}

TEST_F(TlsTransport, ChecksTheServerAgainstTheDomainThatWasDialled)
{
    auto namedOnly = pki.issue("named", {"sip.example.test"});
    auto server = tls(serverSide, {.identity = &namedOnly});
    auto client = tls(clientSide, {.trust = pki.caFile()});
    // Dialled by its address, the server's certificate does not match.
    EXPECT_FALSE(inviteArrives(*client, *server));
    EXPECT_THAT(clientSide.tlsErrors, ElementsAre(HasSubstr("mismatch")));

    // Dialled by a name that resolves to it, it does.
    DnsServer dns({"host-record=sip.example.test,127.0.0.1"});
    CAdnsMngt resolver(3, 5, 1, 1, 600, nullptr, nullptr, nullptr);
    bool resolved = false;
    ASSERT_EQ(resolver.firstDnsQuery(
                  CBrvStr("sip.example.test"), CTransport::TLS, 0, CBrvStr(dns.address().c_str()),
                  CBrvStr(""), [](void* done) { *static_cast<bool*>(done) = true; }, &resolved, nullptr),
              1);
    ASSERT_TRUE(runUntil([&] { return resolved; }));
    EXPECT_TRUE(inviteArrives(*client, *server));
    EXPECT_THAT(clientSide.peerNames, Contains("sip.example.test"));
}

TEST_F(TlsTransport, MutualAuthenticationRequiresAVerifiedClientCertificate)
{
    auto server = tls(serverSide, {.identity = &serverIdentity, .trust = pki.caFile(), .mutual = true});
    auto anonymous = tls(clientSide, {.trust = pki.caFile()});
    EXPECT_FALSE(inviteArrives(*anonymous, *server));
    ASSERT_TRUE(runUntil([&] { return !serverSide.securityFailures.empty(); }));
    EXPECT_THAT(serverSide.tlsErrors, ElementsAre(HasSubstr("certificate")));

    RecordingReceiver rogueSide;
    auto rogueIdentity = pki.issue("rogue-client", {"client.example.test"}, true);
    auto rogue = tls(rogueSide, {.identity = &rogueIdentity, .trust = pki.caFile()});
    EXPECT_GT(send(*rogue, INVITE, "127.0.0.1", server->getPort()), 0);
    ASSERT_TRUE(runUntil([&] { return serverSide.securityFailures.size() == 2; }));
    EXPECT_THAT(serverSide.messages, IsEmpty());

    RecordingReceiver goodSide;
    auto good = tls(goodSide, {.identity = &clientIdentity, .trust = pki.caFile()});
    EXPECT_GT(send(*good, INVITE, "127.0.0.1", server->getPort()), 0);
    ASSERT_TRUE(runUntil([&] { return serverSide.messages.size() == 1; }));
    EXPECT_EQ(serverSide.certificatesChecked, 1);
}

TEST_F(TlsTransport, AsksTheApplicationAboutEachPeer)
{
    // Mutual authentication asked of the application, though the transport was made without it.
    serverSide.mutual = 1;
    auto server = tls(serverSide, {.identity = &serverIdentity, .trust = pki.caFile()});
    auto anonymous = tls(clientSide, {.trust = pki.caFile()});
    EXPECT_FALSE(inviteArrives(*anonymous, *server));

    // A peer for which the application turns TLS off is refused before any handshake.
    serverSide.mutual = 0;
    serverSide.tlsEnabled = 0;
    RecordingReceiver otherSide;
    auto other = tls(otherSide, {.trust = pki.caFile()});
    EXPECT_GT(send(*other, INVITE, "127.0.0.1", server->getPort()), 0);
    ASSERT_TRUE(runUntil([&] { return serverSide.securityFailures.size() == 2; }));
    EXPECT_EQ(serverSide.securityFailures[1], CMessageReceiver::TLS_PEER_REFUSED);

    // With one context per connection, each connection has the application set one up.
    serverSide.tlsEnabled = 1;
    serverSide.multiContext = 1;
    int const before = serverSide.contextsConfigured;
    RecordingReceiver thirdSide;
    auto third = tls(thirdSide, {.trust = pki.caFile()});
    EXPECT_GT(send(*third, INVITE, "127.0.0.1", server->getPort()), 0);
    ASSERT_TRUE(runUntil([&] { return serverSide.messages.size() == 1; }));
    EXPECT_EQ(serverSide.contextsConfigured, before + 1);
}

TEST_F(TlsTransport, LetsTheApplicationRefuseAVerifiedPeer)
{
    auto server = tls(serverSide, {.identity = &serverIdentity});
    auto client = tls(clientSide, {.trust = pki.caFile()});
    clientSide.checkAnswer = 1;
    EXPECT_FALSE(inviteArrives(*client, *server));
    EXPECT_THAT(clientSide.securityFailures, ElementsAre(CMessageReceiver::TLS_CERTIFICATE_REFUSED));
}

TEST_F(TlsTransport, RaisesAnAlarmNamingAFileThatCannotBeUsed)
{
    AlarmCatcher catcher;
    TestPki::Issued missing{pki.folder() + "/missing.pem", pki.folder() + "/missing.key"};
    auto noCertificate = tls(serverSide, {.identity = &missing});
    EXPECT_EQ(result, CTransportTls::INIT_BAD_CERTIFICATE);
    TestPki::Issued mismatched{serverIdentity.certificate, clientIdentity.key};
    auto wrongKey = tls(serverSide, {.identity = &mismatched});
    EXPECT_EQ(result, CTransportTls::INIT_BAD_CERTIFICATE);
    auto noTrust = tls(serverSide, {.identity = &serverIdentity, .trust = pki.folder() + "/none"});
    EXPECT_EQ(result, CTransportTls::INIT_BAD_TRUST_STORE);
    ASSERT_EQ(catcher.alarms.size(), 3u);
    EXPECT_THAT(catcher.alarms[0], HasSubstr("certificate " + missing.certificate));
    EXPECT_THAT(catcher.alarms[1], HasSubstr("private key " + clientIdentity.key));
    EXPECT_THAT(catcher.alarms[2], HasSubstr("trust store " + pki.folder() + "/none"));
}

TEST_F(TlsTransport, DoesNotListenWithoutItsCertificateAndKey)
{
    std::string const garbage = pki.folder() + "/garbage.pem";
    std::FILE* file = std::fopen(garbage.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("not a certificate\n", file);
    std::fclose(file);
    struct Case
    {
        char const* what;
        TestPki::Issued files;
        std::string named; // in the alarm
    };
    Case const cases[] = {
        {"missing certificate", {pki.folder() + "/missing.pem", serverIdentity.key}, "certificate "},
        {"garbage certificate", {garbage, serverIdentity.key}, "certificate " + garbage},
        {"folder as certificate", {pki.folder(), serverIdentity.key}, "certificate " + pki.folder()},
        {"missing key", {serverIdentity.certificate, pki.folder() + "/missing.key"}, "private key "},
        {"key of another certificate", {serverIdentity.certificate, clientIdentity.key}, "private key "},
    };
    for (Case const& one : cases) {
        AlarmCatcher catcher;
        auto server = tls(serverSide, {.identity = &one.files, .trust = pki.caFile()});

        EXPECT_EQ(result, CTransportTls::INIT_BAD_CERTIFICATE) << one.what;
        EXPECT_EQ(server->isListening(), 0) << one.what;
        EXPECT_EQ(server->getPort(), 0) << one.what;
        EXPECT_THAT(catcher.alarms, ElementsAre(HasSubstr(one.named))) << one.what;
    }
    // Without a certificate it still opens connections as a client.
    AlarmCatcher catcher;
    auto server = tls(serverSide, {.identity = &serverIdentity});
    auto client = tls(clientSide, {.identity = &cases[0].files, .trust = pki.caFile()});
    EXPECT_TRUE(inviteArrives(*client, *server));
}

TEST_F(TlsTransport, LetsTheApplicationSetUpTheContext)
{
    serverSide.onConfig = [&](ssl_ctx_st* context) {
        SSL_CTX_use_certificate_chain_file(context, serverIdentity.certificate.c_str());
        SSL_CTX_use_PrivateKey_file(context, serverIdentity.key.c_str(), SSL_FILETYPE_PEM);
        return 0;
    };
    AlarmCatcher catcher;
    TestPki::Issued bogus{"/nonexistent.pem", "/nonexistent.key"};
    auto server = tls(serverSide, {.identity = &bogus}); // not loaded: the application did it
    EXPECT_EQ(result, CTransportTls::INIT_OK);
    auto client = tls(clientSide, {.trust = pki.caFile()});
    EXPECT_TRUE(inviteArrives(*client, *server));

    serverSide.onConfig = [](ssl_ctx_st*) {
        return -1;
    };
    auto refused = tls(serverSide, {.identity = &serverIdentity});
    EXPECT_EQ(result, CTransportTls::INIT_CONTEXT_REFUSED);
    EXPECT_EQ(refused->isListening(), 0);
    EXPECT_EQ(catcher.alarms.size(), 1u);
}

TEST_F(TlsTransport, SendsKeepAlivesOnItsConnections)
{
    CTestClock clock;
    auto server = tls(serverSide, {.identity = &serverIdentity});
    auto client = tls(clientSide, {.trust = pki.caFile(), .keepAlive = 1, .keepAlivePeriod = 1000});
    EXPECT_GT(send(*client, INVITE, "127.0.0.1", server->getPort()), 0);
    ASSERT_TRUE(runUntil([&] { return serverSide.messages.size() == 1; }, 5s, &clock));
    clock.advance(999ms);
    runFor(20ms, &clock);
    EXPECT_EQ(serverSide.messages.size(), 1u);
    clock.advance(1ms);
    ASSERT_TRUE(runUntil([&] { return serverSide.messages.size() == 2; }, 5s, &clock));
    EXPECT_EQ(serverSide.messages[1].bytes, "\r\n\r\n");
}

TEST_F(TlsTransport, GivesUpAConnectOrAHandshakeThatNeverEnds)
{
    CTestClock clock;
    auto client = tls(clientSide, {.trust = pki.caFile()});
    client->setConnectTimeoutMilliS(2000);
    // A peer that drops the SYN: a plain close with the queued message, no TLS failure.
    DeafListener deaf;
    EXPECT_GT(send(*client, INVITE, "127.0.0.1", deaf.port()), 0);
    runFor(50ms, &clock);
    clock.advance(2000ms);
    ASSERT_EQ(clientSide.closed.size(), 1u);
    EXPECT_THAT(clientSide.notSent, ElementsAre(INVITE));
    EXPECT_THAT(clientSide.tlsErrors, IsEmpty());

    // A peer that takes the connection but never answers the ClientHello: a TLS failure.
    RawSocket mute = RawSocket::tcpListener();
    EXPECT_GT(send(*client, INVITE, "127.0.0.1", mute.port()), 0);
    RawSocket accepted = mute.accept();
    runFor(50ms, &clock);
    EXPECT_EQ(clientSide.closed.size(), 1u);
    clock.advance(2000ms);
    ASSERT_EQ(clientSide.closed.size(), 2u);
    EXPECT_THAT(clientSide.notSent, ElementsAre(INVITE, INVITE));
    EXPECT_THAT(clientSide.tlsErrors, ElementsAre("TLS handshake timed out"));
    EXPECT_THAT(clientSide.securityFailures, ElementsAre(CMessageReceiver::TLS_HANDSHAKE_FAILED));

    // A client that connects to the server and never starts its handshake holds nothing for long.
    auto server = tls(serverSide, {.identity = &serverIdentity});
    RawSocket silent = RawSocket::tcpConnect("127.0.0.1", server->getPort());
    ASSERT_TRUE(runUntil([&] { return server->getConnectionCount() == 1; }, 5s, &clock));
    clock.advance(std::chrono::milliseconds(CTransportTcp::DEFAULT_CONNECT_TIMEOUT_MS));
    ASSERT_EQ(serverSide.closed.size(), 1u);
    EXPECT_EQ(server->getConnectionCount(), 0);
    EXPECT_EQ(silent.read(), "");
}

TEST_F(TlsTransport, ListensOnThePhysicalAddressWhenOneIsSet)
{
    auto server =
        tls(serverSide, {.identity = &serverIdentity, .address = "192.0.2.1", .physical = "127.0.0.1"});
    EXPECT_EQ(result, CTransportTls::INIT_OK);
    EXPECT_STREQ(server->getAddress(), "127.0.0.1");
    auto client = tls(clientSide, {.trust = pki.caFile()});
    EXPECT_TRUE(inviteArrives(*client, *server));
}

} // namespace
