#include <sip/stack/CSipTelUrl.h>

#include <sip/platform/support/SameText.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <strings.h>

unsigned long CSipTelUrl::m_ulCurrentNb = 0;
unsigned long CSipTelUrl::m_ulTotalNb = 0;
int CSipTelUrl::m_iCSipTelCpt = 0;

int CSipTelUrl::updateInstCount()
{
    m_iCSipTelCpt = m_iCSipTelCpt >= 256 ? 0 : m_iCSipTelCpt + 1;
    return m_iCSipTelCpt;
}

unsigned int CSipTelUrl::getInstNumber() const
{
    return INST_BASE + m_uiInstCpt;
}

CSipTelUrl::CSipTelUrl(Counted)
{
    ++m_ulCurrentNb;
    ++m_ulTotalNb;
    m_uiInstCpt = static_cast<unsigned int>(updateInstCount());
}

CSipTelUrl::CSipTelUrl() : CSipTelUrl(Counted{})
{
    SipError error = E_NO_ERROR;
    if (!sip_initTelUrl(&m_pTelUrl, &error)) {
        m_pTelUrl = nullptr;
        alarm(ALARM_INIT_FAILED, "CSipTelUrl", "sip_initTelUrl", error);
    }
}

CSipTelUrl::CSipTelUrl(TelUrl const* tel) : CSipTelUrl(Counted{})
{
    if (!tel) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipTel::CSipTel] pcTelUrl parameter is not valid", getInstNumber());
        return;
    }
    m_pTelUrl = const_cast<TelUrl*>(tel);
    ++m_pTelUrl->dRefCount;
}

CSipTelUrl::CSipTelUrl(CSipTelUrl const& other) : CSipTelUrl(&other) {}

CSipTelUrl::CSipTelUrl(CSipTelUrl const* other) : CSipTelUrl(Counted{})
{
    SipError error = E_NO_ERROR;
    TelUrl* tel = nullptr;
    if (!sip_initTelUrl(&tel, &error)) {
        alarm(ALARM_INIT_FAILED, "CSipTelUrl", "sip_initTelUrl", error);
        return;
    }
    if (!sip_cloneTelUrl(tel, other ? other->m_pTelUrl : nullptr, &error)) {
        sip_freeTelUrl(tel);
        alarm(ALARM_INIT_FAILED, "CSipTelUrl", "sip_cloneTelUrl", error);
        return;
    }
    m_pTelUrl = tel;
}

CSipTelUrl::CSipTelUrl(CSipAddrSpec uri) : CSipTelUrl(Counted{})
{
    if (!uri.isTelUrl()) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipTelUrl::CSipTelUrl] SipAddrSpec is not having a Tel Url \n",
                  getInstNumber());
        return;
    }
    SipError error = E_NO_ERROR;
    TelUrl* tel = nullptr;
    if (!sip_initTelUrl(&tel, &error)) {
        alarm(ALARM_INIT_FAILED, "CSipTelUrl", "sip_initTelUrl", error);
        return;
    }
    if (!sip_getTelUrlFromAddrSpec(uri.getCoreAddrSpec(), &tel, &error)) {
        sip_freeTelUrl(tel);
        alarm(ALARM_INIT_FAILED, "CSipTelUrl", "sip_getTelUrlFromAddrSpec", error);
        return;
    }
    m_pTelUrl = tel;
}

CSipTelUrl::~CSipTelUrl()
{
    --m_ulCurrentNb;
    release();
}

void CSipTelUrl::release()
{
    sip_freeTelUrl(m_pTelUrl);
    m_pTelUrl = nullptr;
}

void CSipTelUrl::copy(CSipTelUrl const& other)
{
    if (&other == this)
        return;
    // The new structure is made before the old one goes: the other may share it.
    SipError error = E_NO_ERROR;
    TelUrl* tel = nullptr;
    if (!sip_initTelUrl(&tel, &error)) {
        release();
        alarm(ALARM_INIT_FAILED, "copy", "sip_initTelUrl", error);
        return;
    }
    if (!sip_cloneTelUrl(tel, other.m_pTelUrl, &error)) {
        sip_freeTelUrl(tel);
        tel = nullptr;
        SIP_TRACE(TRACE_STACK, "%4x [CSipTelUrl::%s] %s FAILED => %s", getInstNumber(), "copy",
                  "sip_cloneTelUrl", stack::getVoziruErrorAsString(error));
    }
    release();
    m_pTelUrl = tel;
}

CSipTelUrl& CSipTelUrl::operator=(CSipTelUrl const& other)
{
    if (&other != this)
        copy(other);
    return *this;
}

int CSipTelUrl::isValid() const
{
    return m_pTelUrl ? 1 : 0;
}

void CSipTelUrl::alarm(int level, char const* operation, char const* function, SipError error) const
{
    send_alarm(level, "%4x [CSipTelUrl::%s] %s FAILED => %s", getInstNumber(), operation, function,
               stack::getVoziruErrorAsString(error));
}

// --- comparison ---

namespace {

/// A number without its visual separators (RFC 3966, 4).
std::string digitsOf(char const* number)
{
    std::string digits = number ? number : "";
    std::erase_if(digits, [](char c) { return c == '-' || c == '.' || c == '(' || c == ')'; });
    return digits;
}

bool sameTexts(SipList const& a, SipList const& b)
{
    return std::equal(
        a.elements.begin(), a.elements.end(), b.elements.begin(), b.elements.end(),
        [](void* x, void* y) { return sameTextIgnoringCase(static_cast<char*>(x), static_cast<char*>(y)); });
}

bool sameParam(SipParam const& a, SipParam const& b)
{
    return sameTextIgnoringCase(a.pName, b.pName) && sameTexts(a.slValue, b.slValue);
}

/// The same parameters, in any order.
bool sameParams(SipList const& a, SipList const& b)
{
    if (a.elements.size() != b.elements.size())
        return false;
    return std::all_of(a.elements.begin(), a.elements.end(), [&b](void* x) {
        return std::any_of(b.elements.begin(), b.elements.end(), [x](void* y) {
            return sameParam(*static_cast<SipParam const*>(x), *static_cast<SipParam const*>(y));
        });
    });
}

template <class Num> bool sameNumber(Num const* a, Num const* b, char* Num::*digits)
{
    if (!a || !b)
        return !a && !b;
    return digitsOf(a->*digits) == digitsOf(b->*digits) &&
           digitsOf(a->pIsdnSubAddr) == digitsOf(b->pIsdnSubAddr) &&
           sameTextIgnoringCase(a->pPostDial, b->pPostDial) &&
           sameTexts(a->slAreaSpecifier, b->slAreaSpecifier) && sameParams(a->slParams, b->slParams);
}

} // namespace

int CSipTelUrl::operator==(CSipTelUrl const& other)
{
    if (!isValid() || !other.isValid()) {
        SIP_TRACE(TRACE_STACK, "[CSipTelUrl:operator==] Invalidity");
        return 0;
    }
    TelUrl const& a = *m_pTelUrl;
    TelUrl const& b = *other.m_pTelUrl;
    return sameNumber(a.pGlobal, b.pGlobal, &TelGlobalNum::pBaseNo) &&
                   sameNumber(a.pLocal, b.pLocal, &TelLocalNum::pLocalPhoneDigit)
               ? 1
               : 0;
}

int CSipTelUrl::operator!=(CSipTelUrl const& other)
{
    return *this == other ? 0 : 1;
}
