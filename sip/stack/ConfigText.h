#pragma once

#include <sip/platform/support/CBrvStr.h>

#include <cstring>

namespace sip::config {

inline bool isEmpty(char const* text)
{
    return text == nullptr || *text == '\0';
}

/// Stores a setting's text (null stores the empty text). A text with CR or LF, which could add a
/// line to a message that carries it, is refused and the old value stays: false.
inline bool takeText(CBrvStr& field, char const* text)
{
    if (text != nullptr && std::strpbrk(text, "\r\n") != nullptr) {
        return false;
    }
    field = text;
    return true;
}

} // namespace sip::config
