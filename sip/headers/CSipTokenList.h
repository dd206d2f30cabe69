#pragma once

#include <sip/headers/CSipToken.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/CBrvStr.h>

/// A list of tokens split from comma-separated texts; the list owns its tokens.
class CSipTokenList
{
public:
    CSipTokenList() = default;
    CSipTokenList(CSipTokenList const&) = delete;
    CSipTokenList& operator=(CSipTokenList const&) = delete;
    virtual ~CSipTokenList();

    /// Splits the text at commas and appends each valid token; empty and invalid elements are
    /// dropped. Returns the number appended. A text that begins with a comma gives 0.
    int addTokensFromString(char const* text);
    unsigned int count() const { return m_tokens.count(); }
    /// Appends the tokens to `out`, separated by ", ".
    void getListAsString(CBrvStr& out) const;
    /// Deletes every token.
    void clear();

private:
    CBrvList m_tokens;
};
