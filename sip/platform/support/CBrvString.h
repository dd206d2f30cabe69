#pragma once

#include <sip/platform/support/CBrvStr.h>

#include <cstddef>
#include <cstdint>

/// A `CBrvStr` that is also read from: file contents, lines and the words of a line.
///
/// Reads advance a read position; `ok()` tells whether the last read found something. Every
/// assignment starts reading again from the beginning.
class CBrvString : public CBrvStr
{
public:
    CBrvString() = default;
    CBrvString(char const* text) : CBrvStr(text) {}
    CBrvString(std::string_view text) : CBrvStr(text) {}
    CBrvString(CBrvStr const& text) : CBrvStr(text) {}
    CBrvString(CBrvString const& other) : CBrvStr(other) {}
    /// The whole content of the file `path`, opened with `mode` ("rb"); empty when it cannot be read.
    CBrvString(char const* path, char const* mode);

    CBrvString& operator=(CBrvString const& other);
    CBrvString& operator=(CBrvStr const& other);
    CBrvString& operator=(char const* text);
    CBrvString& copy(char const* text);

    /// The pieces between the separators, as a `new[]` array that the caller releases with
    /// `delete[]`; `count` receives their number (one more than the separators, so at least 1).
    /// Past 32767 pieces the last one keeps the rest of the text unsplit.
    CBrvString* split(short& count, char separator) const;

    /// Reads the next word (blanks, CR and LF separate words) into `word`, cut to fit it; the blank
    /// after the word stays unread. Without a word left, `word` is "" and `ok()` gives 0.
    template <std::size_t N> CBrvString& operator>>(char (&word)[N])
    {
        readWord(word, N);
        return *this;
    }
    /// Reads the next word into `word`.
    CBrvString& operator>>(CBrvStr& word);

    /// Reads the rest up to `separator` (consumed, not stored), at most `size` - 1 characters, into
    /// `line`, which is always terminated. `ok()` gives 0 when nothing was left to read.
    CBrvString& getline(char* line, int size, char separator = '\n');
    /// Reads the rest up to `separator` into `line`.
    CBrvString& getline(CBrvStr& line, char separator = '\n');

    /// 1 while the last read found something.
    int ok() const { return m_state == 0 ? 1 : 0; }
    /// Reading starts again from the beginning.
    void rewind();

private:
    void readWord(char* word, std::size_t size);
    std::string_view nextWord();

    static constexpr std::uint16_t NOTHING_READ = 0x1;

    std::size_t m_readPos = 0;
    std::uint16_t m_state = 0;
};
