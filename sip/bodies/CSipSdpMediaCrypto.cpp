/*
 * Wraps one reference-counted SdpCrypto, so that callers can read and edit its tag, suite, key,
 * lifetime and MKI without handling the core's memory rules. The constructors either share a
 * structure or clone one; `makeCopyOf` does the cloning for both the copy constructor and `copy`.
 * Text edits run through `setText`, which refuses line breaks and frees the text it replaces.
 * Getters answer with a default when no structure is held, and the comparison relies on that. A
 * number drawn from a class-wide counter marks the traces of an object.
 */
#include <sip/bodies/CSipSdpMediaCrypto.h>

#include <sip/bodies/CSipMediaDescription.h>
#include <sip/platform/support/SameText.h>

#include <cstring>

namespace {
constexpr int maxInstNumber = 256;
} // namespace

// Counts up to `maxInstNumber` inclusive and then wraps: 255 gives 256, 256 gives 0, 0 gives 1.
// Numbers repeat after 257 calls, so they help to follow traces but are no unique key.
int CSipSdpMediaCrypto::updateInstCount()
{
    m_iCSipSdpMediaCryptoCpt = m_iCSipSdpMediaCryptoCpt < maxInstNumber ? m_iCSipSdpMediaCryptoCpt + 1 : 0;
    return m_iCSipSdpMediaCryptoCpt;
}

void CSipSdpMediaCrypto::traceBirth() const
{
    SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::CSipSdpMediaCrypto]", m_iInstNumber);
}

CSipSdpMediaCrypto::CSipSdpMediaCrypto() : m_iInstNumber(updateInstCount())
{
    traceBirth();
    SipError err = E_NO_ERROR;
    sip_initSdpCrypto(m_pSdpCrypto.out(), &err);
}

CSipSdpMediaCrypto::CSipSdpMediaCrypto(SdpCrypto* crypto) : m_iInstNumber(updateInstCount())
{
    traceBirth();
    m_pSdpCrypto.shareFrom(crypto);
}

// The argument's form decides: passing `&a` shares the structure of `a`, passing `a` itself clones
// it. A null pointer leaves the wrapper without a structure.
CSipSdpMediaCrypto::CSipSdpMediaCrypto(CSipSdpMediaCrypto const* other) : m_iInstNumber(updateInstCount())
{
    traceBirth();
    if (other)
        m_pSdpCrypto.shareFrom(other->m_pSdpCrypto.get());
}

// The clone draws an instance number of its own, so its traces stay apart from those of `other`.
CSipSdpMediaCrypto::CSipSdpMediaCrypto(CSipSdpMediaCrypto const& other)
    : InstanceCount(other), m_iInstNumber(updateInstCount())
{
    traceBirth();
    makeCopyOf(other.m_pSdpCrypto.get());
}

CSipSdpMediaCrypto::CSipSdpMediaCrypto(CSipMediaDescription const* media, unsigned int index)
    : m_iInstNumber(updateInstCount())
{
    traceBirth();
    SdpCrypto* crypto = nullptr;
    // `reset` takes over a reference that the getter has already counted, where `shareFrom` in the
    // other constructors counts a new one; sharing here would leave one reference too many. Null
    // media or a failing getter leaves the wrapper without a structure.
    if (media && media->getCryptoAtIndex(index, crypto) == 0)
        m_pSdpCrypto.reset(crypto); // the reference that the getter gave
}

CSipSdpMediaCrypto::~CSipSdpMediaCrypto()
{
    SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::~CSipSdpMediaCrypto]", m_iInstNumber);
    if (m_pSdpCrypto) {
        m_pSdpCrypto.reset();
        SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::~CSipSdpMediaCrypto] sip_freeSdpCrypto",
                  m_iInstNumber);
    }
}

void CSipSdpMediaCrypto::makeCopyOf(SdpCrypto const* source)
{
    // The new structure is made before the old one goes: the source may be the one held. A source
    // that cannot be cloned leaves the new structure empty.
    SdpCrypto* fresh = nullptr;
    SipError err = E_NO_ERROR;
    if (sip_initSdpCrypto(&fresh, &err) && source)
        sdp_cloneSdpCrypto(fresh, source, &err);
    // Only this wrapper's reference on the old structure goes, so whoever shares it keeps its
    // content. Text pointers taken earlier from the getters belong to that old structure and end
    // with its last reference.
    m_pSdpCrypto.reset(fresh);
}

void CSipSdpMediaCrypto::copy(CSipSdpMediaCrypto const& other)
{
    // Without this test, copying an object onto itself would swap a shared structure for a private
    // clone and silently end the sharing.
    if (&other != this)
        makeCopyOf(other.m_pSdpCrypto.get());
}

CSipSdpMediaCrypto& CSipSdpMediaCrypto::operator=(CSipSdpMediaCrypto const& other)
{
    copy(other);
    return *this;
}

int CSipSdpMediaCrypto::setText(char* SdpCrypto::*field, char const* text)
{
    // The crypto is written into the SDP text as it stands: a line break would add a line.
    if (!m_pSdpCrypto || sip::bodies::breaksLine(text))
        return -1;
    // The copy is made before the old text is freed, so `text` may be the field's current value,
    // as in `setMki(getMki())`. The exchange also means that the structure never points at freed
    // memory.
    char* copy = sip::bodies::heapCopy(text);
    std::free(std::exchange(m_pSdpCrypto.get()->*field, copy));
    return 0;
}

int CSipSdpMediaCrypto::getTag() const
{
    SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::getTag]", m_iInstNumber);
    // 0 also stands for "no structure", so a caller that must tell the two apart asks
    // `getCoreSdpCrypto`.
    return m_pSdpCrypto ? m_pSdpCrypto->dTag : 0;
}

int CSipSdpMediaCrypto::setTag(int tag)
{
    SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::setTag] %d", m_iInstNumber, tag);
    if (!m_pSdpCrypto)
        return -1;
    m_pSdpCrypto->dTag = tag;
    return 0;
}

char const* CSipSdpMediaCrypto::getCryptoSuite() const
{
    SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::getCryptoSuite]", m_iInstNumber);
    return m_pSdpCrypto ? m_pSdpCrypto->pCryptoSuite : nullptr;
}

int CSipSdpMediaCrypto::setCryptoSuite(char const* suite)
{
    SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::setCryptoSuite] %s", m_iInstNumber, suite ? suite : "");
    return setText(&SdpCrypto::pCryptoSuite, suite);
}

char const* CSipSdpMediaCrypto::getKeySalt() const
{
    SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::getKeySalt]", m_iInstNumber);
    return m_pSdpCrypto ? m_pSdpCrypto->pKeySalt : nullptr;
}

int CSipSdpMediaCrypto::setKeySalt(char const* keySalt)
{
    // Unlike the traces of the suite and the MKI, this one leaves the value out, because it is key
    // material.
    SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::setKeySalt]", m_iInstNumber);
    return setText(&SdpCrypto::pKeySalt, keySalt);
}

int CSipSdpMediaCrypto::getLifetime() const
{
    SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::getLifetime]", m_iInstNumber);
    return m_pSdpCrypto ? m_pSdpCrypto->dLifetime : -1;
}

int CSipSdpMediaCrypto::setLifetime(int lifetime)
{
    SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::setLifetime] %d", m_iInstNumber, lifetime);
    if (!m_pSdpCrypto)
        return -1;
    m_pSdpCrypto->dLifetime = lifetime;
    return 0;
}

char const* CSipSdpMediaCrypto::getMki() const
{
    SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::getMki]", m_iInstNumber);
    return m_pSdpCrypto ? m_pSdpCrypto->pMki : nullptr;
}

int CSipSdpMediaCrypto::setMki(char const* mki)
{
    SIP_TRACE(TRACE_STACK, "%4x [CSipSdpMediaCrypto::setMki] %s", m_iInstNumber, mki ? mki : "");
    return setText(&SdpCrypto::pMki, mki);
}

int CSipSdpMediaCrypto::appendSessionParam(char const* param)
{
    if (!m_pSdpCrypto || !param || sip::bodies::breaksLine(param))
        return -1;
    // The list takes over the copy when the append succeeds; only on failure does it still belong
    // here and get freed.
    char* copy = sip::bodies::heapCopy(param);
    SipError err = E_NO_ERROR;
    if (sip_listAppend(&m_pSdpCrypto->slSessionParam, copy, &err))
        return 0;
    std::free(copy);
    send_alarm(ALARM_CORE_FAILED, "%4x [CSipSdpMediaCrypto::%s] %s FAILED => %s", m_iInstNumber,
               "appendSessionParam", "sip_listAppend", stack::getVoziruErrorAsString(err));
    return -1;
}

int CSipSdpMediaCrypto::setUnauthenticatedSrtp()
{
    return appendSessionParam("UNAUTHENTICATED_SRTP");
}

void CSipSdpMediaCrypto::dump(CBrvStr* out) const
{
    // Tag 1, suite AES_CM_128_HMAC_SHA1_80, key-salt KEY, lifetime 20 and MKI 1:4 give "a=crypto:1
    // AES_CM_128_HMAC_SHA1_80 inline:KEY|2^20|1:4". With `withKey` false the " inline:KEY" part
    // drops out and the rest stays.
    auto form = [this](bool withKey) {
        CBrvStr text;
        text << "a=crypto:" << getTag() << " " << getCryptoSuite();
        char const* keySalt = getKeySalt();
        if (withKey && keySalt && *keySalt)
            text << " inline:" << keySalt;
        if (int const lifetime = getLifetime(); lifetime != -1)
            text << "|2^" << lifetime;
        if (char const* mki = getMki(); mki && *mki)
            text << "|" << mki;
        return text;
    };
    if (out) {
        *out = form(true);
        return;
    }
    // The level is tested first so that no text is built when nobody would see it.
    if (isTraceEnabled(TRACE_STACK)) {
        CBrvStr const text = form(false);
        trace_out("%4x [CSipSdpMediaCrypto::dump] %s", m_iInstNumber, text.chars());
    }
}

int operator==(CSipSdpMediaCrypto const& a, CSipSdpMediaCrypto const& b)
{
    // Because of the getters' defaults, a wrapper without a structure compares as tag 0, lifetime
    // -1 and absent texts. Two such wrappers are equal, and so is one that holds a structure with
    // just those values.
    return a.getTag() == b.getTag() && a.getLifetime() == b.getLifetime() &&
                   sameText(a.getCryptoSuite(), b.getCryptoSuite()) &&
                   sameText(a.getKeySalt(), b.getKeySalt()) && sameText(a.getMki(), b.getMki())
               ? 1
               : 0;
}

int operator!=(CSipSdpMediaCrypto const& a, CSipSdpMediaCrypto const& b)
{
    return a == b ? 0 : 1;
}
