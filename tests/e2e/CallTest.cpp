// sip-call as SIPp's answerers see it: a call that is answered is acknowledged and hung up, over UDP
// and TCP, and a call that fails says why and exits 1.

#include "Peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace e2e {
namespace {

using ::testing::HasSubstr;

/// Runs sip-call to the URI on a free port with the extra arguments, until it exits.
std::unique_ptr<Process> call(std::string const& uri, std::vector<std::string> extra = {})
{
    // Each run listens on a port of its own, so it does not collide with the peer on the same
    // address. The options come first and the URI last.
    std::vector<std::string> argv = {example("sip-call"), "--listen",
                                     "127.0.0.1:" + std::to_string(freePort())};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back(uri);
    auto process = std::make_unique<Process>(std::move(argv));
    // On return the process has ended and its output is complete. The tests call waitExit() again
    // just to get the exit code.
    process->waitExit();
    return process;
}

std::string uriOf(unsigned short port, Transport const& transport = udp)
{
    return "sip:service@127.0.0.1:" + std::to_string(port) + transport.uriParam;
}

class Call : public ::testing::TestWithParam<Transport>
{};

TEST_P(Call, IsAcknowledgedAndHungUpOnceAnswered)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    Transport const& transport = GetParam();
    Sipp answerer{.scenario = "answer.xml", .transport = transport};
    // The answerer has to run before call(), which does not return until sip-call is done.
    auto sipp = answerer.start();

    auto caller = call(uriOf(answerer.port, transport));

    EXPECT_EQ(caller->waitExit(), 0) << caller->describe() << "\n" << sipp->describe();
    EXPECT_EQ(sipp->waitExit(), 0) << sipp->describe();
    std::string const peer =
        "127.0.0.1:" + std::to_string(answerer.port) + (transport.tcp ? " TCP " : " UDP ");
    for (char const* line : {"-> ", "<- "})
        EXPECT_THAT(caller->out(), HasSubstr(line + peer)) << caller->describe();
    // Requests are looked for on sent lines and, below, responses on received ones: sip-call is
    // the side that starts and ends the call.
    for (char const* line : {"INVITE sip:service@", "ACK sip:", "BYE sip:"})
        EXPECT_THAT(caller->out(), HasSubstr("-> " + peer + line)) << caller->describe();
    for (char const* line : {"SIP/2.0 180 Ringing", "SIP/2.0 200 OK"})
        EXPECT_THAT(caller->out(), HasSubstr("<- " + peer + line)) << caller->describe();
    EXPECT_THAT(caller->out(), HasSubstr("sip-call: hung up"));
    EXPECT_THAT(caller->out(), HasSubstr("statistics"));
}

TEST_P(Call, FindsItsAnswererByName)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    std::string dnsAddress;
    // Fills in dnsAddress, which the configuration below needs, so the server starts first. The
    // variable is not used again but keeps hold of the server while the call runs.
    auto dns = startDns({"host-record=answer.sip.test,127.0.0.1"}, dnsAddress);
    std::string const config = writeFile("dns.cfg", "ServerPrimaryDnsAddress " + dnsAddress + "\n");
    Sipp answerer{.scenario = "answer.xml", .transport = GetParam()};
    auto sipp = answerer.start();

    // With a port in the URI, SIP looks up just the host's address and no SRV record, so the
    // single host-record is enough.
    auto caller = call("sip:service@answer.sip.test:" + std::to_string(answerer.port) + GetParam().uriParam,
                       {"--config", config});

    EXPECT_EQ(caller->waitExit(), 0) << caller->describe() << "\n" << sipp->describe();
    EXPECT_EQ(sipp->waitExit(), 0) << sipp->describe();
}

INSTANTIATE_TEST_SUITE_P(Transports, Call, ::testing::Values(udp, tcp),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(CallFailure, SaysWithWhichCodeItWasRefused)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    Sipp answerer{.scenario = "refuse.xml"};
    auto sipp = answerer.start();

    auto caller = call(uriOf(answerer.port));

    // A call that fails exits with 1, an operand that cannot be used with 2.
    EXPECT_EQ(caller->waitExit(), 1) << caller->describe();
    EXPECT_THAT(caller->err(), HasSubstr("sip-call: refused with 486 Busy Here\n")) << caller->describe();
    // The refusal is the course this scenario expects, so SIPp itself ends with success.
    EXPECT_EQ(sipp->waitExit(), 0) << sipp->describe();
}

TEST(CallFailure, SaysThatNobodyAnsweredInTime)
{
    // A socket that takes the INVITEs and never answers, and timers 10 times faster than
    // standard, so that the INVITE times out after 3.2 s.
    unsigned short const port = freePort();
    // Nothing reads from this socket, but while it is bound the system takes the datagrams in. On
    // a closed port it would report them as undeliverable, and the call could fail for that reason
    // instead of by timeout.
    int const silent = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // An INVITE is given up after 64 times the initial timeout: 64 x 50 ms = 3200 ms.
    std::string const config = writeFile("fast-timers.cfg", "StackInitialTimeout 50\nStackTimerT2 400\n");

    auto caller = call(uriOf(port), {"--config", config});
    // Closed only after sip-call has exited, so that the port stays silent for the whole wait.
    close(silent);

    EXPECT_EQ(caller->waitExit(), 1) << caller->describe();
    // Compares all of the error output, so no other message may accompany this one.
    EXPECT_EQ(caller->err(), "sip-call: no answer in time\n") << caller->describe();
}

TEST(CallByName, MovesOnToTheNextAddressWhenTheFirstRefusesTheConnection)
{
    // The name's first SRV target is an address where nothing listens; the second is sip-answer's.
    unsigned short port = 0;
    auto answerer = startExample("sip-answer", {}, port);
    // Ends in a comma because the priority and weight follow the port in each record. Both targets
    // get the same port, so they differ only in address.
    std::string const target = std::to_string(port) + ",";
    std::string dnsAddress;
    // The numbers after the port are priority and weight. The lower priority is tried first, so
    // dead with 10 comes before alive with 20.
    auto dns = startDns({"srv-host=_sip._tcp.answer.sip.test,dead.sip.test," + target + "10,10",
                         "srv-host=_sip._tcp.answer.sip.test,alive.sip.test," + target + "20,10",
                         "host-record=dead.sip.test,127.0.0.3", "host-record=alive.sip.test,127.0.0.1"},
                        dnsAddress);
    std::string const config = writeFile("dns-srv.cfg", "ServerPrimaryDnsAddress " + dnsAddress + "\n");

    // No port here, unlike in FindsItsAnswererByName, so that the SRV records are consulted. The
    // transport parameter selects the _sip._tcp ones.
    auto caller = call("sip:service@answer.sip.test;transport=tcp", {"--config", config});

    EXPECT_EQ(caller->waitExit(), 0) << caller->describe() << "\n" << answerer->describe();
    // The request URI keeps the name that was called on both attempts; only the address in front
    // of this text changes.
    std::string const tail = std::to_string(port) + " TCP INVITE sip:service@answer.sip.test";
    EXPECT_THAT(caller->out(), HasSubstr("-> 127.0.0.3:" + tail)) << caller->describe();
    EXPECT_THAT(caller->out(), HasSubstr("-> 127.0.0.1:" + tail)) << caller->describe();
    EXPECT_EQ(answerer->stop(), 0) << answerer->describe();
}

TEST(CallFailure, SaysThatTheNameWasNotFound)
{
    std::string dnsAddress;
    // The server is up but has a record for another name only, so the lookup fails on the name and
    // not for want of a server.
    auto dns = startDns({"host-record=other.sip.test,127.0.0.1"}, dnsAddress);
    std::string const config = writeFile("dns.cfg", "ServerPrimaryDnsAddress " + dnsAddress + "\n");

    auto caller = call("sip:service@nobody.sip.test", {"--config", config});

    EXPECT_EQ(caller->waitExit(), 1) << caller->describe();
    EXPECT_THAT(caller->err(), HasSubstr("sip-call: name not found: nobody.sip.test\n"))
        << caller->describe();
}

TEST(CallFailure, RefusesAnOperandThatIsNoSipUri)
{
    // No peer is started, since the operand is turned down for its scheme, before there is a call
    // to make.
    auto caller = call("mailto:bob@127.0.0.1");

    EXPECT_EQ(caller->waitExit(), 2) << caller->describe();
    EXPECT_EQ(caller->err(), "sip-call: 'mailto:bob@127.0.0.1' is not a SIP URI\n");
}

} // namespace
} // namespace e2e
