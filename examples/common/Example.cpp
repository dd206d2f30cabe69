#include "Example.h"

#include <sip/platform/support/Trace.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <tcl.h>

namespace example {

namespace {

// The write end of the pipe through which a signal reaches the event loop.
int signalWriter = -1;

extern "C" void onSignal(int number)
{
    int const saved = errno;
    unsigned char const byte = static_cast<unsigned char>(number);
    [[maybe_unused]] ssize_t written = write(signalWriter, &byte, 1);
    errno = saved;
}

bool isIpv6(std::string const& address)
{
    in6_addr binary;
    return inet_pton(AF_INET6, address.c_str(), &binary) == 1;
}

bool isIpv4(std::string const& address)
{
    in_addr binary;
    return inet_pton(AF_INET, address.c_str(), &binary) == 1;
}

/// The reason the system gives for not binding the address and port, or null when it binds.
char const* whyNotBound(std::string const& address, unsigned short port, int type)
{
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (isIpv6(address)) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        inet_pton(AF_INET6, address.c_str(), &in6->sin6_addr);
        length = sizeof *in6;
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &in4->sin_addr);
        length = sizeof *in4;
    }
    int const fd = socket(storage.ss_family, type, 0);
    if (fd < 0)
        return std::strerror(errno);
    int const one = 1;
    if (type == SOCK_STREAM)
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    char const* reason =
        bind(fd, reinterpret_cast<sockaddr*>(&storage), length) == 0 ? nullptr : std::strerror(errno);
    close(fd);
    return reason;
}

} // namespace

Example::Example(Program program) : m_program(std::move(program))
{
    m_settings.port = m_program.defaultPort;
}

Example::~Example()
{
    m_dispatcher.reset();
    m_mngData.reset();
    if (m_signalPipe[0] >= 0) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        Tcl_DeleteFileHandler(m_signalPipe[0]);
        close(m_signalPipe[0]);
        close(m_signalPipe[1]);
        signalWriter = -1;
    }
    setTraceHost({});
    verbosity = 0;
}

void Example::usage() const
{
    std::printf("usage: %s [options]%s%s\n%s\n\n", m_program.name, *m_program.operand ? " " : "",
                m_program.operand, m_program.summary);
    for (Option const& option : m_program.options)
        std::printf("  %-18s  %s\n", (std::string(option.name) + " " + option.value).c_str(), option.meaning);
    std::printf("  --listen ADDR:PORT  where the stack listens, and its URL (default 127.0.0.1:%u;\n"
                "                      [::1]:PORT for IPv6); TLS takes the next port\n"
                "  --config FILE       configuration file, read on top of --listen\n"
                "  --tls               also listen over TLS (certificates from the configuration)\n"
                "  --quiet             no line per SIP message\n"
                "  --help              this text\n",
                m_program.defaultPort);
}

std::string Example::applyListen(std::string const& text)
{
    std::string const wanted = "--listen wants ADDR:PORT ";
    std::size_t const colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 == text.size())
        return wanted + "with a numeric address and a port, not '" + text + "'";
    std::string address = text.substr(0, colon);
    bool const bracketed = address.size() > 2 && address.front() == '[' && address.back() == ']';
    if (bracketed)
        address = address.substr(1, address.size() - 2);
    if (!isIpv4(address) && !(bracketed && isIpv6(address)))
        return wanted + "with a numeric address, not '" + text + "'";
    std::string const portText = text.substr(colon + 1);
    char* end = nullptr;
    unsigned long const port = std::strtoul(portText.c_str(), &end, 10);
    if (*end != '\0' || port == 0 || port > 65535 || portText.front() == '-')
        return wanted + "with a port from 1 to 65535, not '" + text + "'";
    m_settings.address = address;
    m_settings.port = static_cast<unsigned short>(port);
    return "";
}

int Example::parse(int argc, char** argv)
{
    Tcl_FindExecutable(argv[0]);
    auto bad = [this](std::string const& what) {
        complain("%s (try --help)", what.c_str());
        return 2;
    };
    bool const takesOperand = *m_program.operand != '\0';
    bool haveOperand = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view const arg = argv[i];
        auto value = [&]() -> char const* {
            return i + 1 < argc ? argv[++i] : nullptr;
        };
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        if (arg == "--quiet") {
            m_settings.quiet = true;
        } else if (arg == "--tls") {
            m_settings.tls = true;
        } else if (arg == "--listen") {
            char const* text = value();
            if (text == nullptr)
                return bad("--listen needs ADDR:PORT");
            if (std::string const refusal = applyListen(text); !refusal.empty())
                return bad(refusal);
        } else if (arg == "--config") {
            char const* path = value();
            if (path == nullptr)
                return bad("--config needs a file");
            m_settings.configFile = path;
        } else if (arg.starts_with("-")) {
            Option const* own = nullptr;
            for (Option const& option : m_program.options)
                if (arg == option.name)
                    own = &option;
            if (own == nullptr)
                return bad(std::string("unknown option '") + argv[i] + "'");
            char const* text = value();
            if (text == nullptr)
                return bad(std::string(own->name) + " needs a value");
            *own->target = text;
        } else if (takesOperand && !haveOperand) {
            m_settings.operand = argv[i];
            haveOperand = true;
        } else {
            return bad(std::string("unexpected argument '") + argv[i] + "'");
        }
    }
    if (m_settings.tls && m_settings.port == 65535)
        return bad("--tls takes the port after --listen's, and 65535 has none");
    if (takesOperand && !haveOperand)
        return bad(std::string(m_program.operand) + " is missing");
    for (Option const& option : m_program.options)
        if (option.required && option.target->empty())
            return bad(std::string(option.name) + " is missing");
    return GoOn;
}

int Example::start()
{
    // Traces and alarms: only the first lines of messages. The alarms of the start are kept until
    // it is known whether one of them is the reason the stack cannot listen.
    TraceHost host;
    host.trace = [](std::string_view text) {
        printMessageLine(text);
    };
    host.alarm = [this](int level, std::string_view text) {
        if (m_started)
            complain("alarm %d: %.*s", level, static_cast<int>(text.size()), text.data());
        else
            m_startAlarms.push_back({level, std::string(text)});
    };
    setTraceHost(host);
    verbosity = m_settings.quiet ? 0 : TRACE_MESSAGE_TEXT;

    // No file is read by the constructor: the command line comes first, the file on top of it.
    m_mngData = std::make_unique<CMngData>(nullptr);
    CMngData& mng = *m_mngData;
    std::string const& address = m_settings.address;
    bool const ipv6 = isIpv6(address);
    // The other family gets the same literal, which is none of its own: it gets no transport, so
    // that nothing listens beyond the address asked for.
    mng.setStackIpAddress(address.c_str(), ETH_0);
    mng.setStackIpAddress_v6(address.c_str(), ETH_0);
    mng.setIPv6Status(ipv6);
    mng.setStackUrl(ipv6 ? ("[" + address + "]").c_str() : address.c_str(), ETH_0);
    mng.setStackPort(m_settings.port, ETH_0);
    mng.setStackSecurePort(static_cast<unsigned short>(m_settings.port + 1), ETH_0);

    if (!m_settings.configFile.empty()) {
        char const* path = m_settings.configFile.c_str();
        if (std::FILE* file = std::fopen(path, "r")) {
            std::fclose(file);
        } else {
            complain("cannot read configuration file %s: %s", path, std::strerror(errno));
            return 1;
        }
        if (mng.initFromFile(path) != 0) {
            complain("cannot read configuration file %s", path);
            return 1;
        }
    }
    if (m_settings.tls) {
        mng.setActivationSIPTLS(true);
        mng.setTLSUsed(1);
    }

    // The signals are caught before the listening line says that the program is there.
    if (pipe(m_signalPipe) != 0) {
        complain("cannot make a pipe: %s", std::strerror(errno));
        return 1;
    }
    signalWriter = m_signalPipe[1];
    Tcl_CreateFileHandler(
        m_signalPipe[0], TCL_READABLE,
        [](void* data, int) {
            auto* self = static_cast<Example*>(data);
            unsigned char number = 0;
            if (read(self->m_signalPipe[0], &number, 1) == 1)
                self->say("stopping on signal %d", number);
            self->stop(0);
        },
        this);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    m_dispatcher = std::make_unique<CDispatcher>(m_mngData.get());
    if (checkListening() != 0)
        return 1;
    m_started = true;
    for (StartAlarm const& alarm : m_startAlarms)
        complain("alarm %d: %s", alarm.level, alarm.text.c_str());
    m_startAlarms.clear();
    return 0;
}

std::string Example::tlsFailure() const
{
    std::string reason;
    for (StartAlarm const& alarm : m_startAlarms) {
        std::string_view text = alarm.text;
        if (!text.starts_with("[CTransportTls"))
            continue;
        // The reason without the name of the code that raised it.
        if (std::size_t const end = text.find("] "); end != std::string_view::npos)
            text.remove_prefix(end + 2);
        reason += (reason.empty() ? "" : "; ") + std::string(text);
    }
    return reason.empty() ? "the TLS transport did not start (see the certificate settings)" : reason;
}

int Example::checkListening() const
{
    CMngData const& mng = *m_mngData;
    char const* address = mng.getStackIpAddress(ETH_0);
    bool const ipv6 = isIpv6(address);
    unsigned short const port = mng.getStackPort(CTransport::UDP, ETH_0);
    unsigned short const securePort = mng.getStackPort(CTransport::TLS, ETH_0);
    std::string const shown = ipv6 ? std::string("[") + address + "]" : std::string(address);

    struct Expected
    {
        CTransport const* transport;
        char const* name;
        unsigned short port;
        int type;
    };
    CIOCom const& ioCom = *mng.getIOCom();
    std::vector<Expected> expected = {{ioCom.getTransportUdp(ipv6, ETH_0), "UDP", port, SOCK_DGRAM},
                                      {ioCom.getTransportTcp(ipv6, ETH_0), "TCP", port, SOCK_STREAM}};
    if (m_settings.tls)
        expected.push_back({ioCom.getTransportTls(ETH_0), "TLS", securePort, SOCK_STREAM});
    for (Expected const& one : expected) {
        if (one.transport != nullptr && one.transport->isListening())
            continue;
        char const* reason = whyNotBound(address, one.port, one.type);
        bool const isTls = std::string_view(one.name) == "TLS";
        complain("cannot listen on %s:%u over %s: %s", shown.c_str(), one.port, one.name,
                 reason  ? reason
                 : isTls ? tlsFailure().c_str()
                         : "the transport did not start");
        return -1;
    }
    std::printf("%s: listening on %s:%u (UDP, TCP)", m_program.name, shown.c_str(), port);
    if (m_settings.tls)
        std::printf(" and %s:%u (TLS)", shown.c_str(), securePort);
    std::printf(", stack URL %s\n", mng.getStackUrl(ETH_0));
    std::fflush(stdout);
    return 0;
}

int Example::run()
{
    while (!m_stopped)
        Tcl_DoOneEvent(TCL_ALL_EVENTS);
    printStatistics(m_program.name);
    return m_status;
}

void Example::stop(int status)
{
    if (m_stopped)
        return;
    m_status = status;
    m_stopped = true;
}

void Example::say(char const* format, ...) const
{
    if (m_settings.quiet)
        return;
    std::printf("%s: ", m_program.name);
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::printf("\n");
    std::fflush(stdout);
}

void Example::complain(char const* format, ...) const
{
    std::fprintf(stderr, "%s: ", m_program.name);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "\n");
}

} // namespace example
