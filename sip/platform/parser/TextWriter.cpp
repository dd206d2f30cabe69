#include <sip/platform/parser/TextWriter.h>

#include <algorithm>
#include <new>

namespace sip::core {

void TextWriter::grow(std::size_t length)
{
    std::size_t const used = size();
    std::size_t const room = std::max(2 * static_cast<std::size_t>(m_end - m_begin), used + length);
    auto* block = static_cast<char*>(::operator new(room));
    std::memcpy(block, m_begin, used);
    dropHeapRoom();
    m_begin = block;
    m_at = block + used;
    m_end = block + room;
}

void TextWriter::dropHeapRoom() noexcept
{
    if (m_begin != m_inline) {
        ::operator delete(m_begin);
        m_begin = m_at = m_inline;
        m_end = m_inline + inlineRoom;
    }
}

} // namespace sip::core
