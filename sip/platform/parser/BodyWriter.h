#pragma once

// The tail of the sip_form functions of bodies: text formed into a string goes to the caller's
// buffer whole, or not at all.

#include <sip/platform/parser/SipTypes.h>

#include <cstring>
#include <string_view>

namespace sip::body {

/// Copies `text` to *cursor when it fits before `end`, the last byte that may be written, which
/// gets at most the terminating NUL; moves *cursor to the end of the text (onto its NUL).
/// E_BUFFER_OVERFLOW otherwise, the buffer and cursor unchanged.
inline SipBool copyOut(std::string_view text, char** cursor, char const* end, SipError* err)
{
    if (!cursor || !*cursor || !end || end < *cursor)
        return core::fail(err, E_INV_PARAM);
    if (text.size() > static_cast<std::size_t>(end - *cursor))
        return core::fail(err, E_BUFFER_OVERFLOW);
    std::memcpy(*cursor, text.data(), text.size());
    *cursor += text.size();
    **cursor = '\0';
    return core::succeed(err);
}

} // namespace sip::body
