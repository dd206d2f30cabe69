#include <sip/headers/routing/CSipAuthenticateHeader.h>

#include <sip/headers/routing/DigestParams.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

#include <string>

using sip::headers::challengeOf;

namespace {
constexpr char digestScheme[] = "Digest";
}

SipGenericChallenge* CSipAuthenticateHeader::challenge() const
{
    return isBodyHeld() && getType() == m_kind->type ? challengeOf(getCoreHeader()) : nullptr;
}

char const* CSipAuthenticateHeader::getParam(char const* label) const
{
    if (!challenge()) {
        SIP_TRACE(TRACE_STACK, "[CSipAuthenticateHeader::getParam] Internal structure is not valid");
        return nullptr;
    }
    if (!label) {
        SIP_TRACE(TRACE_STACK, "[CSipAuthenticateHeader::getParam] pcszParamLabel parameter is not valid");
        return nullptr;
    }
    return sip::headers::digestParam(getCoreHeader(), who(), label);
}

int CSipAuthenticateHeader::setParam(char const* label, char const* value, char quoted)
{
    if (!challenge()) {
        SIP_TRACE(TRACE_STACK, "[CSipAuthenticateHeader::setParam] Internal structure is not valid");
        return -1;
    }
    if (!label) {
        SIP_TRACE(TRACE_STACK, "[CSipAuthenticateHeader::setParam] pcszParamLabel parameter is not valid");
        return -1;
    }
    char* stored = sip::headers::digestForm(value, quoted);
    int const result = sip::headers::digestParams(getCoreHeader(), who()).set(label, stored);
    std::free(stored);
    return result;
}

bool CSipAuthenticateHeader::isValid() const
{
    SipGenericChallenge const* held = challenge();
    char const* failure = !held            ? "Internal structure is not valid"
                          : !held->pScheme ? "Challenge's scheme is not valid"
                          : !getRealm()    ? "Realm parameter has not been set"
                          : !getNonce()    ? "Nonce parameter has not been set (DIGEST authentication)"
                                           : nullptr;
    if (failure)
        SIP_TRACE(TRACE_STACK, "[CSipAuthenticateHeader::isValid] %s", failure);
    return !failure;
}

void CSipAuthenticateHeader::dump(CBrvStr* out, char bFirst) const
{
    CBrvStr text(bFirst ? m_kind->dumpPrefix : ", ");
    text << digestScheme << ' ';
    for (char const* label :
         {stack::REALM_PARAM_LABEL, stack::DOMAIN_PARAM_LABEL, stack::N_ONCE_PARAM_LABEL,
          stack::OPAQUE_PARAM_LABEL, stack::STALE_PARAM_LABEL, stack::ALGORITHM_PARAM_LABEL})
        sip::headers::appendDigestParam(text, label, getParam(label));
    if (char const* qop = getQopOptions())
        text << stack::QOP_PARAM_LABEL << '=' << qop;
    if (text.length() > 0 && text.chars()[text.length() - 1] == ',')
        text = text.before(static_cast<int>(text.length()) - 1);
    if (!out)
        SIP_TRACE(TRACE_STACK, "%4x \n%s", getInstNumber(), text.chars());
    else if (bFirst)
        *out = text;
    else
        *out += text;
}

void CSipAuthenticateHeader::makeChallenge()
{
    if (!isBodyHeld())
        return;
    SipError err = E_NO_ERROR;
    auto* body = static_cast<SipChallengeHeader*>(getCoreHeader()->pHeader);
    if (!sip_initSipGenericChallenge(&body->pChallenge, &err)) {
        sip::headers::alarmAbout({getInstNumber(), m_kind->className}, ALARM_INIT_FAILED,
                                 {m_kind->className, "sip_initSipGenericChallenge"}, err);
        dropCoreHeader();
        return;
    }
    setSchemeInChallenge();
}

int CSipAuthenticateHeader::setSchemeInChallenge()
{
    SipGenericChallenge* held = challenge();
    if (!held)
        return -1;
    int const result = sip::headers::handTextToCore(
        who(), digestScheme, {"setScheme", "sip_setSchemeInChallenge"},
        [&](char* copy, SipError* err) { return sip_setSchemeInChallenge(held, copy, err); });
    if (result != 0)
        dropCoreHeader();
    return result;
}

int CSipAuthenticateHeader::initializeAuthenticationTypeFromChallenge() const
{
    SipGenericChallenge const* held = challenge();
    return held && held->pScheme ? 0 : -1;
}
