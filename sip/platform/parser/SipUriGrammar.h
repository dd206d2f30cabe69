#pragma once

// Reading and writing addresses and parameter lists (RFC 3261, 19.1 and 25.1).

#include <sip/platform/parser/SipAddr.h>
#include <sip/platform/parser/SipText.h>
#include <sip/platform/parser/TextWriter.h>

#include <optional>

namespace sip::core {

/// Where an address stands, which decides where it ends and what it may carry.
enum class UriContext
{
    requestUri, ///< the whole text is the address; no header part (RFC 3261, 19.1.5)
    bracketed,  ///< inside < >: ends at '>'; parameters and headers belong to the address
    bare,       ///< an addr-spec without brackets: ends at ';', ',' or a blank, and carries
                ///< neither parameters nor headers (they would be the header's, 20.10)
    whole,      ///< a text that is only an address (setAddrSpecFromString)
};

/// The port of a URL (SipUrl::dPort) is a block of the core's pool: every address that is read or
/// copied has one.
SipU16bit* newUrlPort(SipU16bit port);
void freeUrlPort(SipU16bit* port) noexcept;

/// Reads an address at the scanner; null (scanner unmoved) when it breaks the grammar.
SipAddrSpec* readAddrSpec(Scanner& in, UriContext context);
/// Appends the text of an address.
void formAddrSpec(SipAddrSpec const& addr, TextWriter& out);

/// Reads `*( SEMI generic-param )` of a header into a list of SipParam*: blanks around ';' and '=',
/// names are tokens, values tokens, hosts or quoted strings. False on a break of the grammar.
bool readGenericParams(Scanner& in, SipList& params);
/// One generic parameter (after its ';'), appended to the list.
bool readGenericParam(Scanner& in, SipList& params);
/// A generic parameter as it stands in the text: its name, and its value after '=' if it has one
/// (a quoted string with its quotes, an IPv6 reference with its brackets).
struct ParamText
{
    std::string_view name;
    std::optional<std::string_view> value;
};
/// Reads one generic parameter (after its ';') without making a SipParam of it; false on a break
/// of the grammar.
bool readParamText(Scanner& in, ParamText& param);
/// Appends a SipParam of the name and value; the list owns it.
SipParam* appendParam(SipList& params, ParamText const& text);
/// Appends `;name=value` for each parameter of a list that has some.
void formParamList(SipList const& params, TextWriter& out, char separator);
/// Appends `;name=value` for each parameter. Most lists are empty: they cost no call.
inline void formParams(SipList const& params, TextWriter& out, char separator = ';')
{
    if (!params.elements.empty())
        formParamList(params, out, separator);
}
/// Appends a text, or nothing for null.
inline void append(TextWriter& out, char const* text)
{
    if (text)
        out += text;
}

} // namespace sip::core
