// The framing of multipart bodies (RFC 2046, 5.1.1): reading parts between boundary delimiters, and
// writing them back.

#include <sip/platform/parser/MimeMessage.h>

#include <sip/platform/parser/BodyRows.h>
#include <sip/platform/parser/BodyWriter.h>
#include <sip/platform/parser/SipCallbacks.h>
#include <sip/platform/parser/SipEncoding.h>
#include <sip/platform/parser/SipHeaderKinds.h>
#include <sip/platform/parser/SipText.h>

#include <memory>
#include <optional>

using sip::core::BodyDecode;
using sip::core::equalNoCase;
using sip::core::fail;
using sip::core::trim;

namespace {

constexpr std::string_view contentTypeName = "Content-Type";
/// RFC 2046, 5.1.1: a boundary has 1 to 70 characters.
constexpr std::size_t maxBoundary = 70;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

/// The parts of a multipart body between its delimiters, as views into the body.
class PartReader
{
public:
    PartReader(std::string_view body, std::string_view boundary) : m_body(body), m_dash("--")
    {
        m_dash.append(boundary);
    }

    /// Finds the first delimiter; false when there is none. Text before it is the preamble.
    bool start()
    {
        auto at = findDelimiter(0, true);
        if (!at)
            return false;
        m_at = *at;
        return true;
    }

    /// The next part, or nothing at the close delimiter (then `closed()`) or on a framing fault.
    std::optional<std::string_view> next()
    {
        std::size_t after = m_at + m_dash.size();
        if (m_body.substr(after, 2) == "--") {
            m_closed = true;
            return std::nullopt;
        }
        // transport-padding, then the line end of the delimiter line
        while (after < m_body.size() && isBlank(m_body[after]))
            ++after;
        if (m_body.substr(after, 2) == "\r\n")
            after += 2;
        else if (m_body.substr(after, 1) == "\n")
            after += 1;
        else
            return std::nullopt;
        // The line end before the next delimiter belongs to it; an empty part may have none.
        auto const next = findDelimiter(after - 1, false);
        if (!next)
            return std::nullopt;
        std::size_t end = *next;
        if (end > after && m_body[end - 1] == '\n')
            --end;
        if (end > after && m_body[end - 1] == '\r')
            --end;
        m_at = *next;
        return m_body.substr(after, end - after);
    }

    bool closed() const { return m_closed; }

private:
    /// The position of the next "--boundary" that starts a line at or after `from` (or the body)
    /// and is followed by "--", blanks or a line end: a longer word that starts with it is content.
    std::optional<std::size_t> findDelimiter(std::size_t from, bool atBodyStart)
    {
        if (atBodyStart && isDelimiterAt(0))
            return 0;
        while (true) {
            auto const lf = m_body.find('\n', from);
            if (lf == std::string_view::npos)
                return std::nullopt;
            if (isDelimiterAt(lf + 1))
                return lf + 1;
            from = lf + 1;
        }
    }

    bool isDelimiterAt(std::size_t at) const
    {
        if (m_body.substr(at, m_dash.size()) != m_dash)
            return false;
        // The delimiter line is "--boundary", blanks and its end; the close delimiter adds "--".
        std::size_t after = at + m_dash.size();
        if (m_body.substr(after, 2) == "--")
            return true;
        while (after < m_body.size() && isBlank(m_body[after]))
            ++after;
        return after == m_body.size() || m_body[after] == '\r' || m_body[after] == '\n';
    }

    std::string_view m_body;
    std::string m_dash;
    std::size_t m_at = 0;
    bool m_closed = false;
};

struct HeaderRelease
{
    void operator()(SipMimeHeader* mime) const { sip_bcpt_freeSipMimeHeader(mime); }
};

/// Reads the MIME header lines of a part (folded lines joined) into `mime`; the Content-Type value
/// goes to `contentType`. False for a line that is no header.
bool readMimeHeaders(std::string_view headers, SipMimeHeader& mime, std::string& contentType)
{
    std::vector<std::string> lines;
    while (!headers.empty()) {
        auto const end = headers.find('\n');
        auto line = headers.substr(0, end);
        headers.remove_prefix(end == std::string_view::npos ? headers.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A NUL would cut the kept text, a lone CR end its line when it is written again.
        if (line.find_first_of(std::string_view("\0\r", 2)) != std::string_view::npos)
            return false;
        if (!line.empty() && isBlank(line.front())) {
            if (lines.empty())
                return false;
            lines.back().append(" ").append(trim(line));
            continue;
        }
        lines.emplace_back(line);
    }
    auto const& row = sip::core::headerKind(SipHdrTypeContentType);
    for (auto const& line : lines) {
        auto const colon = line.find(':');
        if (colon == std::string::npos)
            return false;
        auto const name = trim(std::string_view(line).substr(0, colon));
        auto const value = trim(std::string_view(line).substr(colon + 1));
        if (name.empty())
            return false;
        if (!equalNoCase(name, contentTypeName) || !row.parse || mime.pContentType) {
            mime.slAdditionalMimeHeaders.elements.push_back(sip::core::copyText(line));
            continue;
        }
        SipHeader shell{SipHdrTypeContentType, row.shape->make()};
        if (!row.parse(value, shell)) {
            row.shape->release(shell.pHeader);
            return false;
        }
        mime.pContentType = static_cast<SipContentTypeHeader*>(shell.pHeader);
        contentType.assign(value);
    }
    return true;
}

/// Reads one part: its MIME headers, a blank line, its bytes (RFC 2046, 5.1.1, body-part).
bool readPart(std::string_view part, SipMsgBody& body, BodyDecode& decode)
{
    std::string_view headers, bytes;
    if (part.starts_with("\r\n") || part.starts_with("\n")) {
        bytes = part.substr(part.starts_with("\r\n") ? 2 : 1);
    } else {
        auto blank = part.find("\n\r\n");
        std::size_t skip = 3;
        auto const bare = part.find("\n\n");
        if (bare != std::string_view::npos && (blank == std::string_view::npos || bare < blank)) {
            blank = bare;
            skip = 2;
        }
        headers = part.substr(0, blank);
        if (blank != std::string_view::npos)
            bytes = part.substr(blank + skip);
    }
    std::unique_ptr<SipMimeHeader, HeaderRelease> mime(new SipMimeHeader());
    std::string contentType;
    if (!readMimeHeaders(headers, *mime, contentType)) {
        decode.error = E_PARSER_ERROR;
        return false;
    }
    body.pMimeHeader = mime.release();
    // A part without Content-Type is text/plain (RFC 2046, 5.1): kept as bytes.
    if (sip::core::decodeBody(bytes, contentType, body, decode))
        return true;
    if (!(decode.options & SIP_OPT_BADMESSAGE))
        return false;
    // The lenient decode keeps a part it cannot read as bytes, and counts it.
    if (decode.message)
        ++decode.message->dEntityErrors;
    BodyDecode raw = decode;
    raw.options |= SIP_OPT_NOPARSEBODY;
    return sip::core::decodeBody(bytes, contentType, body, raw);
}

/// Reads every part of a multipart body into `parts`.
bool readParts(std::string_view bytes, std::string_view boundary, SipList& parts, BodyDecode& decode)
{
    if (boundary.empty() || boundary.size() > maxBoundary) {
        decode.error = E_PARSER_ERROR;
        return false;
    }
    PartReader reader(bytes, boundary);
    if (!reader.start()) {
        decode.error = E_PARSER_ERROR;
        return false;
    }
    while (auto const part = reader.next()) {
        auto* body = new SipMsgBody();
        parts.elements.push_back(body);
        if (!readPart(*part, *body, decode))
            return false;
    }
    if (!reader.closed()) {
        decode.error = E_PARSER_ERROR;
        return false;
    }
    return true;
}

/// The Content-Type value of a part's MIME headers as text; empty without one.
std::string contentTypeText(SipMimeHeader const* mime)
{
    sip::core::TextWriter text;
    auto const& row = sip::core::headerKind(SipHdrTypeContentType);
    if (mime && mime->pContentType && row.form) {
        SipHeader shell{SipHdrTypeContentType, mime->pContentType};
        row.form(shell, text);
    }
    return std::string(text.view());
}

} // namespace

namespace sip::body {

void formMimeHeaders(SipMimeHeader const& headers, TextWriter& out)
{
    // A line holding CR or LF (put into the list past sip_bcpt_appendMimeHeaderLine) is left out:
    // it would end the part's headers early.
    auto writeLine = [&out](std::string_view line) {
        if (line.find_first_of("\r\n") == std::string_view::npos)
            out.append(line).append("\r\n");
    };
    auto const contentType = contentTypeText(&headers);
    if (!contentType.empty())
        writeLine(std::string(contentTypeName) + ": " + contentType);
    for (void* line : headers.slAdditionalMimeHeaders.elements)
        if (line)
            writeLine(static_cast<char const*>(line));
}

SipMimeHeader* copyMimeHeaders(SipMimeHeader const& headers)
{
    auto* copy = new SipMimeHeader();
    sip_bcpt_cloneSipMimeHeader(copy, &headers, nullptr);
    return copy;
}

void releaseMimeHeaders(SipMimeHeader* headers)
{
    sip_bcpt_freeSipMimeHeader(headers);
}

bool parseMultipartBody(std::string_view bytes, std::string_view contentType, SipMsgBody& body,
                        BodyDecode& decode)
{
    auto parts = std::make_unique<SipMimeMessage>();
    if (!readParts(bytes, core::boundaryOf(contentType), parts->slRecmimeBody, decode))
        return false;
    // The parts of a message's own multipart body become the message's bodies.
    if (decode.depth == 1 && decode.message) {
        auto& bodies = decode.message->slMessageBody.elements;
        bodies.insert(bodies.end(), parts->slRecmimeBody.elements.begin(),
                      parts->slRecmimeBody.elements.end());
        parts->slRecmimeBody.elements.clear();
        return true;
    }
    body.u.pMimeMessage = parts.release();
    return true;
}

void formMultipartBody(SipMsgBody const& body, std::string_view contentType, TextWriter& out)
{
    if (!body.u.pMimeMessage)
        return;
    // A part's own Content-Type names its boundary, not the one of the message around it.
    auto const own = contentTypeText(body.pMimeHeader);
    auto const boundary = core::boundaryOf(own.empty() ? contentType : own);
    for (void* element : body.u.pMimeMessage->slRecmimeBody.elements) {
        auto const* part = static_cast<SipMsgBody const*>(element);
        out.append("--").append(boundary).append("\r\n");
        if (part->pMimeHeader)
            formMimeHeaders(*part->pMimeHeader, out);
        out.append("\r\n");
        core::formBody(*part, contentTypeText(part->pMimeHeader), out);
        out.append("\r\n");
    }
    out.append("--").append(boundary).append("--\r\n");
}

bool assignMultipartBody(SipMsgBody& to, SipMsgBody const& from)
{
    auto* copy = new SipMimeMessage();
    if (!sip_bcpt_cloneSipMimeMessage(copy, from.u.pMimeMessage, nullptr)) {
        sip_bcpt_freeSipMimeMessage(copy);
        return false;
    }
    to.u.pMimeMessage = copy;
    return true;
}

void releaseMultipartBody(SipMsgBody& body)
{
    sip_bcpt_freeSipMimeMessage(body.u.pMimeMessage);
    body.u.pMimeMessage = nullptr;
}

} // namespace sip::body

SipBool sip_formMimeBody(char const* end, SipMessage const* message, char** cursor, SipError* err)
{
    if (!message)
        return fail(err, E_INV_PARAM);
    sip::core::TextWriter contentType;
    auto const& row = sip::core::headerKind(SipHdrTypeContentType);
    for (void* element : message->slHeaders.elements) {
        auto const* header = static_cast<SipHeader const*>(element);
        if (header && header->dType == SipHdrTypeContentType && header->pHeader && row.form) {
            row.form(*header, contentType);
            break;
        }
    }
    // The rule of sip_formMessage: one plain body as it is, else the multipart framing.
    sip::core::TextWriter text;
    auto const& bodies = message->slMessageBody.elements;
    if (bodies.size() == 1 && !static_cast<SipMsgBody const*>(bodies[0])->pMimeHeader)
        sip::core::formBody(*static_cast<SipMsgBody const*>(bodies[0]), contentType.view(), text);
    else if (!bodies.empty())
        sip::core::formMultipart(*message, contentType.view(), text);
    return sip::body::copyOut(text.view(), cursor, end, err);
}
