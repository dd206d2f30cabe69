#include <sip/platform/parser/SipBodyKinds.h>
#include <sip/platform/parser/SipCodec.h>
#include <sip/platform/parser/SipEncoding.h>
#include <sip/platform/parser/SipHeaderKinds.h>
#include <sip/platform/parser/SipUriGrammar.h>

#include <cstring>
#include <string>
#include <vector>

namespace sip::core {

bool formStartLine(SipMessage const& message, std::string& out)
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
        appendNumber(out, line->dCodeNum);
        out += ' ';
        append(out, line->pReason);
    }
    out += "\r\n";
    return true;
}

bool formHeaderLine(SipHeader const& header, std::string& out)
{
    if (!header.pHeader)
        return false;
    HeaderKind const& row = headerKind(header.dType);
    if (header.dType == SipHdrTypeUnknown) {
        auto const* unknown = static_cast<SipUnknownHeader const*>(header.pHeader);
        if (!unknown->pName || !*unknown->pName)
            return false;
        out += unknown->pName;
    } else {
        if (!row.form)
            return false;
        out += row.name;
    }
    out += ": ";
    row.form(header, out);
    return true;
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
std::string contentTypeOf(SipMessage const& message)
{
    std::string value;
    for (void* element : message.slHeaders.elements) {
        auto const* header = static_cast<SipHeader const*>(element);
        if (header->dType == SipHdrTypeContentType && header->pHeader) {
            headerKind(SipHdrTypeContentType).form(*header, value);
            break;
        }
    }
    return value;
}

void formBodies(SipMessage const& message, std::string& out)
{
    auto const& bodies = message.slMessageBody.elements;
    if (bodies.empty())
        return;
    std::string contentType = contentTypeOf(message);
    if (bodies.size() == 1 && !static_cast<SipMsgBody const*>(bodies[0])->pMimeHeader) {
        formBody(*static_cast<SipMsgBody const*>(bodies[0]), contentType, out);
        return;
    }
    formMultipart(message, contentType, out);
}

} // namespace

bool formMessageText(SipMessage const& message, std::string& out, SipError& error)
{
    out.reserve(out.size() + 1024);
    if (!formStartLine(message, out)) {
        error = E_INV_PARAM;
        return false;
    }
    std::string body;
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
            out += "Content-Length: ";
            appendNumber(out, static_cast<SipU32bit>(body.size()));
            out += "\r\n";
            continue;
        }
        if (formHeaderLine(*header, out))
            out += "\r\n";
    }
    if (!lengthWritten) {
        out += "Content-Length: ";
        appendNumber(out, static_cast<SipU32bit>(body.size()));
        out += "\r\n";
    }
    out += "\r\n";
    out += body;
    return true;
}

} // namespace sip::core

using namespace sip::core;

SipBool sip_formMessage(SipMessage const* message, SipU32bit options, char* buffer, SipU32bit* length,
                        SipError* err)
{
    if (!message || !buffer || !length)
        return fail(err, E_INV_PARAM);
    std::string text;
    SipError error = E_NO_ERROR;
    if (!formMessageText(*message, text, error))
        return fail(err, error);
    if (text.size() + 1 > *length)
        return fail(err, E_BUFFER_OVERFLOW);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    *length = static_cast<SipU32bit>(text.size());
    return succeed(err);
}

namespace {
/// The text of one send, in room kept from an earlier send: asking the heap for a kilobyte or more
/// on every send costs more than forming the text. A send made while another forms or sends its
/// text takes room of its own.
struct SendText
{
    static constexpr std::size_t kept = 4;            // rooms waiting for a send
    static constexpr std::size_t largestKept = 65536; // a larger room goes back to the heap

    std::string text;

    SendText()
    {
        std::vector<std::string>& rooms = waiting();
        if (!rooms.empty()) {
            text = std::move(rooms.back());
            rooms.pop_back();
            text.clear();
        }
    }
    ~SendText()
    {
        std::vector<std::string>& rooms = waiting();
        if (rooms.size() < kept && text.capacity() <= largestKept)
            rooms.push_back(std::move(text));
    }
    SendText(SendText const&) = delete;
    SendText& operator=(SendText const&) = delete;

    /// Never given back, so that a send from a static destructor still finds it.
    static std::vector<std::string>& waiting()
    {
        static auto* rooms = [] {
            auto* made = new std::vector<std::string>;
            made->reserve(kept);
            return made;
        }();
        return *rooms;
    }
};
} // namespace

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
    // The text is this call's own: a send made from inside sip_sendToNetwork forms its own.
    SendText held;
    std::string& text = held.text;
    SipError error = E_NO_ERROR;
    if (!formMessageText(*message, text, error))
        return fail(err, error);
    if (!sip_sendToNetwork)
        return fail(err, E_SEND_FAILED);
    if (err)
        *err = E_NO_ERROR;
    return sip_sendToNetwork(text.data(), static_cast<SipU32bit>(text.size()), address, transportType, err)
               ? SipSuccess
               : SipFail;
}
