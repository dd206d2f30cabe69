#include <sip/headers/routing/DigestParams.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>
#include <sip/platform/support/Quoting.h>

#include <cstdio>

namespace sip::headers {

SipGenericChallenge* challengeOf(SipHeader const* header)
{
    if (!header || !header->pHeader)
        return nullptr;
    switch (header->dType) {
    case SipHdrTypeWwwAuthenticate:
    case SipHdrTypeProxyAuthenticate:
        return static_cast<SipChallengeHeader const*>(header->pHeader)->pChallenge;
    case SipHdrTypeAuthorization:
    case SipHdrTypeProxyauthorization: {
        SipGenericCredential const* credential =
            static_cast<SipCredentialHeader const*>(header->pHeader)->pCredential;
        return credential && credential->dType == SipCredAuth ? credential->u.pChallenge : nullptr;
    }
    default:
        return nullptr;
    }
}

namespace {

// The core's challenge functions, reached through the header that holds the challenge.
SipBool countIn(SipHeader const* header, SipU32bit* count, SipError* err)
{
    return sip_getAuthorizationParamCountFromChallenge(challengeOf(header), count, err);
}
SipBool getAt(SipHeader const* header, SipParam** param, SipU32bit index, SipError* err)
{
    return sip_getAuthorizationParamAtIndexFromChallenge(challengeOf(header), param, index, err);
}
SipBool insertAt(SipHeader* header, SipParam* param, SipU32bit index, SipError* err)
{
    return sip_insertAuthorizationParamAtIndexInChallenge(challengeOf(header), param, index, err);
}
SipBool deleteAt(SipHeader* header, SipU32bit index, SipError* err)
{
    return sip_deleteAuthorizationParamAtIndexInChallenge(challengeOf(header), index, err);
}

ParamListAccess const challengeParams{
    .count = countIn,
    .getAt = getAt,
    .insertAt = insertAt,
    .deleteAt = deleteAt,
    .countName = "sip_getAuthorizationParamCountFromChallenge",
    .getAtName = "sip_getAuthorizationParamAtIndexFromChallenge",
    .getAtNameInSet = "sip_getAuthorizationParamAtIndexFromChallenge",
    .insertName = "sip_insertAuthorizationParamAtIndexInChallenge",
    .deleteName = "sip_deleteAuthorizationParamAtIndexInChallenge",
    .countLabel = "getParam",
    .newGoesLast = true,
};

} // namespace

HeaderParams digestParams(SipHeader* header, Who const& who)
{
    return HeaderParams(header, challengeParams, who);
}

char const* digestParam(SipHeader* header, Who const& who, char const* label)
{
    HeaderParams const params = digestParams(header, who);
    unsigned int index = 0;
    SipParam const* first = params.peek(label, index);
    return first ? params.firstValue(first, "getParam") : nullptr;
}

char* digestForm(char const* value, char quoted)
{
    return quoted ? getQuotedString(value) : getUnquotedString(value);
}

std::string nonceCountText(int count)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned int>(count));
    return text;
}

void appendDigestParam(CBrvStr& text, char const* label, char const* value)
{
    if (value)
        text << label << '=' << value << ',';
}

} // namespace sip::headers
