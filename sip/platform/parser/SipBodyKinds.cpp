#include <sip/platform/parser/SipBodyKinds.h>
#include <sip/platform/parser/SipEncoding.h>
#include <sip/platform/parser/SipText.h>

#include <sip/platform/parser/BodyRows.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace sip::core {
namespace {

bool parseUnknownBody(std::string_view bytes, std::string_view, SipMsgBody& body, BodyDecode&)
{
    auto* unknown = new SipUnknownMessage;
    if (!bytes.empty()) {
        unknown->pBuffer = static_cast<char*>(std::malloc(bytes.size() + 1));
        std::memcpy(unknown->pBuffer, bytes.data(), bytes.size());
        unknown->pBuffer[bytes.size()] = '\0';
        unknown->dLength = static_cast<SipU32bit>(bytes.size());
    }
    body.dType = SipUnknownBody;
    body.u.pUnknownMessage = unknown;
    return true;
}

void formUnknownBody(SipMsgBody const& body, std::string_view, TextWriter& out)
{
    if (SipUnknownMessage const* unknown = body.u.pUnknownMessage; unknown && unknown->pBuffer)
        out.append(std::string_view(unknown->pBuffer, unknown->dLength));
}

bool assignUnknownBody(SipMsgBody& to, SipMsgBody const& from)
{
    SipUnknownMessage const* source = from.u.pUnknownMessage;
    auto* copy = new SipUnknownMessage;
    if (source->pBuffer) {
        copy->pBuffer = static_cast<char*>(std::malloc(source->dLength + 1));
        std::memcpy(copy->pBuffer, source->pBuffer, source->dLength);
        copy->pBuffer[source->dLength] = '\0';
        copy->dLength = source->dLength;
    }
    to.u.pUnknownMessage = copy;
    return true;
}

void releaseUnknownBody(SipMsgBody& body)
{
    sip_freeSipUnknownMessage(body.u.pUnknownMessage);
    body.u.pUnknownMessage = nullptr;
}

// clang-format off
// One row per body type, in en_SipMsgBodyType order. A row without parse is a type that is not
// read yet: its bodies stay SipUnknownBody bytes.
constexpr BodyKind bodies[] = {
    // type                    media type                             parse             form             assign             release
    {SipSdpBody,              "application/sdp",                     body::parseSdpBody, body::formSdpBody, body::assignSdpBody, body::releaseSdpBody},
    {SipIsupBody,             "application/isup",                    nullptr,          nullptr,         nullptr,           nullptr},
    {SipMultipartMimeBody,    "multipart/*",                         body::parseMultipartBody, body::formMultipartBody, body::assignMultipartBody, body::releaseMultipartBody},
    {SipAppSipBody,           "message/sipfrag application/sip",     body::parseSipMessageBody, body::formSipMessageBody, body::assignSipMessageBody, body::releaseSipMessageBody},
    {SipUnknownBody,          nullptr,                               parseUnknownBody, formUnknownBody, assignUnknownBody, releaseUnknownBody},
    {SipMessageSummaryBody,   "application/simple-message-summary",  body::parseSummaryBody, body::formSummaryBody, body::assignSummaryBody, body::releaseSummaryBody},
    {SipBulkRegistrationBody, "application/bulk-registration",       nullptr,          nullptr,         nullptr,           nullptr},
};
// clang-format on
static_assert(std::size(bodies) == SipBodyAny);

bool sameMediaType(std::string_view contentType, std::string_view mediaType)
{
    std::string_view type = trim(contentType.substr(0, contentType.find(';')));
    // "multipart/*": every subtype (RFC 2046, 5.1.7: an unknown subtype is read as mixed).
    if (mediaType.ends_with("/*"))
        return type.size() > mediaType.size() - 1 &&
               equalNoCase(type.substr(0, mediaType.size() - 1), mediaType.substr(0, mediaType.size() - 1));
    return equalNoCase(type, mediaType);
}

/// True when the Content-Type names one of the media types of a row (separated by blanks).
bool sameMediaTypes(std::string_view contentType, std::string_view mediaTypes)
{
    while (!mediaTypes.empty()) {
        std::size_t end = mediaTypes.find(' ');
        if (sameMediaType(contentType, mediaTypes.substr(0, end)))
            return true;
        mediaTypes.remove_prefix(end == std::string_view::npos ? mediaTypes.size() : end + 1);
    }
    return false;
}

} // namespace

// clang-format off
MimeHeaderHooks const mimeHeaderHooks = {
    // form    copy     release
    body::formMimeHeaders, body::copyMimeHeaders, body::releaseMimeHeaders,
};
// clang-format on

std::string boundaryOf(std::string_view contentType)
{
    std::size_t at = 0;
    while ((at = contentType.find(';', at)) != std::string_view::npos) {
        std::string_view param = trim(contentType.substr(++at));
        std::size_t equal = param.find('=');
        if (equal == std::string_view::npos || !equalNoCase(trim(param.substr(0, equal)), "boundary"))
            continue;
        std::string_view value = trim(param.substr(equal + 1));
        value = value.substr(0, value.find(';'));
        value = trim(value);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (!value.empty())
            return std::string(value);
    }
    return "boundary1";
}

void formMultipart(SipMessage const& message, std::string_view contentType, TextWriter& out)
{
    std::string boundary = boundaryOf(contentType);
    for (void* element : message.slMessageBody.elements) {
        auto const* body = static_cast<SipMsgBody const*>(element);
        out += "--";
        out += boundary;
        out += "\r\n";
        if (body->pMimeHeader && mimeHeaderHooks.form)
            mimeHeaderHooks.form(*body->pMimeHeader, out);
        out += "\r\n";
        formBody(*body, contentType, out);
        out += "\r\n";
    }
    out += "--";
    out += boundary;
    out += "--\r\n";
}

BodyKind const& bodyKind(en_SipMsgBodyType type)
{
    if (type < 0 || type >= SipBodyAny || !bodies[type].release)
        return bodies[SipUnknownBody];
    return bodies[type];
}

BodyKind const* bodyKindOfMediaType(std::string_view contentType)
{
    for (BodyKind const& row : bodies)
        if (row.mediaType && row.parse && sameMediaTypes(contentType, row.mediaType))
            return &row;
    return nullptr;
}

bool decodeBody(std::string_view bytes, std::string_view contentType, SipMsgBody& body, BodyDecode& decode)
{
    BodyKind const* row = nullptr;
    if (!(decode.options & SIP_OPT_NOPARSEBODY))
        row = bodyKindOfMediaType(contentType);
    if (row && decode.depth >= maxBodyDepth) {
        decode.error = E_PARSER_ERROR;
        return false;
    }
    if (!row)
        return parseUnknownBody(bytes, contentType, body, decode);
    body.dType = row->type;
    ++decode.depth;
    bool read = row->parse(bytes, contentType, body, decode);
    --decode.depth;
    return read;
}

void formBody(SipMsgBody const& body, std::string_view contentType, TextWriter& out)
{
    bodyKind(body.dType).form(body, contentType, out);
}

} // namespace sip::core
