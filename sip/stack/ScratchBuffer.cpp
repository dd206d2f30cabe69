#include <sip/stack/ScratchBuffer.h>

#include <sip/platform/support/MemPool.h>

namespace stack {

namespace {
constexpr int SCRATCH_BUFFER_POOL = 3;
} // namespace

char* m_pszBuffer = nullptr;

char* scratchBuffer()
{
    if (m_pszBuffer == nullptr) {
        m_pszBuffer = static_cast<char*>(fast_memget(SCRATCH_BUFFER_POOL, SCRATCH_BUFFER_SIZE));
    }
    return m_pszBuffer;
}

} // namespace stack
