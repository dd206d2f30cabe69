/*
 * Turns the stack's counters, its message traces and the examples' settings into text. Statistics
 * go through one template that takes a total and a counting function, so requests by method and
 * responses by class share the same layout. Traces are cut apart at their punctuation, and one
 * that lacks the expected marks prints nothing. Nothing is remembered between calls, and both
 * printing functions flush standard output before they return.
 */
#include "Example.h"

#include <arpa/inet.h>

#include <cstdarg>
#include <cstdio>

// What the examples print, and the texts they make.

namespace example {

namespace {

/// "1 (INVITE 1, ACK 1)": a total and its non-zero parts, named.
template <class Kind>
std::string breakdown(unsigned int total, unsigned int (*count)(Kind), int first, int last,
                      std::string (*name)(int))
{
    std::string text = std::to_string(total);
    // The separator also records whether a part was written: it turns into a comma after the first
    // one. With no non-zero part it stays " (", so the result is the bare total, such as "0",
    // without parentheses.
    char const* separator = " (";
    for (int kind = first; kind <= last; ++kind) {
        // Zero counts are skipped, and both ends of the range are included.
        if (unsigned int const n = count(static_cast<Kind>(kind))) {
            text += separator + name(kind) + " " + std::to_string(n);
            separator = ", ";
        }
    }
    return *separator == ',' ? text + ")" : text;
}

// The method is used directly as an index into the stack's name table, so callers must stay within
// it; byMethod passes ACK to UPDATE.
std::string methodName(int method)
{
    return stack::SipRequestMethodChars[method];
}

// Kind 2 gives "2xx", which relies on the enum's values being the first digit of the status codes.
std::string className(int kind)
{
    return std::to_string(kind) + "xx";
}

std::string byMethod(unsigned int total, unsigned int (*count)(stack::SipRequestMethod))
{
    return breakdown(total, count, stack::ACK, stack::UPDATE, methodName);
}

std::string byClass(unsigned int total, unsigned int (*count)(stack::SipResponseClass))
{
    return breakdown(total, count, stack::ClassProvisional, stack::ClassGlobalFailure, className);
}

/// The RTP port that the sessions name; nothing opens it.
constexpr unsigned int MEDIA_PORT = 40000;

} // namespace

std::string format(char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The text is formatted twice, first to measure and then to write. The first vsnprintf uses up
    // its argument list, so the second needs this copy.
    va_list again;
    va_copy(again, arguments);
    int const length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    // A formatting error gives a negative length, which becomes an empty text instead of a huge
    // size.
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The extra one is for the terminator, which lands on the null that the string already keeps
    // after its last character.
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string audioSession(Settings const& settings, char const* user)
{
    in6_addr binary;
    // The parsed bytes are not used; only success matters. "::1" gives IP6, while anything that is
    // not a bare IPv6 address is labelled IP4.
    char const* family = inet_pton(AF_INET6, settings.address.c_str(), &binary) == 1 ? "IP6" : "IP4";
    return format("v=0\r\n"
                  "o=%s 1 1 IN %s %s\r\n"
                  "s=-\r\n"
                  "c=IN %s %s\r\n"
                  "t=0 0\r\n"
                  "m=audio %u RTP/AVP 0\r\n"
                  "a=rtpmap:0 PCMU/8000\r\n",
                  user, family, settings.address.c_str(), family, settings.address.c_str(), MEDIA_PORT);
}

CTransport::_TransportProtocol transportOf(CSipAddrSpec const& uri)
{
    CTransport::_TransportProtocol const asked = uri.getTransportParam();
    // A missing or different transport parameter falls back to UDP.
    return asked == CTransport::TCP || asked == CTransport::TLS ? asked : CTransport::UDP;
}

void printMessageLine(std::string_view trace)
{
    std::string_view direction;
    if (trace.starts_with("RECEIVE ("))
        direction = "<-";
    else if (trace.starts_with("SEND1 ("))
        direction = "->";
    else
        return;
    std::string_view rest = trace.substr(trace.find('(') + 1);
    std::size_t const open = rest.find(" [");
    std::size_t const close = open == std::string_view::npos ? open : rest.find(']', open);
    if (close == std::string_view::npos)
        return;
    // An IPv6 peer is shown in brackets before its port, as in a URI: the send trace writes it so
    // already, the receive trace bare.
    std::string_view const address = rest.substr(0, open);
    std::size_t const colon = address.rfind(':');
    bool const ipv6 = !address.starts_with('[') && colon != std::string_view::npos &&
                      address.substr(0, colon).find(':') != std::string_view::npos;
    std::string const peer =
        ipv6 ? "[" + std::string(address.substr(0, colon)) + "]" + std::string(address.substr(colon))
             : std::string(address);
    std::string_view const protocol = rest.substr(open + 2, close - open - 2);
    std::string_view line = rest.substr(close + 1);
    while (!line.empty() && (line.front() == ')' || line.front() == ' '))
        line.remove_prefix(1);
    // These views have no terminator of their own, so each is printed with an explicit length,
    // which printf wants as an int.
    std::printf("%.*s %.*s %.*s %.*s\n", static_cast<int>(direction.size()), direction.data(),
                static_cast<int>(peer.size()), peer.data(), static_cast<int>(protocol.size()),
                protocol.data(), static_cast<int>(line.size()), line.data());
    std::fflush(stdout);
}

void printStatistics(char const* program)
{
    using Method = unsigned int (*)(stack::SipRequestMethod);
    using Class = unsigned int (*)(stack::SipResponseClass);
    // The counters are overloaded: without an argument they give the total, and the casts pick the
    // overload that counts one method or class. The array keeps the strings alive while printf
    // reads them.
    std::string const lines[] = {
        byMethod(CIOCom::getTotalReceivedRequestsNb(),
                 static_cast<Method>(&CIOCom::getTotalReceivedRequestsNb)),
        byMethod(CIOCom::getTotalSentRequestsNb(), static_cast<Method>(&CIOCom::getTotalSentRequestsNb)),
        byClass(CIOCom::getTotalReceivedResponsesNb(),
                static_cast<Class>(&CIOCom::getTotalReceivedResponsesNb)),
        byClass(CIOCom::getTotalSentResponsesNb(), static_cast<Class>(&CIOCom::getTotalSentResponsesNb)),
    };
    std::printf("%s: statistics\n"
                "  requests received   %s\n"
                "  requests sent       %s\n"
                "  responses received  %s\n"
                "  responses sent      %s\n"
                "  messages rejected   %u\n"
                "  calls               %u in all, at most %u at once\n",
                program, lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), lines[3].c_str(),
                CIOCom::getTotalRejectedMessagesNb(), CCall::getTotalNb(), CCall::getMaxCurrentNb());
    std::fflush(stdout);
}

} // namespace example
