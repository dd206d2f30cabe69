// A call between the examples over TLS: both sides take a certificate made for the test, and the
// caller checks the answerer's against it.

#include "Peers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace e2e {
namespace {

using ::testing::HasSubstr;

TEST(Tls, CarriesACallBetweenTheExamples)
{
    std::string const key = temporaryPath("tls-key.pem");
    std::string const certificate = temporaryPath("tls-certificate.pem");
    ASSERT_TRUE(makeIdentity(certificate, key));
    std::string const config =
        writeFile("tls.cfg", "TransportServerCertificatePath " + certificate +
                                 "\nTransportServerPrivateKeyPath " + key + "\nTransportCACertificatePath " +
                                 certificate + "\nTransportCheckCACertificate 1\n");
    unsigned short port = 0;
    auto answerer = startExample("sip-answer", {"--tls", "--config", config}, port);
    ASSERT_THAT(answerer->out(), HasSubstr("(TLS)")) << answerer->describe();

    Process caller({example("sip-call"), "--tls", "--config", config, "--listen",
                    "127.0.0.1:" + std::to_string(freePort()),
                    "sip:service@127.0.0.1:" + std::to_string(port + 1) + ";transport=tls"});

    EXPECT_EQ(caller.waitExit(), 0) << caller.describe() << "\n" << answerer->describe();
    EXPECT_EQ(answerer->stop(), 0) << answerer->describe();
    for (char const* method : {" TLS INVITE sip:", " TLS ACK sip:", " TLS BYE sip:"})
        EXPECT_THAT(answerer->out(), HasSubstr(method)) << answerer->describe();
}

TEST(Tls, RefusesToStartWithoutItsCertificateAndKeyAndSaysWhy)
{
    std::string const key = temporaryPath("own-key.pem");
    std::string const certificate = temporaryPath("own-certificate.pem");
    std::string const otherKey = temporaryPath("other-key.pem");
    ASSERT_TRUE(makeIdentity(certificate, key));
    ASSERT_TRUE(makeIdentity(temporaryPath("other-certificate.pem"), otherKey));
    std::string const garbage = writeFile("garbage.pem", "not a certificate\n");
    std::string const missing = temporaryPath("missing.pem");
    std::string const folder = SIP_SCENARIOS;
    struct Case
    {
        char const* what;
        std::string certificate;
        std::string key;
        std::string named; // in the reason
    };
    Case const cases[] = {
        {"missing certificate", missing, key, "certificate " + missing},
        {"garbage certificate", garbage, key, "certificate " + garbage},
        {"folder as certificate", folder, key, "certificate " + folder},
        {"missing key", certificate, missing, "private key " + missing},
        {"key of another certificate", certificate, otherKey, "private key " + otherKey},
    };
    for (Case const& one : cases) {
        std::string const config =
            writeFile("bad-tls.cfg", "TransportServerCertificatePath " + one.certificate +
                                         "\nTransportServerPrivateKeyPath " + one.key +
                                         "\nTransportCACertificatePath " + certificate + "\n");
        unsigned short const port = freePort();
        Process answerer({example("sip-answer"), "--tls", "--config", config, "--listen",
                          "127.0.0.1:" + std::to_string(port)});

        EXPECT_EQ(answerer.waitExit(), 1) << one.what << "\n" << answerer.describe();
        EXPECT_EQ(answerer.out(), "") << one.what;
        EXPECT_THAT(answerer.err(), HasSubstr("cannot listen on 127.0.0.1:" + std::to_string(port + 1) +
                                              " over TLS: " + one.named))
            << one.what;
        EXPECT_EQ(std::count(answerer.err().begin(), answerer.err().end(), '\n'), 1) << one.what;
    }

    // A trust store that is not there is said, and the answerer still serves.
    std::string const config = writeFile(
        "no-trust.cfg", "TransportServerCertificatePath " + certificate + "\nTransportServerPrivateKeyPath " +
                            key + "\nTransportCACertificatePath " + missing + "\n");
    unsigned short port = 0;
    auto answerer = startExample("sip-answer", {"--tls", "--config", config}, port);
    EXPECT_THAT(answerer->out(), HasSubstr("(TLS)")) << answerer->describe();
    EXPECT_EQ(answerer->stop(), 0) << answerer->describe();
    EXPECT_THAT(answerer->err(), HasSubstr("trust store " + missing)) << answerer->describe();
}

} // namespace
} // namespace e2e
