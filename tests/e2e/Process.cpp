/*
 * Runs a child program with its output and error going into two pipes and its standard input taken
 * from /dev/null. Nothing is read in the background: pump moves bytes into m_out and m_err only
 * while waitForOutput or waitExit runs. reap stores the exit status in m_status, and signal does
 * nothing once that is set.
 */
#include "Process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

void closeFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

} // namespace

Process::Process(std::vector<std::string> argv) : m_argv(std::move(argv))
{
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        // dup2 clears close-on-exec on the copies, so the program keeps these while the original
        // pipe ends close at execv.
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        int const devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        std::vector<char*> args;
        for (std::string& arg : m_argv)
            args.push_back(arg.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers that fork
        // copied from the test.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the output.
    close(out[1]);
    close(err[1]);
    m_outFd = out[0];
    m_errFd = err[0];
    if (m_pid < 0) {
        closeFd(m_outFd);
        closeFd(m_errFd);
        m_status = 127;
    }
}

Process::~Process()
{
    if (!m_status && m_pid > 0) {
        kill(m_pid, SIGTERM);
        if (!waitExit(5s)) {
            kill(m_pid, SIGKILL);
            reap(true);
        }
    }
    closeFd(m_outFd);
    closeFd(m_errFd);
}

bool Process::pump(std::chrono::milliseconds wait)
{
    pollfd fds[2];
    int count = 0;
    for (int fd : {m_outFd, m_errFd})
        if (fd >= 0)
            fds[count++] = {fd, POLLIN, 0};
    if (count == 0)
        return false;
    if (poll(fds, static_cast<nfds_t>(count), static_cast<int>(wait.count())) <= 0)
        return true;
    for (int i = 0; i < count; ++i) {
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        char buffer[4096];
        // On POLLHUP, bytes may still be left: they are read first, and the pipe is closed only
        // when read returns 0 or fails.
        ssize_t const n = read(fds[i].fd, buffer, sizeof buffer);
        bool const isOut = fds[i].fd == m_outFd;
        if (n > 0)
            (isOut ? m_out : m_err).append(buffer, static_cast<std::size_t>(n));
        else
            closeFd(isOut ? m_outFd : m_errFd);
    }
    return true;
}

bool Process::reap(bool block)
{
    // waitpid can collect a child only once, so later calls rely on the stored status.
    if (m_status)
        return true;
    int status = 0;
    pid_t const done = waitpid(m_pid, &status, block ? 0 : WNOHANG);
    if (done != m_pid)
        return false;
    // A program ended by SIGKILL (9) gives 137.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

// Searches all of m_out each time, so text that came earlier or was split between two reads is
// found.
bool Process::waitForOutput(std::string_view text, std::chrono::milliseconds limit)
{
    auto const deadline = Clock::now() + limit;
    while (m_out.find(text) == std::string::npos) {
        if (Clock::now() >= deadline || !pump(50ms))
            return m_out.find(text) != std::string::npos;
    }
    return true;
}

void Process::signal(int number)
{
    if (!m_status && m_pid > 0)
        kill(m_pid, number);
}

std::optional<int> Process::waitExit(std::chrono::milliseconds limit)
{
    auto const deadline = Clock::now() + limit;
    // Pumping between the checks keeps the program from blocking on a full pipe, which would stop
    // it from ever exiting.
    while (!reap(false)) {
        if (Clock::now() >= deadline) {
            kill(m_pid, SIGKILL);
            reap(true);
            return std::nullopt;
        }
        // With both pipes closed pump returns at once; the sleep prevents a busy loop.
        if (!pump(50ms))
            usleep(20000);
    }
    // What it wrote last may still be in the pipes; they close with the program.
    for (int i = 0; i < 40 && pump(50ms); ++i) {
    }
    return m_status;
}

std::optional<int> Process::stop(std::chrono::milliseconds limit)
{
    signal(SIGTERM);
    return waitExit(limit);
}

std::string Process::describe() const
{
    std::string text = "$";
    for (std::string const& arg : m_argv)
        text += " " + arg;
    text += "\n--- stdout\n" + m_out + "--- stderr\n" + m_err + "---";
    if (m_status)
        text += " exit " + std::to_string(*m_status);
    return text;
}

} // namespace e2e
