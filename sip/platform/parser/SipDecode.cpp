#include <sip/platform/parser/SipBodyKinds.h>
#include <sip/platform/parser/SipCodec.h>
#include <sip/platform/parser/SipCoreHeaders.h>
#include <sip/platform/parser/SipDecoding.h>
#include <sip/platform/parser/SipHeaderKinds.h>
#include <sip/platform/parser/SipUriGrammar.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace sip::core {
namespace {

struct MessageDeleter
{
    void operator()(SipMessage* message) const { sip_freeSipMessage(message); }
};
using MessageHandle = std::unique_ptr<SipMessage, MessageDeleter>;

/// One line of the header part, without its line end.
struct Lines
{
    std::string_view text;
    std::size_t at = 0;

    /// The next line; false at the end of the text (a last line without end is not a line).
    bool next(std::string_view& line)
    {
        if (at >= text.size())
            return false;
        auto const* end = static_cast<char const*>(std::memchr(text.data() + at, '\n', text.size() - at));
        if (!end)
            return false;
        std::size_t stop = static_cast<std::size_t>(end - text.data());
        line = text.substr(at, stop - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        at = stop + 1;
        return true;
    }
    bool continues() const { return at < text.size() && is(text[at], Blank); }
};

bool readVersion(std::string_view version)
{
    return version.size() == 7 && equalNoCase(version.substr(0, 4), "SIP/") && version.substr(4) == "2.0";
}

bool hasControl(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return true;
    return false;
}

/// Method SP Request-URI SP SIP-Version: single spaces (RFC 3261, 25.1). The lenient decode, which
/// only serves to answer a refused request with 400, also takes runs of blanks around the parts and
/// a Request-URI with a header part (RFC 4475, 3.1.2.9 to 3.1.2.11).
bool readRequestLine(std::string_view line, SipMessage& message, bool lenient)
{
    if (lenient)
        line = trim(line);
    std::size_t first = line.find(' ');
    std::size_t last = line.rfind(' ');
    if (first == std::string_view::npos || first == last || first == 0)
        return false;
    std::string_view method = line.substr(0, first);
    std::string_view uri = line.substr(first + 1, last - first - 1);
    std::string_view version = line.substr(last + 1);
    if (lenient)
        uri = trim(uri);
    Scanner methodScan(method);
    if (methodScan.takeToken().size() != method.size() || !readVersion(version))
        return false;
    Scanner uriScan(uri);
    SipAddrSpec* addr = readAddrSpec(uriScan, UriContext::requestUri);
    if (!addr && lenient) {
        Scanner again(uri);
        addr = readAddrSpec(again, UriContext::whole);
    }
    if (!addr)
        return false;
    auto* requestLine = new SipReqLine;
    requestLine->pMethod = copyText(method);
    requestLine->pRequestUri = addr;
    requestLine->pVersion = copyText(version);
    message.dType = SipMessageRequest;
    message.pRequestLine = requestLine;
    return true;
}

bool readStatusLine(std::string_view line, SipMessage& message)
{
    // SIP-Version SP Status-Code SP Reason-Phrase; the code has three digits (RFC 3261, 25.1).
    if (line.size() < 11 || !readVersion(line.substr(0, 7)) || line[7] != ' ' ||
        (line.size() > 11 && line[11] != ' '))
        return false;
    std::string_view code = line.substr(8, 3);
    if (!is(code[0], Digit) || !is(code[1], Digit) || !is(code[2], Digit) || code[0] < '1' || code[0] > '6')
        return false;
    std::string_view reason = line.size() > 12 ? line.substr(12) : std::string_view();
    if (hasControl(reason))
        return false;
    auto* statusLine = new SipStatusLine;
    statusLine->pVersion = copyText(line.substr(0, 7));
    statusLine->dCodeNum =
        static_cast<SipU16bit>((code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0'));
    statusLine->pReason = copyText(reason);
    message.dType = SipMessageResponse;
    message.pStatusLine = statusLine;
    return true;
}

/// The value as grammars read it: folds become one blank (RFC 3261, 7.3.1), a backslash with a NUL
/// after it is dropped, and any other NUL refuses the value.
bool cleanValue(std::string_view raw, std::string& clean)
{
    clean.clear();
    clean.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\r' || c == '\n') {
            while (!clean.empty() && is(clean.back(), Blank))
                clean.pop_back();
            while (i + 1 < raw.size() && (raw[i + 1] == '\r' || raw[i + 1] == '\n' || is(raw[i + 1], Blank)))
                ++i;
            clean += ' ';
        } else if (c == '\\' && i + 1 < raw.size() && raw[i + 1] == '\0') {
            ++i;
        } else if (c == '\0') {
            return false;
        } else {
            clean += c;
        }
    }
    return true;
}

/// Splits a comma list at the commas that stand outside quotes and angle brackets.
template <class Visit> bool forEachListItem(std::string_view value, Visit visit)
{
    if (!std::memchr(value.data(), ',', value.size()))
        return visit(value);
    if (!std::memchr(value.data(), '"', value.size()) && !std::memchr(value.data(), '<', value.size())) {
        // Nothing can hide a comma: split at each of them.
        while (true) {
            auto const* comma = static_cast<char const*>(std::memchr(value.data(), ',', value.size()));
            if (!comma)
                return visit(trim(value));
            std::size_t at = static_cast<std::size_t>(comma - value.data());
            if (!visit(trim(value.substr(0, at))))
                return false;
            value.remove_prefix(at + 1);
        }
    }
    bool quoted = false;
    int angle = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '<') {
            ++angle;
        } else if (c == '>') {
            --angle;
        } else if (c == ',' && angle == 0) {
            if (!visit(trim(value.substr(start, i - start))))
                return false;
            start = i + 1;
        }
    }
    return visit(trim(value.substr(start)));
}

class Decoder
{
public:
    Decoder(SipU32bit options, SipEventContext const* context) : m_options(options), m_context(context) {}

    SipError error = E_NO_ERROR;
    std::size_t consumed = 0;

    SipMessage* decode(std::string_view text)
    {
        // CRLFs before the start line are ignored (RFC 3261, 7.5).
        std::size_t start = 0;
        while (start < text.size() && (text[start] == '\r' || text[start] == '\n'))
            ++start;
        Lines lines{text, start};
        std::string_view line;
        if (!lines.next(line))
            return refuse(E_INCOMPLETE);
        m_mayHoldNul = std::memchr(text.data(), '\0', text.size()) != nullptr;
        MessageHandle message(new SipMessage);
        message->slHeaders.elements.reserve(32);
        if (m_mayHoldNul && line.find('\0') != std::string_view::npos)
            return refuse(E_PARSER_ERROR);
        bool response = line.size() >= 4 && equalNoCase(line.substr(0, 4), "SIP/");
        if (!(response ? readStatusLine(line, *message) : readRequestLine(line, *message, lenient())))
            return refuse(lines.at >= text.size() ? E_INCOMPLETE : E_PARSER_ERROR);
        if (!readHeaders(lines, *message))
            return nullptr;
        if (!readBody(text, lines.at, *message))
            return nullptr;
        return message.release();
    }

private:
    SipU32bit m_options;
    SipEventContext const* m_context;
    std::string m_clean;
    bool m_mayHoldNul = true; ///< false once the whole text is known to hold no NUL
    std::string_view m_contentType;
    std::string m_contentTypeText;
    bool m_hasLength = false;
    SipU32bit m_length = 0;

    SipMessage* refuse(SipError code)
    {
        error = code;
        return nullptr;
    }
    bool lenient() const { return (m_options & SIP_OPT_BADMESSAGE) != 0; }

    bool parses(en_HeaderType kind) const
    {
        if (m_context && m_context->pList)
            return m_context->pList[kind] != 0;
        if (sip_willParseHeader)
            return sip_willParseHeader(kind, nullptr) == 1;
        return true;
    }

    bool readHeaders(Lines& lines, SipMessage& message)
    {
        std::string_view line;
        while (true) {
            if (!lines.next(line)) {
                error = E_INCOMPLETE;
                return false;
            }
            if (line.empty())
                return true;
            std::size_t from = static_cast<std::size_t>(line.data() - lines.text.data());
            std::size_t to = from + line.size();
            bool folded = false;
            while (lines.continues()) {
                folded = true;
                if (!lines.next(line)) {
                    error = E_INCOMPLETE;
                    return false;
                }
                to = static_cast<std::size_t>(line.data() - lines.text.data()) + line.size();
            }
            if (!readHeader(lines.text.substr(from, to - from), folded, message))
                return false;
        }
    }

    bool readHeader(std::string_view raw, bool folded, SipMessage& message)
    {
        Scanner in(raw);
        std::string_view name = in.takeToken();
        in.skipBlanks();
        if (name.empty() || !in.skip(':')) {
            error = E_PARSER_ERROR;
            return false;
        }
        std::string_view value = in.rest();
        bool const cleaned = folded || (m_mayHoldNul && std::memchr(value.data(), '\0', value.size()));
        if (cleaned) {
            if (!cleanValue(value, m_clean)) {
                error = E_PARSER_ERROR;
                return false;
            }
            value = m_clean;
        }
        value = trim(value);
        en_HeaderType kind = headerKindOfName(name);
        if (kind == SipHdrTypeContentLength && !noteLength(value)) {
            // Leniently a bad length is a bad header, and the body is what the text holds.
            if (!lenient())
                return false;
            error = E_NO_ERROR;
            return badHeader(kind, name, value, message.slHeaders.elements.size(), message);
        }
        if (kind == SipHdrTypeContentType && m_contentType.empty()) {
            // A value of the text stays as long as the decode; one unfolded goes with the next.
            if (cleaned) {
                m_contentTypeText.assign(value);
                m_contentType = m_contentTypeText;
            } else {
                m_contentType = value;
            }
        }
        HeaderKind const& row = headerKind(kind);
        std::size_t before = message.slHeaders.elements.size();
        if (kind == SipHdrTypeUnknown || !row.shape || !row.parse || !parses(kind))
            return keepUnknown(name, value, message);
        if (kind == SipHdrTypeContentLength)
            return keepNotedLength(row, message);
        // Empty elements of a list stand for nothing (RFC 3261, 7.3.1); an empty value is the
        // grammar's to judge.
        auto readItem = [&](std::string_view item) {
            return (item.empty() && !value.empty()) || readValue(kind, row, item, message);
        };
        bool read = row.listing == Listing::commas ? forEachListItem(value, readItem)
                                                   : readValue(kind, row, value, message);
        if (read)
            return true;
        return badHeader(kind, name, value, before, message);
    }

    bool noteLength(std::string_view value)
    {
        Scanner in(value);
        SipU32bit length = 0;
        if (!in.takeNumber(length) || !in.done() || (m_hasLength && length != m_length)) {
            error = E_PARSER_ERROR;
            return false;
        }
        m_hasLength = true;
        m_length = length;
        return true;
    }

    /// A Content-Length as noteLength read it, which is as its grammar reads it: its number is not
    /// read twice.
    bool keepNotedLength(HeaderKind const& row, SipMessage& message)
    {
        SipHeader* header = newListShell(SipHdrTypeContentLength, row.shape->make());
        static_cast<SipContentLengthHeader*>(header->pHeader)->dLength = m_length;
        noteHeaderKind(message, header->dType);
        message.slHeaders.elements.push_back(header);
        return true;
    }

    bool readValue(en_HeaderType kind, HeaderKind const& row, std::string_view value, SipMessage& message)
    {
        SipHeader* header = newListShell(kind, row.shape->make());
        if (!row.parse(value, *header)) {
            row.shape->release(header->pHeader);
            releaseListShell(header);
            return false;
        }
        noteHeaderKind(message, header->dType);
        message.slHeaders.elements.push_back(header);
        return true;
    }

    bool keepUnknown(std::string_view name, std::string_view value, SipMessage& message)
    {
        auto* unknown = new SipUnknownHeader;
        unknown->pName = copyText(name);
        unknown->pBody = copyText(value);
        noteHeaderKind(message, SipHdrTypeUnknown);
        message.slHeaders.elements.push_back(newListShell(SipHdrTypeUnknown, unknown));
        return true;
    }

    /// A header of a parsed kind that breaks its grammar. Values already read from its comma list
    /// go, the line is kept as it came.
    bool badHeader(en_HeaderType kind, std::string_view name, std::string_view value, std::size_t before,
                   SipMessage& message)
    {
        auto& headers = message.slHeaders.elements;
        for (std::size_t at = before; at < headers.size(); ++at)
            message.slHeaders.freeElement(headers[at]);
        headers.resize(before);
        if (lenient()) {
            auto* bad = new SipBadHeader;
            bad->dType = kind;
            bad->pName = copyText(std::string_view(headerKind(kind).name)); // "v" is reported as "Via"
            bad->pBody = copyText(value);
            message.slBadHeaders.elements.push_back(bad);
            return keepUnknown(name, value, message);
        }
        if (sip_acceptIncorrectHeader && sip_acceptIncorrectHeader(kind, nullptr) == 1)
            return keepUnknown(name, value, message);
        error = E_PARSER_ERROR;
        return false;
    }

    bool readBody(std::string_view text, std::size_t bodyStart, SipMessage& message)
    {
        std::size_t available = text.size() - bodyStart;
        std::size_t length = available;
        if (m_hasLength) {
            if (m_length > available && !lenient()) {
                error = E_MAYBE_INCOMPLETE;
                return false;
            }
            // Leniently a length beyond the text is a fault of the body, which is what the text
            // holds (RFC 4475, 3.1.2.2).
            if (m_length > available)
                ++message.dEntityErrors;
            else
                length = m_length;
        }
        consumed = bodyStart + length;
        if (length == 0)
            return true;
        auto* body = new SipMsgBody;
        BodyDecode decode;
        decode.options = m_options;
        decode.message = &message;
        std::string_view bytes = text.substr(bodyStart, length);
        if (!decodeBody(bytes, m_contentType, *body, decode)) {
            sip_freeSipMsgBody(body);
            if (!lenient()) {
                error = decode.error == E_NO_ERROR ? E_PARSER_ERROR : decode.error;
                return false;
            }
            ++message.dEntityErrors;
            body = new SipMsgBody;
            decode.options |= SIP_OPT_NOPARSEBODY;
            decodeBody(bytes, m_contentType, *body, decode);
        }
        if (body->u.pAny)
            message.slMessageBody.elements.push_back(body);
        else
            sip_freeSipMsgBody(body); // a reader that put its parts into the message itself
        return true;
    }
};

} // namespace

SipMessage* decodeText(std::string_view text, SipU32bit options, SipEventContext const* context,
                       std::size_t& consumed, SipError& error)
{
    Decoder decoder(options, context);
    SipMessage* message = decoder.decode(text);
    error = decoder.error;
    consumed = decoder.consumed;
    return message;
}

} // namespace sip::core

using namespace sip::core;

namespace {

SipBool finish(char const* text, SipU32bit length, std::size_t consumed, char** remainder,
               SipEventContext* context, SipError* err)
{
    std::size_t rest = length - consumed;
    if (remainder)
        *remainder = rest ? copyText(std::string_view(text + consumed, rest)) : nullptr;
    if (context)
        context->dRemainingLength = static_cast<SipU32bit>(rest);
    return succeed(err);
}

using Indication = void (*)(SipMessage*, SipEventContext*);

Indication indicationOf(SipMessage const& message)
{
    if (message.dType == SipMessageResponse)
        return message.pStatusLine->dCodeNum < 200 ? sip_indicateInformational : sip_indicateFinalResponse;
    struct Method
    {
        char const* name;
        Indication indicate;
    };
    Method const methods[] = {
        {"INVITE", sip_indicateInvite},   {"ACK", sip_indicateAck},
        {"BYE", sip_indicateBye},         {"CANCEL", sip_indicateCancel},
        {"OPTIONS", sip_indicateOptions}, {"REGISTER", sip_indicateRegister},
        {"PRACK", sip_indicatePrack},     {"SUBSCRIBE", sip_indicateSubscribe},
        {"NOTIFY", sip_indicateNotify},   {"REFER", sip_indicateRefer},
        {"INFO", sip_indicateInfo},       {"PROPOSE", sip_indicatePropose},
        {"MESSAGE", sip_indicateMessage}, {"UPDATE", sip_indicateUpdate},
    };
    for (Method const& method : methods)
        if (std::strcmp(method.name, message.pRequestLine->pMethod) == 0)
            return method.indicate;
    return sip_indicateUnknownRequest;
}

} // namespace

SipBool sip_decodeMessageWithoutCallback(char const* text, SipMessage** message, SipU32bit options,
                                         SipU32bit length, char** remainder, SipEventContext* context,
                                         SipError* err)
{
    if (remainder)
        *remainder = nullptr;
    if (!text || !message)
        return fail(err, E_INV_PARAM);
    std::size_t consumed = 0;
    SipError error = E_NO_ERROR;
    *message = decodeText(std::string_view(text, length), options, context, consumed, error);
    if (!*message)
        return fail(err, error);
    return finish(text, length, consumed, remainder, context, err);
}

SipBool sip_decodeMessage(char const* text, SipU32bit options, SipU32bit length, char** remainder,
                          SipEventContext* context, SipError* err)
{
    SipMessage* message = nullptr;
    if (!sip_decodeMessageWithoutCallback(text, &message, options, length, remainder, context, err))
        return SipFail;
    if (Indication indicate = indicationOf(*message))
        indicate(message, context);
    else
        sip_freeSipMessage(message);
    return SipSuccess;
}
