#include <sip/headers/CSipTokenList.h>

#include <cstring>
#include <memory>

CSipTokenList::~CSipTokenList()
{
    clear();
}

int CSipTokenList::addTokensFromString(char const* text)
{
    if (!text || !*text || *text == ',')
        return 0;
    std::size_t const length = std::strlen(text);
    int added = 0;
    std::size_t start = 0;
    std::size_t scanFrom = 1;
    for (;;) {
        std::size_t at = scanFrom;
        while (at < length && text[at] != ',')
            ++at;
        if (at < length) {
            ++at;
            while (at < length && (text[at] == ' ' || text[at] == '\t'))
                ++at;
        }
        // parseString drops the comma and the blanks again.
        auto token = std::make_unique<CSipToken>();
        if (token->parseString(text + start, static_cast<unsigned int>(at - start))) {
            m_tokens.push_back(token.release());
            ++added;
        }
        if (at >= length)
            return added;
        // The scan goes on from the new start itself, so a comma there ends an empty element.
        start = at;
        scanFrom = at;
    }
}

void CSipTokenList::getListAsString(CBrvStr& out) const
{
    for (unsigned int i = 0; i < m_tokens.count(); ++i) {
        if (i > 0)
            out << ", ";
        out << m_tokens.getAs<CSipToken>(i)->str();
    }
}

void CSipTokenList::clear()
{
    for (void* token : m_tokens)
        delete static_cast<CSipToken*>(token);
    m_tokens.clear();
}
