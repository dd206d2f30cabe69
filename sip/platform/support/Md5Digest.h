#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// MD5 (RFC 1321) and the digest computations of HTTP digest authentication (RFC 2617, 3.2.2).

inline constexpr std::size_t HASHLEN = 16;
inline constexpr std::size_t HASHHEXLEN = 32;
using HASH = unsigned char[HASHLEN];
using HASHHEX = char[HASHHEXLEN + 1];

/// One MD5 computation: `MD5Init`, any number of `MD5Update`, then `MD5Final`. It may be started
/// again with `MD5Init`. A context not started ignores updates, and its digest is all zeros.
class MD5Context
{
public:
    MD5Context() = default;
    MD5Context(MD5Context const&) = delete;
    MD5Context& operator=(MD5Context const&) = delete;

    void init();
    void update(void const* data, std::size_t length);
    void update(std::string_view text) { update(text.data(), text.size()); }
    /// The 16 bytes of the digest; the context must be started again before further use.
    void final(unsigned char digest[HASHLEN]);
    /// The digest as 32 lower-case hexadecimal digits.
    std::string hexDigest();
    /// The same into `hex` (33 characters, the last a terminating zero).
    void hexDigest(char hex[HASHHEXLEN + 1]);

private:
    void compress(unsigned char const* block);

    std::uint32_t m_state[4] = {};
    std::uint64_t m_length = 0; // bytes given so far
    unsigned char m_block[64] = {};
    bool m_ok = false;
};

void MD5Init(MD5Context* context);
void MD5Update(MD5Context* context, void const* data, std::size_t length);
void MD5Final(unsigned char digest[HASHLEN], MD5Context* context);
void MD5Final(char digest[HASHLEN], MD5Context* context);

/// Writes the 16 bytes of a digest as 32 lower-case hexadecimal digits and a terminating zero.
void CvtHex(unsigned char const bin[HASHLEN], char hex[HASHHEXLEN + 1]);
void CvtHex(char const bin[HASHLEN], char hex[HASHHEXLEN + 1]);

/// The 32 lower-case hexadecimal digits of the MD5 digest of a text.
std::string md5Hex(std::string_view text);

/// H(A1): MD5 of "user:realm:password", and for "MD5-sess" MD5 of "H(user:realm:password):nonce:cnonce",
/// as 32 hexadecimal digits in `sessionKey` (33 characters). The algorithm is "MD5" (also null or
/// empty) or "MD5-sess", in any case. Null texts count as empty. 0, or -1 for another algorithm or
/// a null output (the output is then the empty text).
int DigestCalcHA1(char const* algorithm, char const* userName, char const* realm, char const* password,
                  char const* nonce, char const* cnonce, char* sessionKey);

/// The request-digest: MD5 of "H(A1):nonce:nc:cnonce:qop:H(A2)", or of "H(A1):nonce:H(A2)" without
/// qop (null or empty), with H(A2) = MD5 of "method:uri", and of "method:uri:H(entity)" for qop
/// "auth-int". 32 hexadecimal digits in `response` (33 characters). Null texts count as empty. 0,
/// or -1 for a null output.
int DigestCalcResponse(char const* ha1, char const* nonce, char const* nonceCount, char const* cnonce,
                       char const* qop, char const* method, char const* digestUri, char const* hEntity,
                       char* response);
