/*
 * Brings addresses to one comparable spelling and cuts blank-separated lists into words.
 */
#include <sip/platform/transport/AddressText.h>
#include <sip/platform/transport/Endpoint.h>

#include <cctype>

namespace sip::transport {

std::string canonicalAddress(std::string_view text)
{
    if (auto endpoint = Endpoint::parse(text, 0))
        return endpoint->host();
    std::string lower(text);
    // `tolower` is undefined for negative values, hence the cast to unsigned char.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::vector<std::string> splitBlanks(std::string_view list)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < list.size()) {
        while (at < list.size() && std::isspace(static_cast<unsigned char>(list[at])))
            ++at;
        std::size_t const start = at;
        while (at < list.size() && !std::isspace(static_cast<unsigned char>(list[at])))
            ++at;
        // Trailing blanks end the list with `at == start`, so no empty word is added: " a  b "
        // gives "a" and "b".
        if (at > start)
            words.emplace_back(list.substr(start, at - start));
    }
    return words;
}

} // namespace sip::transport
