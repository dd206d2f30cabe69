#pragma once

#include <optional>
#include <string_view>

namespace stack {

inline constexpr unsigned int SCRATCH_BUFFER_SIZE = 3000;

/// The one buffer in which the library's text encoders have the parser core form their text: a
/// URI, an SDP or message-summary body, Alert-Info and Call-Info parameters, a request's body hash.
/// It holds one text at a time (the library runs in one thread) and points at its start between
/// uses. Null until its first user takes it; never given back.
extern char* m_pszBuffer;

/// The shared buffer, taken from the support library's pool 3 on first use; null when no memory
/// is left.
char* scratchBuffer();

/// Has one encoder of the parser core form its text in the shared buffer and returns that text,
/// valid until the buffer's next use: copy it out at once. `encode(limit, cursor)` gets the
/// buffer's last byte as its limit and `&m_pszBuffer` as the cursor that it advances, and returns
/// the core's result (non-zero for success). Nothing when the buffer cannot be had or the encoder
/// fails; the buffer points at its start again in every case.
template <class Encode> std::optional<std::string_view> formInScratchBuffer(Encode&& encode)
{
    char* const start = scratchBuffer();
    if (start == nullptr) {
        return std::nullopt;
    }
    char* const limit = start + SCRATCH_BUFFER_SIZE - 1;
    bool const formed = encode(limit, &m_pszBuffer) != 0;
    char* const end = m_pszBuffer;
    m_pszBuffer = start;
    // The text is terminated where it ends rather than the whole buffer zeroed beforehand; an
    // encoder that left no room for the terminator has overflowed.
    if (!formed || end < start || end > limit) {
        return std::nullopt;
    }
    *end = '\0';
    return std::string_view(start, static_cast<std::size_t>(end - start));
}

} // namespace stack
