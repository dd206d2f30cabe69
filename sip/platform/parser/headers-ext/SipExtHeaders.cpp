#include <sip/platform/parser/headers-ext/SipExtHeaders.h>

#include <cstdlib>
#include <new>

using namespace sip::core;

namespace {

SipAddrSpec* cloneAddr(SipAddrSpec const* from)
{
    if (!from)
        return nullptr;
    auto* copy = new SipAddrSpec;
    sip_cloneSipAddrSpec(copy, from, nullptr);
    return copy;
}

SipGenericChallenge* cloneChallenge(SipGenericChallenge const* from)
{
    if (!from)
        return nullptr;
    auto* copy = new SipGenericChallenge;
    sip_cloneSipGenericChallenge(copy, from, nullptr);
    return copy;
}

} // namespace

SipTextHeader::~SipTextHeader()
{
    releaseHeapBlock(pValue);
}
void SipTextHeader::assign(SipTextHeader const& from)
{
    replaceText(pValue, copyText(from.pValue));
}

SipValueParamsHeader::~SipValueParamsHeader()
{
    releaseHeapBlock(pValue);
}
void SipValueParamsHeader::assign(SipValueParamsHeader const& from)
{
    replaceText(pValue, copyText(from.pValue));
    cloneParams(slParam, from.slParam);
}

void SipNameValueListHeader::assign(SipNameValueListHeader const& from)
{
    cloneNameValues(slNameValue, from.slNameValue);
}

SipAcceptHeader::~SipAcceptHeader()
{
    releaseHeapBlock(pMediaRange);
    releaseHeapBlock(pAcceptRange);
}
void SipAcceptHeader::assign(SipAcceptHeader const& from)
{
    replaceText(pMediaRange, copyText(from.pMediaRange));
    replaceText(pAcceptRange, copyText(from.pAcceptRange));
}

SipAcceptParamsHeader::~SipAcceptParamsHeader()
{
    releaseHeapBlock(pValue);
}
void SipAcceptParamsHeader::assign(SipAcceptParamsHeader const& from)
{
    replaceText(pValue, copyText(from.pValue));
    cloneNameValues(slParam, from.slParam);
}

SipWarningHeader::~SipWarningHeader()
{
    releaseHeapBlock(pAgent);
    releaseHeapBlock(pText);
}
void SipWarningHeader::assign(SipWarningHeader const& from)
{
    dCodeNum = from.dCodeNum;
    replaceText(pAgent, copyText(from.pAgent));
    replaceText(pText, copyText(from.pText));
}

SipReplacesHeader::~SipReplacesHeader()
{
    releaseHeapBlock(pCallid);
    releaseHeapBlock(pFromTag);
    releaseHeapBlock(pToTag);
}
void SipReplacesHeader::assign(SipReplacesHeader const& from)
{
    replaceText(pCallid, copyText(from.pCallid));
    replaceText(pFromTag, copyText(from.pFromTag));
    replaceText(pToTag, copyText(from.pToTag));
    cloneParams(slParam, from.slParam);
}

SipResourcePriorityHeader::~SipResourcePriorityHeader()
{
    releaseHeapBlock(pNamespace);
    releaseHeapBlock(pPriority);
}
void SipResourcePriorityHeader::assign(SipResourcePriorityHeader const& from)
{
    replaceText(pNamespace, copyText(from.pNamespace));
    replaceText(pPriority, copyText(from.pPriority));
}

SipHistoryInfoHeader::~SipHistoryInfoHeader()
{
    sip_freeSipAddrSpec(pAddrSpec);
    releaseHeapBlock(pDispName);
    releaseHeapBlock(pIndex);
}
void SipHistoryInfoHeader::assign(SipHistoryInfoHeader const& from)
{
    sip_freeSipAddrSpec(pAddrSpec);
    pAddrSpec = cloneAddr(from.pAddrSpec);
    replaceText(pDispName, copyText(from.pDispName));
    replaceText(pIndex, copyText(from.pIndex));
    cloneParams(slParam, from.slParam);
}

SipRackHeader::~SipRackHeader()
{
    releaseHeapBlock(pMethod);
}
void SipRackHeader::assign(SipRackHeader const& from)
{
    dRespNum = from.dRespNum;
    dCseqNum = from.dCseqNum;
    replaceText(pMethod, copyText(from.pMethod));
}

void SipDeltaSecondsHeader::assign(SipDeltaSecondsHeader const& from)
{
    dSec = from.dSec;
    cloneNameValues(slNameValue, from.slNameValue);
}

SipRetryAfterHeader::~SipRetryAfterHeader()
{
    releaseHeapBlock(pDate);
    releaseHeapBlock(pComment);
}
void SipRetryAfterHeader::assign(SipRetryAfterHeader const& from)
{
    dType = from.dType;
    dSec = from.dSec;
    replaceText(pDate, copyText(from.pDate));
    replaceText(pComment, copyText(from.pComment));
    cloneParams(slParam, from.slParam);
}

SipTimestampHeader::~SipTimestampHeader()
{
    releaseHeapBlock(pTime);
    releaseHeapBlock(pDelay);
}
void SipTimestampHeader::assign(SipTimestampHeader const& from)
{
    replaceText(pTime, copyText(from.pTime));
    replaceText(pDelay, copyText(from.pDelay));
}

SipGenericChallenge::~SipGenericChallenge()
{
    releaseHeapBlock(pScheme);
}

SipGenericCredential::~SipGenericCredential()
{
    if (dType == SipCredBasic)
        releaseHeapBlock(u.pBasic);
    else
        sip_freeSipGenericChallenge(u.pChallenge);
}

SipChallengeHeader::~SipChallengeHeader()
{
    sip_freeSipGenericChallenge(pChallenge);
}
void SipChallengeHeader::assign(SipChallengeHeader const& from)
{
    sip_freeSipGenericChallenge(pChallenge);
    pChallenge = cloneChallenge(from.pChallenge);
}

SipCredentialHeader::~SipCredentialHeader()
{
    sip_freeSipGenericCredential(pCredential);
}
void SipCredentialHeader::assign(SipCredentialHeader const& from)
{
    sip_freeSipGenericCredential(pCredential);
    pCredential = nullptr;
    if (from.pCredential) {
        pCredential = new SipGenericCredential;
        sip_cloneSipGenericCredential(pCredential, from.pCredential, nullptr);
    }
}

SipBool sip_initSipGenericChallenge(SipGenericChallenge** challenge, SipError* err)
{
    if (!challenge)
        return fail(err, E_INV_PARAM);
    *challenge = new (std::nothrow) SipGenericChallenge;
    return *challenge ? succeed(err) : fail(err, E_NO_MEMORY);
}

void sip_freeSipGenericChallenge(SipGenericChallenge* challenge)
{
    dropReference(challenge);
}

SipBool sip_cloneSipGenericChallenge(SipGenericChallenge* to, SipGenericChallenge const* from, SipError* err)
{
    if (!to || !from)
        return fail(err, E_INV_PARAM);
    if (to == from)
        return succeed(err);
    replaceText(to->pScheme, copyText(from->pScheme));
    cloneParams(to->slParam, from->slParam);
    return succeed(err);
}

SipBool sip_initSipGenericCredential(SipGenericCredential** credential, en_CredentialType type, SipError* err)
{
    if (!credential || (type != SipCredBasic && type != SipCredAuth))
        return fail(err, E_INV_PARAM);
    *credential = new (std::nothrow) SipGenericCredential;
    if (!*credential)
        return fail(err, E_NO_MEMORY);
    (*credential)->dType = type;
    return succeed(err);
}

void sip_freeSipGenericCredential(SipGenericCredential* credential)
{
    dropReference(credential);
}

SipBool sip_cloneSipGenericCredential(SipGenericCredential* to, SipGenericCredential const* from,
                                      SipError* err)
{
    if (!to || !from)
        return fail(err, E_INV_PARAM);
    if (to == from)
        return succeed(err);
    if (to->dType == SipCredBasic)
        releaseHeapBlock(to->u.pBasic);
    else
        sip_freeSipGenericChallenge(to->u.pChallenge);
    to->dType = from->dType;
    if (from->dType == SipCredBasic)
        to->u.pBasic = copyText(from->u.pBasic);
    else
        to->u.pChallenge = cloneChallenge(from->u.pChallenge);
    return succeed(err);
}
