/*
 * Finds the blank line after a message's header part in a growing buffer and derives the message
 * length from Content-Length. The StreamFrame carries the progress between calls, so the text must
 * start at the same message each time, and the next message needs a fresh frame.
 */
#include <sip/platform/transport/StreamFraming.h>

#include <charconv>
#include <cstring>

namespace sip::transport {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    // The prefix must be in lower case: OR with 0x20 turns 'L' (0x4C) into 'l' (0x6C).
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if ((text[i] | 0x20) != prefix[i])
            return false;
    return true;
}

/// The value of a Content-Length line ("Content-Length" or its compact form "l"), or -1.
long long contentLengthOf(std::string_view line)
{
    std::size_t name = 0;
    if (startsWithNoCase(line, "content-length"))
        name = std::strlen("content-length");
    else if (startsWithNoCase(line, "l"))
        name = 1;
    else
        return -1;
    // Demanding the colon here rejects longer names that merely start alike, such as a line
    // beginning "Label:" after the match on "l".
    std::size_t at = line.find_first_not_of(" \t", name);
    if (at == std::string_view::npos || line[at] != ':')
        return -1;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string_view::npos)
        return -1;
    long long value = 0;
    // Parsing stops at the first character that is no digit, so "150\r" reads as 150; a number too
    // large for the type gives -1.
    auto const [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), value);
    return error == std::errc() ? value : -1;
}

/// The Content-Length of the header part, -1 when it has none that reads.
long long contentLengthIn(std::string_view header)
{
    // Starting after the first line feed skips the start line, which is no header.
    std::size_t start = header.find('\n');
    while (start != std::string_view::npos && start + 1 < header.size()) {
        ++start;
        std::size_t const end = header.find('\n', start);
        long long const length = contentLengthOf(header.substr(start, end - start));
        if (length >= 0)
            return length;
        start = end;
    }
    return -1;
}

} // namespace

bool mayBeComplete(std::string_view text, StreamFrame& frame)
{
    // Stepping back two bytes catches a split blank line. If 10 bytes ended in "\n\r", the search
    // resumes at index 8, and a line feed arriving at index 10 sets headerEnd to 11.
    if (frame.headerEnd == 0) {
        // A line end may have come just before the bytes not yet searched.
        std::size_t at = frame.scanned > 2 ? frame.scanned - 2 : 0;
        while (frame.headerEnd == 0) {
            auto const* lf = static_cast<char const*>(std::memchr(text.data() + at, '\n', text.size() - at));
            if (lf == nullptr)
                break;
            std::size_t const next = static_cast<std::size_t>(lf - text.data()) + 1;
            if (next < text.size() && text[next] == '\n')
                frame.headerEnd = next + 1;
            else if (next + 1 < text.size() && text[next] == '\r' && text[next + 1] == '\n')
                frame.headerEnd = next + 2;
            at = next;
        }
        frame.scanned = text.size();
        if (frame.headerEnd == 0)
            return false;
        long long const body = contentLengthIn(text.substr(0, frame.headerEnd));
        if (body >= 0)
            frame.total = frame.headerEnd + static_cast<std::size_t>(body);
    }
    // With headerEnd 300 and a Content-Length of 150, this waits for 450 bytes. Without a readable
    // length the header part alone is enough to try decoding.
    return frame.total == 0 || text.size() >= frame.total;
}

std::size_t lineEndsAtStart(std::string_view text)
{
    std::size_t const end = text.find_first_not_of("\r\n");
    return end == std::string_view::npos ? text.size() : end;
}

} // namespace sip::transport
