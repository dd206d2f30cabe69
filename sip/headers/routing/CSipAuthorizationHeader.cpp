#include <sip/headers/routing/CSipAuthorizationHeader.h>

#include <sip/headers/routing/DigestParams.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

#include <cstring>

using sip::headers::challengeOf;

namespace {
constexpr char digestScheme[] = "Digest";
}

CSipAuthorizationHeader::CSipAuthorizationHeader(CredentialKind const& kind,
                                                 CSipAuthorizationHeader const* other)
    : CSipHeader(static_cast<CSipHeader const*>(other)), m_kind(&kind)
{
    if (other)
        takeExtras(*other);
}

void CSipAuthorizationHeader::takeExtras(CSipAuthorizationHeader const& other)
{
    std::memcpy(m_szHA1, other.m_szHA1, sizeof m_szHA1);
    m_szHA1[sizeof m_szHA1 - 1] = '\0';
    m_cNonceValidity = other.m_cNonceValidity;
    m_cRealmValidity = other.m_cRealmValidity;
}

void CSipAuthorizationHeader::copyFrom(CSipAuthorizationHeader const& other)
{
    if (this == &other)
        return;
    CSipHeader::copy(other);
    if (getCoreHeader())
        takeExtras(other);
}

SipGenericCredential* CSipAuthorizationHeader::credential() const
{
    if (!isBodyHeld() || getType() != m_kind->type)
        return nullptr;
    return static_cast<SipCredentialHeader*>(getCoreHeader()->pHeader)->pCredential;
}

char const* CSipAuthorizationHeader::getParam(char const* label) const
{
    if (!label || !credential() || !challengeOf(getCoreHeader()))
        return nullptr;
    return sip::headers::digestParam(getCoreHeader(), who(), label);
}

int CSipAuthorizationHeader::setParam(char const* label, char const* value, char quoted)
{
    if (!label || !credential() || !challengeOf(getCoreHeader()))
        return -1;
    char* stored = sip::headers::digestForm(value, quoted);
    int const result = sip::headers::digestParams(getCoreHeader(), who()).set(label, stored);
    std::free(stored);
    return result;
}

int CSipAuthorizationHeader::setNonceCount(int count)
{
    return setParam(stack::N_ONCE_COUNT_PARAM_LABEL, sip::headers::nonceCountText(count).c_str(), 0);
}

bool CSipAuthorizationHeader::isValid() const
{
    SipGenericCredential const* held = credential();
    if (held && held->dType == SipCredBasic)
        return false;
    char const* failure = !held                           ? "Internal structure is not valid"
                          : held->dType != SipCredAuth    ? "Authentication's type is not valid"
                          : !challengeOf(getCoreHeader()) ? "Internal structure is not valid"
                          : !getUserName()                ? "UserName = NULL"
                          : !getRealm()                   ? "Realm = NULL"
                          : !getNonce()                   ? "Nonce = NULL"
                          : !getDigestUri()               ? "DigestUri = NULL"
                          : !getResponse()                ? "Response = NULL"
                                                          : nullptr;
    if (failure)
        SIP_TRACE(TRACE_STACK, "[CSipAuthorizationHeader::isValid] %s", failure);
    return !failure;
}

void CSipAuthorizationHeader::dump(CBrvStr* out) const
{
    CBrvStr text(m_kind->dumpPrefix);
    text << digestScheme << ' ';
    for (char const* label :
         {stack::USER_NAME_PARAM_LABEL, stack::REALM_PARAM_LABEL, stack::N_ONCE_PARAM_LABEL,
          stack::URI_PARAM_LABEL, stack::RESPONSE_PARAM_LABEL, stack::ALGORITHM_PARAM_LABEL,
          stack::C_N_ONCE_PARAM_LABEL, stack::OPAQUE_PARAM_LABEL, stack::QOP_PARAM_LABEL})
        sip::headers::appendDigestParam(text, label, getParam(label));
    if (char const* count = getNonceCount())
        text << stack::N_ONCE_COUNT_PARAM_LABEL << '=' << count;
    if (text.length() > 0 && text.chars()[text.length() - 1] == ',')
        text = text.before(static_cast<int>(text.length()) - 1);
    if (out)
        *out = text;
    else
        SIP_TRACE(TRACE_STACK, "%4x \n%s", getInstNumber(), text.chars());
}

void CSipAuthorizationHeader::makeCredential()
{
    if (!isBodyHeld())
        return;
    SipError err = E_NO_ERROR;
    auto* body = static_cast<SipCredentialHeader*>(getCoreHeader()->pHeader);
    if (!sip_initSipGenericCredential(&body->pCredential, SipCredAuth, &err)) {
        sip::headers::alarmAbout({getInstNumber(), m_kind->className}, ALARM_INIT_FAILED,
                                 {m_kind->className, "sip_initSipGenericCredential"}, err);
        dropCoreHeader();
        return;
    }
    initializeChallenge();
}

int CSipAuthorizationHeader::initializeChallenge()
{
    SipGenericCredential* held = credential();
    if (!held)
        return -1;
    SipError err = E_NO_ERROR;
    if (!held->u.pChallenge && !sip_initSipGenericChallenge(&held->u.pChallenge, &err)) {
        sip::headers::alarmAbout(who(), ALARM_INIT_FAILED,
                                 {"initializeChallenge", "sip_initSipGenericChallenge"}, err);
        dropCoreHeader();
        return -1;
    }
    SipGenericChallenge* challenge = held->u.pChallenge;
    if (sip::headers::handTextToCore(
            who(), digestScheme, {"initializeChallenge", "sip_setSchemeInChallenge"},
            [&](char* copy, SipError* e) { return sip_setSchemeInChallenge(challenge, copy, e); }) != 0) {
        dropCoreHeader();
        return -1;
    }
    return 0;
}
