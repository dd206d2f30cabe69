#pragma once

#include <array>
#include <cstdio>
#include <string_view>

namespace sip::headers {
constexpr std::array<unsigned char, 256> sipTokenChars()
{
    std::array<unsigned char, 256> chars{};
    for (int c = '0'; c <= '9'; ++c)
        chars[c] = 1;
    for (int c = 'a'; c <= 'z'; ++c)
        chars[c] = 1;
    for (int c = 'A'; c <= 'Z'; ++c)
        chars[c] = 1;
    for (char c : std::string_view("-.!%*_+`'~"))
        chars[static_cast<unsigned char>(c)] = 1;
    return chars;
}
} // namespace sip::headers

/// The token characters of the SIP grammar (RFC 3261, 25.1): letters, digits and - . ! % * _ + ` ' ~.
struct CSipTokenAuthorizedChars
{
    /// 1 for a token character, 0 otherwise, indexed by the byte's unsigned value.
    static constexpr std::array<unsigned char, 256> sAuthorizedChars = sip::headers::sipTokenChars();
    /// Prints the table: a heading, then sixteen lines of sixteen digits. The result is that of the
    /// last character written.
    static int dump(FILE* out);
};

/// One checked token (an option tag, an event package, a method name). The text is the token's
/// own; an unchecked or refused text leaves the token not valid.
class CSipToken
{
public:
    CSipToken() = default;
    explicit CSipToken(char const* text);
    CSipToken(CSipToken const&) = delete;
    CSipToken& operator=(CSipToken const&) = delete;
    virtual ~CSipToken();

    /// 1 when the whole text is token characters and is now held, else 0 (a refused text leaves
    /// no text). A null or empty text keeps the previous text and gives 0.
    int setString(char const* text);
    /// Takes the first `length` characters of the text, drops blanks and commas at their end, and
    /// holds the rest when it is token characters: 1, else 0. A leading blank makes it invalid.
    int parseString(char const* text, unsigned int length);

    int isValid() const { return m_bValid; }
    /// The text, or null.
    char const* str() const { return m_pszToken; }

private:
    /// Holds the characters when they are all token characters.
    int hold(char const* chars, unsigned int length);

    char* m_pszToken = nullptr;
    char m_bValid = 0;
};
