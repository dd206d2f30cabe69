// The text of message-summary bodies (RFC 3842, 5.2).

#include <sip/platform/parser/MwiMessage.h>

#include <sip/platform/parser/BodyRows.h>
#include <sip/platform/parser/BodyText.h>

#include <charconv>
#include <memory>
#include <optional>
#include <strings.h>
#include <vector>

using sip::core::copyText;
using sip::core::fail;
using sip::core::succeed;

namespace {

constexpr std::string_view statusName = "Messages-Waiting";
constexpr std::string_view accountName = "Message-Account";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

using sip::core::equalNoCase;
using sip::core::trim;

bool isToken(std::string_view text)
{
    for (char c : text)
        if (!sip::core::is(c, sip::core::Token))
            return false;
    return !text.empty();
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto const end = text.find('\n');
        auto line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

/// A NUL would cut the text that the structure keeps, and a lone CR would end its line when it is
/// written again.
bool hasControlBreak(std::string_view line)
{
    return line.find_first_of(std::string_view("\0\r", 2)) != std::string_view::npos;
}

struct HeaderLine
{
    std::string_view name, value;
};

std::optional<HeaderLine> readHeader(std::string_view line)
{
    auto const colon = line.find(':');
    if (colon == std::string_view::npos || hasControlBreak(line))
        return std::nullopt;
    auto const name = trim(line.substr(0, colon));
    if (!isToken(name) || isBlank(line.front()))
        return std::nullopt;
    return HeaderLine{name, trim(line.substr(colon + 1))};
}

/// Reads the counts of a summary line: newmsgs SLASH oldmsgs [LPAREN new-urgent SLASH old-urgent RPAREN].
class CountReader
{
public:
    explicit CountReader(std::string_view text) : m_text(text) {}

    std::optional<SipU32bit> number()
    {
        skipBlanks();
        SipU32bit value = 0;
        auto const [end, ec] = std::from_chars(m_text.data(), m_text.data() + m_text.size(), value);
        if (ec != std::errc() || end == m_text.data())
            return std::nullopt;
        m_text.remove_prefix(end - m_text.data());
        return value;
    }
    bool mark(char c)
    {
        skipBlanks();
        if (m_text.empty() || m_text.front() != c)
            return false;
        m_text.remove_prefix(1);
        return true;
    }
    bool atEnd()
    {
        skipBlanks();
        return m_text.empty();
    }

private:
    void skipBlanks()
    {
        while (!m_text.empty() && isBlank(m_text.front()))
            m_text.remove_prefix(1);
    }
    std::string_view m_text;
};

SummaryLine* readSummaryLine(HeaderLine const& header)
{
    CountReader counts(header.value);
    auto const fresh = counts.number();
    if (!fresh || !counts.mark('/'))
        return nullptr;
    auto const old = counts.number();
    if (!old)
        return nullptr;
    std::optional<SipU32bit> urgentNew = 0, urgentOld = 0;
    if (counts.mark('(')) {
        urgentNew = counts.number();
        if (!urgentNew || !counts.mark('/'))
            return nullptr;
        urgentOld = counts.number();
        if (!urgentOld || !counts.mark(')'))
            return nullptr;
    }
    if (!counts.atEnd())
        return nullptr;
    auto* line = new SummaryLine();
    line->pMedia = copyText(header.name);
    line->newMessages = *fresh;
    line->oldMessages = *old;
    line->newUrgentMessages = *urgentNew;
    line->oldUrgentMessages = *urgentOld;
    return line;
}

void appendPair(MesgSummaryMessage& summary, std::string_view name, std::string_view value)
{
    auto* pair = new SipNameValuePair();
    pair->pName = copyText(name);
    pair->pValue = copyText(value);
    summary.slNameValue.elements.push_back(pair);
}

struct SummaryRelease
{
    void operator()(MesgSummaryMessage* summary) const { sip_mwi_freeMesgSummaryMessage(summary); }
};

bool isAccount(SipNameValuePair const* pair)
{
    return pair && pair->pName && equalNoCase(pair->pName, accountName);
}

/// Appends a line and its end, unless it holds CR or LF (a text put into the structure past the
/// setters), which would add lines of its own.
bool writeLine(std::string& text, std::string_view line)
{
    if (line.find_first_of("\r\n") != std::string_view::npos)
        return false;
    text.append(line).append("\r\n");
    return true;
}

bool writePair(std::string& text, SipNameValuePair const& pair)
{
    std::string line(pair.pName ? pair.pName : "");
    line.append(": ").append(pair.pValue ? pair.pValue : "");
    return writeLine(text, line);
}

} // namespace

namespace sip::body {

SipBool decodeSummary(std::string_view text, MesgSummaryMessage** slot, SipError* err)
{
    if (!slot)
        return fail(err, E_INV_PARAM);
    *slot = nullptr;
    auto const lines = splitLines(text);
    if (lines.empty())
        return fail(err, E_PARSER_ERROR);
    auto const status = readHeader(lines[0]);
    if (!status || !equalNoCase(status->name, statusName))
        return fail(err, E_PARSER_ERROR);
    std::unique_ptr<MesgSummaryMessage, SummaryRelease> summary(new MesgSummaryMessage());
    if (equalNoCase(status->value, "yes"))
        summary->dStatus = 1;
    else if (!equalNoCase(status->value, "no"))
        return fail(err, E_PARSER_ERROR);

    // The account and the summary lines, up to the blank line before the optional headers.
    std::size_t i = 1;
    for (; i < lines.size() && !lines[i].empty(); ++i) {
        auto const header = readHeader(lines[i]);
        if (!header)
            return fail(err, E_PARSER_ERROR);
        if (equalNoCase(header->name, accountName)) {
            appendPair(*summary, header->name, header->value);
            continue;
        }
        auto* line = readSummaryLine(*header);
        if (!line)
            return fail(err, E_PARSER_ERROR);
        summary->slSummaryLine.elements.push_back(line);
    }

    // opt-msg-headers: extension headers, which may be folded (RFC 3261, 7.3.1).
    std::string value;
    std::string_view name;
    auto flush = [&] {
        if (!name.empty())
            appendPair(*summary, name, value);
        name = {};
    };
    for (++i; i < lines.size(); ++i) {
        auto const line = lines[i];
        if (line.empty()) {
            flush();
            continue;
        }
        if (isBlank(line.front())) {
            if (name.empty() || hasControlBreak(line))
                return fail(err, E_PARSER_ERROR);
            if (auto const more = trim(line); !more.empty())
                value.append(value.empty() ? "" : " ").append(more);
            continue;
        }
        flush();
        auto const header = readHeader(line);
        if (!header)
            return fail(err, E_PARSER_ERROR);
        name = header->name;
        value.assign(header->value);
    }
    flush();
    *slot = summary.release();
    return succeed(err);
}

bool formSummary(MesgSummaryMessage const& summary, std::string& text)
{
    bool complete = true;
    text.append(statusName).append(summary.dStatus ? ": yes\r\n" : ": no\r\n");
    for (void* element : summary.slNameValue.elements)
        if (isAccount(static_cast<SipNameValuePair const*>(element)))
            complete = writePair(text, *static_cast<SipNameValuePair const*>(element)) && complete;
    for (void* element : summary.slSummaryLine.elements) {
        auto const* line = static_cast<SummaryLine const*>(element);
        if (!line || !line->pMedia)
            continue;
        std::string counts(line->pMedia);
        counts.append(": ");
        counts.append(std::to_string(line->newMessages))
            .append("/")
            .append(std::to_string(line->oldMessages));
        if (line->newUrgentMessages || line->oldUrgentMessages) {
            counts.append(" (").append(std::to_string(line->newUrgentMessages)).append("/");
            counts.append(std::to_string(line->oldUrgentMessages)).append(")");
        }
        complete = writeLine(text, counts) && complete;
    }
    bool blankWritten = false;
    for (void* element : summary.slNameValue.elements) {
        auto const* pair = static_cast<SipNameValuePair const*>(element);
        if (!pair || isAccount(pair))
            continue;
        if (!blankWritten)
            text.append("\r\n");
        blankWritten = true;
        complete = writePair(text, *pair) && complete;
    }
    return complete;
}

bool parseSummaryBody(std::string_view bytes, std::string_view, SipMsgBody& body, BodyDecode& decode)
{
    MesgSummaryMessage* summary = nullptr;
    SipError err = E_NO_ERROR;
    if (!decodeSummary(bytes, &summary, &err)) {
        decode.error = err;
        return false;
    }
    body.u.pSummaryMessage = summary;
    return true;
}

void formSummaryBody(SipMsgBody const& body, std::string_view, TextWriter& out)
{
    if (!body.u.pSummaryMessage)
        return;
    std::string text;
    formSummary(*body.u.pSummaryMessage, text);
    out.append(text);
}

bool assignSummaryBody(SipMsgBody& to, SipMsgBody const& from)
{
    auto* copy = new MesgSummaryMessage();
    if (!sip_mwi_cloneMesgSummaryMessage(copy, from.u.pSummaryMessage, nullptr)) {
        sip_mwi_freeMesgSummaryMessage(copy);
        return false;
    }
    to.u.pSummaryMessage = copy;
    return true;
}

void releaseSummaryBody(SipMsgBody& body)
{
    sip_mwi_freeMesgSummaryMessage(body.u.pSummaryMessage);
    body.u.pSummaryMessage = nullptr;
}

} // namespace sip::body
