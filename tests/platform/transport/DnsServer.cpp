/*
 * Runs a private dnsmasq process for a test. The constructor calls start() up to five times; each
 * call picks a port, builds the command line, forks, and then polls with answers() until the child
 * replies or is given up. The result is carried in m_pid: positive while a child is held, -1 after
 * a failed try. The destructor stops and reaps that child.
 */
#include "DnsServer.h"

#include "Harness.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace std::chrono_literals;

namespace transport_test {

namespace {
// True once something holds the port on 127.0.0.1.
bool portTaken(int port, int type)
{
    // The test is a trial bind: the kernel refuses it while another socket holds the port. The
    // probe socket is closed again, so it does not itself keep dnsmasq out.
    int const fd = ::socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    bool const taken = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
    ::close(fd);
    return taken;
}
// True when a DNS server on the port answers a query for the name that every test server holds:
// a port that something else took does not.
bool answers(int port)
{
    // The name asked for must stay the one start() passes as host-record, or no server would ever
    // count as ready.
    static unsigned char const query[] = {0x51, 0x7e, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 5,    'r',  'e',  'a',  'd',  'y',  4,    't',
                                          'e',  's',  't',  0,    0x00, 0x01, 0x00, 0x01};
    int const fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ::sendto(fd, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // While nothing listens yet, this 50 ms wait also paces the loop in start(), which has no
    // sleep of its own.
    pollfd entry{fd, POLLIN, 0};
    unsigned char reply[512];
    // A reply counts only if it holds a full 12-byte DNS header, repeats the query's first two
    // bytes (its id) and has the response bit set.
    bool const answered = poll(&entry, 1, 50) > 0 && ::recv(fd, reply, sizeof reply, 0) >= 12 &&
                          reply[0] == query[0] && reply[1] == query[1] && (reply[2] & 0x80) != 0;
    ::close(fd);
    return answered;
}
} // namespace

DnsServer::DnsServer(std::vector<std::string> const& records, int ttl)
{
    // Another test may take the free port first: a few tries, each on a port of its own.
    for (int attempt = 0; attempt < 5 && m_pid <= 0; ++attempt)
        start(records, ttl);
}

void DnsServer::start(std::vector<std::string> const& records, int ttl)
{
    // dnsmasq takes the port for TCP too, where an old connection may still hold it.
    do
        m_port = freePort(SOCK_DGRAM);
    while (portTaken(m_port, SOCK_STREAM));
    // The process id and the port together keep test processes that run side by side, and repeated
    // tries, from sharing a file.
    m_pidFile = "/tmp/sip-transport-test-dnsmasq-" + std::to_string(getpid()) + "-" + std::to_string(m_port);
    std::vector<std::string> arguments{"dnsmasq",
                                       "--keep-in-foreground",
                                       "--no-resolv",
                                       "--no-hosts",
                                       "--conf-file=/dev/null",
                                       "--port=" + std::to_string(m_port),
                                       "--listen-address=127.0.0.1",
                                       "--bind-interfaces",
                                       "--user=root",
                                       "--pid-file=" + m_pidFile,
                                       "--local-ttl=" + std::to_string(ttl),
                                       "--log-facility=/dev/null"};
    // Added whatever the caller's records are, since answers() asks for it to learn that the
    // server is up.
    arguments.push_back("--host-record=ready.test,127.0.0.1");
    for (auto const& record : records)
        arguments.push_back("--" + record);
    // These pointers lead into the strings of arguments, so that vector must not change from here
    // until execvp() has run.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    m_pid = fork();
    if (m_pid == 0) {
        // execvp() returns only when it fails. _exit() then ends the child without running the
        // exit handlers or flushing the stdio buffers copied from the test process.
        execvp("dnsmasq", argv.data());
        _exit(127);
    }
    auto const deadline = std::chrono::steady_clock::now() + 5s;
    while (!answers(m_port)) {
        int status = 0;
        // The child ended before it answered, for example because its port was lost. waitpid() has
        // reaped it here, and -1 lets the constructor try again.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        // A child that lives but stays silent for five seconds is stopped and reaped, so no stray
        // process is left behind before the next try.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            return;
        }
    }
}

DnsServer::~DnsServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        // Waiting avoids a zombie and makes sure the process is gone before its pid file is
        // removed.
        waitpid(m_pid, &status, 0);
    }
    std::remove(m_pidFile.c_str());
}

std::string DnsServer::address() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

} // namespace transport_test
