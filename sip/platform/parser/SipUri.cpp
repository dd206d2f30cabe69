#include <sip/platform/parser/SipUriGrammar.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace sip::core {
namespace {

constexpr std::uint16_t userChars = Unreserved | UserMark;
constexpr std::uint16_t passwordChars = Unreserved | PasswordMark;
constexpr std::uint16_t paramChars = Unreserved | ParamMark;
constexpr std::uint16_t headerChars = Unreserved | HeaderMark;

SipParam* newParam(std::string_view name)
{
    auto* param = new SipParam;
    param->pName = copyText(name);
    return param;
}

/// userinfo "@", when the text has one (the user may hold ';', '?' and '/', so it is only known
/// to be a user once the '@' is found).
bool readUserInfo(Scanner& in, SipUrl& url)
{
    std::size_t start = in.position();
    std::string_view user, password;
    if (!in.takeEscaped(userChars, user) || user.empty())
        return in.seek(start), false;
    bool hasPassword = in.skip(':');
    if (hasPassword && !in.takeEscaped(passwordChars, password))
        return in.seek(start), false;
    if (!in.skip('@'))
        return in.seek(start), false;
    url.pUser = copyText(user);
    if (hasPassword)
        url.pPassword = copyText(password);
    return true;
}

bool readHostPort(Scanner& in, SipUrl& url)
{
    std::size_t start = in.position();
    if (in.skip('[')) {
        std::string_view address = in.take(Ipv6);
        if (address.empty() || !in.skip(']'))
            return false;
    } else {
        std::string_view name = in.take(Host);
        if (name.empty() || name.front() == '-' || name.front() == '.')
            return false;
    }
    url.pHost = copyText(in.text().substr(start, in.position() - start));
    if (in.skip(':')) {
        SipU32bit port = 0;
        if (!in.takeNumber(port, 65535))
            return false;
        url.dPort = newUrlPort(static_cast<SipU16bit>(port));
    }
    return true;
}

bool readUriParams(Scanner& in, SipUrl& url)
{
    while (in.skip(';')) {
        std::string_view name, value;
        if (!in.takeEscaped(paramChars, name) || name.empty())
            return false;
        SipParam* param = newParam(name);
        url.slParam.elements.push_back(param);
        if (in.skip('=')) {
            if (!in.takeEscaped(paramChars, value) || value.empty())
                return false;
            param->slValue.elements.push_back(copyText(value));
        }
    }
    return true;
}

bool readUriHeaders(Scanner& in, SipUrl& url)
{
    std::size_t start = in.position();
    do {
        std::string_view name, value;
        if (!in.takeEscaped(headerChars, name) || name.empty() || !in.skip('=') ||
            !in.takeEscaped(headerChars, value))
            return false;
    } while (in.skip('&'));
    url.pHeader = copyText(in.text().substr(start, in.position() - start));
    return true;
}

bool endsHere(Scanner const& in, UriContext context)
{
    char c = in.peek();
    switch (context) {
    case UriContext::bracketed:
        return c == '>';
    case UriContext::bare:
        return in.done() || c == ';' || c == ',' || is(c, Blank);
    case UriContext::requestUri:
    case UriContext::whole:
        return in.done();
    }
    return false;
}

SipUrl* readSipUrl(Scanner& in, UriContext context)
{
    auto url = std::make_unique<SipUrl>();
    readUserInfo(in, *url);
    if (!readHostPort(in, *url))
        return nullptr;
    if (context != UriContext::bare && !readUriParams(in, *url))
        return nullptr;
    if (in.peek() == '?' && !in.done()) {
        if (context == UriContext::bare || context == UriContext::requestUri)
            return nullptr;
        in.skip('?');
        if (!readUriHeaders(in, *url))
            return nullptr;
    }
    return endsHere(in, context) ? url.release() : nullptr;
}

} // namespace

SipAddrSpec* readAddrSpec(Scanner& in, UriContext context)
{
    std::size_t start = in.position();
    std::string_view scheme = in.take(Alpha | Digit | TokenMark);
    if (scheme.empty() || !is(scheme.front(), Alpha) || !in.skip(':'))
        return in.seek(start), nullptr;
    auto addr = std::make_unique<SipAddrSpec>();
    bool sips = equalNoCase(scheme, "sips");
    if (sips || equalNoCase(scheme, "sip")) {
        addr->dType = sips ? SipAddrSipSUri : SipAddrSipUri;
        addr->u.pSipUrl = readSipUrl(in, context);
        if (!addr->u.pSipUrl)
            return in.seek(start), nullptr;
        return addr.release();
    }
    std::uint16_t allowed = UriChar;
    std::string_view rest;
    if (context == UriContext::bare) {
        std::size_t from = in.position();
        while (!in.done() && is(in.peek(), UriChar) && in.peek() != ';' && in.peek() != ',')
            in.seek(in.position() + 1);
        rest = in.text().substr(from, in.position() - from);
    } else {
        rest = in.take(allowed);
    }
    if (rest.empty() || !endsHere(in, context))
        return in.seek(start), nullptr;
    addr->dType = SipAddrReqUri;
    addr->u.pUri = copyText(in.text().substr(start, in.position() - start));
    return addr.release();
}

void formParamList(SipList const& params, TextWriter& out, char separator)
{
    for (void* element : params.elements) {
        auto const* param = static_cast<SipParam const*>(element);
        out += separator;
        append(out, param->pName);
        char between = '=';
        for (void* value : param->slValue.elements) {
            out += between;
            out += static_cast<char const*>(value);
            between = ',';
        }
    }
}

void formAddrSpec(SipAddrSpec const& addr, TextWriter& out)
{
    if (addr.dType == SipAddrReqUri || addr.dType == SipAddrAny) {
        append(out, addr.u.pUri);
        return;
    }
    out += addr.dType == SipAddrSipSUri ? "sips:" : "sip:";
    SipUrl const* url = addr.u.pSipUrl;
    if (!url)
        return;
    if (url->pUser) {
        out += url->pUser;
        if (url->pPassword) {
            out += ':';
            out += url->pPassword;
        }
        out += '@';
    }
    append(out, url->pHost);
    if (url->dPort) {
        out += ':';
        out.appendNumber(*url->dPort);
    }
    formParams(url->slParam, out);
    if (url->pHeader) {
        out += '?';
        out += url->pHeader;
    }
}

namespace {

/// A bare IPv6 address as a parameter value: "received" holds one without brackets (RFC 3261,
/// 20.42). Nothing is taken unless the run holds two colons and ends the value.
std::string_view takeBareIpv6(Scanner& in)
{
    std::size_t const start = in.position();
    std::string_view const address = in.take(Ipv6);
    if (std::count(address.begin(), address.end(), ':') >= 2 && !is(in.peek(), Token))
        return address;
    in.seek(start);
    return {};
}

} // namespace

bool readParamText(Scanner& in, ParamText& param)
{
    param.name = in.takeToken();
    param.value.reset();
    if (param.name.empty())
        return false;
    if (!in.skipSeparator('='))
        return true;
    std::string_view value;
    if (in.peek() == '"') {
        if (!in.takeQuoted(value))
            return false;
    } else if (in.peek() == '[') {
        std::size_t start = in.position();
        in.skip('[');
        if (in.take(Ipv6).empty() || !in.skip(']'))
            return false;
        value = in.text().substr(start, in.position() - start);
    } else {
        // A run without a colon is a token; one with a colon may be a bare IPv6 address. The colon
        // is the only character of an address that a token lacks, so a token that a colon does
        // not follow is the whole run.
        std::size_t start = in.position();
        value = in.takeToken();
        if (in.peek() == ':') {
            in.seek(start);
            if (value = takeBareIpv6(in); value.empty())
                value = in.takeToken();
        }
        if (value.empty())
            return false;
    }
    param.value = value;
    return true;
}

SipParam* appendParam(SipList& params, ParamText const& text)
{
    SipParam* param = newParam(text.name);
    params.elements.push_back(param);
    if (text.value)
        param->slValue.elements.push_back(copyText(*text.value));
    return param;
}

bool readGenericParam(Scanner& in, SipList& params)
{
    ParamText text;
    bool read = readParamText(in, text);
    // A parameter whose value breaks the grammar is still listed by its name, as it was read.
    if (!text.name.empty())
        appendParam(params, read ? text : ParamText{text.name, std::nullopt});
    return read;
}

bool readGenericParams(Scanner& in, SipList& params)
{
    while (in.skipSeparator(';'))
        if (!readGenericParam(in, params))
            return false;
    in.skipBlanks();
    return true;
}

} // namespace sip::core

using namespace sip::core;

SipBool sip_setAddrSpecFromString(SipAddrSpec** addr, char const* text, SipError* err)
{
    if (!addr || !text || breaksLine(text))
        return fail(err, E_INV_PARAM);
    Scanner in{std::string_view(text)};
    SipAddrSpec* parsed = readAddrSpec(in, UriContext::whole);
    if (!parsed)
        return fail(err, E_PARSER_ERROR);
    *addr = parsed;
    return succeed(err);
}

namespace {

SipBool place(char* limit, char** cursor, std::string_view text, SipError* err)
{
    if (!limit || !cursor || !*cursor || limit < *cursor)
        return fail(err, E_INV_PARAM);
    if (text.size() > static_cast<std::size_t>(limit - *cursor))
        return fail(err, E_BUFFER_OVERFLOW);
    std::memcpy(*cursor, text.data(), text.size());
    *cursor += text.size();
    **cursor = '\0';
    return succeed(err);
}

} // namespace

SipBool sip_formAddrSpec(char* limit, char** cursor, SipAddrSpec const* addr, SipError* err)
{
    if (!addr)
        return fail(err, E_INV_PARAM);
    TextWriter text;
    formAddrSpec(*addr, text);
    return place(limit, cursor, text.view(), err);
}

SipBool sip_formSipParamList(char* limit, char** cursor, SipList const* params, char const* separator,
                             SipU8bit leadingSeparator, SipError* err)
{
    if (!params || !separator || !*separator)
        return fail(err, E_INV_PARAM);
    TextWriter text;
    formParams(*params, text, *separator);
    std::string_view formed = text.view();
    if (!leadingSeparator && !formed.empty())
        formed.remove_prefix(1);
    return place(limit, cursor, formed, err);
}
