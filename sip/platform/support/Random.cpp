#include <sip/platform/support/Random.h>

#include <openssl/rand.h>

#include <cstdint>
#include <cstring>
#include <random>

long BrvRandom()
{
    std::uint32_t bits = 0;
    unsigned char bytes[sizeof bits];
    if (RAND_bytes(bytes, sizeof bytes) == 1) {
        std::memcpy(&bits, bytes, sizeof bits);
    } else {
        // Without OpenSSL's generator, a generator seeded once from the system.
        static std::mt19937 fallback{std::random_device{}()};
        bits = static_cast<std::uint32_t>(fallback());
    }
    return static_cast<long>(bits & 0x7fffffffu);
}
