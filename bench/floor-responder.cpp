// floor-responder: the least that answering a call over UDP can cost, to measure the stack against.
// It keeps no state and parses nothing beyond the start of each line: an INVITE gets 180 and 200
// with the offer sent back as the answer, an ACK or a response nothing, any other request 200.
// Each answer is the request's own Via, From, To (given a tag), Call-ID and CSeq lines under a
// status line. It runs until it is killed.
//
//     build-bench/bench/floor-responder 127.0.0.1 5060

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

namespace {

/// Whether the header line is one that a response carries back unchanged (long or compact name).
bool echoed(std::string_view line, bool& isTo)
{
    std::size_t const colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    auto is = [name](char const* word) {
        return name.size() == std::strlen(word) && strncasecmp(name.data(), word, name.size()) == 0;
    };
    isTo = is("To") || is("t");
    return isTo || is("Via") || is("v") || is("From") || is("f") || is("Call-ID") || is("i") || is("CSeq");
}

/// The response to the request: its status line, the echoed headers, and the body when asked.
std::string respond(std::string_view request, char const* status, std::string_view contact, bool withBody)
{
    std::string out = "SIP/2.0 ";
    out += status;
    out += "\r\n";
    std::size_t position = request.find("\r\n");
    std::string_view body;
    while (position != std::string_view::npos) {
        position += 2;
        std::size_t const end = request.find("\r\n", position);
        if (end == std::string_view::npos)
            break;
        std::string_view const line = request.substr(position, end - position);
        if (line.empty()) {
            body = request.substr(end + 2);
            break;
        }
        bool isTo = false;
        if (echoed(line, isTo)) {
            out += line;
            if (isTo && line.find(";tag=") == std::string_view::npos)
                out += ";tag=floor";
            out += "\r\n";
        }
        position = end;
    }
    if (!withBody)
        body = {};
    else
        out.append("Contact: <sip:floor@").append(contact).append(">\r\nContent-Type: application/sdp\r\n");
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out += body;
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: floor-responder ADDRESS PORT\n");
        return 2;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<unsigned short>(std::atoi(argv[2])));
    int const fd = socket(AF_INET, SOCK_DGRAM, 0);
    // The same receive buffer as the stack's UDP transport.
    int const buffer = 4 * 1024 * 1024;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    if (inet_pton(AF_INET, argv[1], &local.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::perror("floor-responder: cannot listen");
        return 1;
    }
    std::string const contact = std::string(argv[1]) + ":" + argv[2];
    std::printf("floor-responder: listening on %s (UDP)\n", contact.c_str());
    std::fflush(stdout);

    char datagram[65536];
    for (;;) {
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        ssize_t const n =
            recvfrom(fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (n <= 0)
            continue;
        std::string_view const request(datagram, static_cast<std::size_t>(n));
        auto send = [&](std::string const& response) {
            sendto(fd, response.data(), response.size(), 0, reinterpret_cast<sockaddr*>(&peer), peerLength);
        };
        if (request.starts_with("SIP/2.0") || request.starts_with("ACK "))
            continue;
        if (request.starts_with("INVITE ")) {
            send(respond(request, "180 Ringing", contact, false));
            send(respond(request, "200 OK", contact, true));
        } else {
            send(respond(request, "200 OK", contact, false));
        }
    }
}
