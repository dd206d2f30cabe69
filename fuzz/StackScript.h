#pragma once

// The scripts of the stack fuzzer: what a script says, read into steps, and the answer that the
// peer gives to a request of the stack. See StackHarness.h for what the steps do.

#include <sip/platform/transport/CTransport.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace stack_fuzz {

inline constexpr char const* PEER = "127.0.0.1";
inline constexpr unsigned short DEFAULT_PEER_PORT = 5070;
// What one step may ask, so that an input stays quick.
inline constexpr long MAX_CLOCK_STEP_MS = 600000;
inline constexpr std::size_t MAX_STEPS = 256;
inline constexpr long MAX_FAILED_SENDS = 64;

/// One step of a script.
struct Step
{
    enum Kind
    {
        Message,
        Clock,
        Respond,
        HangUp,
        Call,
        FailSends,
        LoseLast,
        Close,
    };
    Kind kind = Message;
    CTransport::_TransportProtocol protocol = CTransport::UDP;
    unsigned short port = DEFAULT_PEER_PORT;
    std::string_view bytes;
    long value = 0;
};

/// The number that follows the step letter, bounded; `otherwise` when there is none.
inline long numberIn(std::string_view text, long otherwise, long highest)
{
    long value = 0;
    bool any = false;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = std::min(highest, value * 10 + (c - '0'));
        any = true;
    }
    return any ? value : otherwise;
}

/// The steps of a script; a step of an unknown letter is left out.
inline std::vector<Step> stepsOf(std::string_view script)
{
    std::vector<Step> steps;
    std::size_t at = 0;
    // The bytes from `from` up to the next line that starts with '~', that line's newline included.
    auto bodyFrom = [&](std::size_t from) {
        std::size_t const next =
            from < script.size() && script[from] == '~' ? from - 1 : script.find("\n~", from);
        std::size_t const end = next == std::string_view::npos ? script.size() : next + 1;
        at = end;
        return script.substr(from, end - from);
    };
    if (!script.starts_with('~') && !script.empty())
        steps.push_back({Step::Message, CTransport::UDP, DEFAULT_PEER_PORT, bodyFrom(0), 0});
    while (at < script.size() && steps.size() < MAX_STEPS) {
        std::size_t const lineEnd = std::min(script.find('\n', at), script.size());
        std::string_view const head = script.substr(at + 1, lineEnd - at - 1);
        at = std::min(lineEnd + 1, script.size());
        if (head.empty())
            continue;
        std::string_view const argument = head.substr(1);
        Step step;
        switch (head[0]) {
        case 'u':
        case 't':
        case 's':
            step.protocol = head[0] == 'u'   ? CTransport::UDP
                            : head[0] == 't' ? CTransport::TCP
                                             : CTransport::TLS;
            step.port = static_cast<unsigned short>(numberIn(argument, DEFAULT_PEER_PORT, 65535));
            step.bytes = bodyFrom(at);
            break;
        case 'c':
            step.kind = Step::Clock;
            step.value = numberIn(argument, 0, MAX_CLOCK_STEP_MS);
            bodyFrom(at);
            break;
        case 'r':
            step.kind = Step::Respond;
            step.value = std::max(100L, numberIn(argument, 200, 699));
            bodyFrom(at);
            break;
        case 'h':
            step.kind = Step::HangUp;
            bodyFrom(at);
            break;
        case 'i':
        case 'I':
            step.kind = Step::Call;
            step.protocol = head[0] == 'i' ? CTransport::UDP : CTransport::TCP;
            step.port = static_cast<unsigned short>(numberIn(argument, DEFAULT_PEER_PORT, 65535));
            bodyFrom(at);
            break;
        case 'x':
            step.kind = Step::FailSends;
            step.value = numberIn(argument, 1, MAX_FAILED_SENDS);
            bodyFrom(at);
            break;
        case 'f':
            step.kind = Step::LoseLast;
            bodyFrom(at);
            break;
        case 'k':
            step.kind = Step::Close;
            step.port = static_cast<unsigned short>(numberIn(argument, DEFAULT_PEER_PORT, 65535));
            bodyFrom(at);
            break;
        default:
            bodyFrom(at);
            continue;
        }
        steps.push_back(step);
    }
    return steps;
}

/// The response that a peer at the port gives to the request text: its Vias, From, To (tagged),
/// Call-ID and CSeq, and the peer's Contact; empty when the text is no request.
inline std::string responseTo(std::string_view request, long status, unsigned short port, bool stream)
{
    if (request.empty())
        return {};
    std::string text = "SIP/2.0 " + std::to_string(status) + " Peer\r\n";
    bool const tagged = status > 100;
    std::size_t at = request.find("\r\n");
    while (at != std::string_view::npos) {
        at += 2;
        std::size_t const end = request.find("\r\n", at);
        if (end == std::string_view::npos || end == at)
            break;
        std::string_view const line = request.substr(at, end - at);
        std::string name(line.substr(0, line.find(':')));
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (name == "to" || name == "t") {
            text.append(line);
            if (tagged && line.find(";tag=") == std::string_view::npos)
                text += ";tag=peer";
            text += "\r\n";
        } else if (name == "via" || name == "v" || name == "from" || name == "f" || name == "call-id" ||
                   name == "i" || name == "cseq") {
            text.append(line).append("\r\n");
        }
        at = end;
    }
    return text + "Contact: <sip:peer@" + PEER + ":" + std::to_string(port) +
           (stream ? ";transport=tcp" : "") + ">\r\nContent-Length: 0\r\n\r\n";
}

} // namespace stack_fuzz
