// Accept, Accept-Encoding, Accept-Language, Warning, Replaces, Privacy, Resource-Priority and
// Accept-Resource-Priority: grammars and field functions.

#include <sip/platform/parser/SipFieldAccess.h>
#include <sip/platform/parser/SipText.h>
#include <sip/platform/parser/SipUriGrammar.h>
#include <sip/platform/parser/headers-ext/ExtGrammar.h>
#include <sip/platform/parser/headers-ext/ExtScan.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

namespace sip::core::grammar {
namespace {

// Turns the text of these SIP header kinds into typed bodies, writes the bodies back as text, and
// gives applications access to single fields and list entries. A parse function walks one Scanner
// over the value, accepts it only if nothing is left over, and stores copies in the body behind
// `header.pHeader`; the matching form function writes the same fields in wire order. The cast to
// the body type is unchecked, so a body fitting the kind must be in place first. Kinds with the
// same layout share a body struct, and their accessors differ in the header type they pass.
template <class Body> Body& body(SipHeader& header)
{
    return *static_cast<Body*>(header.pHeader);
}
template <class Body> Body const& body(SipHeader const& header)
{
    return *static_cast<Body const*>(header.pHeader);
}

/// Moves parameters whose name is `name` (the first of them) out of a list; its value, or null.
char* takeParam(SipList& params, std::string_view name)
{
    // The returned text belongs to the caller, and the parameter that held it is gone from the
    // list. A match is passed over unless it has exactly one value, so a bare `to-tag` stays in
    // the list and the search goes on behind it.
    auto& elements = params.elements;
    for (auto at = elements.begin(); at != elements.end(); ++at) {
        auto* param = static_cast<SipParam*>(*at);
        if (!param->pName || !equalNoCase(param->pName, name) || param->slValue.elements.size() != 1)
            continue;
        char* value = static_cast<char*>(param->slValue.elements[0]);
        // The value list is emptied before the parameter is freed, so that freeing it no longer
        // reaches the text about to be returned.
        param->slValue.elements.clear();
        sip_freeSipParam(param);
        // Erasing invalidates the loop's iterators, which is why the function returns straight
        // after it.
        elements.erase(at);
        return value;
    }
    return nullptr;
}

/// A token without ".", the two halves of a resource value (RFC 4412, 3.1).
bool takePart(Scanner& in, std::string_view& part)
{
    // The dot is itself a token character in SIP, so an ordinary token scan would swallow `q735.3`
    // whole. Stopping at the dot gives `q735` and leaves the scanner on the separator. The part is
    // a view into the scanned text and has to be copied to outlive it.
    std::size_t start = in.position();
    while (!in.done() && is(in.peek(), Token) && in.peek() != '.')
        in.seek(in.position() + 1);
    part = in.text().substr(start, in.position() - start);
    return !part.empty();
}

} // namespace

bool parseAccept(std::string_view value, SipHeader& header)
{
    // media-range *( SEMI accept-param ), media-range = type "/" subtype (either may be "*")
    // (RFC 3261, 20.1); the parameters are checked and kept as one text. An empty Accept accepts
    // no body at all: a header without value.
    if (value.empty())
        return true;
    auto& accept = body<SipAcceptHeader>(header);
    Scanner in(value);
    if (in.takeToken().empty() || !in.skipSeparator('/') || in.takeToken().empty())
        return false;
    // The range is cut before blanks are skipped, so that blanks ahead of the first semicolon stay
    // out of it. For `application/sdp;q=0.5` it is the first 15 characters, and the parameter text
    // starts at index 15.
    std::string_view range = value.substr(0, in.position());
    in.skipBlanks();
    std::size_t paramsAt = in.position();
    // This list serves the syntax check alone; the header keeps the parameters as raw text.
    SipParamList params;
    if (!readGenericParams(in, params) || !in.done())
        return false;
    accept.pMediaRange = copyText(range);
    // The stored text begins with its semicolon, here `;q=0.5`. Without parameters the field is
    // not assigned.
    if (paramsAt < value.size())
        accept.pAcceptRange = copyText(value.substr(paramsAt));
    return accept.pMediaRange != nullptr;
}

// Nothing is put between the two texts, because the parameter text brings its own leading
// semicolon.
void formAccept(SipHeader const& header, TextWriter& out)
{
    auto const& accept = body<SipAcceptHeader>(header);
    append(out, accept.pMediaRange);
    append(out, accept.pAcceptRange);
}

bool parseAcceptParams(std::string_view value, SipHeader& header)
{
    // codings / language-range, then *( SEMI accept-param ) (RFC 3261, 20.2 and 20.3); either
    // header may be empty.
    if (value.empty())
        return true;
    auto& accept = body<SipAcceptParamsHeader>(header);
    Scanner in(value);
    // `en-gb;q=0.8` gives the range `en-gb` and one pair, `q` with `0.8`. A `*` is taken as a
    // token as well.
    std::string_view range = in.take(Token);
    // The pairs go straight into the header's own list, so a value refused for trailing text can
    // leave pairs behind in the body.
    if (range.empty() || !readParamPairs(in, accept.slParam) || !in.done())
        return false;
    accept.pValue = copyText(range);
    return accept.pValue != nullptr;
}

// Writes the parameters from the pair list, so changes made through the list accessors show up in
// the text.
void formAcceptParams(SipHeader const& header, TextWriter& out)
{
    auto const& accept = body<SipAcceptParamsHeader>(header);
    append(out, accept.pValue);
    formPairs(accept.slParam, out);
}

bool parseWarning(std::string_view value, SipHeader& header)
{
    // warn-code SP warn-agent SP warn-text, warn-code = 3DIGIT (RFC 3261, 20.43)
    auto& warning = body<SipWarningHeader>(header);
    Scanner in(value);
    // The whole run of digits is taken before its length is tested, so both `37` and `3700` are
    // refused instead of being cut to three digits.
    std::string_view code = in.take(Digit);
    if (code.size() != 3 || !in.skipBlanks())
        return false;
    std::size_t agentAt = in.position();
    // The agent is whatever stands before the next blank or quote, which lets a host with a port
    // or a bare pseudonym through. A quote directly after the agent then fails, since a blank is
    // required between the two.
    while (!in.done() && !is(in.peek(), Blank) && in.peek() != '"')
        in.seek(in.position() + 1);
    std::string_view agent = value.substr(agentAt, in.position() - agentAt);
    std::string_view text;
    if (agent.empty() || !in.skipBlanks() || !in.takeQuoted(text) || !in.done())
        return false;
    // With exactly three digits the result lies between 0 and 999 and fits 16 bits: `370` gives 3
    // * 100 + 7 * 10 + 0.
    warning.dCodeNum = static_cast<SipU16bit>((code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0'));
    warning.pAgent = copyText(agent);
    warning.pText = copyText(text);
    return warning.pAgent && warning.pText;
}

// A missing agent becomes `-` and a missing text an empty quoted string, so the line keeps its
// three parts. No quotes are put around a text that is present, so `pText` has to contain them.
void formWarning(SipHeader const& header, TextWriter& out)
{
    auto const& warning = body<SipWarningHeader>(header);
    out.appendNumber(warning.dCodeNum);
    out += ' ';
    append(out, warning.pAgent ? warning.pAgent : "-");
    out += ' ';
    append(out, warning.pText ? warning.pText : "\"\"");
}

bool parseReplaces(std::string_view value, SipHeader& header)
{
    // callid *( SEMI replaces-param ), to-tag and from-tag among them (RFC 3891, 6.1)
    auto& replaces = body<SipReplacesHeader>(header);
    Scanner in(value);
    // A call id is one word, or two joined by `@`; `abc@` with nothing behind it is refused.
    if (!in.skipWord())
        return false;
    if (in.skip('@') && !in.skipWord())
        return false;
    // The call id is copied before the parameters are read, while the scanner's position still
    // marks its end.
    replaces.pCallid = copyText(value.substr(0, in.position()));
    if (!readGenericParams(in, replaces.slParam) || !in.done())
        return false;
    // For `12345@host;to-tag=a;from-tag=b;early-only` this leaves `a` and `b` in their own fields
    // and just `early-only` in the list. A tag that is not found gives null and does not fail the
    // parse.
    replaces.pToTag = takeParam(replaces.slParam, "to-tag");
    replaces.pFromTag = takeParam(replaces.slParam, "from-tag");
    return replaces.pCallid != nullptr;
}

// The tags come out right after the call id, to-tag first, whatever order they arrived in. As
// parsing took them out of the list, `formParams` does not write them a second time.
void formReplaces(SipHeader const& header, TextWriter& out)
{
    auto const& replaces = body<SipReplacesHeader>(header);
    append(out, replaces.pCallid);
    if (replaces.pToTag) {
        out += ";to-tag=";
        out += replaces.pToTag;
    }
    if (replaces.pFromTag) {
        out += ";from-tag=";
        out += replaces.pFromTag;
    }
    formParams(replaces.slParam, out);
}

bool parsePrivacy(std::string_view value, SipHeader& header)
{
    // priv-value *( ";" priv-value ) (RFC 3323, 4.2)
    auto& pairs = body<SipNameValueListHeader>(header).slNameValue;
    Scanner in(value);
    // The body runs before the separator is tested, so at least one value is required and a
    // trailing semicolon fails on the empty token that follows it.
    do {
        std::string_view privacy = in.takeToken();
        if (privacy.empty())
            return false;
        // The same word becomes both name and value, as two separate copies, so the two pointers
        // share no storage. `id;critical` gives two such pairs. They join the header's list at
        // once, so those read before an error remain in it.
        auto* pair = new SipNameValuePair;
        pair->pName = copyText(privacy);
        pair->pValue = copyText(privacy);
        pairs.elements.push_back(pair);
    } while (in.skipSeparator(';'));
    return in.done();
}

// Only the name of a pair is written; changing its value alone does not change the header text.
void formPrivacy(SipHeader const& header, TextWriter& out)
{
    // The separator starts out empty and becomes a semicolon after the first element, so none is
    // written in front of the list.
    char const* separator = "";
    for (void* element : body<SipNameValueListHeader>(header).slNameValue.elements) {
        out += separator;
        separator = ";";
        append(out, static_cast<SipNameValuePair const*>(element)->pName);
    }
}

bool parseResourcePriority(std::string_view value, SipHeader& header)
{
    // r-value = namespace "." r-priority (RFC 4412, 3.1)
    auto& resource = body<SipResourcePriorityHeader>(header);
    Scanner in(value);
    std::string_view space;
    std::string_view priority;
    // `dsn.flash` gives `dsn` and `flash`. A value such as `a.b.c` fails, because the second part
    // stops at the next dot and text is left over. The body is touched only after the whole value
    // has passed.
    if (!takePart(in, space) || !in.skip('.') || !takePart(in, priority) || !in.done())
        return false;
    resource.pNamespace = copyText(space);
    resource.pPriority = copyText(priority);
    return resource.pNamespace && resource.pPriority;
}

// The dot is not part of either field and is added here, so neither text should bring one along.
void formResourcePriority(SipHeader const& header, TextWriter& out)
{
    auto const& resource = body<SipResourcePriorityHeader>(header);
    append(out, resource.pNamespace);
    out += '.';
    append(out, resource.pPriority);
}

} // namespace sip::core::grammar

using namespace sip::core;

namespace {

// Accept-Encoding and Accept-Language keep their parameters in the same member of the same struct,
// so the header type is all that differs between the two list types below.
template <en_HeaderType kind>
using AcceptPairs = ListOf<kind, &SipAcceptParamsHeader::slParam, SipNameValuePair>;
using AcceptEncodingParams = AcceptPairs<SipHdrTypeAcceptEncoding>;
using AcceptLanguageParams = AcceptPairs<SipHdrTypeAcceptLanguage>;
using ReplacesParams = ListOf<SipHdrTypeReplaces, &SipReplacesHeader::slParam, SipParam>;
using PrivacyValues = ListOf<SipHdrTypePrivacy, &SipNameValueListHeader::slNameValue, SipNameValuePair>;

constexpr auto mediaRange = &SipAcceptHeader::pMediaRange;
constexpr auto acceptRange = &SipAcceptHeader::pAcceptRange;
// Serves as the codings of Accept-Encoding and as the language range of Accept-Language.
constexpr auto acceptValue = &SipAcceptParamsHeader::pValue;
// This member and the next serve both Resource-Priority and Accept-Resource-Priority.
constexpr auto resourceNamespace = &SipResourcePriorityHeader::pNamespace;
constexpr auto resourcePriority = &SipResourcePriorityHeader::pPriority;

} // namespace

// clang-format off
SipBool sip_getMediaRangeFromAcceptHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeAccept, mediaRange, v, e); }
SipBool sip_setMediaRangeInAcceptHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeAccept, mediaRange, v, e); }
SipBool sip_getAcceptRangeFromAcceptHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeAccept, acceptRange, v, e); }
// `formAccept` writes this text directly behind the media range, so it must start with its
// semicolon, as in `;q=0.5`.
SipBool sip_setAcceptRangeInAcceptHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeAccept, acceptRange, v, e); }

SipBool sip_getCodingsFromAcceptEncodingHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeAcceptEncoding, acceptValue, v, e); }
SipBool sip_setCodingsInAcceptEncodingHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeAcceptEncoding, acceptValue, v, e); }
SipBool sip_getAcceptParamCountFromAcceptEncodingHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return AcceptEncodingParams::count(h, n, e); }
SipBool sip_getAcceptParamAtIndexFromAcceptEncodingHdr(SipHeader const* h, SipNameValuePair** p, SipU32bit i, SipError* e) { return AcceptEncodingParams::get(h, p, i, e); }
// The pair becomes part of the list that `formAcceptParams` writes, so its index decides where it
// appears among the parameters.
SipBool sip_insertAcceptParamAtIndexInAcceptEncodingHdr(SipHeader* h, SipNameValuePair* p, SipU32bit i, SipError* e) { return AcceptEncodingParams::insert(h, p, i, e); }
SipBool sip_deleteAcceptParamAtIndexInAcceptEncodingHdr(SipHeader* h, SipU32bit i, SipError* e) { return AcceptEncodingParams::erase(h, i, e); }
SipBool sip_getLangRangeFromAcceptLangHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeAcceptLanguage, acceptValue, v, e); }
SipBool sip_setLangRangeInAcceptLangHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeAcceptLanguage, acceptValue, v, e); }
SipBool sip_getAcceptParamCountFromAcceptLangHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return AcceptLanguageParams::count(h, n, e); }
SipBool sip_getAcceptParamAtIndexFromAcceptLangHdr(SipHeader const* h, SipNameValuePair** p, SipU32bit i, SipError* e) { return AcceptLanguageParams::get(h, p, i, e); }
SipBool sip_insertAcceptParamAtIndexInAcceptLangHdr(SipHeader* h, SipNameValuePair* p, SipU32bit i, SipError* e) { return AcceptLanguageParams::insert(h, p, i, e); }
SipBool sip_deleteAcceptParamAtIndexInAcceptLangHdr(SipHeader* h, SipU32bit i, SipError* e) { return AcceptLanguageParams::erase(h, i, e); }

SipBool sip_getCodeFromWarningHdr(SipHeader const* h, SipU16bit* c, SipError* e) { return getNumberField(h, SipHdrTypeWarning, &SipWarningHeader::dCodeNum, c, e); }
// The three-digit form is checked in `parseWarning`; here the number is passed on as given, so
// callers keep to three-digit codes.
SipBool sip_setCodeInWarningHdr(SipHeader* h, SipU16bit c, SipError* e) { return setNumberField(h, SipHdrTypeWarning, &SipWarningHeader::dCodeNum, c, e); }
SipBool sip_getAgentFromWarningHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeWarning, &SipWarningHeader::pAgent, v, e); }
SipBool sip_setAgentInWarningHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeWarning, &SipWarningHeader::pAgent, v, e); }
SipBool sip_getTextFromWarningHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeWarning, &SipWarningHeader::pText, v, e); }
// The text must include its surrounding quotes, since `formWarning` adds none to it.
SipBool sip_setTextInWarningHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeWarning, &SipWarningHeader::pText, v, e); }

SipBool sip_getCallidFromReplacesHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeReplaces, &SipReplacesHeader::pCallid, v, e); }
SipBool sip_setCallidInReplacesHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeReplaces, &SipReplacesHeader::pCallid, v, e); }
SipBool sip_getFromTagFromReplacesHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeReplaces, &SipReplacesHeader::pFromTag, v, e); }
// The tag is given without its name; `formReplaces` puts `;from-tag=` in front of it.
SipBool sip_setFromTagInReplacesHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeReplaces, &SipReplacesHeader::pFromTag, v, e); }
SipBool sip_getToTagFromReplacesHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeReplaces, &SipReplacesHeader::pToTag, v, e); }
SipBool sip_setToTagInReplacesHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeReplaces, &SipReplacesHeader::pToTag, v, e); }
// Tags that parsing moved to their own fields are not counted: a call id followed by both tags and
// `early-only` gives 1.
SipBool sip_getParamCountFromReplacesHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return ReplacesParams::count(h, n, e); }
SipBool sip_getParamAtIndexFromReplacesHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return ReplacesParams::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInReplacesHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return ReplacesParams::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInReplacesHdr(SipHeader* h, SipU32bit i, SipError* e) { return ReplacesParams::erase(h, i, e); }

SipBool sip_getNameValuePairCountFromPrivacyHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return PrivacyValues::count(h, n, e); }
SipBool sip_getNameValuePairAtIndexFromPrivacyHdr(SipHeader const* h, SipNameValuePair** p, SipU32bit i, SipError* e) { return PrivacyValues::get(h, p, i, e); }
// `formPrivacy` writes the name, so the privacy word has to be in `pName`, even if `pValue` holds
// it too.
SipBool sip_insertNameValuePairAtIndexInPrivacyHdr(SipHeader* h, SipNameValuePair* p, SipU32bit i, SipError* e) { return PrivacyValues::insert(h, p, i, e); }
SipBool sip_deleteNameValuePairAtIndexInPrivacyHdr(SipHeader* h, SipU32bit i, SipError* e) { return PrivacyValues::erase(h, i, e); }

SipBool sip_getNamespaceFromResourcePriorityHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeResourcePriority, resourceNamespace, v, e); }
SipBool sip_setNamespaceInResourcePriorityHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeResourcePriority, resourceNamespace, v, e); }
SipBool sip_getPriorityFromResourcePriorityHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeResourcePriority, resourcePriority, v, e); }
SipBool sip_setPriorityInResourcePriorityHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeResourcePriority, resourcePriority, v, e); }
SipBool sip_getNamespaceFromAcceptResourcePriorityHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeAcceptResourcePriority, resourceNamespace, v, e); }
// Works on the same struct member as the Resource-Priority setter; the header type passed is the
// difference.
SipBool sip_setNamespaceInAcceptResourcePriorityHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeAcceptResourcePriority, resourceNamespace, v, e); }
SipBool sip_getPriorityFromAcceptResourcePriorityHdr(SipHeader const* h, char** v, SipError* e) { return getTextField(h, SipHdrTypeAcceptResourcePriority, resourcePriority, v, e); }
SipBool sip_setPriorityInAcceptResourcePriorityHdr(SipHeader* h, char* v, SipError* e) { return setTextField(h, SipHdrTypeAcceptResourcePriority, resourcePriority, v, e); }
// clang-format on
