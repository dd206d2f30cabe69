// sip-proxy between two parties: SIPp's caller and answerer, SIPp's caller and sip-answer for a
// CANCEL, and sip-call and sip-answer, over UDP and TCP. Every request goes through the proxy, which
// record-routes the INVITE.

#include "Peers.h"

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

INSTANTIATE_TEST_SUITE_P(Transports, Proxy, ::testing::Values(udp, tcp),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
