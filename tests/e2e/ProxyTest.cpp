// sip-proxy between two parties: SIPp's caller and answerer, SIPp's caller and sip-answer for a
// CANCEL, and sip-call and sip-answer, over UDP and TCP. Every request goes through the proxy, which
// record-routes the INVITE. Before a target that never answers or cannot be reached, the proxy
// answers SIPp's caller itself.

#include "Peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// sip-proxy on a free loopback port in front of a callee, and the calls through it that the
/// fixtures share. A fixture says how the proxy reaches the callee and over which transport.
class ProxyInFront
{
protected:
    virtual ~ProxyInFront() = default;
    virtual Transport transport() const = 0;
    /// The proxy's --to for the callee's port.
    virtual std::string calleeUri(unsigned short port) const = 0;
    /// The proxy's arguments before --to.
    virtual std::vector<std::string> proxyOptions() const { return {}; }

    /// Starts the proxy in front of the port.
    std::unique_ptr<Process> proxyTo(unsigned short port)
    {
        std::vector<std::string> arguments = proxyOptions();
        arguments.insert(arguments.end(), {"--to", calleeUri(port)});
        auto proxy = startExample("sip-proxy", arguments, proxyPort);
        EXPECT_TRUE(proxy->waitForOutput("forwarding to")) << proxy->describe();
        return proxy;
    }
    std::string proxyAddress() const { return "127.0.0.1:" + std::to_string(proxyPort); }

    /// The proxy and the callee of a call through it, both ended.
    struct Ended
    {
        unsigned short calleePort = 0;
        std::unique_ptr<Process> proxy;
        std::unique_ptr<Process> callee;
        /// What the callee received, when it is SIPp.
        std::string received;
    };

    /// SIPp's caller calls SIPp's answerer through the proxy; the answerer writes what it receives
    /// to the log. Each of the three ends well.
    Ended sippCallsSippsAnswerer(char const* log)
    {
        Sipp answerer{.scenario = "answer.xml", .transport = transport(), .messages = temporaryPath(log)};
        auto uas = answerer.start();
        auto proxy = proxyTo(answerer.port);
        Sipp caller{.scenario = "uac", .transport = transport(), .remote = proxyAddress()};
        auto uac = caller.start();

        EXPECT_EQ(uac->waitExit(), 0) << uac->describe() << "\n" << proxy->describe();
        EXPECT_EQ(uas->waitExit(), 0) << uas->describe() << "\n" << proxy->describe();
        EXPECT_EQ(proxy->stop(), 0) << proxy->describe();
        return {answerer.port, std::move(proxy), std::move(uas), readFile(answerer.messages)};
    }

    /// SIPp cancels through the proxy a call to sip-answer, which rings for the milliseconds
    /// given: each ends well, and sip-answer ends the INVITE with 487.
    Ended sippCancelsACallToSipAnswer(char const* ring)
    {
        unsigned short answerPort = 0;
        auto answerer = startExample("sip-answer", {"--ring", ring}, answerPort);
        auto proxy = proxyTo(answerPort);
        Sipp caller{.scenario = "cancel.xml", .transport = transport(), .remote = proxyAddress()};
        auto uac = caller.start();

        EXPECT_EQ(uac->waitExit(), 0) << uac->describe() << "\n"
                                      << proxy->describe() << "\n"
                                      << answerer->describe();
        EXPECT_EQ(proxy->stop(), 0) << proxy->describe();
        EXPECT_EQ(answerer->stop(), 0) << answerer->describe();
        EXPECT_THAT(answerer->out(), HasSubstr("SIP/2.0 487 Request Terminated"));
        return {answerPort, std::move(proxy), std::move(answerer), {}};
    }

    unsigned short proxyPort = 0;
};

/// The proxy in front of a callee at its address, over the transport of the test.
class Proxy : public ::testing::TestWithParam<Transport>, protected ProxyInFront
{
protected:
    Transport transport() const override { return GetParam(); }
    std::string calleeUri(unsigned short port) const override
    {
        return "sip:127.0.0.1:" + std::to_string(port) + GetParam().uriParam;
    }
};

TEST_P(Proxy, CarriesSippsCallToSippsAnswererAndRecordRoutesIt)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    Ended const call = sippCallsSippsAnswerer("answerer.log");

    // The INVITE reached the answerer with the proxy's Record-Route and Via on top.
    EXPECT_THAT(call.received, HasSubstr("INVITE sip:service@127.0.0.1:" + std::to_string(call.calleePort)));
    EXPECT_THAT(call.received, HasSubstr("Record-Route: <sip:" + proxyAddress()));
    EXPECT_THAT(call.received,
                HasSubstr("Via: SIP/2.0/" + std::string(GetParam().tcp ? "TCP " : "UDP ") + proxyAddress()));
    for (char const* method : {"INVITE", "ACK", "BYE"})
        EXPECT_THAT(call.proxy->out(),
                    HasSubstr(std::string("-> 127.0.0.1:") + std::to_string(call.calleePort) +
                              (GetParam().tcp ? " TCP " : " UDP ") + method));
}

TEST_P(Proxy, PassesACancelOnAndThe487Back)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    // The answerer rings long enough for the CANCEL to find the INVITE unanswered.
    Ended const call = sippCancelsACallToSipAnswer("10000");

    std::string const toAnswerer =
        "127.0.0.1:" + std::to_string(call.calleePort) + (GetParam().tcp ? " TCP " : " UDP ");
    EXPECT_THAT(call.proxy->out(), HasSubstr("-> " + toAnswerer + "CANCEL"));
    EXPECT_THAT(call.proxy->out(), HasSubstr("<- " + toAnswerer + "SIP/2.0 487"));
}

TEST_P(Proxy, CarriesSipCallToSipAnswerAndBack)
{
    unsigned short answerPort = 0;
    auto answerer = startExample("sip-answer", {}, answerPort);
    auto proxy = proxyTo(answerPort);
    Process caller({example("sip-call"), "--listen", "127.0.0.1:" + std::to_string(freePort()),
                    "sip:demo@" + proxyAddress() + GetParam().uriParam});

    EXPECT_EQ(caller.waitExit(), 0) << caller.describe() << "\n"
                                    << proxy->describe() << "\n"
                                    << answerer->describe();
    EXPECT_THAT(caller.out(), HasSubstr("sip-call: hung up"));
    EXPECT_EQ(proxy->stop(), 0) << proxy->describe();
    EXPECT_EQ(answerer->stop(), 0) << answerer->describe();
    // The INVITE came over the transport of the --to URI; the in-dialog requests went to the
    // answerer's Contact through the proxy, by its Record-Route.
    EXPECT_THAT(answerer->out(),
                HasSubstr(GetParam().tcp ? " TCP INVITE sip:demo@" : " UDP INVITE sip:demo@"));
    std::string const toAnswerer = "-> 127.0.0.1:" + std::to_string(answerPort) + " [A-Z]+ ";
    for (char const* method : {"INVITE sip:demo@", "ACK sip:", "BYE sip:"})
        EXPECT_THAT(proxy->out(), ::testing::ContainsRegex(toAnswerer + method)) << proxy->describe();
}

TEST_P(Proxy, PassesTheCalleesByeToTheCallerAfterAReInvite)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    // The callee's BYE has the tags the other way round from the caller's requests.
    Sipp callee{.scenario = "hangup.xml", .transport = GetParam()};
    auto uas = callee.start();
    auto proxy = proxyTo(callee.port);
    Sipp caller{.scenario = "reinvite-caller.xml", .transport = GetParam(), .remote = proxyAddress()};
    auto uac = caller.start();

    EXPECT_EQ(uas->waitExit(), 0) << uas->describe() << "\n" << proxy->describe();
    EXPECT_EQ(uac->waitExit(), 0) << uac->describe();
    EXPECT_EQ(proxy->stop(), 0) << proxy->describe();
    std::string const transport = GetParam().tcp ? " TCP " : " UDP ";
    EXPECT_THAT(proxy->out(), HasSubstr("-> 127.0.0.1:" + std::to_string(caller.port) + transport + "BYE"));
    EXPECT_THAT(proxy->out(),
                HasSubstr("-> 127.0.0.1:" + std::to_string(callee.port) + transport + "SIP/2.0 200 OK"));
    EXPECT_THAT(proxy->out(), ::testing::Not(HasSubstr("SIP/2.0 481")));
}

TEST_P(Proxy, PassesOnEveryRepeatOfA2xxUntilItsAck)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    unsigned short answerPort = 0;
    auto answerer = startExample("sip-answer", {}, answerPort);
    auto proxy = proxyTo(answerPort);
    Sipp caller{.scenario = "late-ack.xml",
                .transport = GetParam(),
                .remote = proxyAddress(),
                .messages = temporaryPath("late-ack.log")};
    auto uac = caller.start();

    EXPECT_EQ(uac->waitExit(), 0) << uac->describe() << "\n" << proxy->describe();
    EXPECT_EQ(proxy->stop(), 0) << proxy->describe();
    EXPECT_EQ(answerer->stop(), 0) << answerer->describe();
    // The answerer repeats its 200 while the ACK is awaited (after 0.5 s, then 1.5 s): the repeats
    // reach the caller too.
    std::string const log = readFile(caller.messages);
    int answers = 0;
    for (std::size_t at = log.find("message received"); at != std::string::npos;
         at = log.find("message received", at + 1)) {
        std::string const message = log.substr(at, log.find("message received", at + 1) - at);
        if (message.find("SIP/2.0 200") != std::string::npos &&
            message.find("CSeq: 1 INVITE") != std::string::npos)
            ++answers;
    }
    EXPECT_GE(answers, 2) << log;
}

TEST(ProxyWithoutARoad, AnswersARequestThatItCannotForward)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    // The proxy has no TLS transport: the INVITE cannot leave toward its target.
    unsigned short proxyPort = 0;
    auto proxy = startExample(
        "sip-proxy", {"--to", "sip:127.0.0.1:" + std::to_string(freePort()) + ";transport=tls"}, proxyPort);
    ASSERT_TRUE(proxy->waitForOutput("forwarding to")) << proxy->describe();
    Sipp caller{.scenario = "invite-refused.xml", .remote = "127.0.0.1:" + std::to_string(proxyPort)};
    auto uac = caller.start();

    EXPECT_EQ(uac->waitExit(), 0) << uac->describe() << "\n" << proxy->describe();
    EXPECT_EQ(proxy->stop(), 0) << proxy->describe();
    EXPECT_THAT(proxy->out(), HasSubstr("-> 127.0.0.1:" + std::to_string(caller.port) + " UDP SIP/2.0 500"));
}

/// A socket of the test's own on a free loopback port, bound or listening, closed with the test.
class OwnSocket
{
public:
    explicit OwnSocket(int type) : m_fd(socket(AF_INET, type, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        m_ready = bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  (type != SOCK_STREAM || listen(m_fd, 1) == 0);
    }
    ~OwnSocket() { close(m_fd); }
    OwnSocket(OwnSocket const&) = delete;
    OwnSocket& operator=(OwnSocket const&) = delete;

    bool ready() const { return m_ready; }
    /// Takes the next connection within 10 s and closes it at once: whether one came.
    bool hangUpOnTheNext() const
    {
        pollfd waiting{m_fd, POLLIN, 0};
        if (poll(&waiting, 1, 10000) != 1)
            return false;
        close(accept(m_fd, nullptr, nullptr));
        return true;
    }

    unsigned short const port = freePort();

private:
    int m_fd;
    bool m_ready = false;
};

TEST(ProxyBeforeAFailingTarget, AnswersTheCaller408WhenTheForwardedRequestTimesOut)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    // The target never answers, and the proxy's timers are 10 times faster than standard: Timer B
    // or F fires after 3.2 s (RFC 3261, 16.8: a time-out counts as a 408 from the target).
    OwnSocket const silent(SOCK_DGRAM);
    ASSERT_TRUE(silent.ready());
    std::string const config = writeFile("proxy-fast.cfg", "StackInitialTimeout 50\nStackTimerT2 400\n");
    for (char const* scenario : {"invite-timeout.xml", "options-timeout.xml"}) {
        unsigned short port = 0;
        auto proxy = startExample(
            "sip-proxy", {"--config", config, "--to", "sip:127.0.0.1:" + std::to_string(silent.port)}, port);
        ASSERT_TRUE(proxy->waitForOutput("forwarding to")) << proxy->describe();
        Sipp caller{.scenario = scenario, .remote = "127.0.0.1:" + std::to_string(port)};
        auto uac = caller.start();

        EXPECT_EQ(uac->waitExit(), 0) << scenario << "\n" << uac->describe() << "\n" << proxy->describe();
        EXPECT_EQ(proxy->stop(), 0) << proxy->describe();
        EXPECT_THAT(proxy->out(),
                    HasSubstr("-> 127.0.0.1:" + std::to_string(caller.port) + " UDP SIP/2.0 408"))
            << scenario << "\n"
            << proxy->describe();
        EXPECT_THAT(proxy->err(), Not(HasSubstr("could not"))) << proxy->describe();
    }
}

TEST(ProxyBeforeAFailingTarget, AnswersTheCaller500WhenTheForwardedRequestsTransportFails)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    // The target takes the connection and hangs up during the TLS handshake, after the INVITE was
    // handed to the connection. RFC 3261, 16.9: the failure counts as a 503 from the target, which
    // goes back as 500 (16.7 step 6).
    std::string const key = temporaryPath("proxy-key.pem");
    std::string const certificate = temporaryPath("proxy-certificate.pem");
    ASSERT_TRUE(makeIdentity(certificate, key));
    std::string const config =
        writeFile("proxy-tls.cfg", "TransportServerCertificatePath " + certificate +
                                       "\nTransportServerPrivateKeyPath " + key +
                                       "\nTransportCACertificatePath " + certificate + "\n");
    OwnSocket const target(SOCK_STREAM);
    ASSERT_TRUE(target.ready());
    unsigned short port = 0;
    auto proxy = startExample("sip-proxy",
                              {"--tls", "--config", config, "--to",
                               "sip:127.0.0.1:" + std::to_string(target.port) + ";transport=tls"},
                              port);
    ASSERT_TRUE(proxy->waitForOutput("forwarding to")) << proxy->describe();
    Sipp caller{.scenario = "invite-refused.xml", .remote = "127.0.0.1:" + std::to_string(port)};
    auto uac = caller.start();
    EXPECT_TRUE(target.hangUpOnTheNext()) << proxy->describe();

    EXPECT_EQ(uac->waitExit(), 0) << uac->describe() << "\n" << proxy->describe();
    EXPECT_EQ(proxy->stop(), 0) << proxy->describe();
    EXPECT_THAT(proxy->out(), HasSubstr("-> 127.0.0.1:" + std::to_string(caller.port) + " UDP SIP/2.0 500"))
        << proxy->describe();
    EXPECT_THAT(proxy->err(), Not(HasSubstr("could not"))) << proxy->describe();
}

/// The proxy in front of a callee that it knows by a name, which a DNS server of the test's own
/// resolves to loopback.
class ProxyToAName : public ::testing::Test, protected ProxyInFront
{
protected:
    Transport transport() const override { return udp; }
    std::string calleeUri(unsigned short port) const override
    {
        return "sip:bob@callee.sip.test:" + std::to_string(port);
    }
    std::vector<std::string> proxyOptions() const override { return {"--config", config}; }

    std::string dnsAddress;
    // Answers are kept a minute: the requests after the first go from the cache, in the order they
    // came, instead of racing each other through DNS.
    std::unique_ptr<Process> dns = startDns(
        {"host-record=callee.sip.test,127.0.0.1", "host-record=proxy.sip.test,127.0.0.1", "local-ttl=60"},
        dnsAddress);
    std::string const config = writeFile("proxy-dns.cfg", "ServerPrimaryDnsAddress " + dnsAddress + "\n");
};

TEST_F(ProxyToAName, RecordRoutesTheInvite)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    Ended const call = sippCallsSippsAnswerer("named-answerer.log");

    EXPECT_THAT(call.received,
                HasSubstr("INVITE sip:bob@callee.sip.test:" + std::to_string(call.calleePort)));
    EXPECT_THAT(call.received, HasSubstr("Record-Route: <sip:" + proxyAddress() + ";lr"));
}

TEST_F(ProxyToAName, PassesACancelOnAndThe487Back)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    Ended const call = sippCancelsACallToSipAnswer("8000");

    EXPECT_THAT(call.proxy->err(), Not(HasSubstr("could not pass the CANCEL on"))) << call.proxy->describe();
    EXPECT_THAT(call.proxy->out(),
                HasSubstr("-> 127.0.0.1:" + std::to_string(call.calleePort) + " UDP CANCEL"));
}

TEST_F(ProxyToAName, AnswersARequestThatLoopsBackToItInsteadOfForwardingItForEver)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    // The proxy forwards to itself by a name: the OPTIONS comes back until the proxy sees the
    // loop in its own Via (482), or until it has no hops left (483).
    struct Case
    {
        char const* scenario;
        char const* answer;
    } const cases[] = {{"options-loop.xml", "SIP/2.0 482"}, {"options-last-hop.xml", "SIP/2.0 483"}};
    for (Case const& c : cases) {
        unsigned short const port = freePort();
        std::string const self = "127.0.0.1:" + std::to_string(port);
        Process proxy({example("sip-proxy"), "--listen", self, "--config", config, "--to",
                       "sip:proxy.sip.test:" + std::to_string(port)});
        ASSERT_TRUE(proxy.waitForOutput("forwarding to")) << proxy.describe();
        Sipp caller{.scenario = c.scenario, .remote = self};
        auto uac = caller.start();

        EXPECT_EQ(uac->waitExit(), 0) << c.scenario << "\n" << uac->describe() << "\n" << proxy.describe();
        EXPECT_EQ(proxy.stop(), 0) << proxy.describe();
        EXPECT_THAT(proxy.out(),
                    HasSubstr("-> 127.0.0.1:" + std::to_string(caller.port) + " UDP " + c.answer))
            << proxy.describe();
    }
}

TEST_F(ProxyToAName, AnswersOnceARequestWhoseSendFailsAfterTheLookup)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    // The name resolves to a TCP port that refuses the connection, which the stack reports as 404
    // once the name was looked up. The first INVITE waits for the DNS answer; the second finds it
    // in the cache and fails while it is being forwarded: answered then, and not again as a
    // request that could not be forwarded.
    unsigned short port = 0;
    auto proxy = startExample("sip-proxy",
                              {"--config", config, "--to",
                               "sip:bob@callee.sip.test:" + std::to_string(freePort()) + ";transport=tcp"},
                              port);
    ASSERT_TRUE(proxy->waitForOutput("forwarding to")) << proxy->describe();
    for (int call = 0; call < 2; ++call) {
        Sipp caller{.scenario = "invite-not-found.xml", .remote = "127.0.0.1:" + std::to_string(port)};
        auto uac = caller.start();
        EXPECT_EQ(uac->waitExit(), 0) << "call " << call << "\n"
                                      << uac->describe() << "\n"
                                      << proxy->describe();
    }
    EXPECT_EQ(proxy->stop(), 0) << proxy->describe();
    EXPECT_THAT(proxy->err(), Not(HasSubstr("could not answer"))) << proxy->describe();
}

INSTANTIATE_TEST_SUITE_P(Transports, Proxy, ::testing::Values(udp, tcp),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
