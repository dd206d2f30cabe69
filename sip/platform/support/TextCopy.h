#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace sip::support {

/// A copy of a text (not null), on the stack when it is as short as a Call-ID mostly is: for a
/// text that may go while it is still needed, such as a key whose entry a callback may erase.
class TextCopy
{
public:
    explicit TextCopy(char const* text)
    {
        std::size_t const length = std::strlen(text);
        if (length < sizeof m_short) {
            std::memcpy(m_short, text, length + 1);
            m_text = m_short;
        } else {
            m_long = text;
            m_text = m_long.c_str();
        }
    }
    TextCopy(TextCopy const&) = delete;
    TextCopy& operator=(TextCopy const&) = delete;

    char const* c_str() const { return m_text; }

private:
    char m_short[64];
    std::string m_long;
    char const* m_text;
};

} // namespace sip::support
