#include <sip/platform/parser/SipParam.h>
#include <sip/platform/parser/SipUriGrammar.h>
#include <sip/platform/parser/headers-ext/ExtScan.h>

#include <array>

namespace sip::core::grammar {
namespace {

bool takeDigits(Scanner& in, std::size_t count)
{
    return in.take(Digit).size() == count;
}

template <std::size_t N> bool skipOneOf(Scanner& in, std::array<std::string_view, N> const& words)
{
    for (std::string_view word : words)
        if (in.skipLiteral(word))
            return true;
    return false;
}

} // namespace

bool skipComment(Scanner& in)
{
    std::size_t start = in.position();
    int depth = 0;
    while (!in.done()) {
        char c = in.peek();
        in.seek(in.position() + 1);
        if (c == '\\') {
            if (in.done())
                break;
            in.seek(in.position() + 1);
        } else if (c == '(') {
            if (++depth > MaxCommentDepth)
                break;
        } else if (c == ')') {
            if (--depth == 0)
                return true;
        } else if (depth == 0) {
            break;
        }
    }
    in.seek(start);
    return false;
}

bool isRfc1123Date(std::string_view text)
{
    static constexpr std::array<std::string_view, 7> days{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::array<std::string_view, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    Scanner in(text);
    return skipOneOf(in, days) && in.skip(',') && in.skip(' ') && takeDigits(in, 2) && in.skip(' ') &&
           skipOneOf(in, months) && in.skip(' ') && takeDigits(in, 4) && in.skip(' ') && takeDigits(in, 2) &&
           in.skip(':') && takeDigits(in, 2) && in.skip(':') && takeDigits(in, 2) && in.skip(' ') &&
           in.skipLiteral("GMT") && in.done();
}

bool readParamPairs(Scanner& in, SipList& pairs)
{
    SipParamList params;
    if (!readGenericParams(in, params))
        return false;
    for (void* element : params.elements) {
        auto* param = static_cast<SipParam*>(element);
        auto* pair = new SipNameValuePair;
        std::swap(pair->pName, param->pName);
        if (!param->slValue.elements.empty()) {
            pair->pValue = static_cast<char*>(param->slValue.elements[0]);
            param->slValue.elements.erase(param->slValue.elements.begin());
        }
        pairs.elements.push_back(pair);
    }
    return true;
}

void formPairs(SipList const& pairs, TextWriter& out)
{
    for (void* element : pairs.elements) {
        auto const* pair = static_cast<SipNameValuePair const*>(element);
        out += ';';
        append(out, pair->pName);
        if (pair->pValue) {
            out += '=';
            out += pair->pValue;
        }
    }
}

} // namespace sip::core::grammar
