#include <sip/platform/parser/SipBodyKinds.h>
#include <sip/platform/parser/SipCodec.h>
#include <sip/platform/parser/SipEncoding.h>
#include <sip/platform/parser/SipHeaderKinds.h>
#include <sip/platform/parser/SipUriGrammar.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace sip::core {

namespace {

/// The start line without its CRLF; false (nothing written) for one that cannot be written.
bool formStartText(SipMessage const& message, TextWriter& out)
{
    if (message.dType == SipMessageRequest) {
        SipReqLine const* line = message.pRequestLine;
        if (!line || !line->pMethod || !*line->pMethod || !line->pRequestUri)
            return false;
        out += line->pMethod;
        out += ' ';
        formAddrSpec(*line->pRequestUri, out);
        out += ' ';
        out += line->pVersion && *line->pVersion ? line->pVersion : "SIP/2.0";
    } else {
        SipStatusLine const* line = message.pStatusLine;
        if (!line || line->dCodeNum < 100 || line->dCodeNum > 699)
            return false;
        out += line->pVersion && *line->pVersion ? line->pVersion : "SIP/2.0";
        out += ' ';
        out.appendNumber(line->dCodeNum);
        out += ' ';
        append(out, line->pReason);
    }
    return true;
}

} // namespace

bool formStartLine(SipMessage const& message, TextWriter& out)
{
    if (!formStartText(message, out))
        return false;
    out += "\r\n";
    return true;
}

namespace {

/// How a line of a kind is written, found with one look by the kind: its "Name: " after the CRLF
/// that ends the line before it (so that the line starts with one copy of a known length) and the
/// writer of its value.
struct LineKind
{
    HeaderForm form;     ///< null for a kind without a writer, or before the table is made
    std::uint8_t length; ///< of the start with its CRLF
    char text[31];       ///< "\r\nName: "
    std::string_view start() const { return {text + 2, length - 2u}; }
    std::string_view startAfterBreak() const { return {text, length}; }
};

std::array<LineKind, SipHeaderKindCount> makeLineKinds()
{
    std::array<LineKind, SipHeaderKindCount> made{};
    for (std::size_t kind = 0; kind < made.size(); ++kind) {
        HeaderKind const& row = headerKindRows[kind];
        std::string_view const name = row.name ? row.name : "";
        // An unknown header carries its own name.
        if (kind == SipHdrTypeUnknown || !row.form || name.empty() ||
            name.size() + 4 > sizeof made[kind].text)
            continue;
        made[kind].form = row.form;
        std::memcpy(made[kind].text, "\r\n", 2);
        std::memcpy(made[kind].text + 2, name.data(), name.size());
        std::memcpy(made[kind].text + 2 + name.size(), ": ", 2);
        made[kind].length = static_cast<std::uint8_t>(name.size() + 4);
    }
    return made;
}

// Made from the rows, which are constant, when the library loads; a line formed before (from
// another static initializer) finds no writer there and is written from the kind's row.
std::array<LineKind, SipHeaderKindCount> const lineKinds = makeLineKinds();

/// A header line of a kind of the table, or of an unknown one, without its CRLF; false (nothing
/// written) for a header that has no body, no name or no writer.
bool formLineFromRow(SipHeader const& header, TextWriter& out)
{
    HeaderKind const& row = headerKind(header.dType);
    if (header.dType == SipHdrTypeUnknown) {
        auto const* unknown = static_cast<SipUnknownHeader const*>(header.pHeader);
        if (!unknown->pName || !*unknown->pName)
            return false;
        out += unknown->pName;
        out += ": ";
    } else {
        if (!row.form)
            return false;
        out += row.name;
        out += ": ";
    }
    row.form(header, out);
    return true;
}

/// The table's line of a header's kind; null for a kind the table does not write.
LineKind const* lineKindOf(SipHeader const& header)
{
    auto const kind = static_cast<unsigned>(header.dType);
    if (kind >= SipHeaderKindCount || !lineKinds[kind].form)
        return nullptr;
    return &lineKinds[kind];
}

/// CRLF and a header line, for a line that follows another; nothing for a header that is not
/// written.
void formLineAfterBreak(SipHeader const& header, TextWriter& out)
{
    if (LineKind const* line = lineKindOf(header)) {
        out += line->startAfterBreak();
        line->form(header, out);
        return;
    }
    std::size_t const before = out.size();
    out += "\r\n";
    if (!formLineFromRow(header, out))
        out.truncate(before);
}

} // namespace

bool formHeaderLine(SipHeader const& header, TextWriter& out)
{
    if (!header.pHeader)
        return false;
    if (LineKind const* line = lineKindOf(header)) {
        out += line->start();
        line->form(header, out);
        return true;
    }
    return formLineFromRow(header, out);
}

namespace {

/// A Content-Length header, parsed or kept as text (a decode that does not parse the kind).
bool isContentLength(SipHeader const& header)
{
    if (header.dType == SipHdrTypeContentLength)
        return true;
    if (header.dType != SipHdrTypeUnknown)
        return false;
    char const* name = static_cast<SipUnknownHeader const*>(header.pHeader)->pName;
    return name && headerKindOfName(name) == SipHdrTypeContentLength;
}

/// The Content-Type value of the message, for the body writers (the boundary of a multipart).
void formContentTypeOf(SipMessage const& message, TextWriter& value)
{
    for (void* element : message.slHeaders.elements) {
        auto const* header = static_cast<SipHeader const*>(element);
        if (header->dType == SipHdrTypeContentType && header->pHeader) {
            headerKind(SipHdrTypeContentType).form(*header, value);
            return;
        }
    }
}

void formBodies(SipMessage const& message, TextWriter& out)
{
    auto const& bodies = message.slMessageBody.elements;
    if (bodies.empty())
        return;
    TextWriter contentType;
    formContentTypeOf(message, contentType);
    if (bodies.size() == 1 && !static_cast<SipMsgBody const*>(bodies[0])->pMimeHeader) {
        formBody(*static_cast<SipMsgBody const*>(bodies[0]), contentType.view(), out);
        return;
    }
    formMultipart(message, contentType.view(), out);
}

} // namespace

bool formMessageText(SipMessage const& message, TextWriter& out, SipError& error)
{
    // Each line after the start line begins with the CRLF that ends the one before it.
    if (!formStartText(message, out)) {
        error = E_INV_PARAM;
        return false;
    }
    TextWriter body;
    formBodies(message, body);
    bool lengthWritten = false;
    for (void* element : message.slHeaders.elements) {
        auto const* header = static_cast<SipHeader const*>(element);
        if (!header->pHeader)
            continue;
        if (isContentLength(*header)) {
            // Written once, with the length of the bodies as formed.
            if (lengthWritten)
                continue;
            lengthWritten = true;
            out += "\r\nContent-Length: ";
            out.appendNumber(static_cast<SipU32bit>(body.size()));
            continue;
        }
        formLineAfterBreak(*header, out);
    }
    if (!lengthWritten) {
        out += "\r\nContent-Length: ";
        out.appendNumber(static_cast<SipU32bit>(body.size()));
    }
    out += "\r\n\r\n";
    out += body.view();
    return true;
}

namespace {

/// The text of a message being formed. Messages are formed one after another into one writer that
/// keeps its room, so that forming a message asks the heap for no block of a message's size (a
/// block that large makes the heap tidy all its small free blocks first). A message formed while
/// the writer is in use (a send made from inside sip_sendToNetwork) has a writer of its own.
class FormedText
{
public:
    FormedText() : m_kept(kept()), m_lent(!m_kept.lent)
    {
        if (m_lent)
            m_kept.lent = true;
    }
    ~FormedText()
    {
        if (!m_lent)
            return;
        m_kept.lent = false;
        // An uncommonly large message does not keep its room.
        m_kept.text.clear(keptRoom);
    }
    FormedText(FormedText const&) = delete;
    FormedText& operator=(FormedText const&) = delete;

    TextWriter& text() { return m_lent ? m_kept.text : m_own; }

private:
    static constexpr std::size_t keptRoom = 16384;
    struct Kept
    {
        TextWriter text;
        bool lent = false;
    };
    /// Never destroyed: a message may still be formed while the program's statics go.
    static Kept& kept()
    {
        static Kept& writer = *new Kept;
        return writer;
    }
    Kept& m_kept;
    bool m_lent;
    TextWriter m_own;
};

} // namespace

} // namespace sip::core

using namespace sip::core;

SipBool sip_formMessage(SipMessage const* message, SipU32bit options, char* buffer, SipU32bit* length,
                        SipError* err)
{
    if (!message || !buffer || !length)
        return fail(err, E_INV_PARAM);
    FormedText formed;
    TextWriter& writer = formed.text();
    SipError error = E_NO_ERROR;
    if (!formMessageText(*message, writer, error))
        return fail(err, error);
    std::string_view const text = writer.view();
    if (text.size() + 1 > *length)
        return fail(err, E_BUFFER_OVERFLOW);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    *length = static_cast<SipU32bit>(text.size());
    return succeed(err);
}

SipBool sip_sendMessage(SipMessage* message, SipU32bit options, SipTranspAddr* address,
                        SipS8bit transportType, SipEventContext* context, SipError* err)
{
    struct Release
    {
        SipEventContext* context;
        ~Release()
        {
            if (context && sip_freeEventContext)
                sip_freeEventContext(context);
        }
    } release{context};
    if (!message)
        return fail(err, E_INV_PARAM);
    // A send made from inside sip_sendToNetwork forms a text of its own (see FormedText).
    FormedText formed;
    TextWriter& writer = formed.text();
    SipError error = E_NO_ERROR;
    if (!formMessageText(*message, writer, error))
        return fail(err, error);
    if (!sip_sendToNetwork)
        return fail(err, E_SEND_FAILED);
    if (err)
        *err = E_NO_ERROR;
    return sip_sendToNetwork(writer.data(), static_cast<SipU32bit>(writer.size()), address, transportType,
                             err)
               ? SipSuccess
               : SipFail;
}
