#include <sip/stack/CSipAddrSpecEscaping.h>

#include <sip/platform/parser/SipText.h>

#include <cstdio>
#include <cstdlib>

namespace stack::uri {

namespace {

std::uint16_t allowedIn(Component component)
{
    using namespace sip::core;
    switch (component) {
    case Component::user:
        return Unreserved | UserMark;
    case Component::password:
        return Unreserved | PasswordMark;
    case Component::header:
        return Unreserved | HeaderMark;
    }
    return Unreserved;
}

} // namespace

std::string escape(std::string_view text, Component component)
{
    std::uint16_t const allowed = allowedIn(component);
    std::string out;
    out.reserve(text.size());
    for (char const c : text) {
        if (c != '%' && sip::core::is(c, allowed)) {
            out += c;
            continue;
        }
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02x", static_cast<unsigned char>(c));
        out += hex;
    }
    return out;
}

std::string unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '%') {
            out += text[at++];
            continue;
        }
        std::string_view const escape = text.substr(at, 3);
        // strtol's reading of (up to) the two characters: blanks and a sign accepted, no digit gives 0.
        std::string const digits(escape.substr(1));
        auto const value = static_cast<unsigned char>(std::strtol(digits.c_str(), nullptr, 16));
        if (value == 0)
            out += escape;
        else
            out += static_cast<char>(value);
        at += escape.size();
    }
    return out;
}

} // namespace stack::uri
