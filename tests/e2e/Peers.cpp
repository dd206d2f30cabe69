#include "Peers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

namespace {

/// The socket address of an address literal and a port: its length, 0 for no literal.
socklen_t socketAddress(char const* host, unsigned short port, sockaddr_storage& out)
{
    out = {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
    if (inet_pton(AF_INET, host, &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        return sizeof *v4;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    if (inet_pton(AF_INET6, host, &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        return sizeof *v6;
    }
    return 0;
}

bool bindable(char const* host, unsigned short port, int type)
{
    sockaddr_storage address;
    socklen_t const length = socketAddress(host, port, address);
    int const fd = socket(address.ss_family, type, 0);
    if (fd < 0)
        return false;
    bool const ok = bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(fd);
    return ok;
}

/// Reserves the port for this test process, against the tests that run beside it: the lock on
/// a file named for the port (in /tmp/sip-e2e-ports) lasts as long as the process. False when
/// another process holds it.
bool reserved(unsigned short port)
{
    static std::vector<int> held;
    static std::string const folder = [] {
        mkdir("/tmp/sip-e2e-ports", 0777);
        return std::string("/tmp/sip-e2e-ports/");
    }();
    std::string const path = folder + std::to_string(port);
    int const fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    held.push_back(fd);
    return true;
}

/// Whether /proc/net/<table> shows a socket on the port (for TCP, in state LISTEN).
bool bound(char const* table, unsigned short port, bool listening)
{
    std::ifstream file(std::string("/proc/net/") + table);
    std::string line;
    std::getline(file, line);
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (local.size() >= 5 && local.compare(local.size() - 5, 5, wanted) == 0 &&
            (!listening || state == "0A"))
            return true;
    }
    return false;
}

} // namespace

unsigned short freePort(char const* host)
{
    // At random below the ports that the system hands out for outgoing connections and for port 0,
    // so that neither those nor the tests that run beside this one take the port before it is bound,
    // and above SIPp's media and control ports (6000, 8888 and up).
    int low = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low;
    static std::minstd_rand random(std::random_device{}());
    std::uniform_int_distribution<int> ports(10000, std::max(low, 11000) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto const port = static_cast<unsigned short>(ports(random));
        // A test hands its ports to programs that bind them later: until then only the reservation
        // keeps a test running beside it from drawing the same port.
        if (bindable(host, port, SOCK_DGRAM) && bindable(host, port, SOCK_STREAM) &&
            bindable(host, port + 1, SOCK_DGRAM) && bindable(host, port + 1, SOCK_STREAM) && reserved(port) &&
            reserved(port + 1))
            return port;
    }
    return 0;
}

bool waitListening(unsigned short port, bool tcp, std::chrono::milliseconds limit)
{
    auto const deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (tcp ? bound("tcp", port, true) || bound("tcp6", port, true)
                : bound("udp", port, false) || bound("udp6", port, false))
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

std::unique_ptr<Process> Sipp::start() const
{
    std::vector<std::string> argv = {SIP_SIPP};
    if (scenario.find(".xml") != std::string::npos) {
        std::string const file = std::string(SIP_SCENARIOS) + "/" + scenario;
        argv.insert(argv.end(), {"-sf", file});
        if (readFile(file).find("<Global variables=\"contact,via\"/>") != std::string::npos) {
            std::string const own = transport.tcp ? "TCP" : "UDP";
            std::string const param = transport.tcp ? ";transport=tcp" : ";transport=udp";
            argv.insert(argv.end(), {"-set", "via", via.empty() ? own : via, "-set", "contact",
                                     contact.empty() ? hostPort(host, port) + param : contact});
        }
    } else
        argv.insert(argv.end(), {"-sn", scenario});
    if (!remote.empty())
        argv.push_back(remote);
    argv.insert(argv.end(),
                {"-i", host, "-p", std::to_string(port), "-t", transport.sipp, "-m", std::to_string(calls),
                 "-timeout", "20s", "-timeout_error", "-nostdin", "-s", "service"});
    if (!messages.empty()) {
        std::remove(messages.c_str());
        argv.insert(argv.end(), {"-trace_msg", "-message_file", messages});
    }
    argv.insert(argv.end(), extra.begin(), extra.end());
    auto process = std::make_unique<Process>(std::move(argv));
    // A caller needs nothing more; an answerer is waited for, so that a call over TCP finds it.
    if (remote.empty())
        waitListening(port, transport.tcp);
    return process;
}

std::unique_ptr<Process> startDns(std::vector<std::string> const& records, std::string& address)
{
    unsigned short const port = freePort();
    std::vector<std::string> argv = {SIP_DNSMASQ,
                                     "--keep-in-foreground",
                                     "--no-resolv",
                                     "--no-hosts",
                                     "--conf-file=/dev/null",
                                     "--port=" + std::to_string(port),
                                     "--listen-address=127.0.0.1",
                                     "--bind-interfaces",
                                     "--user=root",
                                     "--pid-file=",
                                     "--log-facility=/dev/null"};
    for (std::string const& record : records)
        argv.push_back("--" + record);
    auto process = std::make_unique<Process>(std::move(argv));
    waitListening(port, false);
    address = "127.0.0.1:" + std::to_string(port);
    return process;
}

bool makeIdentity(std::string const& certificate, std::string const& key)
{
    Process openssl({SIP_OPENSSL, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                     certificate, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                     "subjectAltName=IP:127.0.0.1"});
    return openssl.waitExit() == 0;
}

std::string hostPort(std::string const& host, unsigned short port)
{
    bool const ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string example(char const* name)
{
    return std::string(SIP_EXAMPLES) + "/" + name;
}

std::unique_ptr<Process> startExample(char const* name, std::vector<std::string> arguments,
                                      unsigned short& port, char const* host)
{
    port = freePort(host);
    std::vector<std::string> argv = {example(name), "--listen", hostPort(host, port)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto process = std::make_unique<Process>(std::move(argv));
    process->waitForOutput("listening on");
    return process;
}

namespace {

/// The paths handed out by `temporaryPath`, removed when the test process ends.
struct TemporaryFiles
{
    std::vector<std::string> paths;

    ~TemporaryFiles()
    {
        for (std::string const& path : paths)
            std::remove(path.c_str());
    }
};

TemporaryFiles& temporaryFiles()
{
    static TemporaryFiles files;
    return files;
}

} // namespace

std::string temporaryPath(char const* name)
{
    std::string path = ::testing::TempDir() + std::to_string(getpid()) + "-" + name;
    temporaryFiles().paths.push_back(path);
    return path;
}

std::string writeFile(char const* name, std::string const& text)
{
    std::string const path = temporaryPath(name);
    std::ofstream(path) << text;
    return path;
}

std::string readFile(std::string const& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool haveSipp()
{
    return access(SIP_SIPP, X_OK) == 0;
}

} // namespace e2e
