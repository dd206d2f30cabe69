#include <sip/platform/parser/SipHeaderKinds.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace sip::core {
namespace {

// Header names are looked up by length and first letter, then compared without regard to case;
// a bucket holds the few names that share both.
struct NameIndex
{
    static constexpr std::size_t maxLength = 32;
    static constexpr std::size_t perBucket = 4;
    struct Entry
    {
        char const* name = nullptr;
        en_HeaderType kind = SipHdrTypeUnknown;
    };
    struct Bucket
    {
        std::array<Entry, perBucket> entries{};
    };
    std::array<std::array<Bucket, 26>, maxLength + 1> buckets{};
    std::array<signed char, 256> compact{};
    char folded[SipHeaderKindCount][maxLength + 1] = {}; ///< the names with every byte or-ed with 0x20

    NameIndex()
    {
        compact.fill(-1);
        for (int kind = 0; kind < SipHeaderKindCount; ++kind) {
            HeaderKind const& row = headerKind(static_cast<en_HeaderType>(kind));
            std::size_t length = std::strlen(row.name);
            if (length == 0 || row.decodeAs != kind || length > maxLength)
                continue;
            for (std::size_t i = 0; i < length; ++i)
                folded[kind][i] = static_cast<char>(row.name[i] | 0x20);
            Bucket& bucket = buckets[length][letter(row.name[0])];
            for (Entry& entry : bucket.entries) {
                if (!entry.name) {
                    entry = {folded[kind], static_cast<en_HeaderType>(kind)};
                    break;
                }
            }
            if (row.compact) {
                compact[static_cast<unsigned char>(row.compact | 0x20)] = static_cast<signed char>(kind);
                compact[static_cast<unsigned char>(row.compact & ~0x20)] = static_cast<signed char>(kind);
            }
        }
    }

    static std::size_t letter(char c) { return static_cast<std::size_t>((c | 0x20) - 'a') % 26; }
};

NameIndex const index;

/// Whether the `Word`s at `at` of the text, or-ed with 0x20, and of the folded name are equal.
template <class Word> bool sameWord(char const* text, char const* folded, std::size_t at)
{
    Word a, b;
    std::memcpy(&a, text + at, sizeof a);
    std::memcpy(&b, folded + at, sizeof b);
    return static_cast<Word>(a | static_cast<Word>(0x2020202020202020ull)) == b;
}

/// Header names are tokens, and the names of the table are letters, digits and '-': or-ing 0x20
/// folds the case of a letter and changes none of the others that a token may hold. Compared eight
/// bytes at a time, a short name in two words that may overlap (`folded` is as long as `theirs`).
bool sameName(char const* folded, std::string_view theirs)
{
    constexpr std::uint64_t fold = 0x2020202020202020ull;
    std::size_t n = theirs.size();
    char const* text = theirs.data();
    if (n < 8) {
        if (n >= 4)
            return sameWord<std::uint32_t>(text, folded, 0) && sameWord<std::uint32_t>(text, folded, n - 4);
        if (n >= 2)
            return sameWord<std::uint16_t>(text, folded, 0) && sameWord<std::uint16_t>(text, folded, n - 2);
        return n == 0 || (text[0] | 0x20) == folded[0];
    }
    std::uint64_t a, b;
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        std::memcpy(&a, text + i, 8);
        std::memcpy(&b, folded + i, 8);
        if ((a | fold) != b)
            return false;
    }
    std::memcpy(&a, text + n - 8, 8);
    std::memcpy(&b, folded + n - 8, 8);
    return (a | fold) == b;
}

} // namespace

en_HeaderType headerKindOfName(std::string_view name)
{
    if (name.size() == 1) {
        signed char kind = index.compact[static_cast<unsigned char>(name[0])];
        return kind >= 0 ? static_cast<en_HeaderType>(kind) : SipHdrTypeUnknown;
    }
    char first = static_cast<char>(name.empty() ? 0 : name[0] | 0x20);
    if (name.size() > NameIndex::maxLength || first < 'a' || first > 'z')
        return SipHdrTypeUnknown;
    for (NameIndex::Entry const& entry :
         index.buckets[name.size()][static_cast<std::size_t>(first - 'a')].entries) {
        if (!entry.name)
            break;
        if (sameName(entry.name, name))
            return entry.kind;
    }
    return SipHdrTypeUnknown;
}

bool kindMatches(en_HeaderType kind, en_HeaderType wanted)
{
    if (kind == wanted)
        return true;
    switch (wanted) {
    case SipHdrTypeExpiresAny:
        return kind == SipHdrTypeExpiresDate || kind == SipHdrTypeExpiresSec;
    case SipHdrTypeContactAny:
        return kind == SipHdrTypeContactNormal || kind == SipHdrTypeContactWildCard;
    case SipHdrTypeRetryAfterAny:
        return kind == SipHdrTypeRetryAfterDate || kind == SipHdrTypeRetryAfterSec;
    default:
        return false;
    }
}

} // namespace sip::core
