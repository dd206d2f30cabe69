#pragma once

// Character classes of the SIP grammar (RFC 3261, 25.1) and a scanner over a view of the text.

#include <sip/platform/parser/SipPool.h>
#include <sip/platform/parser/SipTypes.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sip::core {

/// Bit flags of a byte's classes.
enum CharClass : std::uint16_t
{
    Digit = 1 << 0,
    Alpha = 1 << 1,
    Hex = 1 << 2,
    TokenMark = 1 << 3,    ///< - . ! % * _ + ` ' ~
    WordMark = 1 << 4,     ///< ( ) < > : \ " / [ ] ? { }
    Unreserved = 1 << 5,   ///< alphanum and - _ . ! ~ * ' ( )
    UserMark = 1 << 6,     ///< & = + $ , ; ? /
    PasswordMark = 1 << 7, ///< & = + $ ,
    ParamMark = 1 << 8,    ///< [ ] / : & + $
    HeaderMark = 1 << 9,   ///< [ ] / ? : + $
    Blank = 1 << 10,       ///< SP HTAB
    Host = 1 << 11,        ///< alphanum - . (hostnames and IPv4 addresses)
    UriChar = 1 << 12,     ///< what may stand in an absolute URI (RFC 3986, reserved / unreserved / %)
    Token = 1 << 13,       ///< token characters
    Ipv6 = 1 << 14,        ///< hex digits : . (inside an IPv6 reference)
};

struct CharTable
{
    std::array<std::uint16_t, 256> bits{};
    constexpr CharTable()
    {
        auto set = [this](char const* chars, std::uint16_t flag) {
            for (char const* c = chars; *c; ++c)
                bits[static_cast<unsigned char>(*c)] |= flag;
        };
        for (int c = '0'; c <= '9'; ++c)
            bits[c] |= Digit | Hex;
        for (int c = 'a'; c <= 'z'; ++c)
            bits[c] |= Alpha;
        for (int c = 'A'; c <= 'Z'; ++c)
            bits[c] |= Alpha;
        set("abcdefABCDEF", Hex);
        set("-.!%*_+`'~", TokenMark);
        set("()<>:\\\"/[]?{}", WordMark);
        set("-_.!~*'()", Unreserved);
        set("&=+$,;?/", UserMark);
        set("&=+$,", PasswordMark);
        set("[]/:&+$", ParamMark);
        set("[]/?:+$", HeaderMark);
        set(" \t", Blank);
        set("-.", Host);
        set("-_.!~*'();/?:@&=+$,%[]#", UriChar);
        set("0123456789abcdefABCDEF:.", Ipv6);
        for (int c = 0; c < 256; ++c) {
            if (bits[c] & (Digit | Alpha)) {
                bits[c] |= Unreserved | Host | UriChar | Token;
            }
            if (bits[c] & TokenMark)
                bits[c] |= Token;
        }
    }
};

inline constexpr CharTable charTable{};

inline bool is(char c, std::uint16_t classes)
{
    return (charTable.bits[static_cast<unsigned char>(c)] & classes) != 0;
}

/// A malloc copy of a view (NUL-terminated), from heapBlock: the core gives it back with
/// releaseHeapBlock, anyone else may give it to `free`.
char* copyText(std::string_view text);

/// Reads a text left to right. Every take/skip either consumes what it names and says so, or
/// consumes nothing.
class Scanner
{
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool done() const { return m_at >= m_text.size(); }
    char peek() const { return done() ? '\0' : m_text[m_at]; }
    std::size_t position() const { return m_at; }
    void seek(std::size_t at) { m_at = at; }
    std::string_view rest() const { return m_text.substr(m_at); }
    std::string_view text() const { return m_text; }

    bool skip(char c)
    {
        if (peek() != c || done())
            return false;
        ++m_at;
        return true;
    }
    /// Skips a word of the given text without regard to case.
    bool skipLiteral(std::string_view literal);
    /// Skips blanks (the text is unfolded before it gets here); true when any were skipped.
    bool skipBlanks()
    {
        std::size_t start = m_at;
        m_at = runEnd(start, Blank);
        return m_at != start;
    }
    /// SWS ":" SWS and the like: blanks, the character, blanks.
    bool skipSeparator(char c)
    {
        // Mostly the character comes at once: that case is read here.
        if (m_at < m_text.size() && m_text[m_at] == c && !is(c, Blank)) {
            ++m_at;
            skipBlanks();
            return true;
        }
        return skipSpacedSeparator(c);
    }

    /// The longest run of characters of the classes (possibly empty).
    std::string_view take(std::uint16_t classes)
    {
        std::size_t start = m_at;
        m_at = runEnd(start, classes);
        return std::string_view(m_text.data() + start, m_at - start);
    }
    /// The longest run of characters of the classes or %HH escapes; fails on a bad escape.
    bool takeEscaped(std::uint16_t classes, std::string_view& out)
    {
        // Mostly a user or parameter holds no escape: a run that no '%' follows is read here.
        std::size_t const end = runEnd(m_at, classes);
        if (is('%', classes) || (end < m_text.size() && m_text[end] == '%'))
            return takeEscapedRuns(classes, out);
        out = std::string_view(m_text.data() + m_at, end - m_at);
        m_at = end;
        return true;
    }
    std::string_view takeToken() { return take(Token); }
    bool skipWord() { return !take(Token | WordMark).empty(); }
    /// A quoted string with its quotes; backslash escapes are kept as they are.
    bool takeQuoted(std::string_view& out);
    /// A decimal number that fits in 32 bits (refuses overflow and empty).
    bool takeNumber(SipU32bit& out, SipU32bit max = 0xffffffffu);

private:
    std::string_view m_text;
    std::size_t m_at = 0;

    bool skipSpacedSeparator(char c);
    bool takeEscapedRuns(std::uint16_t classes, std::string_view& out);

    /// Where the run of characters of the classes that starts at `at` ends.
    std::size_t runEnd(std::size_t at, std::uint16_t classes) const
    {
        char const* text = m_text.data();
        std::size_t const size = m_text.size();
        // Four characters a round while four are left: one test of the end for four of a class.
        for (; at + 4 <= size; at += 4) {
            if (!is(text[at], classes))
                return at;
            if (!is(text[at + 1], classes))
                return at + 1;
            if (!is(text[at + 2], classes))
                return at + 2;
            if (!is(text[at + 3], classes))
                return at + 3;
        }
        while (at < size && is(text[at], classes))
            ++at;
        return at;
    }
};

/// Blanks removed at both ends.
inline std::string_view trim(std::string_view text)
{
    while (!text.empty() && is(text.front(), Blank))
        text.remove_prefix(1);
    while (!text.empty() && is(text.back(), Blank))
        text.remove_suffix(1);
    return text;
}
/// True when the two texts are equal without regard to ASCII case.
inline bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x != y && ((x | 0x20) != (y | 0x20) || !is(x, Alpha)))
            return false;
    }
    return true;
}

} // namespace sip::core
