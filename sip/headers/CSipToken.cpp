#include <sip/headers/CSipToken.h>

#include <cstring>

namespace {

bool isTokenChar(char c)
{
    return CSipTokenAuthorizedChars::sAuthorizedChars[static_cast<unsigned char>(c)] != 0;
}

bool isTrailer(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

} // namespace

int CSipTokenAuthorizedChars::dump(FILE* out)
{
    int result = std::fputs("Authorized Chars\n", out);
    for (int c = 0; c < 256; ++c) {
        result = std::fputc(sAuthorizedChars[c] ? '1' : '0', out);
        if (c % 16 == 15)
            result = std::fputc('\n', out);
    }
    return result;
}

CSipToken::CSipToken(char const* text)
{
    setString(text);
}

CSipToken::~CSipToken()
{
    delete[] m_pszToken;
}

int CSipToken::setString(char const* text)
{
    if (!text || !*text) {
        m_bValid = 0;
        return 0;
    }
    return hold(text, static_cast<unsigned int>(std::strlen(text)));
}

int CSipToken::parseString(char const* text, unsigned int length)
{
    if (!text)
        return 0;
    if (length == 0 || length == ~0u) {
        m_bValid = 0;
        return 0;
    }
    // Never read past the text, whatever length the caller gives.
    length = static_cast<unsigned int>(strnlen(text, length));
    while (length > 1 && isTrailer(text[length - 1]))
        --length;
    return hold(text, length);
}

int CSipToken::hold(char const* chars, unsigned int length)
{
    delete[] m_pszToken;
    m_pszToken = nullptr;
    m_bValid = 0;
    for (unsigned int i = 0; i < length; ++i) {
        if (!isTokenChar(chars[i]))
            return 0;
    }
    m_pszToken = new char[length + 1];
    std::memcpy(m_pszToken, chars, length);
    m_pszToken[length] = '\0';
    m_bValid = 1;
    return 1;
}
