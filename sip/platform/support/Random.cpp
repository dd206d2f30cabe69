#include <sip/platform/support/Random.h>

#include <openssl/rand.h>
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>

namespace {
// One call of the generator costs as much as a few thousand instructions whatever it is asked
// for, so its bytes are drawn a block at a time and handed out four at a time. A forked child
// throws away what its parent had drawn, so that the two never hand out the same numbers.
struct Drawn
{
    static constexpr std::size_t size = 512;
    unsigned char bytes[size];
    std::size_t used = size;
};
Drawn drawn;

void forgetDrawn()
{
    std::memset(drawn.bytes, 0, sizeof drawn.bytes);
    drawn.used = Drawn::size;
}

bool refill()
{
    static bool const registered = pthread_atfork(nullptr, nullptr, forgetDrawn) == 0;
    if (!registered || RAND_bytes(drawn.bytes, static_cast<int>(Drawn::size)) != 1)
        return false;
    drawn.used = 0;
    return true;
}
} // namespace

long BrvRandom()
{
    std::uint32_t bits = 0;
    if (drawn.used + sizeof bits <= Drawn::size || refill()) {
        std::memcpy(&bits, drawn.bytes + drawn.used, sizeof bits);
        // Each number's bytes are wiped once handed out.
        std::memset(drawn.bytes + drawn.used, 0, sizeof bits);
        drawn.used += sizeof bits;
    } else {
        // Without OpenSSL's generator, a generator seeded once from the system.
        static std::mt19937 fallback{std::random_device{}()};
        bits = static_cast<std::uint32_t>(fallback());
    }
    return static_cast<long>(bits & 0x7fffffffu);
}
