#pragma once

// A program that a test starts and always stops: its standard output and error are kept, every
// wait is bounded, and the destructor ends it (SIGTERM, then SIGKILL) when it still runs.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

class Process
{
public:
    /// Starts the program (argv[0] is its path); a failed start shows as an exit with 127.
    explicit Process(std::vector<std::string> argv);
    ~Process();
    Process(Process const&) = delete;
    Process& operator=(Process const&) = delete;

    /// Reads output until standard output holds the text, the program ends or the limit passes.
    bool waitForOutput(std::string_view text, std::chrono::milliseconds limit = 10s);
    /// Sends the signal, if the program still runs.
    void signal(int number);
    /// The exit status (128 + the signal for a killed program), or none when it did not end
    /// within the limit, in which case it is killed.
    std::optional<int> waitExit(std::chrono::milliseconds limit = 20s);
    /// Sends SIGTERM and waits for the exit.
    std::optional<int> stop(std::chrono::milliseconds limit = 10s);

    std::string const& out() const { return m_out; }
    std::string const& err() const { return m_err; }
    /// The command and what it printed, for a failure message.
    std::string describe() const;

private:
    /// Reads what is there, waiting at most `wait`; false once both pipes are closed.
    bool pump(std::chrono::milliseconds wait);
    bool reap(bool block);

    std::vector<std::string> m_argv;
    pid_t m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    std::string m_out;
    std::string m_err;
    std::optional<int> m_status;
};

} // namespace e2e
