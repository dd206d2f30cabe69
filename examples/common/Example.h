#pragma once

// What the three example programs share: the command line, the start of the stack, the event loop
// with its signals, the line per SIP message and the statistics printed at the end.
//
//     example::Example app({"sip-answer", "", "answers every call", 5060});
//     if (int status = app.parse(argc, argv); status != example::GoOn)
//         return status;
//     if (app.start() != 0)
//         return 1;
//     MyManager manager(app.mngData());
//     app.dispatcher().registerManager(&manager, stack::SRMB_ALL, 1);
//     return app.run();

#include <sip/sip.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace example {

/// `parse` found nothing that ends the program.
inline constexpr int GoOn = -1;

/// The text of a printf format.
std::string format(char const* format, ...) __attribute__((format(printf, 1, 2)));

/// Prints a message's first line, as the stack's send and receive roads trace it, as the
/// examples' own line: "<- 127.0.0.1:5061 UDP INVITE sip:bob@127.0.0.1 SIP/2.0", "->" for a sent
/// one. Other traces print nothing.
void printMessageLine(std::string_view trace);

/// Prints the stack's message counters and the calls it has had.
void printStatistics(char const* program);

/// The transport that a URI asks for with its transport parameter: TCP, TLS, or else UDP.
CTransport::_TransportProtocol transportOf(CSipAddrSpec const& uri);

/// A program's own option, taking one value: `--to URI`.
struct Option
{
    char const* name;    ///< with its dashes
    char const* value;   ///< the value's name in the usage text
    char const* meaning; ///< one line of the usage text
    std::string* target; ///< receives the value
    bool required = false;
};

/// What a program tells the frame about itself.
struct Program
{
    char const* name;           ///< as it prints itself
    char const* operand;        ///< the operand in the usage text ("URI"), or "" for none
    char const* summary;        ///< one line of the usage text
    unsigned short defaultPort; ///< on 127.0.0.1 when no --listen is given
    std::vector<Option> options = {};
};

/// The settings of the command line common to every example.
struct Settings
{
    std::string address = "127.0.0.1";
    unsigned short port = 0;
    std::string configFile;
    bool tls = false;
    bool quiet = false;
    std::string operand; ///< the program's operand, when it takes one
};

/// The text of a plain audio session at the stack's own address, for an offer or an answer: one
/// PCMU stream on an RTP port that nothing opens, since the examples carry signalling only.
std::string audioSession(Settings const& settings, char const* user);

/// The frame of one example program: it owns the configuration and the dispatcher (and so the
/// communicator and its transports) from `start` until it is destroyed, after the program's own
/// call managers.
class Example
{
public:
    explicit Example(Program program);
    ~Example();
    Example(Example const&) = delete;
    Example& operator=(Example const&) = delete;

    /// Reads the command line: `GoOn`, or the status to exit with at once (0 after --help, 2 after
    /// a bad command line, which is said in one line on standard error).
    int parse(int argc, char** argv);
    /// The configuration (--listen, then --config on top of it, then --tls), the dispatcher and
    /// its transports; prints the listening line. 0, or 1 when it failed, said in one line.
    int start();
    /// Runs the event loop until a signal or `stop`, then prints the statistics: the exit status.
    int run();
    /// Ends `run` after the current event (at once when it comes before `run`), with that status;
    /// the first status given counts.
    void stop(int status);

    Settings const& settings() const { return m_settings; }
    CMngData* mngData() const { return m_mngData.get(); }
    CDispatcher& dispatcher() const { return *m_dispatcher; }
    char const* name() const { return m_program.name; }

    /// A line on standard output unless --quiet: the program's own account of what it does.
    void say(char const* format, ...) const __attribute__((format(printf, 2, 3)));
    /// A line on standard error, always, prefixed with the program's name.
    void complain(char const* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    void usage() const;
    /// Takes the address and port of --listen: "", or why they are refused.
    std::string applyListen(std::string const& text);
    int checkListening() const;
    /// Why the TLS transport does not listen, from the alarms of the start.
    std::string tlsFailure() const;

    Program m_program;
    Settings m_settings;
    std::unique_ptr<CMngData> m_mngData;
    std::unique_ptr<CDispatcher> m_dispatcher;
    int m_signalPipe[2] = {-1, -1};
    struct StartAlarm
    {
        int level;
        std::string text;
    };
    std::vector<StartAlarm> m_startAlarms;
    bool m_started = false;
    bool m_stopped = false;
    int m_status = 0;
};

} // namespace example
