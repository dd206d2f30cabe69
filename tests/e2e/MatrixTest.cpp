// The matrix of the deployment roads: every scenario on every cell. A cell is a transport (UDP,
// TCP, TLS), a form of the target (an address; a name with an A record; a name with SRV records; a
// name whose first SRV target is an address where nothing listens) and a path (direct, or through
// sip-proxy). A name is resolved by the stack's program that sends toward it, the caller when
// direct and the proxy's --to otherwise, through a dnsmasq of the test's own.
//
// A scenario names its two ends: an example program where one plays the part, else SIPp. A cell
// that would have no program of the stack on its road (SIPp at both ends, direct), or that asks SIPp
// to resolve a name (it knows no DNS server but the system's), is not part of the matrix. The SIPp
// here speaks no TLS: over TLS, each of its ends talks TCP to a relay of the test's own that speaks
// TLS to the stack.

#include "Peers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace e2e {
namespace {

using ::testing::HasSubstr;

inline constexpr Transport tls{"Tls", "t1", ";transport=tls", true};

/// The transport as the examples' lines and SRV names say it.
std::string wireName(Transport const& transport)
{
    return transport.uriParam == tls.uriParam ? "TLS" : transport.tcp ? "TCP" : "UDP";
}

enum class Form
{
    Address,
    Name,
    Srv,
    DeadFirst
};
enum class Path
{
    Direct,
    Proxy
};

struct Cell
{
    Transport transport;
    Form form;
    Path path;
};

/// One story between a caller and a callee: an example program ("sip-call", "sip-answer") or a
/// SIPp scenario file at each end, and the requests that a proxy must have carried.
struct Scenario
{
    char const* name;
    char const* caller;
    char const* callee;
    std::vector<std::string> calleeArguments;
    std::vector<char const*> towardCallee; ///< requests of the caller's side, the first one first
    std::vector<char const*> towardCaller; ///< requests of the callee's side
    bool answerRepeated = false;           ///< the caller sees the callee's 2xx repeated before its ACK
};

Scenario const scenarios[] = {
    {"CallerHangsUp", "sip-call", "sip-answer", {"--ring", "100"}, {"INVITE", "ACK", "BYE"}, {}},
    {"LateRepeatedAnswer", "sip-call", "answer-repeat-late.xml", {}, {"INVITE", "ACK", "BYE"}, {}},
    {"CalleeHangsUp", "hangup-awaited.xml", "answer-hangup.xml", {}, {"INVITE", "ACK"}, {"BYE"}},
    {"AnswerRepeated",
     "repeated-answer.xml",
     "sip-answer",
     {"--ring", "100"},
     {"INVITE", "ACK", "BYE"},
     {},
     true},
    {"CancelWhileRinging", "cancel.xml", "sip-answer", {"--ring", "10000"}, {"INVITE", "CANCEL"}, {}},
    {"ReInvite", "reinvite.xml", "sip-answer", {"--ring", "100"}, {"INVITE", "ACK", "BYE"}, {}},
    {"RegisterChallenged", "register-digest.xml", "registrar.xml", {}, {"REGISTER"}, {}},
    {"InviteChallenged", "invite-digest.xml", "answer-digest.xml", {}, {"INVITE", "ACK", "BYE"}, {}},
    {"SubscribeNotify", "subscribe.xml", "notifier.xml", {}, {"SUBSCRIBE"}, {"NOTIFY"}},
    {"Refer", "refer.xml", "answer-refer.xml", {}, {"INVITE", "ACK", "REFER", "BYE"}, {"NOTIFY"}},
};

struct Case
{
    Cell cell;
    Scenario scenario;
};

bool isSipp(char const* end)
{
    return std::string_view(end).ends_with(".xml");
}

char const* formName(Form form)
{
    switch (form) {
    case Form::Address:
        return "Address";
    case Form::Name:
        return "Name";
    case Form::Srv:
        return "Srv";
    default:
        return "DeadFirst";
    }
}

std::string caseName(Case const& c)
{
    return std::string(c.cell.transport.name) + "_" + formName(c.cell.form) + "_" +
           (c.cell.path == Path::Direct ? "Direct" : "Proxy") + "_" + c.scenario.name;
}

void PrintTo(Case const& c, std::ostream* out)
{
    *out << caseName(c);
}

/// Every cell of the matrix with every scenario that has a program of the stack on its road.
std::vector<Case> cases()
{
    std::vector<Case> all;
    for (Transport const& transport : {udp, tcp, tls})
        for (Form form : {Form::Address, Form::Name, Form::Srv, Form::DeadFirst})
            for (Path path : {Path::Direct, Path::Proxy})
                for (Scenario const& scenario : scenarios) {
                    bool const direct = path == Path::Direct;
                    if (direct && isSipp(scenario.caller) && isSipp(scenario.callee))
                        continue;
                    if (direct && isSipp(scenario.caller) && form != Form::Address)
                        continue;
                    all.push_back({{transport, form, path}, scenario});
                }
    return all;
}

/// How many times SIPp's log of its messages shows the 2xx to its first INVITE received.
int answersReceived(std::string const& log)
{
    int count = 0;
    for (std::size_t at = log.find("message received"); at != std::string::npos;
         at = log.find("message received", at + 1)) {
        std::string_view const entry = std::string_view(log).substr(at, log.find("\n-----", at) - at);
        if (entry.find("\nSIP/2.0 200 ") != std::string_view::npos &&
            entry.find("\nCSeq: 1 INVITE") != std::string_view::npos)
            ++count;
    }
    return count;
}

/// A TLS relay of the test's own between a TCP peer and a TLS one, in either direction.
std::unique_ptr<Process> startRelay(bool tlsInward, unsigned short listenPort, unsigned short toPort,
                                    std::string const& certificate, std::string const& key)
{
    std::string const tlsOptions = "cert=" + certificate + ",key=" + key + ",verify=0";
    std::string const listen = std::string(tlsInward ? "OPENSSL-LISTEN:" : "TCP-LISTEN:") +
                               std::to_string(listenPort) + ",bind=127.0.0.1,reuseaddr,fork" +
                               (tlsInward ? "," + tlsOptions : "");
    std::string const to = std::string(tlsInward ? "TCP:" : "OPENSSL:") +
                           "127.0.0.1:" + std::to_string(toPort) + (tlsInward ? "" : "," + tlsOptions);
    auto relay = std::make_unique<Process>(std::vector<std::string>{SIP_SOCAT, listen, to});
    waitListening(listenPort, true);
    return relay;
}

/// The programs of one cell, started in order and stopped with the test.
class Matrix : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override { ASSERT_TRUE(haveSipp()) << noSipp; }

    Cell const& cell() const { return GetParam().cell; }
    Scenario const& scenario() const { return GetParam().scenario; }
    bool overTls() const { return cell().transport.uriParam == tls.uriParam; }

    /// The certificate and key that every TLS end takes, made once.
    void makeCertificate()
    {
        key = temporaryPath("matrix-key.pem");
        certificate = temporaryPath("matrix-certificate.pem");
        Process openssl({SIP_OPENSSL, "req", "-x509", "-newkey", "ec", "-pkeyopt",
                         "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", certificate,
                         "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                         "subjectAltName=IP:127.0.0.1,DNS:*.sip.test"});
        ASSERT_EQ(openssl.waitExit(), 0) << openssl.describe();
    }

    /// The DNS records of every form toward the port, and the configuration of the stack's programs.
    void startDnsToward(unsigned short port)
    {
        std::string const srv = wireName(cell().transport) == "TLS"   ? "_sips._tcp."
                                : wireName(cell().transport) == "TCP" ? "_sip._tcp."
                                                                      : "_sip._udp.";
        std::string const p = std::to_string(port);
        std::string dnsAddress;
        dns = startDns({"host-record=callee.sip.test,127.0.0.1", "host-record=dead.sip.test,127.0.0.3",
                        "srv-host=" + srv + "srv.sip.test,callee.sip.test," + p + ",10,10",
                        "srv-host=" + srv + "failover.sip.test,dead.sip.test," + p + ",10,10",
                        "srv-host=" + srv + "failover.sip.test,callee.sip.test," + p + ",20,10"},
                       dnsAddress);
        std::string text = "ServerPrimaryDnsAddress " + dnsAddress + "\n";
        if (overTls())
            text += "TransportServerCertificatePath " + certificate + "\nTransportServerPrivateKeyPath " +
                    key + "\nTransportCACertificatePath " + certificate + "\nTransportCheckCACertificate 1\n";
        calleeConfig = writeFile("matrix-callee.cfg", text);
        // Over UDP a dead address is known only when Timer B or F fires: after 3.2 s with these,
        // which only the programs that send toward it take.
        if (cell().form == Form::DeadFirst && !cell().transport.tcp)
            text += "StackInitialTimeout 50\nStackTimerT2 400\n";
        config = writeFile("matrix.cfg", text);
    }

    /// The URI of the callee, listening on the port, in the cell's form.
    std::string targetUri(unsigned short port) const
    {
        std::string const param = cell().transport.uriParam;
        switch (cell().form) {
        case Form::Address:
            return "sip:service@127.0.0.1:" + std::to_string(port) + param;
        case Form::Name:
            return "sip:service@callee.sip.test:" + std::to_string(port) + param;
        case Form::Srv:
            return "sip:service@srv.sip.test" + param;
        default:
            return "sip:service@failover.sip.test" + param;
        }
    }

    /// The Contact of a SIPp end behind a TLS relay on the port.
    static std::string contactOf(unsigned short port)
    {
        return "127.0.0.1:" + std::to_string(port) + ";transport=tls";
    }

    /// An example program on the port with the configuration.
    std::unique_ptr<Process> startProgram(char const* name, unsigned short port,
                                          std::string const& configuration,
                                          std::vector<std::string> arguments)
    {
        std::vector<std::string> argv = {example(name), "--listen", "127.0.0.1:" + std::to_string(port),
                                         "--config", configuration};
        if (overTls())
            argv.push_back("--tls");
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        auto process = std::make_unique<Process>(std::move(argv));
        return process;
    }

    /// Each message line of a program of the stack names the cell's transport.
    void expectOnlyTheCellsTransport(Process const& program) const
    {
        std::istringstream lines(program.out());
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.starts_with("-> ") && !line.starts_with("<- "))
                continue;
            std::istringstream words(line);
            std::string arrow, peer, transport;
            words >> arrow >> peer >> transport;
            EXPECT_EQ(transport, wireName(cell().transport)) << line << "\n" << program.describe();
        }
    }

    /// What an end did: an example's output, or SIPp's errors and the messages it sent and received.
    static std::string describe(Process const& end, char const* kind, std::string const& messages)
    {
        if (!isSipp(kind))
            return end.describe();
        std::string const log = readFile(messages);
        std::string text = std::string("SIPp ") + kind + "\n--- stderr\n" + end.err() + "--- messages\n";
        return text + (log.size() > 8000 ? "..." + log.substr(log.size() - 8000) : log) + "---";
    }

    std::string key;
    std::string certificate;
    std::unique_ptr<Process> dns;
    std::string config;
    std::string calleeConfig;
};

TEST_P(Matrix, RunsTheScenario)
{
    Scenario const& story = scenario();
    Transport const& transport = cell().transport;
    bool const proxied = cell().path == Path::Proxy;
    if (overTls())
        makeCertificate();
    if (HasFatalFailure())
        return;

    // The callee listens on calleePort; a relay stands before a SIPp one over TLS, and sip-answer's
    // TLS port is the next one.
    unsigned short const calleePort = freePort();
    unsigned short calleeTarget = calleePort;
    std::unique_ptr<Process> calleeRelay;
    if (overTls() && isSipp(story.callee)) {
        calleeTarget = freePort();
        calleeRelay = startRelay(true, calleeTarget, calleePort, certificate, key);
    } else if (overTls()) {
        calleeTarget = static_cast<unsigned short>(calleePort + 1);
    }
    startDnsToward(calleeTarget);

    std::string const calleeMessages = temporaryPath("matrix-callee.log");
    std::unique_ptr<Process> callee;
    if (isSipp(story.callee)) {
        Sipp sipp{.scenario = story.callee,
                  .transport = transport,
                  .port = calleePort,
                  .messages = calleeMessages,
                  .extra = {"-timeout", "10s"},
                  .via = overTls() ? "TLS" : "",
                  .contact = overTls() ? contactOf(calleeTarget) : ""};
        callee = sipp.start();
    } else {
        callee = startProgram(story.callee, calleePort, calleeConfig, story.calleeArguments);
        ASSERT_TRUE(callee->waitForOutput("listening on")) << callee->describe();
    }

    unsigned short proxyPort = 0;
    std::unique_ptr<Process> proxy;
    if (proxied) {
        proxyPort = freePort();
        proxy = startProgram("sip-proxy", proxyPort, config, {"--to", targetUri(calleeTarget)});
        ASSERT_TRUE(proxy->waitForOutput("forwarding to")) << proxy->describe();
    }
    // Where the caller sends: the proxy, or the callee in the cell's form.
    unsigned short const nextHop = proxied ? (overTls() ? proxyPort + 1 : proxyPort) : calleeTarget;

    unsigned short const callerPort = freePort();
    std::string const callerMessages = temporaryPath("matrix-caller.log");
    std::unique_ptr<Process> caller;
    std::unique_ptr<Process> callerRelay;
    std::unique_ptr<Process> callerContactRelay;
    if (isSipp(story.caller)) {
        // Over TLS, one relay carries what it sends, another what is sent to its Contact; its
        // messages still name the next hop.
        Sipp sipp{.scenario = story.caller,
                  .transport = transport,
                  .remote = "127.0.0.1:" + std::to_string(nextHop),
                  .port = callerPort,
                  .messages = callerMessages,
                  .extra = {"-timeout", "10s"}};
        if (overTls()) {
            unsigned short const relayPort = freePort();
            callerRelay = startRelay(false, relayPort, nextHop, certificate, key);
            unsigned short const contactPort = freePort();
            callerContactRelay = startRelay(true, contactPort, callerPort, certificate, key);
            sipp.extra.insert(sipp.extra.end(), {"-rsa", "127.0.0.1:" + std::to_string(relayPort)});
            sipp.via = "TLS";
            sipp.contact = contactOf(contactPort);
        }
        caller = sipp.start();
    } else {
        std::string const uri = proxied
                                    ? "sip:service@127.0.0.1:" + std::to_string(nextHop) + transport.uriParam
                                    : targetUri(calleeTarget);
        caller = startProgram(story.caller, callerPort, config, {uri});
    }

    // Every end is done or stopped before anything is judged, so that what they printed is whole.
    std::optional<int> const callerStatus = caller->waitExit(15s);
    std::optional<int> const calleeStatus = isSipp(story.callee) ? callee->waitExit(5s) : callee->stop();
    std::optional<int> const proxyStatus = proxy ? proxy->stop() : 0;
    auto describeAll = [&] {
        std::string text = "caller " + describe(*caller, story.caller, callerMessages) + "\ncallee " +
                           describe(*callee, story.callee, calleeMessages);
        if (proxy)
            text += "\nproxy " + proxy->describe();
        return text;
    };
    EXPECT_EQ(callerStatus, 0) << describeAll();
    EXPECT_EQ(calleeStatus, 0) << describeAll();
    EXPECT_EQ(proxyStatus, 0) << describeAll();

    // The road: a program that sent toward the callee's name sent to its address, and to the dead
    // one first when there is one; a proxy carried both sides' requests; every line of the stack's
    // programs names the cell's transport.
    std::string const wire = " " + wireName(transport) + " ";
    Process const& resolver = proxied ? *proxy : *caller;
    if (proxied || !isSipp(story.caller)) {
        std::string const toCallee = "-> 127.0.0.1:" + std::to_string(calleeTarget) + wire;
        for (char const* method : story.towardCallee)
            EXPECT_THAT(resolver.out(), HasSubstr(toCallee + method + " ")) << describeAll();
        if (cell().form == Form::DeadFirst) {
            EXPECT_THAT(resolver.out(), HasSubstr("-> 127.0.0.3:" + std::to_string(calleeTarget) + wire +
                                                  story.towardCallee.front() + " "))
                << describeAll();
        }
    }
    if (proxy) {
        for (char const* method : story.towardCaller)
            EXPECT_THAT(proxy->out(),
                        ::testing::ContainsRegex("-> 127\\.0\\.0\\.1:[0-9]+" + wire + method + " "))
                << describeAll();
    }
    if (story.answerRepeated) {
        EXPECT_GE(answersReceived(readFile(callerMessages)), 2) << describeAll();
    }
    for (Process const* program : {caller.get(), callee.get(), proxy.get()})
        if (program != nullptr && program->out().find("listening on") != std::string::npos)
            expectOnlyTheCellsTransport(*program);
}

INSTANTIATE_TEST_SUITE_P(Roads, Matrix, ::testing::ValuesIn(cases()),
                         [](auto const& info) { return caseName(info.param); });

} // namespace
} // namespace e2e
