#include <sip/headers/extension/CSipReplaces.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>
#include <sip/stack/CSipAddrSpec.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <strings.h>

namespace {

bool holdsControl(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

/// Whether every character is alphanumeric or one of the marks.
bool madeOf(std::string_view text, std::string_view marks)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || marks.find(c) != std::string_view::npos;
    });
}

constexpr std::string_view tokenMarks = "-.!%*_+`'~";

/// generic-param = token [ "=" gen-value ], gen-value = token / host / quoted-string (RFC 3261,
/// 25.1); an empty value stands for none.
bool isGenericParam(std::string_view name, std::string_view value)
{
    if (!madeOf(name, tokenMarks))
        return false;
    bool const quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return value.empty() || quoted || madeOf(value, "-.!%*_+`'~:[]");
}

} // namespace

ParamListAccess const CSipReplaces::paramAccess{
    .count = sip_getParamCountFromReplacesHdr,
    .getAt = sip_getParamAtIndexFromReplacesHdr,
    .insertAt = sip_insertParamAtIndexInReplacesHdr,
    .deleteAt = sip_deleteParamAtIndexInReplacesHdr,
    .countName = "sip_getParamCountFromReplacesHdr",
    .getAtName = "sip_getParamAtIndexFromReplacesHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromReplacesHdr",
    .insertName = "sip_insertParamAtIndexInReplacesHdr",
    .deleteName = "sip_deleteParamAtIndexInReplacesHdr",
    .setLabel = "initParamsFromBody",
};

CSipReplaces::CSipReplaces(char const* callId, char const* toTag, char const* fromTag)
{
    if (!holdsBody())
        return;
    if (callId)
        setCallId(callId);
    if (toTag)
        setToTag(toTag);
    if (fromTag)
        setFromTag(fromTag);
}

CSipReplaces::CSipReplaces(CSipAddrSpec const* uri)
{
    if (!uri) {
        trace("CSipReplaces", "Invalid parameter");
        dropCoreHeader();
        return;
    }
    char const* found = nullptr;
    for (char const* header = uri->getFirstHeader(); header; header = uri->getNextHeader()) {
        if (startsWithNoCase(header, "Replaces")) {
            found = header;
            break;
        }
    }
    if (!found) {
        trace("CSipReplaces", "No Replaces header in SIP-URL");
        dropCoreHeader();
        return;
    }
    char const* equals = std::strchr(found, '=');
    if (!equals) {
        trace("CSipReplaces", "No content in Replaces");
        dropCoreHeader();
        return;
    }
    initParamsFromBody(equals + 1);
}

char const* CSipReplaces::getCallId() const
{
    return usable("getCallId") ? body<SipReplacesHeader>()->pCallid : nullptr;
}

char const* CSipReplaces::getToTag() const
{
    return usable("getToTag") ? body<SipReplacesHeader>()->pToTag : nullptr;
}

char const* CSipReplaces::getFromTag() const
{
    return usable("getFromTag") ? body<SipReplacesHeader>()->pFromTag : nullptr;
}

int CSipReplaces::setField(SipBool (*setter)(SipHeader*, char*, SipError*), char const* text,
                           sip::headers::CoreCall call)
{
    if (!usable(call.method))
        return -1;
    if (text && holdsControl(text)) {
        alarm(ALARM_CORE_FAILED, call, E_INV_PARAM);
        return -1;
    }
    return setText(setter, text, call);
}

int CSipReplaces::setCallId(char const* callId)
{
    return setField(sip_setCallidInReplacesHdr, callId, {"setCallId", "sip_setCallidInReplacesHdr"});
}

int CSipReplaces::setToTag(char const* toTag)
{
    return setField(sip_setToTagInReplacesHdr, toTag, {"setToTag", "sip_setToTagInReplacesHdr"});
}

int CSipReplaces::setFromTag(char const* fromTag)
{
    return setField(sip_setFromTagInReplacesHdr, fromTag, {"setFromTag", "sip_setFromTagInReplacesHdr"});
}

void CSipReplaces::initParamsFromBody(char const* body)
{
    if (!body)
        return;
    std::string_view text(body);
    // Leading blanks and tabs are white space before the value, not part of it.
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    if (holdsControl(text)) {
        trace("initParamsFromBody", "Control character in Replaces");
        dropCoreHeader();
        return;
    }
    std::size_t const semicolon = text.find(';');
    setCallId(std::string(text.substr(0, semicolon)).c_str());
    if (semicolon == std::string_view::npos)
        return;
    std::string_view rest = text.substr(semicolon + 1);
    while (true) {
        std::size_t const end = rest.find(';');
        std::string_view const piece = rest.substr(0, end);
        if (startsWithNoCase(piece, "to-tag="))
            setToTag(std::string(piece.substr(7)).c_str());
        else if (startsWithNoCase(piece, "from-tag="))
            setFromTag(std::string(piece.substr(9)).c_str());
        else
            // "early-only" among them: without it the peer may replace a confirmed dialog
            // (RFC 3891, 3).
            keepParam(piece);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
}

void CSipReplaces::keepParam(std::string_view piece)
{
    std::size_t const equals = piece.find('=');
    std::string_view const name = piece.substr(0, equals);
    std::string_view const value =
        equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
    if (!isGenericParam(name, value))
        return;
    HeaderParams(coreHeader(), paramAccess, who())
        .add(std::string(name).c_str(), std::string(value).c_str(), true);
}

void CSipReplaces::dump(CBrvStr* out) const
{
    CBrvStr text(traits.dumpLabel);
    if (char const* callId = getCallId())
        text << callId;
    if (char const* fromTag = getFromTag())
        text << ";from-tag=" << fromTag;
    if (char const* toTag = getToTag())
        text << ";to-tag=" << toTag;
    dumpText(out, text);
}
