#pragma once

// The peers of the end-to-end tests: SIPp (Debian's sip-tester) and the example programs, each
// started on free loopback ports, bounded in calls and time, and stopped with the test.

#include "Process.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

/// "127.0.0.1:5060", "[::1]:5060".
std::string hostPort(std::string const& host, unsigned short port);

/// A loopback port free for UDP and TCP, with the next one free too (the TLS port of an example).
unsigned short freePort(char const* host = "127.0.0.1");

/// Waits until something listens on the loopback port: a UDP socket bound, or a TCP one listening.
bool waitListening(unsigned short port, bool tcp, std::chrono::milliseconds limit = 10s);

/// The transports that a test runs over, as SIPp names them and as the examples' URIs name them.
struct Transport
{
    char const* name;     ///< for test names: "Udp", "Tcp"
    char const* sipp;     ///< SIPp's -t: "u1", "t1"
    char const* uriParam; ///< appended to a URI: "" or ";transport=tcp"
    bool tcp;
};
inline constexpr Transport udp{"Udp", "u1", "", false};
inline constexpr Transport tcp{"Tcp", "t1", ";transport=tcp", true};
inline void PrintTo(Transport const& transport, std::ostream* out)
{
    *out << transport.name;
}

/// One run of SIPp.
struct Sipp
{
    /// A built-in scenario ("uac", "uas") or the name of a file of tests/e2e/scenarios.
    std::string scenario = {};
    Transport transport = udp;
    /// For a caller, where it calls: "127.0.0.1:5060".
    std::string remote = {};
    int calls = 1;
    /// Its own address and port.
    std::string host = "127.0.0.1";
    unsigned short port = freePort(host.c_str());
    /// Where SIPp writes every message it sends and receives, when not empty.
    std::string messages = {};
    /// Extra arguments, after the others.
    std::vector<std::string> extra = {};
    /// For a scenario that declares the variables contact and via: the transport that its
    /// Via names and its Contact without the user part ("127.0.0.1:5060;transport=tls"). They say
    /// what is in front of SIPp when it talks through a relay; empty, they say SIPp itself.
    std::string via = {};
    std::string contact = {};

    /// Starts it: at most `calls` calls, none of which may take longer than the time-out, and a
    /// time-out counts as a failure.
    std::unique_ptr<Process> start() const;
};

/// A DNS server of the test's own on a free loopback port, answering only from the records given
/// (dnsmasq's options without their dashes, "host-record=a.sip.test,127.0.0.1"); `address`
/// receives its "127.0.0.1:port".
std::unique_ptr<Process> startDns(std::vector<std::string> const& records, std::string& address);

/// A self-signed certificate for 127.0.0.1 and its key, made by openssl: false when it failed.
bool makeIdentity(std::string const& certificate, std::string const& key);

/// The path of an example program of the build.
std::string example(char const* name);

/// Starts an example on a free port of the loopback address with the arguments after --listen, and
/// waits for its listening line; `port` receives the port.
std::unique_ptr<Process> startExample(char const* name, std::vector<std::string> arguments,
                                      unsigned short& port, char const* host = "127.0.0.1");

/// A path in the test's own temporary folder; the file there is removed when the test process ends.
std::string temporaryPath(char const* name);
/// Writes a file there: its path.
std::string writeFile(char const* name, std::string const& text);
/// What a file holds ("" when it cannot be read).
std::string readFile(std::string const& path);

/// Whether SIPp is there; the tests that need it fail with this text when it is not.
bool haveSipp();
inline constexpr char noSipp[] = "sipp is not installed (scripts/build installs the package sip-tester)";

} // namespace e2e
