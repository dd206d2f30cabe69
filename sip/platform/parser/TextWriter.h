#pragma once

// The text that the encoder writes: messages, header values, addresses and bodies.

#include <sip/platform/parser/SipBytes.h>
#include <sip/platform/parser/SipTypes.h>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace sip::core {

/// A text written front to back through a cursor into a buffer of its own: a room inside the
/// object first, then heap blocks that double. A piece is checked against the room once and copied
/// whole, so that a message of many short pieces costs little more than its copies. The text is
/// not NUL-terminated; view() gives it.
class TextWriter
{
public:
    TextWriter() = default;
    ~TextWriter() { dropHeapRoom(); }
    TextWriter(TextWriter const&) = delete;
    TextWriter& operator=(TextWriter const&) = delete;

    TextWriter& append(std::string_view text)
    {
        if (text.empty())
            return *this;
        makeRoom(text.size());
        copyBytes(m_at, text.data(), text.size());
        m_at += text.size();
        return *this;
    }
    /// A C text (not null); a literal's length is known where it is written.
    TextWriter& append(char const* text) { return append(std::string_view(text)); }
    TextWriter& append(char c)
    {
        makeRoom(1);
        *m_at++ = c;
        return *this;
    }
    TextWriter& operator+=(std::string_view text) { return append(text); }
    TextWriter& operator+=(char const* text) { return append(text); }
    TextWriter& operator+=(char c) { return append(c); }
    /// Appends a decimal number.
    TextWriter& appendNumber(SipU32bit value)
    {
        // Written in place from the last digits back, two at a time.
        static constexpr char pairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        std::size_t const length = digitsOf(value);
        makeRoom(length);
        char* at = m_at + length;
        m_at = at;
        while (value >= 100) {
            SipU32bit const pair = value % 100;
            value /= 100;
            at -= 2;
            std::memcpy(at, pairs + 2 * pair, 2);
        }
        if (value >= 10)
            std::memcpy(at - 2, pairs + 2 * value, 2);
        else
            at[-1] = static_cast<char>('0' + value);
        return *this;
    }

    std::string_view view() const { return {m_begin, size()}; }
    /// The bytes of the text, for a callee that takes them as a buffer.
    char* data() { return m_begin; }
    std::size_t size() const { return static_cast<std::size_t>(m_at - m_begin); }
    bool empty() const { return m_at == m_begin; }
    /// Cuts the text back to its first `length` bytes (no longer than it is).
    void truncate(std::size_t length)
    {
        if (length < size())
            m_at = m_begin + length;
    }
    /// Empties the text; a heap room larger than `keptRoom` goes back to the heap.
    void clear(std::size_t keptRoom)
    {
        m_at = m_begin;
        if (static_cast<std::size_t>(m_end - m_begin) > keptRoom)
            dropHeapRoom();
    }

private:
    static constexpr std::size_t inlineRoom = 256;

    /// How many decimal digits `value` has.
    static std::size_t digitsOf(SipU32bit value)
    {
        std::size_t digits = 1;
        for (;;) {
            if (value < 10)
                return digits;
            if (value < 100)
                return digits + 1;
            if (value < 1000)
                return digits + 2;
            if (value < 10000)
                return digits + 3;
            value /= 10000;
            digits += 4;
        }
    }

    void makeRoom(std::size_t length)
    {
        if (static_cast<std::size_t>(m_end - m_at) < length)
            grow(length);
    }
    /// Moves the text into a heap block with room for `length` more bytes.
    void grow(std::size_t length);
    void dropHeapRoom() noexcept;

    char m_inline[inlineRoom];
    char* m_begin = m_inline;
    char* m_at = m_inline;
    char* m_end = m_inline + inlineRoom;
};

} // namespace sip::core
