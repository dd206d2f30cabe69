#include <sip/platform/support/Md5Digest.h>

#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <strings.h>

namespace {

// Fetched once: an implicit fetch on every computation costs more than the digest of a short text.
EVP_MD const* md5()
{
    static EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return algorithm;
}

std::string_view orEmpty(char const* text)
{
    return text == nullptr ? std::string_view() : std::string_view(text);
}

void hexInto(MD5Context& context, char out[HASHHEXLEN + 1])
{
    unsigned char digest[HASHLEN];
    context.final(digest);
    CvtHex(digest, out);
}

} // namespace

MD5Context::~MD5Context()
{
    EVP_MD_CTX_free(m_pContext);
}

void MD5Context::init()
{
    if (m_pContext == nullptr) {
        m_pContext = EVP_MD_CTX_new();
    }
    m_ok = m_pContext != nullptr && md5() != nullptr && EVP_DigestInit_ex(m_pContext, md5(), nullptr) == 1;
}

void MD5Context::update(void const* data, std::size_t length)
{
    if (m_ok && length > 0) {
        m_ok = EVP_DigestUpdate(m_pContext, data, length) == 1;
    }
}

void MD5Context::final(unsigned char digest[HASHLEN])
{
    unsigned int length = 0;
    if (!m_ok || EVP_DigestFinal_ex(m_pContext, digest, &length) != 1 || length != HASHLEN) {
        std::memset(digest, 0, HASHLEN);
    }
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
    CvtHex(reinterpret_cast<unsigned char const*>(bin), hex);
}

std::string md5Hex(std::string_view text)
{
    MD5Context context;
    context.init();
    context.update(text);
    return context.hexDigest();
}

int DigestCalcHA1(char const* algorithm, char const* userName, char const* realm, char const* password,
                  char const* nonce, char const* cnonce, char* sessionKey)
{
    if (sessionKey == nullptr) {
        return -1;
    }
    sessionKey[0] = '\0';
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
