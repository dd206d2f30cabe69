#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

/// Quoted strings (RFC 3261, 25.1) for parameter values.
///
/// Both functions return a new `malloc` text that the caller releases with `free`; a null text
/// gives the empty text. The result is null only when memory is exhausted.

/// The text as a quoted string: inner double quotes and backslashes are escaped. A text that is
/// already one quoted string is returned as it stands; "" gives the empty quoted string.
char* getQuotedString(char const* text);

/// The content of a quoted string, with its escapes undone; any other text is returned as it stands.
char* getUnquotedString(char const* text);

/// A `malloc` text, released with its handle.
struct FreeText
{
    void operator()(char* text) const { std::free(text); }
};
using OwnedText = std::unique_ptr<char, FreeText>;

/// The content of a parameter value, as `getUnquotedString` gives it, in a copy of its own; empty
/// for a null text.
inline OwnedText unquoted(char const* text)
{
    return OwnedText(text ? getUnquotedString(text) : nullptr);
}

/// The position of the first '<' that stands outside double quotes (a '\' escapes the next
/// character inside them): where a display name ends. npos when there is none.
std::size_t openingAngleOutsideQuotes(std::string_view text);
