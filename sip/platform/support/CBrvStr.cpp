#include <sip/platform/support/CBrvStr.h>

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

CBrvStr::CBrvStr(char const* text, unsigned int room)
{
    m_text.reserve(room);
    copy(text);
}

void CBrvStr::init(unsigned int room, unsigned int /*step*/)
{
    m_text.clear();
    m_text.reserve(room);
}

CBrvStr& CBrvStr::copy(char const* text)
{
    if (text == nullptr) {
        m_text.clear();
    } else {
        m_text.assign(text);
    }
    return *this;
}

CBrvStr& CBrvStr::operator=(std::string_view text)
{
    m_text.assign(text);
    return *this;
}

CBrvStr& CBrvStr::operator+=(char c)
{
    m_text.push_back(c);
    return *this;
}

CBrvStr& CBrvStr::append(char const* text)
{
    if (text != nullptr) {
        m_text.append(text);
    }
    return *this;
}

CBrvStr& CBrvStr::append(std::string_view text)
{
    m_text.append(text);
    return *this;
}

CBrvStr& CBrvStr::appendFormat(char const* format, ...)
{
    if (format == nullptr) {
        return *this;
    }
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int const needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (needed > 0) {
        std::size_t const start = m_text.size();
        m_text.resize(start + static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(m_text.data() + start, static_cast<std::size_t>(needed) + 1, format, again);
        m_text.resize(start + static_cast<std::size_t>(needed));
    }
    va_end(again);
    return *this;
}

CBrvStr& CBrvStr::appendSigned(long long value)
{
    char digits[24];
    m_text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    return *this;
}

CBrvStr& CBrvStr::appendUnsigned(unsigned long long value)
{
    char digits[24];
    m_text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    return *this;
}

int CBrvStr::index(char const* needle, int start) const
{
    if (needle == nullptr) {
        return -1;
    }
    std::size_t const from = start < 0 ? 0 : static_cast<std::size_t>(start);
    if (from > m_text.size()) {
        return -1;
    }
    std::size_t const found = m_text.find(needle, from);
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

CBrvStr CBrvStr::from(int pos) const
{
    if (pos <= 0) {
        return *this;
    }
    if (static_cast<std::size_t>(pos) >= m_text.size()) {
        return CBrvStr();
    }
    return CBrvStr(std::string_view(m_text).substr(static_cast<std::size_t>(pos)));
}

CBrvStr CBrvStr::before(int pos) const
{
    if (pos < 0 || static_cast<std::size_t>(pos) >= m_text.size()) {
        return *this;
    }
    return CBrvStr(std::string_view(m_text).substr(0, static_cast<std::size_t>(pos)));
}

CBrvStr& CBrvStr::downcase()
{
    for (char& c : m_text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return *this;
}

CBrvStr& CBrvStr::upcase()
{
    for (char& c : m_text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return *this;
}
