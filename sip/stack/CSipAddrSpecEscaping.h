#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace stack::uri {

/// Which characters a component of a SIP URI may carry unescaped (RFC 3261, 25.1).
enum class Component
{
    user,     ///< unreserved and user-unreserved
    password, ///< unreserved and & = + $ ,
    header,   ///< hname and hvalue: unreserved and hnv-unreserved
};

/// The text with every byte outside the component's set written as "%" and two lower-case hex digits.
std::string escape(std::string_view text, Component component);

/// The text with every "%" and the (up to) two characters after it turned into the byte they give,
/// read as strtol reads base 16. An escape that gives byte 0 is left as written: a NUL would cut
/// the text, and what follows it would silently take no part in comparisons.
std::string unescape(std::string_view text);

/// True when a text could add a line to a message: such texts are refused, whatever the component.
inline bool hasLineBreak(char const* text)
{
    return text && std::strpbrk(text, "\r\n") != nullptr;
}

/// Null and "" both stand for no text.
inline bool isEmpty(char const* text)
{
    return !text || !*text;
}

} // namespace stack::uri
