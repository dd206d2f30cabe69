/*
 * Computes MD5 over input given in pieces, and from it the two hashes of digest authentication. A
 * context goes through init, updates and final: update hands full 64-byte blocks to compress and
 * holds the remainder, and final pads that remainder, compresses it and closes the context. The
 * byte count alone tells how much is held. The authentication functions feed their fields and the
 * colons between them as separate updates, so no joined string is built, and run init again before
 * a second hash on the same context.
 */
#include <sip/platform/support/Md5Digest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <strings.h>

namespace {

std::string_view orEmpty(char const* text)
{
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// Ends the computation: the context needs init before it can hash again. One that was not started
// yields 32 '0' digits, because final then gives zero bytes.
void hexInto(MD5Context& context, char out[HASHHEXLEN + 1])
{
    unsigned char digest[HASHLEN];
    context.final(digest);
    CvtHex(digest, out);
}

// The shift must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined; the table
// below holds 4 to 23.
std::uint32_t rotate(std::uint32_t x, int s)
{
    return (x << s) | (x >> (32 - s));
}

// Each byte is widened before its shift: a plain unsigned char would become a signed int, which a
// byte of 0x80 or more shifted by 24 would overflow.
std::uint32_t littleEndian(unsigned char const* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// RFC 1321, 3.4: the sines, the shifts of each round and the order of the words in rounds 2 to 4.
constexpr std::uint32_t sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// One row per round of 16 steps; the four shifts of a row repeat. Step 17 takes shifts[1][1],
// which is 9.
constexpr int shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

} // namespace

// Mixes one 64-byte block into m_state. The block may be the caller's own memory, at any
// alignment, since it is read byte by byte.
void MD5Context::compress(unsigned char const* block)
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = littleEndian(block + 4 * i);
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    // One step: the new word goes to b and the others move along (b to c, c to d, d to a). It is
    // computed before the moves because it needs the old a and b.
    auto step = [&](std::uint32_t f, int i, int word) {
        std::uint32_t const next = b + rotate(a + f + sines[i] + x[word], shifts[i / 16][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    };
    // Unrolled, every shift and word index is a constant.
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        step((b & c) | (~b & d), i, i);
#pragma GCC unroll 16
    // Word order 1, 6, 11, 0, ...: step 16 gives 81 % 16 = 1, step 17 gives 86 % 16 = 6.
    for (int i = 16; i < 32; ++i)
        step((d & b) | (~d & c), i, (5 * i + 1) % 16);
#pragma GCC unroll 16
    for (int i = 32; i < 48; ++i)
        step(b ^ c ^ d, i, (3 * i + 5) % 16);
#pragma GCC unroll 16
    for (int i = 48; i < 64; ++i)
        step(c ^ (b | ~d), i, (7 * i) % 16);
    // The result is added to the state from before the block, so each block's outcome depends on
    // those before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void MD5Context::init()
{
    // RFC 1321, 3.3.
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_length = 0;
    m_ok = true;
}

void MD5Context::update(void const* data, std::size_t length)
{
    // Leaving on a zero length also keeps the null pointer of an empty string_view away from
    // memcpy.
    if (!m_ok || length == 0)
        return;
    auto const* bytes = static_cast<unsigned char const*>(data);
    // Taken before m_length grows. With 10 bytes held and 70 given, 54 fill the block, which is
    // compressed, and the last 16 are held.
    std::size_t held = m_length % sizeof m_block;
    m_length += length;
    if (held > 0) {
        std::size_t const taken = std::min(length, sizeof m_block - held);
        std::memcpy(m_block + held, bytes, taken);
        bytes += taken;
        length -= taken;
        held += taken;
        // Still short of a block: the bytes wait for the next update or for final.
        if (held < sizeof m_block)
            return;
        compress(m_block);
    }
    for (; length >= sizeof m_block; bytes += sizeof m_block, length -= sizeof m_block)
        compress(bytes);
    // Fewer than 64 bytes are left here, perhaps none; m_length already accounts for them.
    std::memcpy(m_block, bytes, length);
}

void MD5Context::final(unsigned char digest[HASHLEN])
{
    if (!m_ok) {
        std::memset(digest, 0, HASHLEN);
        return;
    }
    // RFC 1321, 3.1 and 3.2: a one bit, zeros up to 56 bytes of the last block, the bit length.
    std::uint64_t const bits = m_length * 8;
    std::size_t held = m_length % sizeof m_block;
    // There is always room for this byte, because update never leaves a full block held.
    m_block[held++] = 0x80;
    // The last 8 bytes are for the length. After 55 held bytes the marker makes 56 and the length
    // still fits; after 56 it makes 57, so this block is filled with zeros and the length goes
    // into another one.
    if (held > sizeof m_block - 8) {
        std::memset(m_block + held, 0, sizeof m_block - held);
        compress(m_block);
        held = 0;
    }
    std::memset(m_block + held, 0, sizeof m_block - 8 - held);
    // The length and the digest are little-endian: on such a machine, copies of the words.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(m_block + sizeof m_block - 8, &bits, 8);
        compress(m_block);
        std::memcpy(digest, m_state, HASHLEN);
    } else {
        for (int i = 0; i < 8; ++i)
            m_block[sizeof m_block - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
        compress(m_block);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                digest[4 * i + j] = static_cast<unsigned char>(m_state[i] >> (8 * j));
    }
    // The padding has overwritten the block, so further updates are ignored and a second final
    // gives zeros until init is called.
    m_ok = false;
}

std::string MD5Context::hexDigest()
{
    HASHHEX hex;
    hexInto(*this, hex);
    return hex;
}

void MD5Context::hexDigest(char hex[HASHHEXLEN + 1])
{
    hexInto(*this, hex);
}

void MD5Init(MD5Context* context)
{
    context->init();
}

void MD5Update(MD5Context* context, void const* data, std::size_t length)
{
    context->update(data, length);
}

void MD5Final(unsigned char digest[HASHLEN], MD5Context* context)
{
    context->final(digest);
}

void MD5Final(char digest[HASHLEN], MD5Context* context)
{
    context->final(reinterpret_cast<unsigned char*>(digest));
}

namespace {

/// The two digits of every byte, in order: a digest is written a byte at a time.
constexpr auto byteDigits = [] {
    constexpr char digits[] = "0123456789abcdef";
    std::array<char, 512> pairs{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        pairs[2 * byte] = digits[byte >> 4];
        pairs[2 * byte + 1] = digits[byte & 0xf];
    }
    return pairs;
}();

} // namespace

void CvtHex(unsigned char const bin[HASHLEN], char hex[HASHHEXLEN + 1])
{
    for (std::size_t i = 0; i < HASHLEN; ++i)
        std::memcpy(hex + 2 * i, &byteDigits[2 * std::size_t{bin[i]}], 2);
    hex[HASHHEXLEN] = '\0';
}

void CvtHex(char const bin[HASHLEN], char hex[HASHHEXLEN + 1])
{
    // The bytes must be read as unsigned: a negative char could not serve as an index into the
    // digit table.
    CvtHex(reinterpret_cast<unsigned char const*>(bin), hex);
}

std::string md5Hex(std::string_view text)
{
    MD5Context context;
    context.init();
    context.update(text);
    return context.hexDigest();
}

// The output is emptied before the inputs are read, so none of them may share its buffer.
int DigestCalcHA1(char const* algorithm, char const* userName, char const* realm, char const* password,
                  char const* nonce, char const* cnonce, char* sessionKey)
{
    if (sessionKey == nullptr) {
        return -1;
    }
    sessionKey[0] = '\0';
    // The null test comes first because strcasecmp needs a real text.
    bool const plain = algorithm == nullptr || *algorithm == '\0' || strcasecmp(algorithm, "MD5") == 0;
    bool const session = !plain && strcasecmp(algorithm, "MD5-sess") == 0;
    if (!plain && !session) {
        return -1;
    }
    MD5Context context;
    context.init();
    context.update(orEmpty(userName));
    context.update(":");
    context.update(orEmpty(realm));
    context.update(":");
    context.update(orEmpty(password));
    hexInto(context, sessionKey);
    if (session) {
        // RFC 2617, 3.2.2.2: the session key hashes the hexadecimal H(A1) with the nonces, as the
        // RFC's text and peers have it (its example code hashes the 16 bytes instead).
        context.init();
        // The first hash is read back from the output buffer, which is overwritten only once the
        // second hash is complete.
        context.update(std::string_view(sessionKey, HASHHEXLEN));
        context.update(":");
        context.update(orEmpty(nonce));
        context.update(":");
        context.update(orEmpty(cnonce));
        hexInto(context, sessionKey);
    }
    return 0;
}

int DigestCalcResponse(char const* ha1, char const* nonce, char const* nonceCount, char const* cnonce,
                       char const* qop, char const* method, char const* digestUri, char const* hEntity,
                       char* response)
{
    if (response == nullptr) {
        return -1;
    }
    // Any non-empty qop selects the longer form below and is hashed in the caller's spelling; only
    // "auth-int", in any case, also changes H(A2).
    std::string_view const protection = orEmpty(qop);

    MD5Context context;
    context.init();
    context.update(orEmpty(method));
    context.update(":");
    context.update(orEmpty(digestUri));
    if (qop != nullptr && strcasecmp(qop, "auth-int") == 0) {
        context.update(":");
        context.update(orEmpty(hEntity));
    }
    // H(A2) gets a buffer of its own because the context is started again for the outer hash,
    // which takes it as its last field.
    HASHHEX ha2;
    hexInto(context, ha2);

    context.init();
    context.update(orEmpty(ha1));
    context.update(":");
    context.update(orEmpty(nonce));
    context.update(":");
    if (!protection.empty()) {
        context.update(orEmpty(nonceCount));
        context.update(":");
        context.update(orEmpty(cnonce));
        context.update(":");
        context.update(protection);
        context.update(":");
    }
    context.update(std::string_view(ha2, HASHHEXLEN));
    hexInto(context, response);
    return 0;
}
