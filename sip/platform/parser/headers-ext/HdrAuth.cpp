// Digest authentication: challenges (WWW-Authenticate, Proxy-Authenticate), credentials
// (Authorization, Proxy-Authorization) and Authentication-Info (RFC 3261, 20.44, 20.7, 20.6;
// RFC 2617, 3.2).

#include <sip/platform/parser/SipFieldAccess.h>
#include <sip/platform/parser/SipText.h>
#include <sip/platform/parser/SipUriGrammar.h>
#include <sip/platform/parser/headers-ext/ExtGrammar.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

namespace sip::core::grammar {
namespace {

/// An auth-param value in its wire form: a quoted string with its quotes, a token, or (as peers
/// send for uri and the like) a run of anything but commas and blanks.
bool takeAuthValue(Scanner& in, std::string_view& value)
{
    if (in.peek() == '"')
        return in.takeQuoted(value);
    std::size_t start = in.position();
    while (!in.done() && in.peek() != ',' && !is(in.peek(), Blank) && in.peek() != '"')
        in.seek(in.position() + 1);
    value = in.text().substr(start, in.position() - start);
    return !value.empty();
}

/// auth-param *( COMMA auth-param ), each `name = value`, into a list of parameters (one value
/// each) or of pairs.
template <class Add> bool readAuthParams(Scanner& in, Add add)
{
    do {
        std::string_view name = in.takeToken();
        std::string_view value;
        if (name.empty() || !in.skipSeparator('=') || !takeAuthValue(in, value) || !add(name, value))
            return false;
        in.skipBlanks();
    } while (in.skipSeparator(','));
    return in.done();
}

bool readAuthParams(Scanner& in, SipParamList& params)
{
    return readAuthParams(in, [&](std::string_view name, std::string_view value) {
        auto* param = new SipParam;
        param->pName = copyText(name);
        param->slValue.elements.push_back(copyText(value));
        params.elements.push_back(param);
        return param->pName && param->slValue.elements.back();
    });
}

/// The scheme and the blank after it; false when either is missing.
bool readScheme(Scanner& in, std::string_view& scheme)
{
    scheme = in.takeToken();
    return !scheme.empty() && (in.done() || in.skipBlanks());
}

SipGenericChallenge* readChallenge(Scanner& in, std::string_view scheme)
{
    auto* challenge = new SipGenericChallenge;
    challenge->pScheme = copyText(scheme);
    if (!challenge->pScheme || (!in.done() && !readAuthParams(in, challenge->slParam))) {
        sip_freeSipGenericChallenge(challenge);
        return nullptr;
    }
    return challenge;
}

/// token68 (RFC 7235, 2.1), the one token of a Basic credential.
bool isToken68(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() &&
           (is(text[i], Alpha | Digit) || std::string_view("-._~+/").find(text[i]) != std::string_view::npos))
        ++i;
    if (i == 0)
        return false;
    while (i < text.size() && text[i] == '=')
        ++i;
    return i == text.size();
}

void formAuthParams(SipList const& params, TextWriter& out)
{
    char const* separator = "";
    for (void* element : params.elements) {
        auto const* param = static_cast<SipParam const*>(element);
        out += separator;
        separator = ", ";
        append(out, param->pName);
        if (!param->slValue.elements.empty()) {
            out += '=';
            append(out, static_cast<char const*>(param->slValue.elements[0]));
        }
    }
}

void formChallengeOf(SipGenericChallenge const* challenge, TextWriter& out)
{
    if (!challenge)
        return;
    append(out, challenge->pScheme);
    if (!challenge->slParam.elements.empty()) {
        out += ' ';
        formAuthParams(challenge->slParam, out);
    }
}

} // namespace

bool parseChallenge(std::string_view value, SipHeader& header)
{
    // One challenge per header (RFC 3261, 20.44): a second scheme after a comma is refused.
    Scanner in(value);
    std::string_view scheme;
    if (!readScheme(in, scheme))
        return false;
    auto& body = *static_cast<SipChallengeHeader*>(header.pHeader);
    body.pChallenge = readChallenge(in, scheme);
    return body.pChallenge != nullptr;
}

void formChallenge(SipHeader const& header, TextWriter& out)
{
    formChallengeOf(static_cast<SipChallengeHeader const*>(header.pHeader)->pChallenge, out);
}

bool parseCredential(std::string_view value, SipHeader& header)
{
    Scanner in(value);
    std::string_view scheme;
    if (!readScheme(in, scheme))
        return false;
    auto* credential = new SipGenericCredential;
    auto& body = *static_cast<SipCredentialHeader*>(header.pHeader);
    body.pCredential = credential;
    if (isToken68(in.rest())) {
        // "Basic dXNlcjpwYXNz": the scheme and the token as one text.
        credential->dType = SipCredBasic;
        credential->u.pBasic = copyText(value);
        return credential->u.pBasic != nullptr;
    }
    credential->dType = SipCredAuth;
    credential->u.pChallenge = readChallenge(in, scheme);
    return credential->u.pChallenge != nullptr;
}

void formCredential(SipHeader const& header, TextWriter& out)
{
    SipGenericCredential const* credential =
        static_cast<SipCredentialHeader const*>(header.pHeader)->pCredential;
    if (!credential)
        return;
    if (credential->dType == SipCredBasic)
        append(out, credential->u.pBasic);
    else
        formChallengeOf(credential->u.pChallenge, out);
}

bool parseAuthInfo(std::string_view value, SipHeader& header)
{
    // ainfo *( COMMA ainfo ) (RFC 3261, 20.6)
    auto& pairs = static_cast<SipNameValueListHeader*>(header.pHeader)->slNameValue;
    Scanner in(value);
    return readAuthParams(in, [&](std::string_view name, std::string_view text) {
        auto* pair = new SipNameValuePair;
        pair->pName = copyText(name);
        pair->pValue = copyText(text);
        pairs.elements.push_back(pair);
        return pair->pName && pair->pValue;
    });
}

void formAuthInfo(SipHeader const& header, TextWriter& out)
{
    char const* separator = "";
    for (void* element : static_cast<SipNameValueListHeader const*>(header.pHeader)->slNameValue.elements) {
        auto const* pair = static_cast<SipNameValuePair const*>(element);
        out += separator;
        separator = ", ";
        append(out, pair->pName);
        if (pair->pValue) {
            out += '=';
            out += pair->pValue;
        }
    }
}

} // namespace sip::core::grammar

using namespace sip::core;

SipBool sip_getSchemeFromChallenge(SipGenericChallenge const* challenge, char** scheme, SipError* err)
{
    if (!challenge || !scheme)
        return fail(err, E_INV_PARAM);
    if (!challenge->pScheme)
        return fail(err, E_NO_EXIST);
    *scheme = challenge->pScheme;
    return succeed(err);
}

SipBool sip_setSchemeInChallenge(SipGenericChallenge* challenge, char* scheme, SipError* err)
{
    if (!challenge || breaksLine(scheme))
        return fail(err, E_INV_PARAM);
    replaceText(challenge->pScheme, scheme);
    return succeed(err);
}

SipBool sip_getAuthorizationParamCountFromChallenge(SipGenericChallenge const* challenge, SipU32bit* count,
                                                    SipError* err)
{
    if (!challenge)
        return fail(err, E_INV_PARAM);
    return sip_listSizeOf(&challenge->slParam, count, err);
}

SipBool sip_getAuthorizationParamAtIndexFromChallenge(SipGenericChallenge const* challenge, SipParam** param,
                                                      SipU32bit index, SipError* err)
{
    if (!challenge || !param)
        return fail(err, E_INV_PARAM);
    void* element = nullptr;
    if (!sip_listGetAt(&challenge->slParam, index, &element, err))
        return SipFail;
    *param = static_cast<SipParam*>(element);
    ++(*param)->dRefCount;
    return SipSuccess;
}

SipBool sip_insertAuthorizationParamAtIndexInChallenge(SipGenericChallenge* challenge, SipParam* param,
                                                       SipU32bit index, SipError* err)
{
    if (!challenge || !param)
        return fail(err, E_INV_PARAM);
    if (!sip_listInsertAt(&challenge->slParam, index, param, err))
        return SipFail;
    ++param->dRefCount;
    return SipSuccess;
}

SipBool sip_deleteAuthorizationParamAtIndexInChallenge(SipGenericChallenge* challenge, SipU32bit index,
                                                       SipError* err)
{
    if (!challenge)
        return fail(err, E_INV_PARAM);
    return sip_listDeleteAt(&challenge->slParam, index, err);
}

namespace {

template <en_HeaderType kind> struct Challenge
{
    static SipBool get(SipHeader const* h, SipGenericChallenge** c, SipError* e)
    {
        return getCountedField(h, kind, &SipChallengeHeader::pChallenge, c, e);
    }
    static SipBool set(SipHeader* h, SipGenericChallenge* c, SipError* e)
    {
        return setCountedField(h, kind, &SipChallengeHeader::pChallenge, c, sip_freeSipGenericChallenge, e);
    }
};

template <en_HeaderType kind> struct Credential
{
    static SipBool get(SipHeader const* h, SipGenericCredential** c, SipError* e)
    {
        return getCountedField(h, kind, &SipCredentialHeader::pCredential, c, e);
    }
    static SipBool set(SipHeader* h, SipGenericCredential* c, SipError* e)
    {
        return setCountedField(h, kind, &SipCredentialHeader::pCredential, c, sip_freeSipGenericCredential,
                               e);
    }
};

template <en_HeaderType kind>
using AuthInfo = ListOf<kind, &SipNameValueListHeader::slNameValue, SipNameValuePair>;

using WwwAuthenticate = Challenge<SipHdrTypeWwwAuthenticate>;
using ProxyAuthenticate = Challenge<SipHdrTypeProxyAuthenticate>;
using Authorization = Credential<SipHdrTypeAuthorization>;
using ProxyAuthorization = Credential<SipHdrTypeProxyauthorization>;
using AuthenticationInfo = AuthInfo<SipHdrTypeAuthenticationInfo>;
using ProxyAuthenticationInfo = AuthInfo<SipHdrTypeProxyAuthenticationInfo>;

} // namespace

// clang-format off
SipBool sip_getChallengeFromWwwAuthenticateHdr(SipHeader const* h, SipGenericChallenge** c, SipError* e) { return WwwAuthenticate::get(h, c, e); }
SipBool sip_setChallengeInWwwAuthenticateHdr(SipHeader* h, SipGenericChallenge* c, SipError* e) { return WwwAuthenticate::set(h, c, e); }
SipBool sip_getChallengeFromProxyAuthenticateHdr(SipHeader const* h, SipGenericChallenge** c, SipError* e) { return ProxyAuthenticate::get(h, c, e); }
SipBool sip_setChallengeInProxyAuthenticateHdr(SipHeader* h, SipGenericChallenge* c, SipError* e) { return ProxyAuthenticate::set(h, c, e); }
SipBool sip_getCredentialFromAuthorizationHdr(SipHeader const* h, SipGenericCredential** c, SipError* e) { return Authorization::get(h, c, e); }
SipBool sip_setCredentialInAuthorizationHdr(SipHeader* h, SipGenericCredential* c, SipError* e) { return Authorization::set(h, c, e); }
SipBool sip_getCredentialFromProxyAuthorizationHdr(SipHeader const* h, SipGenericCredential** c, SipError* e) { return ProxyAuthorization::get(h, c, e); }
SipBool sip_setCredentialInProxyAuthorizationHdr(SipHeader* h, SipGenericCredential* c, SipError* e) { return ProxyAuthorization::set(h, c, e); }

SipBool sip_getNameValuePairCountFromAuthenticationInfoHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return AuthenticationInfo::count(h, n, e); }
SipBool sip_getNameValuePairAtIndexFromAuthenticationInfoHdr(SipHeader const* h, SipNameValuePair** p, SipU32bit i, SipError* e) { return AuthenticationInfo::get(h, p, i, e); }
SipBool sip_insertNameValuePairAtIndexInAuthenticationInfoHdr(SipHeader* h, SipNameValuePair* p, SipU32bit i, SipError* e) { return AuthenticationInfo::insert(h, p, i, e); }
SipBool sip_deleteNameValuePairAtIndexInAuthenticationInfoHdr(SipHeader* h, SipU32bit i, SipError* e) { return AuthenticationInfo::erase(h, i, e); }
SipBool sip_getNameValuePairCountFromProxyAuthenticationInfoHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return ProxyAuthenticationInfo::count(h, n, e); }
SipBool sip_getNameValuePairAtIndexFromProxyAuthenticationInfoHdr(SipHeader const* h, SipNameValuePair** p, SipU32bit i, SipError* e) { return ProxyAuthenticationInfo::get(h, p, i, e); }
SipBool sip_insertNameValuePairAtIndexInProxyAuthenticationInfoHdr(SipHeader* h, SipNameValuePair* p, SipU32bit i, SipError* e) { return ProxyAuthenticationInfo::insert(h, p, i, e); }
SipBool sip_deleteNameValuePairAtIndexInProxyAuthenticationInfoHdr(SipHeader* h, SipU32bit i, SipError* e) { return ProxyAuthenticationInfo::erase(h, i, e); }
// clang-format on
