/*
 * Overwrites SDP key material with '*' in two passes over the text, first the "inline:" keys of
 * crypto attributes, then the keys of "k=" lines. Each character is replaced one for one, so
 * positions found earlier stay valid.
 */
#include <sip/platform/support/SrtpKeyMask.h>

#include <algorithm>

namespace sip::support {

std::string maskSrtpKeys(std::string_view text)
{
    std::string masked(text);
    maskSrtpKeysIn(masked);
    return masked;
}

void maskSrtpKeysIn(std::string& masked)
{
    constexpr std::string_view attribute = "a=crypto:";
    constexpr std::string_view keyStart = "inline:";
    for (std::size_t line = masked.find(attribute); line != std::string::npos;
         line = masked.find(attribute, line + attribute.size())) {
        // On a last line without a line break the search gives npos, and min then picks the end of
        // the text.
        std::size_t const lineEnd = std::min(masked.find_first_of("\r\n", line), masked.size());
        // A crypto line may carry several keys (RFC 4568, 6.1), each after its own "inline:".
        for (std::size_t key = masked.find(keyStart, line); key != std::string::npos && key < lineEnd;
             key = masked.find(keyStart, key)) {
            key += keyStart.size();
            // Stops at '|', so the parameters after the key stay readable.
            for (; key < lineEnd && masked[key] != '|' && masked[key] != ' ' && masked[key] != ';'; ++key)
                masked[key] = '*';
        }
    }
    // An SDP encryption key line (RFC 4566, 5.12) "k=<method>:<key>" keeps its method; "k=prompt"
    // carries no key.
    constexpr std::string_view keyLine = "k=";
    for (std::size_t line = masked.find(keyLine); line != std::string::npos;
         line = masked.find(keyLine, line + keyLine.size())) {
        // Skips a "k=" in the middle of a line.
        if (line != 0 && masked[line - 1] != '\n' && masked[line - 1] != '\r')
            continue;
        std::size_t const lineEnd = std::min(masked.find_first_of("\r\n", line), masked.size());
        std::size_t const colon = masked.find(':', line);
        // "k=clear:abc" becomes "k=clear:***". Without a colon on this line, colon is not below
        // lineEnd and nothing is masked.
        for (std::size_t key = colon + 1; colon < lineEnd && key < lineEnd; ++key)
            masked[key] = '*';
    }
}

} // namespace sip::support
