// A call between the examples over TLS: both sides take a certificate made for the test, and the
// caller checks the answerer's against it.

#include "Peers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace e2e {
namespace {

using ::testing::HasSubstr;

TEST(Tls, CarriesACallBetweenTheExamples)
{
    std::string const key = temporaryPath("tls-key.pem");
    std::string const certificate = temporaryPath("tls-certificate.pem");
    Process openssl({SIP_OPENSSL, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                     certificate, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                     "subjectAltName=IP:127.0.0.1"});
    ASSERT_EQ(openssl.waitExit(), 0) << openssl.describe();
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

} // namespace
} // namespace e2e
