#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// A growable text, the string of the whole stack's results and dumps.
///
/// Every operation takes a null text as the empty text: appending one adds nothing, assigning one
/// empties the string. `chars()` is never null. Positions are ints; a position out of range is
/// clamped, so no operation reads outside the text.
class CBrvStr
{
public:
    /// Empty. Short texts live inside the object, so an empty string costs no allocation.
    CBrvStr() = default;
    /// Empty, with room for `room` characters. The growth step is kept for compatibility only:
    /// the string grows geometrically.
    CBrvStr(unsigned int room, unsigned int step) { init(room, step); }
    CBrvStr(char const* text) { copy(text); }
    /// The whole text, with room for `room` characters: the number is a capacity, not a length.
    CBrvStr(char const* text, unsigned int room);
    CBrvStr(std::string_view text) : m_text(text) {}
    CBrvStr(CBrvStr const& other) = default;
    CBrvStr(CBrvStr&& other) noexcept = default;
    ~CBrvStr() = default;

    /// Empties the string and reserves `room` characters.
    void init(unsigned int room, unsigned int step);
    /// Replaces the content by the text.
    CBrvStr& copy(char const* text);
    void clear() { m_text.clear(); }

    /// The zero-terminated text; never null.
    char const* chars() const { return m_text.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(m_text.size()); }
    /// 1 for the empty string, else 0.
    int empty() const { return m_text.empty() ? 1 : 0; }
    std::string_view view() const { return m_text; }
    std::string const& str() const { return m_text; }

    /// The character at a position, unchecked like a C array.
    char operator[](int pos) const { return m_text[static_cast<std::size_t>(pos)]; }
    char& operator[](int pos) { return m_text[static_cast<std::size_t>(pos)]; }

    CBrvStr& operator=(CBrvStr const& other) = default;
    CBrvStr& operator=(CBrvStr&& other) noexcept = default;
    CBrvStr& operator=(char const* text) { return copy(text); }
    CBrvStr& operator=(std::string_view text);

    CBrvStr& operator+=(char const* text) { return append(text); }
    CBrvStr& operator+=(CBrvStr const& other) { return append(other.view()); }
    CBrvStr& operator+=(std::string_view text) { return append(text); }
    CBrvStr& operator+=(char c);

    CBrvStr& operator<<(char const* text) { return append(text); }
    CBrvStr& operator<<(CBrvStr const& other) { return append(other.view()); }
    CBrvStr& operator<<(std::string_view text) { return append(text); }
    CBrvStr& operator<<(char c) { return *this += c; }
    /// Numbers are appended in decimal.
    CBrvStr& operator<<(int value) { return appendSigned(value); }
    CBrvStr& operator<<(unsigned int value) { return appendUnsigned(value); }
    CBrvStr& operator<<(long value) { return appendSigned(value); }
    CBrvStr& operator<<(unsigned long value) { return appendUnsigned(value); }
    CBrvStr& operator<<(long long value) { return appendSigned(value); }
    CBrvStr& operator<<(unsigned long long value) { return appendUnsigned(value); }
    CBrvStr& operator<<(short value) { return appendSigned(value); }
    CBrvStr& operator<<(unsigned short value) { return appendUnsigned(value); }

    CBrvStr& append(char const* text);
    CBrvStr& append(std::string_view text);
    /// Appends printf-formatted text of any length.
    CBrvStr& appendFormat(char const* format, ...) __attribute__((format(printf, 2, 3)));

    /// The first position of `needle` at or after `start`, or -1 when it is absent or null.
    int index(char const* needle, int start = 0) const;
    /// A new string from `pos` to the end (the whole string for a negative position).
    CBrvStr from(int pos) const;
    /// A new string of the characters before `pos`; a negative position gives the whole string.
    CBrvStr before(int pos) const;
    /// Lower case in place (ASCII).
    CBrvStr& downcase();
    /// Upper case in place (ASCII).
    CBrvStr& upcase();

    friend bool operator==(CBrvStr const& a, CBrvStr const& b) { return a.m_text == b.m_text; }
    friend bool operator==(CBrvStr const& a, char const* b) { return a.view() == (b ? b : ""); }
    friend bool operator<(CBrvStr const& a, CBrvStr const& b) { return a.m_text < b.m_text; }

private:
    CBrvStr& appendSigned(long long value);
    CBrvStr& appendUnsigned(unsigned long long value);

    std::string m_text;
};
