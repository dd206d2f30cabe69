/*
 * Adds or removes the quotes and backslash escapes of quoted strings, and finds the '<' after a
 * display name. Both conversions first ask isQuoted whether the text is one complete quoted
 * string, and return their result through heapCopy as a malloc block.
 */
#include <sip/platform/support/Quoting.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Whether the whole text is one quoted string: a quote, quoted pairs or other characters, a quote.
bool isQuoted(std::string_view text)
{
    if (text.size() < 2 || text.front() != '"') {
        return false;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        // The escaped character is skipped, so a text ending in \" is not closed by that quote.
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            // A closing quote before the end, as in "a" "b", means the text is not a single quoted
            // string.
            return i == text.size() - 1;
        }
    }
    return false;
}

char* heapCopy(std::string_view text)
{
    auto* const copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        if (!text.empty()) {
            std::memcpy(copy, text.data(), text.size());
        }
        copy[text.size()] = '\0';
    }
    return copy;
}

} // namespace

char* getQuotedString(char const* text)
{
    std::string_view const value = text == nullptr ? std::string_view() : std::string_view(text);
    if (text == nullptr || isQuoted(value)) {
        return heapCopy(value);
    }
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    for (char c : value) {
        // The text a"b becomes "a\"b".
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    return heapCopy(quoted);
}

char* getUnquotedString(char const* text)
{
    std::string_view const value = text == nullptr ? std::string_view() : std::string_view(text);
    if (!isQuoted(value)) {
        return heapCopy(value);
    }
    std::string plain;
    plain.reserve(value.size());
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // isQuoted has made sure that a character follows the backslash before the closing quote.
        if (value[i] == '\\') {
            ++i;
        }
        plain += value[i];
    }
    return heapCopy(plain);
}

std::size_t openingAngleOutsideQuotes(std::string_view text)
{
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        // Outside quotes a backslash is an ordinary character.
        if (quoted && c == '\\')
            ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == '<' && !quoted)
            return i;
    }
    return std::string_view::npos;
}
