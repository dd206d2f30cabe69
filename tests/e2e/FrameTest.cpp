// What every example does alike: a bad command line, an unreadable file or a port in use is one
// clear line and a non-zero exit; a signal prints the statistics and exits 0.

#include "Peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <set>
#include <sstream>

namespace e2e {
namespace {

using ::testing::HasSubstr;

/// An example and the arguments it needs beside the common ones.
struct Program
{
    // Used twice: `example()` makes the path of the executable from it, and the help test expects
    // it after "usage: ".
    char const* name;
    // GoogleTest allows no hyphen in the name of a parameter, so "sip-answer" cannot serve there
    // itself.
    char const* testName;
    // Without these the program would refuse to start for a reason other than the one under test.
    // They go before a test's own arguments.
    std::vector<std::string> needs;
};

// The targets named here are never reached: each is a free port with nobody behind it.
std::vector<Program> const programs = {
    {"sip-answer", "Answer", {}},
    {"sip-call", "Call", {"sip:nobody@127.0.0.1:" + std::to_string(freePort())}},
    {"sip-proxy", "Proxy", {"--to", "sip:127.0.0.1:" + std::to_string(freePort())}},
};

// GoogleTest finds this by argument-dependent lookup and names the parameter with it in its
// messages, so it must stay in the namespace of `Program`.
void PrintTo(Program const& program, std::ostream* out)
{
    *out << program.name;
}

// Counts line ends, not pieces of text: "a\nb" gives 1, and so does "a\n". A message whose last
// line is not ended therefore does not count as a line.
int lines(std::string const& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

/// A socket holding the loopback port.
class Holder
{
public:
    Holder(unsigned short port, int type) : m_fd(socket(AF_INET, type, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Only a stream socket can listen; a datagram socket holds its port from the bind on.
        if (type == SOCK_STREAM)
            listen(m_fd, 1);
    }
    // Gives the port back, so a Holder must outlive the program that is to find the port taken.
    ~Holder() { close(m_fd); }

private:
    int m_fd;
};

class Frame : public ::testing::TestWithParam<Program>
{
protected:
    /// Runs the example to its end with the arguments, after those it needs.
    std::unique_ptr<Process> run(std::vector<std::string> arguments) const
    {
        // For sip-proxy, `run({"--help"})` gives: path, --to, the target URI, --help. What a test
        // adds comes last, after a command line that is complete in itself.
        std::vector<std::string> argv = {example(GetParam().name)};
        argv.insert(argv.end(), GetParam().needs.begin(), GetParam().needs.end());
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        auto process = std::make_unique<Process>(std::move(argv));
        // The output is read only after this wait. The tests call `waitExit()` again on the
        // returned process to get the status.
        process->waitExit();
        return process;
    }
};

TEST_P(Frame, ExplainsItselfOnHelp)
{
    auto process = run({"--help"});

    EXPECT_EQ(process->waitExit(), 0) << process->describe();
    EXPECT_THAT(process->out(), HasSubstr(std::string("usage: ") + GetParam().name));
    for (char const* option : {"--listen", "--config", "--tls", "--quiet", "--help"})
        EXPECT_THAT(process->out(), HasSubstr(option));
    // Every option's meaning starts in the same column, the program's own options too.
    std::istringstream text(process->out());
    // A set keeps one entry for each different column, so a single entry at the end means that all
    // the options are aligned.
    std::set<std::size_t> columns;
    for (std::string line; std::getline(text, line);) {
        if (!line.starts_with("  --"))
            continue;
        // The search starts behind the indent of two spaces and passes single spaces, as between
        // an option and its value. In "  --quiet  Text" the gap is at 9 and the meaning starts at
        // column 11. A line without a gap adds npos, which shows up as a column of its own.
        std::size_t const gap = line.find("  ", 2);
        columns.insert(line.find_first_not_of(' ', gap));
    }
    // Exactly one also fails a help text in which no option line was found at all.
    EXPECT_EQ(columns.size(), 1u) << process->out();
}

struct Refusal
{
    char const* what;
    std::vector<std::string> arguments;
    // 2 where the command line itself is wrong, 1 where it is well formed but acting on it fails,
    // as with the file that cannot be opened.
    int status;
    char const* said;
};

TEST_P(Frame, RefusesABadStartInOneLine)
{
    // A valid free port, so that in "localhost:" + port the host name is the only thing to refuse.
    std::string const port = std::to_string(freePort());
    Refusal const refusals[] = {
        {"unknown option", {"--bogus"}, 2, "unknown option '--bogus'"},
        {"option without value", {"--config"}, 2, "--config needs"},
        {"address by name", {"--listen", "localhost:" + port}, 2, "numeric address"},
        {"port out of range",
         {"--listen", "127.0.0.1:70000"},
         2,
         "a port from 1 to 65535, not '127.0.0.1:70000'"},
        {"no port", {"--listen", "127.0.0.1:"}, 2, "ADDR:PORT"},
        {"no port left for TLS", {"--listen", "127.0.0.1:65535", "--tls"}, 2, "65535 has none"},
        {"unreadable file", {"--config", "/nonexistent/sip.cfg"}, 1, "/nonexistent/sip.cfg: No such file"},
    };
    for (Refusal const& refusal : refusals) {
        auto process = run(refusal.arguments);

        EXPECT_EQ(process->waitExit(), refusal.status) << refusal.what << "\n" << process->describe();
        EXPECT_THAT(process->err(), HasSubstr(refusal.said)) << refusal.what;
        EXPECT_EQ(lines(process->err()), 1) << refusal.what << "\n" << process->describe();
        // The refusal belongs on the error stream alone; nothing may reach the standard output
        // before it.
        EXPECT_EQ(process->out(), "") << refusal.what;
    }
}

TEST_P(Frame, RefusesAPortInUseOverUdpOrTcp)
{
    for (int type : {SOCK_DGRAM, SOCK_STREAM}) {
        unsigned short const port = freePort();
        // Holds the port for one transport only and leaves the other free, so the message has to
        // name the one that failed. It is declared before the process and so is destroyed after
        // it.
        Holder holder(port, type);
        auto process = run({"--listen", "127.0.0.1:" + std::to_string(port)});

        EXPECT_EQ(process->waitExit(), 1) << process->describe();
        EXPECT_THAT(process->err(), HasSubstr("cannot listen on 127.0.0.1:" + std::to_string(port) +
                                              (type == SOCK_DGRAM ? " over UDP" : " over TCP")));
        EXPECT_THAT(process->err(), HasSubstr("Address already in use"));
        EXPECT_EQ(lines(process->err()), 1) << process->describe();
    }
}

TEST_P(Frame, PrintsTheStatisticsAndExitsZeroOnSigintOrSigterm)
{
    for (int number : {SIGINT, SIGTERM}) {
        unsigned short port = 0;
        // `startExample` adds only the path and --listen, unlike `run`, so the needed arguments
        // are passed by hand.
        std::vector<std::string> arguments = GetParam().needs;
        arguments.push_back("--quiet");
        auto process = startExample(GetParam().name, arguments, port);
        // `startExample` does not report whether its wait succeeded. This check makes sure that
        // the program is up before it gets the signal.
        ASSERT_THAT(process->out(), HasSubstr("listening on 127.0.0.1:" + std::to_string(port)))
            << process->describe();

        process->signal(number);

        EXPECT_EQ(process->waitExit(), 0) << process->describe();
        EXPECT_THAT(process->out(), HasSubstr("statistics"));
        EXPECT_THAT(process->out(), HasSubstr("requests received"));
        EXPECT_THAT(process->out(), HasSubstr("calls"));
        EXPECT_EQ(process->err(), "") << process->describe();
    }
}

TEST_P(Frame, ReadsTheConfigurationFileOnTopOfListen)
{
    // `freePort` locks each port for the life of the test process, so this one differs from the
    // port that `startExample` draws for --listen, and the output tells which of the two won.
    unsigned short const filePort = freePort();
    std::string const config = writeFile("port.cfg", "StackPort " + std::to_string(filePort) + "\n");
    unsigned short listenPort = 0;
    std::vector<std::string> arguments = GetParam().needs;
    arguments.insert(arguments.end(), {"--quiet", "--config", config});
    auto process = startExample(GetParam().name, arguments, listenPort);

    // The space after the port makes the number end there, so a longer one cannot match.
    EXPECT_THAT(process->out(), HasSubstr("listening on 127.0.0.1:" + std::to_string(filePort) + " "))
        << process->describe();
    EXPECT_EQ(process->stop(), 0) << process->describe();
}

// Not a `Frame` test: the cases differ by program, and the arguments in `needs` would supply the
// very ones that must be missing here.
TEST(OwnOptions, AreRequiredAndCheckedInOneLine)
{
    struct Case
    {
        std::vector<std::string> argv;
        char const* said;
    };
    Case const cases[] = {
        {{example("sip-proxy")}, "sip-proxy: --to is missing (try --help)\n"},
        {{example("sip-proxy"), "--to", "mailto:bob@127.0.0.1"},
         "sip-proxy: --to wants a SIP URI, not 'mailto:bob@127.0.0.1'\n"},
        {{example("sip-call")}, "sip-call: URI is missing (try --help)\n"},
        {{example("sip-call"), "sip:a@127.0.0.1", "sip:b@127.0.0.1"},
         "sip-call: unexpected argument 'sip:b@127.0.0.1' (try --help)\n"},
        {{example("sip-answer"), "--ring", "soon"},
         "sip-answer: --ring wants milliseconds from 0 to 60000, not 'soon'\n"},
    };
    for (Case const& one : cases) {
        Process process(one.argv);

        EXPECT_EQ(process.waitExit(), 2) << process.describe();
        // Compares the whole error output, so an extra line or a missing line end fails too.
        EXPECT_EQ(process.err(), one.said) << process.describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, Frame, ::testing::ValuesIn(programs),
                         [](auto const& info) { return std::string(info.param.testName); });

} // namespace
} // namespace e2e
