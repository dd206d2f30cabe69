// A call placed over TLS to a name: the communicator resolves it and the TLS transport verifies the
// server against that name, not against the address it resolved to. The configuration is asked
// for the peer's parameters with the dialled name, and a server whose certificate names another
// host is refused and reported to the call as unavailable.

#include "LoopbackName.h"

#include "platform/transport/Harness.h"
#include "platform/transport/TestPki.h"

#include "message/MessageTesting.h"

#include <sip/message/CRequest.h>
#include <sip/platform/transport/CDosManager.h>
#include <sip/platform/transport/CTransportTls.h>
#include <sip/services/CProxiedRequestService.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace io_test;
using ::testing::Contains;
using ::testing::HasSubstr;
using transport_test::TestPki;

namespace {

/// A configuration whose application hears what the TLS transport asks and reports.
class WatchingConfiguration : public LoopbackConfiguration
{
public:
    int onGetSSLCtxParam(char const*, int*, int*, int*, char* name) override
    {
        names.emplace_back(name ? name : "");
        return 0;
    }
    void sipTlsErrorEvent(char const*, char const* error) override { errors.emplace_back(error); }

    std::vector<std::string> names;
    std::vector<std::string> errors;
};

class TlsDialledName : public ::testing::Test
{
protected:
    TlsDialledName()
    {
        CDosManager::GetInstance()->clear();
        auto configuration = std::make_unique<WatchingConfiguration>();
        watching = configuration.get();
        ana = std::make_unique<RunningStack>(
            [&](LoopbackConfiguration& mng) {
                mng.setActivationSIPTLS(true);
                mng.setTransportServerCertificatePath(stackIdentity.certificate.c_str());
                mng.setTransportServerPrivateKeyPath(stackIdentity.key.c_str());
                mng.setTransportCACertificatePath(pki.caFile().c_str());
                mng.setTransportCheckCACertificate(1);
                peerName.prepare(mng);
            },
            std::move(configuration));
    }

    /// A TLS server at the peer's address with a certificate for the names.
    std::unique_ptr<CTransportTls> server(std::vector<std::string> const& names)
    {
        identity = pki.issue("peer", names);
        int result = -1;
        return std::make_unique<CTransportTls>(peerName.address.c_str(), "", 0, &peerSide, result, 0, 0, 0, 0,
                                               0, 0, 1, false, 0, 0, identity.certificate.c_str(),
                                               identity.key.c_str(), pki.caFile().c_str(), 1);
    }

    /// Calls the user at the server by its name and turns the loop until `done` holds.
    bool callByName(CTransportTls const& tls, std::string const& callId, std::function<bool()> const& done)
    {
        std::string const uri =
            "sip:bob@" + peerName.name + ":" + std::to_string(tls.getPort()) + ";transport=tls";
        if (ana->call(CSipAddrSpec(uri.c_str()), callId) != 0)
            return false;
        return transport_test::runUntil(
            [&] {
                settleNow(clock, {ana->application.get()});
                return done();
            },
            std::chrono::seconds(5), &clock);
    }

    CTestClock clock;
    LoopbackName const peerName{"tls-peer.sip.test", "127.0.0.54"};
    TestPki pki;
    TestPki::Issued stackIdentity = pki.issue("stack", {"127.0.0.1"});
    TestPki::Issued identity;
    transport_test::RecordingReceiver peerSide;
    WatchingConfiguration* watching = nullptr;
    std::unique_ptr<RunningStack> ana;
};

TEST_F(TlsDialledName, VerifiesTheServerByTheNameThatWasCalled)
{
    ASSERT_TRUE(peerName.dns.isRunning());
    // The certificate names the host only, not its address.
    auto tls = server({peerName.name});

    ASSERT_TRUE(callByName(*tls, "dialled@127.0.0.1", [&] { return !peerSide.messages.empty(); }));
    EXPECT_THAT(peerSide.messages[0].bytes, HasSubstr("INVITE sip:bob@" + peerName.name));
    EXPECT_THAT(watching->names, Contains(peerName.name));
    EXPECT_TRUE(watching->errors.empty());
}

TEST_F(TlsDialledName, RefusesAServerCertifiedForAnotherName)
{
    ASSERT_TRUE(peerName.dns.isRunning());
    auto tls = server({"other.sip.test", peerName.address});

    ASSERT_TRUE(callByName(*tls, "mismatch@127.0.0.1", [&] {
        return !ana->application->outcomes["mismatch@127.0.0.1"].failure.empty();
    }));
    EXPECT_EQ(ana->application->outcomes["mismatch@127.0.0.1"].failure, "send failed 503");
    EXPECT_THAT(watching->errors, Contains(HasSubstr("mismatch")));
    EXPECT_TRUE(peerSide.messages.empty());
}

TEST_F(TlsDialledName, RecordRoutesAForwardedRequestForTheTransportItLeavesOn)
{
    ASSERT_TRUE(peerName.dns.isRunning());
    auto tls = server({peerName.name});
    // Forwarded over TLS towards a sip URI that names no transport: it stays TLS.
    CRequest* received =
        new CRequest(testing_message::decode("INVITE sip:bob@127.0.0.1 SIP/2.0\n"
                                             "Via: SIP/2.0/TLS 127.0.0.8:5061;branch=z9hG4bKup\n"
                                             "From: <sip:ana@example.com>;tag=a1\n"
                                             "To: <sip:bob@example.net>\n"
                                             "Call-ID: routed@127.0.0.8\n"
                                             "CSeq: 1 INVITE\n"
                                             "Contact: <sips:ana@127.0.0.8>\n"
                                             "Max-Forwards: 70\n"
                                             "Content-Length: 0\n\n"),
                     ana->mng.get());
    std::string const target = "sip:bob@" + peerName.name + ":" + std::to_string(tls->getPort());
    CSipAddrSpec const uri(target.c_str());
    CProxiedRequestService service(received, &uri, 1, nullptr, 0);
    CBrvList services;
    services.push_back(&service);
    CContextID context;
    CSipAddrSpec const from = ana->uri("ana");
    ASSERT_EQ(
        ana->application->createContext("routed@127.0.0.8", &from, nullptr, &uri, nullptr, nullptr, context),
        0);
    context.setTransport(CTransport::TLS);
    ASSERT_EQ(ana->application->makeCall(context, &services), 0);

    ASSERT_TRUE(transport_test::runUntil(
        [&] {
            settleNow(clock, {ana->application.get()});
            return !peerSide.messages.empty();
        },
        std::chrono::seconds(5), &clock));
    std::string const tlsPort = std::to_string(ana->mng->getStackPort(CTransport::TLS, ETH_0));
    EXPECT_THAT(peerSide.messages[0].bytes,
                HasSubstr("Record-Route: <sip:127.0.0.1:" + tlsPort + ";lr;transport=TLS>"));
    EXPECT_THAT(peerSide.messages[0].bytes, HasSubstr("Via: SIP/2.0/TLS 127.0.0.1:" + tlsPort + ";branch="));
    CMessage::release(received);
}

} // namespace
