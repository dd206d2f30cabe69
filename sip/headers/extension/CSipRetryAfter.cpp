#include <sip/headers/extension/CSipRetryAfter.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>
#include <sip/stack/ParamLabels.h>

#include <cstdlib>
#include <string>

ParamListAccess const CSipRetryAfter::paramAccess{
    .count = sip_getParamCountFromRetryAfterHdr,
    .getAt = sip_getParamAtIndexFromRetryAfterHdr,
    .insertAt = sip_insertParamAtIndexInRetryAfterHdr,
    .deleteAt = sip_deleteParamAtIndexInRetryAfterHdr,
    .countName = "sip_getParamCountFromRetryAfterHdr",
    .getAtName = "sip_getParamAtIndexFromRetryAfterHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromRetryAfterHdr",
    .insertName = "sip_insertParamAtIndexInRetryAfterHdr",
    .deleteName = "sip_deleteParamAtIndexInRetryAfterHdr",
    .countLabel = "getSipParam",
    .setLabel = "setDuration",
};

namespace {

/// The text as one comment (RFC 3261, 25.1): "(" in front unless it starts with one; then a ")"
/// that would end the comment early is escaped, a backslash left alone at the end is doubled, and
/// the parentheses left open are closed (so a text that ends with ")" gets none after it).
std::string asComment(std::string_view text)
{
    std::string wrapped;
    if (text.empty() || text.front() != '(')
        wrapped = "(";
    wrapped += text;
    std::string comment;
    int depth = 0;
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        char const c = wrapped[i];
        if (c == '\\') {
            comment += c;
            comment += i + 1 < wrapped.size() ? wrapped[++i] : '\\';
            continue;
        }
        bool const last = i + 1 == wrapped.size();
        if (c == ')' && (depth <= 0 || (depth == 1 && !last))) {
            comment += "\\)";
            continue;
        }
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        comment += c;
    }
    comment.append(static_cast<std::size_t>(depth > 0 ? depth : 0), ')');
    return comment;
}

} // namespace

CSipRetryAfter::CSipRetryAfter(unsigned int seconds, char const* comment)
{
    if (!holdsBody())
        return;
    setDeltaSeconds(seconds);
    if (comment)
        setComment(comment);
}

bool CSipRetryAfter::inSeconds() const
{
    return body<SipRetryAfterHeader>()->dType == SipExpSeconds;
}

int CSipRetryAfter::getDeltaSeconds(unsigned int& seconds) const
{
    if (!usable("getDeltaSeconds"))
        return -1;
    seconds = 0;
    if (!inSeconds())
        return -1;
    seconds = body<SipRetryAfterHeader>()->dSec;
    return 0;
}

int CSipRetryAfter::setDeltaSeconds(unsigned int seconds)
{
    if (!usable("setDeltaSeconds"))
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_setDeltaSecondsInRetryAfterHdr(coreHeader(), seconds, &err)) {
        alarm(ALARM_CORE_FAILED, {"setDeltaSeconds", "sip_setDeltaSecondsInRetryAfterHdr"}, err);
        return -1;
    }
    return 0;
}

char const* CSipRetryAfter::getComment() const
{
    if (!usable("getComment") || !inSeconds())
        return nullptr;
    return body<SipRetryAfterHeader>()->pComment;
}

int CSipRetryAfter::setComment(char const* comment)
{
    if (!usable("setComment"))
        return -1;
    std::string const text = comment ? asComment(comment) : std::string();
    return sip::headers::handTextToCore(
        who(), comment ? text.c_str() : nullptr, {"setComment", "sip_setCommentInRetryAfterHdr"},
        [&](char* copy, SipError* err) { return sip_setCommentInRetryAfterHdr(coreHeader(), copy, err); });
}

SipParam* CSipRetryAfter::getSipParam(char const* pcszParamLabel, unsigned int& index) const
{
    if (!pcszParamLabel) {
        trace("getSipParam", "pcszParamLabel parameter is not valid");
        return nullptr;
    }
    if (!holdsBody() || !inSeconds())
        return nullptr;
    return params().fetch(pcszParamLabel, index).release();
}

int CSipRetryAfter::getDuration(unsigned int& duration) const
{
    unsigned int index = 0;
    ParamRef const param(getSipParam(stack::DURATION_PARAM_LABEL, index));
    if (!param)
        return -1;
    char const* value = params().firstValue(param.get(), "getDuration");
    if (!value)
        return -1;
    duration = static_cast<unsigned int>(std::strtoul(value, nullptr, 10));
    return 0;
}

int CSipRetryAfter::setDuration(unsigned int duration)
{
    if (!usable("setDuration"))
        return -1;
    return params().set(stack::DURATION_PARAM_LABEL, std::to_string(duration).c_str());
}

bool CSipRetryAfter::isValid() const
{
    unsigned int seconds = 0;
    return getDeltaSeconds(seconds) == 0;
}

void CSipRetryAfter::dump(CBrvStr* out) const
{
    CBrvStr text(traits.dumpLabel);
    unsigned int number = 0;
    if (getDeltaSeconds(number) == 0)
        text << number;
    if (char const* comment = getComment())
        text << " (" << comment << ')';
    if (getDuration(number) == 0)
        text << ";duration=" << number;
    dumpText(out, text);
}

bool operator==(CSipRetryAfter const& a, CSipRetryAfter const& b)
{
    unsigned int first = 0;
    unsigned int second = 0;
    return CSipRetryAfter::passesGate(a, b) && a.getDeltaSeconds(first) == 0 &&
           b.getDeltaSeconds(second) == 0 && first == second;
}

bool operator!=(CSipRetryAfter const& a, CSipRetryAfter const& b)
{
    return !(a == b);
}
