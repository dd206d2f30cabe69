#pragma once

// The table of body types: how a body of each media type is read, written, copied and released.

#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/parser/TextWriter.h>

#include <string>
#include <string_view>

namespace sip::core {

/// What a body reader knows of its decode.
struct BodyDecode
{
    SipU32bit options = 0;         ///< options of the decode (SIP_OPT_*)
    unsigned depth = 0;            ///< nesting of bodies in bodies (multipart, application/sip)
    SipMessage* message = nullptr; ///< the message decoded (entity errors are counted on it)
    SipError error = E_NO_ERROR;   ///< the reason when a reader refuses
};

/// Bodies in bodies nest at most this deep; deeper ones are refused.
inline constexpr unsigned maxBodyDepth = 4;

struct BodyKind
{
    en_SipMsgBodyType type;
    /// "type/subtype" in lower case, several separated by blanks, "type/*" for every subtype; null for
    /// the row of SipUnknownBody
    char const* mediaType;
    /// Reads the bytes into body.u (body.dType is set). False refuses the body. `contentType` is
    /// the whole Content-Type value (parameters such as a boundary included).
    bool (*parse)(std::string_view bytes, std::string_view contentType, SipMsgBody& body, BodyDecode& decode);
    /// Appends the bytes of body.u. `contentType` as for parse (the boundary of a multipart).
    void (*form)(SipMsgBody const& body, std::string_view contentType, TextWriter& out);
    /// Deep copy of body.u (to.u is empty).
    bool (*assign)(SipMsgBody& to, SipMsgBody const& from);
    /// Drops the reference of body.u.
    void (*release)(SipMsgBody& body);
};

/// MIME headers of the parts of a multipart body belong to the MIME reader (its row of the table
/// splits a multipart body into the message's bodies, each with its headers). These hooks let the
/// core write, copy and release them; null hooks: parts have no MIME headers.
struct MimeHeaderHooks
{
    void (*form)(SipMimeHeader const& headers, TextWriter& out); ///< header lines, each ending in CRLF
    SipMimeHeader* (*copy)(SipMimeHeader const& headers);
    void (*release)(SipMimeHeader* headers);
};
extern MimeHeaderHooks const mimeHeaderHooks;

/// The boundary of a multipart Content-Type value; "boundary1" when it names none.
std::string boundaryOf(std::string_view contentType);

/// The row of a body type (the unknown row for types without one).
BodyKind const& bodyKind(en_SipMsgBodyType type);
/// The row for a media type (case ignored, parameters ignored); null when no row reads it.
BodyKind const* bodyKindOfMediaType(std::string_view contentType);

/// Reads `bytes` into `body` by the row of its Content-Type, or as SipUnknownBody bytes when no
/// row reads it or bodies are not parsed. Multipart readers call it for their parts.
bool decodeBody(std::string_view bytes, std::string_view contentType, SipMsgBody& body, BodyDecode& decode);
/// Appends the bytes of a body.
void formBody(SipMsgBody const& body, std::string_view contentType, TextWriter& out);

} // namespace sip::core
