#pragma once

// Requests that carry given header lines, decoded with every kind parsed, and what the encoder
// writes again: the means of the extension header kinds' tests.

#include "CoreTestSupport.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace ext_testing {

/// An OPTIONS request whose header part ends with the given lines (each ending in CRLF).
inline std::string requestWith(std::string const& lines)
{
    return "OPTIONS sip:carol@chicago.example.com SIP/2.0\r\n"
           "Via: SIP/2.0/UDP pc33.atlanta.example.com;branch=z9hG4bK776asdhds\r\n"
           "To: <sip:carol@chicago.example.com>\r\n"
           "From: <sip:alice@atlanta.example.com>;tag=1928301774\r\n"
           "Call-ID: a84b4c76e66710\r\n"
           "CSeq: 63104 OPTIONS\r\n" +
           lines + "Content-Length: 0\r\n\r\n";
}

/// Decodes a request carrying the lines; strict unless lenient is asked.
inline void decodeWith(std::string const& lines, Decoded& out, bool lenient = false)
{
    decode(requestWith(lines), out, lenient ? SIP_OPT_BADMESSAGE : 0);
}

/// The lines of a message text that begin with `name:`, without their CRLF.
inline std::vector<std::string> linesNamed(std::string const& text, std::string const& name)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == ':')
            found.push_back(line);
    }
    return found;
}

/// The number of headers of a kind in a message.
inline SipU32bit countOf(SipMessage const* message, en_HeaderType kind)
{
    SipU32bit count = 0;
    SipError err;
    sip_getHeaderCount(message, kind, &count, &err);
    return count;
}

/// The value of a parameter in a list of SipParam* (its first value), "" for a name alone, or
/// "absent".
inline std::string paramOf(SipList const& params, char const* name)
{
    for (void* element : params.elements) {
        auto* param = static_cast<SipParam*>(element);
        if (param->pName && strcasecmp(param->pName, name) == 0)
            return param->slValue.elements.empty() ? ""
                                                   : static_cast<char const*>(param->slValue.elements[0]);
    }
    return "absent";
}

/// The value of a pair in a list of SipNameValuePair*, "" for a name alone, or "absent".
inline std::string pairOf(SipList const& pairs, char const* name)
{
    for (void* element : pairs.elements) {
        auto* pair = static_cast<SipNameValuePair*>(element);
        if (pair->pName && strcasecmp(pair->pName, name) == 0)
            return pair->pValue ? pair->pValue : "";
    }
    return "absent";
}

/// A parameter with a name and, unless null, one value, made the way callers make them.
inline SipParam* newParam(char const* name, char const* value)
{
    SipParam* param = nullptr;
    SipError err;
    sip_initSipParam(&param, &err);
    sip_setNameInSipParam(param, strdup(name), &err);
    if (value)
        sip_insertValueAtIndexInSipParam(param, strdup(value), 0, &err);
    return param;
}

/// The value part of a header as the encoder writes it.
inline std::string formed(SipHeader const& header)
{
    sip::core::TextWriter text;
    sip::core::headerKind(header.dType).form(header, text);
    return std::string(text.view());
}

/// A text or "null".
inline std::string textOf(char const* text)
{
    return text ? text : "null";
}

} // namespace ext_testing
