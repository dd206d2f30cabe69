#pragma once

// The table of header kinds: one row per en_HeaderType, saying how the kind is named on the wire,
// which body type holds it, and how its value is read and written.

#include <sip/platform/parser/SipHeader.h>
#include <sip/platform/parser/TextWriter.h>

#include <memory>
#include <string>
#include <string_view>

namespace sip::core {

/// How a body type is made, released and copied; shapeOf<Body> gives it for any SipCounted body
/// with an `assign(Body const&)` member (deep copy, replacing).
struct HeaderShape
{
    void* (*make)();
    void (*release)(void* body);
    void* (*clone)(void const* from); ///< a new body, deep copy of `from`
};

template <class Body>
inline constexpr HeaderShape shapeOf{
    []() -> void* { return new Body; },
    [](void* body) {
        auto* own = static_cast<Body*>(body);
        if (--own->dRefCount == 0)
            delete own;
    },
    [](void const* from) -> void* {
        std::unique_ptr<Body> copy(new Body);
        copy->assign(*static_cast<Body const*>(from));
        return copy.release();
    },
};

/// Reads a header value (the text after the colon, unfolded, without surrounding blanks) into the
/// body of `header`, which the decoder made with the kind's shape. A kind with variants sets
/// header.dType to the variant found. False when the value breaks the grammar.
using HeaderParse = bool (*)(std::string_view value, SipHeader& header);
/// Appends the value of the header (no name, no line end).
using HeaderForm = void (*)(SipHeader const& header, TextWriter& out);

enum class Listing : char
{
    single, ///< one value per header line
    commas, ///< a line may carry several values separated by commas (RFC 3261, 7.3.1)
};

struct HeaderKind
{
    char const* name;         ///< wire name as the encoder writes it
    char compact;             ///< compact form (RFC 3261, 7.3.3), 0 when none
    Listing listing;          ///< comma list or not
    HeaderShape const* shape; ///< body type; null while the kind has no grammar (kept as Unknown)
    HeaderParse parse;        ///< value reader
    HeaderForm form;          ///< value writer
    en_HeaderType decodeAs;   ///< kind a header of this name is decoded into (the "Any" of variants)
};

/// The rows, in en_HeaderType order (read through headerKind).
extern HeaderKind const headerKindRows[SipHeaderKindCount];
/// The row of a kind; kind SipHdrTypeAny and out-of-range values give the row of Any (no body).
/// Asked for with every header made, copied, released or written: inline.
inline HeaderKind const& headerKind(en_HeaderType kind)
{
    if (static_cast<unsigned>(kind) >= static_cast<unsigned>(SipHeaderKindCount))
        return headerKindRows[SipHdrTypeAny];
    return headerKindRows[kind];
}
/// The kind that a header name (full or compact, any case) is decoded into; SipHdrTypeUnknown when
/// the name is none of ours.
en_HeaderType headerKindOfName(std::string_view name);
/// True when `kind` is `wanted` or one of its variants (Expires, Contact, Retry-After).
bool kindMatches(en_HeaderType kind, en_HeaderType wanted);

/// sip_freeSipHeader: drops the shell's reference on its body and clears it. Every header of a
/// message let go of comes here: inline.
inline void releaseHeaderBody(SipHeader& header)
{
    if (!header.pHeader)
        return;
    if (HeaderShape const* shape = headerKind(header.dType).shape)
        shape->release(header.pHeader);
    header.pHeader = nullptr;
}

} // namespace sip::core
