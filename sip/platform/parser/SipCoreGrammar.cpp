#include <sip/platform/parser/SipCoreGrammar.h>
#include <sip/platform/parser/SipCoreHeaders.h>
#include <sip/platform/parser/SipUriGrammar.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace sip::core {
namespace {

/// A quoted display name as a C text: `\` followed by NUL would cut the text, so the pair is
/// dropped.
char* copyQuoted(std::string_view quoted)
{
    std::string text;
    text.reserve(quoted.size());
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == '\\' && i + 1 < quoted.size() && quoted[i + 1] == '\0') {
            ++i;
            continue;
        }
        if (quoted[i] == '\0')
            return nullptr;
        text += quoted[i];
    }
    return copyText(text);
}

template <class Body> Body& body(SipHeader& header)
{
    return *static_cast<Body*>(header.pHeader);
}
template <class Body> Body const& body(SipHeader const& header)
{
    return *static_cast<Body const*>(header.pHeader);
}

} // namespace

bool readNameAddr(Scanner& in, SipNameAddrParts& parts)
{
    std::size_t start = in.position();
    std::string_view display;
    bool quoted = false;
    if (in.peek() == '"') {
        if (!in.takeQuoted(display))
            return false;
        quoted = true;
        in.skipBlanks();
    } else if (in.peek() != '<') {
        // *(token LWS) before "<"; anything else is an addr-spec.
        std::size_t end = start;
        while (!in.takeToken().empty()) {
            end = in.position();
            in.skipBlanks();
        }
        if (in.peek() == '<') {
            display = in.text().substr(start, end - start);
        } else {
            in.seek(start);
            parts.addr = readAddrSpec(in, UriContext::bare);
            return parts.addr != nullptr;
        }
    }
    if (!in.skip('<'))
        return false;
    SipAddrSpec* addr = readAddrSpec(in, UriContext::bracketed);
    if (!addr)
        return false;
    if (!in.skip('>')) {
        sip_freeSipAddrSpec(addr);
        return false;
    }
    if (!display.empty()) {
        parts.displayName = quoted ? copyQuoted(display) : copyText(display);
        if (!parts.displayName) {
            sip_freeSipAddrSpec(addr);
            return false;
        }
    }
    parts.addr = addr;
    return true;
}

namespace {

/// Whether a display name reads back as it stands: one quoted string, or tokens and blanks
/// (display-name = *(token LWS) / quoted-string, RFC 3261, 25.1).
bool readsAsItStands(std::string_view name)
{
    if (name.front() == '"') {
        Scanner in(name);
        std::string_view quoted;
        return in.takeQuoted(quoted) && in.done();
    }
    for (char c : name)
        if (!is(c, Token | Blank))
            return false;
    return true;
}

/// Any other name is written as one quoted string, its quotes and backslashes escaped.
void appendDisplayName(std::string_view name, TextWriter& out)
{
    if (readsAsItStands(name)) {
        out += name;
        return;
    }
    out += '"';
    for (char c : name) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

} // namespace

void formNameAddr(char const* displayName, SipAddrSpec const* addr, TextWriter& out)
{
    if (displayName && *displayName) {
        appendDisplayName(displayName, out);
        out += ' ';
    }
    out += '<';
    if (addr)
        formAddrSpec(*addr, out);
    out += '>';
}

namespace grammar {

bool parseUnknown(std::string_view value, SipHeader& header)
{
    body<SipUnknownHeader>(header).pBody = copyText(value);
    return true;
}

void formUnknown(SipHeader const& header, TextWriter& out)
{
    append(out, body<SipUnknownHeader>(header).pBody);
}

bool parseCallId(std::string_view value, SipHeader& header)
{
    // callid = word ["@" word] (RFC 3261, 25.1)
    Scanner in(value);
    if (!in.skipWord())
        return false;
    if (in.skip('@') && !in.skipWord())
        return false;
    if (!in.done())
        return false;
    body<SipCallIdHeader>(header).pValue = copyText(value);
    return true;
}

void formCallId(SipHeader const& header, TextWriter& out)
{
    append(out, body<SipCallIdHeader>(header).pValue);
}

bool parseCseq(std::string_view value, SipHeader& header)
{
    Scanner in(value);
    SipU32bit number = 0;
    if (!in.takeNumber(number) || !in.skipBlanks())
        return false;
    std::string_view method = in.takeToken();
    if (method.empty() || !in.done())
        return false;
    auto& cseq = body<SipCseqHeader>(header);
    cseq.dSeqNum = number;
    cseq.pMethod = copyText(method);
    return true;
}

void formCseq(SipHeader const& header, TextWriter& out)
{
    auto const& cseq = body<SipCseqHeader>(header);
    out.appendNumber(cseq.dSeqNum);
    out += ' ';
    append(out, cseq.pMethod);
}

bool parseExpires(std::string_view value, SipHeader& header)
{
    auto& expires = body<SipExpiresHeader>(header);
    Scanner in(value);
    if (is(in.peek(), Digit)) {
        if (!in.takeNumber(expires.dSec) || !in.done())
            return false;
        expires.dType = SipExpSeconds;
        header.dType = SipHdrTypeExpiresSec;
        return true;
    }
    // An HTTP date (RFC 2543): kept as its text.
    if (value.empty() || !is(value.front(), Alpha))
        return false;
    expires.dType = SipExpDate;
    expires.pDate = copyText(value);
    header.dType = SipHdrTypeExpiresDate;
    return true;
}

void formExpires(SipHeader const& header, TextWriter& out)
{
    auto const& expires = body<SipExpiresHeader>(header);
    if (expires.dType == SipExpDate)
        append(out, expires.pDate);
    else
        out.appendNumber(expires.dSec);
}

bool parseContentLength(std::string_view value, SipHeader& header)
{
    Scanner in(value);
    return in.takeNumber(body<SipContentLengthHeader>(header).dLength) && in.done();
}

void formContentLength(SipHeader const& header, TextWriter& out)
{
    out.appendNumber(body<SipContentLengthHeader>(header).dLength);
}

bool parseContentType(std::string_view value, SipHeader& header)
{
    Scanner in(value);
    std::string_view type = in.takeToken();
    if (type.empty() || !in.skipSeparator('/'))
        return false;
    std::string_view subtype = in.takeToken();
    if (subtype.empty())
        return false;
    auto& contentType = body<SipContentTypeHeader>(header);
    std::size_t const mediaEnd = in.position();
    if (!readGenericParams(in, contentType.slParam) || !in.done())
        return false;
    // Mostly the type, '/' and the subtype stand without blanks: the media type is copied as it
    // stands.
    if (mediaEnd == type.size() + 1 + subtype.size()) {
        contentType.pMediaType = copyText(value.substr(0, mediaEnd));
        return true;
    }
    std::string media(type);
    media += '/';
    media += subtype;
    contentType.pMediaType = copyText(media);
    return true;
}

void formContentType(SipHeader const& header, TextWriter& out)
{
    auto const& contentType = body<SipContentTypeHeader>(header);
    append(out, contentType.pMediaType);
    formParams(contentType.slParam, out);
}

namespace {

bool readNameAddrHeader(std::string_view value, SipNameAddrHeader& nameAddr, bool tags)
{
    Scanner in(value);
    SipNameAddrParts parts;
    if (!readNameAddr(in, parts))
        return false;
    nameAddr.pAddrSpec = parts.addr;
    nameAddr.pDispName = parts.displayName;
    while (in.skipSeparator(';')) {
        ParamText param;
        if (!readParamText(in, param))
            return false;
        // To and From keep the values of their tags apart from the other parameters.
        if (tags && param.value && equalNoCase(param.name, "tag"))
            nameAddr.slTag.elements.push_back(copyText(*param.value));
        else
            appendParam(nameAddr.slParam, param);
    }
    in.skipBlanks();
    return in.done();
}

} // namespace

bool parseNameAddrWithTags(std::string_view value, SipHeader& header)
{
    return readNameAddrHeader(value, body<SipNameAddrHeader>(header), true);
}

bool parseNameAddr(std::string_view value, SipHeader& header)
{
    return readNameAddrHeader(value, body<SipNameAddrHeader>(header), false);
}

void formNameAddrHeader(SipHeader const& header, TextWriter& out)
{
    auto const& nameAddr = body<SipNameAddrHeader>(header);
    formNameAddr(nameAddr.pDispName, nameAddr.pAddrSpec, out);
    for (void* tag : nameAddr.slTag.elements) {
        out += ";tag=";
        out += static_cast<char const*>(tag);
    }
    formParams(nameAddr.slParam, out);
}

namespace {

bool readContactParam(Scanner& in, SipContactHeader& contact)
{
    SipList one(releaseAs<SipParam, sip_freeSipParam>);
    if (!readGenericParam(in, one))
        return false;
    auto const* param = static_cast<SipParam const*>(one.elements[0]);
    std::string_view name = param->pName;
    char const* value =
        param->slValue.elements.empty() ? nullptr : static_cast<char const*>(param->slValue.elements[0]);
    auto contactParam = std::make_unique<SipContactParam>();
    if (equalNoCase(name, "q") && value) {
        contactParam->dType = SipCParamQvalue;
        contactParam->pQValue = copyText(value);
    } else if (equalNoCase(name, "expires") && value) {
        contactParam->dType = SipCParamExpires;
        contactParam->pExpire = new SipExpiresStruct;
        if (*value == '"') {
            contactParam->pExpire->dType = SipExpDate;
            contactParam->pExpire->pDate = copyText(value);
        } else {
            Scanner number{std::string_view(value)};
            if (!number.takeNumber(contactParam->pExpire->dSec) || !number.done())
                return false;
        }
    } else {
        contactParam->dType = SipCParamExtension;
        std::string text(name);
        if (value) {
            text += '=';
            text += value;
        }
        contactParam->pExtensionAttr = copyText(text);
    }
    contact.slContactParam.elements.push_back(contactParam.release());
    return true;
}

} // namespace

bool parseContact(std::string_view value, SipHeader& header)
{
    auto& contact = body<SipContactHeader>(header);
    if (value == "*") {
        contact.dType = SipContactWildCard;
        header.dType = SipHdrTypeContactWildCard;
        return true;
    }
    Scanner in(value);
    SipNameAddrParts parts;
    if (!readNameAddr(in, parts))
        return false;
    contact.pAddrSpec = parts.addr;
    contact.pDispName = parts.displayName;
    contact.dType = SipContactNormal;
    header.dType = SipHdrTypeContactNormal;
    while (in.skipSeparator(';'))
        if (!readContactParam(in, contact))
            return false;
    return in.done();
}

void formContact(SipHeader const& header, TextWriter& out)
{
    auto const& contact = body<SipContactHeader>(header);
    if (contact.dType == SipContactWildCard) {
        out += '*';
        return;
    }
    formNameAddr(contact.pDispName, contact.pAddrSpec, out);
    for (void* element : contact.slContactParam.elements) {
        auto const* param = static_cast<SipContactParam const*>(element);
        switch (param->dType) {
        case SipCParamQvalue:
            out += ";q=";
            append(out, param->pQValue);
            break;
        case SipCParamExpires:
            out += ";expires=";
            if (param->pExpire && param->pExpire->dType == SipExpDate)
                append(out, param->pExpire->pDate);
            else if (param->pExpire)
                out.appendNumber(param->pExpire->dSec);
            break;
        default:
            if (param->pExtensionAttr) {
                out += ';';
                out += param->pExtensionAttr;
            }
        }
    }
}

namespace {

/// A copy of the text with its blanks left out (they may stand around '/' and ':').
char* copyWithoutBlanks(std::string_view text)
{
    auto blank = std::find_if(text.begin(), text.end(), [](char c) { return is(c, Blank); });
    if (blank == text.end())
        return copyText(text);
    std::string packed(text.begin(), blank);
    for (; blank != text.end(); ++blank)
        if (!is(*blank, Blank))
            packed += *blank;
    return copyText(packed);
}

} // namespace

bool parseVia(std::string_view value, SipHeader& header)
{
    Scanner in(value);
    // Blanks may stand only around the separators: a part without any is copied as it stands.
    auto separator = [&in](char c, bool& spaced) {
        std::size_t const before = in.position();
        if (!in.skipSeparator(c))
            return false;
        spaced = spaced || in.position() - before != 1;
        return true;
    };
    bool protocolSpaced = false;
    std::string_view name = in.takeToken();
    if (name.empty() || !separator('/', protocolSpaced))
        return false;
    std::string_view version = in.takeToken();
    if (version.empty() || !separator('/', protocolSpaced))
        return false;
    std::string_view transport = in.takeToken();
    if (transport.empty())
        return false;
    std::size_t protocolEnd = in.position();
    if (!in.skipBlanks())
        return false;
    std::size_t hostStart = in.position();
    if (in.skip('[')) {
        if (in.take(Ipv6).empty() || !in.skip(']'))
            return false;
    } else {
        std::string_view host = in.take(Host);
        if (host.empty() || host.front() == '-' || host.front() == '.')
            return false;
    }
    bool sentBySpaced = false;
    if (separator(':', sentBySpaced)) {
        SipU32bit port = 0;
        if (!in.takeNumber(port, 65535))
            return false;
    }
    std::size_t sentByEnd = in.position();
    auto& via = body<SipViaHeader>(header);
    if (!readGenericParams(in, via.slParam))
        return false;
    if (in.peek() == '(' && !in.done()) {
        // A comment after the parameters (RFC 3261, 25.1): kept as it came.
        via.pComment = copyText(in.rest());
        in.seek(value.size());
    }
    if (!in.done())
        return false;
    std::string_view const protocol = value.substr(0, protocolEnd);
    std::string_view const sentBy = value.substr(hostStart, sentByEnd - hostStart);
    via.pSentProtocol = protocolSpaced ? copyWithoutBlanks(protocol) : copyText(protocol);
    via.pSentBy = sentBySpaced ? copyWithoutBlanks(sentBy) : copyText(sentBy);
    return true;
}

void formVia(SipHeader const& header, TextWriter& out)
{
    auto const& via = body<SipViaHeader>(header);
    append(out, via.pSentProtocol);
    out += ' ';
    append(out, via.pSentBy);
    formParams(via.slParam, out);
    if (via.pComment) {
        out += ' ';
        out += via.pComment;
    }
}

} // namespace grammar
} // namespace sip::core
