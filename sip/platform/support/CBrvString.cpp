#include <sip/platform/support/CBrvString.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A word ends at any blank; CR counts as one so that lines of a CRLF file read like LF lines.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

CBrvString::CBrvString(char const* path, char const* mode)
{
    if (path == nullptr || mode == nullptr) {
        return;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, mode), &std::fclose);
    if (!file) {
        return;
    }
    char chunk[8192];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        append(std::string_view(chunk, got));
    }
}

CBrvString& CBrvString::operator=(CBrvString const& other)
{
    CBrvStr::operator=(other);
    rewind();
    return *this;
}

CBrvString& CBrvString::operator=(CBrvStr const& other)
{
    CBrvStr::operator=(other);
    rewind();
    return *this;
}

CBrvString& CBrvString::operator=(char const* text)
{
    return copy(text);
}

CBrvString& CBrvString::copy(char const* text)
{
    CBrvStr::copy(text);
    rewind();
    return *this;
}

void CBrvString::rewind()
{
    m_readPos = 0;
    m_state = 0;
}

CBrvString* CBrvString::split(short& count, char separator) const
{
    std::string_view const text = view();
    std::size_t pieces = 1;
    for (char c : text) {
        if (c == separator && pieces < SHRT_MAX) {
            ++pieces;
        }
    }
    auto* result = new CBrvString[pieces];
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < pieces; ++i) {
        std::size_t const end = text.find(separator, start);
        result[i] = CBrvStr(text.substr(start, end - start));
        start = end + 1;
    }
    result[pieces - 1] = CBrvStr(text.substr(start));
    count = static_cast<short>(pieces);
    return result;
}

std::string_view CBrvString::nextWord()
{
    std::string_view const text = view();
    std::size_t pos = std::min(m_readPos, text.size());
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    std::size_t const start = pos;
    while (pos < text.size() && !isBlank(text[pos])) {
        ++pos;
    }
    m_readPos = pos;
    m_state = pos == start ? NOTHING_READ : 0;
    return text.substr(start, pos - start);
}

void CBrvString::readWord(char* word, std::size_t size)
{
    std::string_view const found = nextWord();
    std::size_t const kept = std::min(found.size(), size - 1);
    std::memcpy(word, found.data(), kept);
    word[kept] = '\0';
}

CBrvString& CBrvString::operator>>(CBrvStr& word)
{
    word = nextWord();
    return *this;
}

CBrvString& CBrvString::getline(char* line, int size, char separator)
{
    if (line == nullptr || size <= 0) {
        m_state = NOTHING_READ;
        return *this;
    }
    std::string_view const text = view();
    std::size_t const start = std::min(m_readPos, text.size());
    std::size_t const room = static_cast<std::size_t>(size) - 1;
    std::size_t end = text.find(separator, start);
    bool const separatorFound = end != std::string_view::npos && end - start <= room;
    if (!separatorFound) {
        end = std::min(text.size(), start + room);
    }
    std::memcpy(line, text.data() + start, end - start);
    line[end - start] = '\0';
    m_readPos = separatorFound ? end + 1 : end;
    m_state = (end > start || separatorFound) ? 0 : NOTHING_READ;
    return *this;
}

CBrvString& CBrvString::getline(CBrvStr& line, char separator)
{
    std::string_view const text = view();
    std::size_t const start = std::min(m_readPos, text.size());
    std::size_t end = text.find(separator, start);
    bool const separatorFound = end != std::string_view::npos;
    if (!separatorFound) {
        end = text.size();
    }
    line = text.substr(start, end - start);
    m_readPos = separatorFound ? end + 1 : end;
    m_state = (end > start || separatorFound) ? 0 : NOTHING_READ;
    return *this;
}
