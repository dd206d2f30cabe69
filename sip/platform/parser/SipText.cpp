/*
 * Copies texts into heap blocks and holds the scanner's longer reading steps, some of them reached
 * from inline methods that handle the common case themselves. Each step moves the scanner only
 * when it succeeds, so a caller can try another reading at the same place.
 */
#include <sip/platform/parser/SipText.h>

#include <sip/platform/parser/SipBytes.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sip::core {

char* copyText(std::string_view text)
{
    auto* copy = static_cast<char*>(heapBlock(text.size() + 1));
    if (!copy)
        return nullptr;
    copyBytes(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

bool Scanner::skipLiteral(std::string_view literal)
{
    // The length is compared first; the unsigned difference relies on the position not being past
    // the end.
    if (m_text.size() - m_at < literal.size() || !equalNoCase(m_text.substr(m_at, literal.size()), literal))
        return false;
    m_at += literal.size();
    return true;
}

bool Scanner::skipSpacedSeparator(char c)
{
    std::size_t start = m_at;
    skipBlanks();
    if (!skip(c)) {
        m_at = start;
        return false;
    }
    skipBlanks();
    return true;
}

bool Scanner::takeEscapedRuns(std::uint16_t classes, std::string_view& out)
{
    // Runs of the classes, each ended by an escape or by the end of the value; a '%' of the classes
    // would still start an escape, so that case takes one character at a time.
    bool const percentOfClasses = is('%', classes);
    std::size_t at = m_at;
    while (at < m_text.size()) {
        if (!percentOfClasses)
            at = runEnd(at, classes);
        if (at >= m_text.size())
            break;
        char c = m_text[at];
        if (c == '%') {
            // An escape needs all three characters, so "%4" at the end fails. Escapes are checked
            // but not decoded: "a%20b" is returned as those five characters.
            if (m_text.size() - at < 3 || !is(m_text[at + 1], Hex) || !is(m_text[at + 2], Hex))
                return false;
            at += 3;
        } else if (percentOfClasses && is(c, classes)) {
            ++at;
        } else {
            break;
        }
    }
    out = m_text.substr(m_at, at - m_at);
    m_at = at;
    return true;
}

bool Scanner::takeQuoted(std::string_view& out)
{
    std::size_t start = m_at;
    if (!skip('"'))
        return false;
    while (!done()) {
        char c = m_text[m_at++];
        if (c == '"') {
            out = m_text.substr(start, m_at - start);
            return true;
        }
        // The character after a backslash is stepped over unseen, so an escaped quote does not end
        // the string.
        if (c == '\\') {
            if (done())
                break;
            ++m_at;
        }
    }
    m_at = start;
    return false;
}

bool Scanner::takeNumber(SipU32bit& out, SipU32bit max)
{
    std::size_t at = m_at;
    std::uint64_t value = 0;
    for (; at < m_text.size(); ++at) {
        // Characters below '0' wrap to large values, so one comparison rejects both sides.
        unsigned digit = static_cast<unsigned char>(m_text[at]) - unsigned{'0'};
        if (digit > 9)
            break;
        value = value * 10 + digit;
        // Testing after every digit keeps the value within 32 bits before the next multiplication,
        // so the 64-bit sum cannot overflow. With a max of 255, "256" passes 25 and fails at 256.
        if (value > max)
            return false;
    }
    if (at == m_at)
        return false;
    m_at = at;
    out = static_cast<SipU32bit>(value);
    return true;
}

} // namespace sip::core
