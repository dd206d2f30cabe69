#include <sip/stack/CSipAddrSpec.h>

#include <sip/platform/parser/SipAddrExtra.h>
#include <sip/platform/parser/SipParam.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CSipAddrSpecEscaping.h>
#include <sip/stack/CoreErrors.h>
#include <sip/stack/StackDefaults.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

using stack::SipAddrSpecType;

unsigned long CSipAddrSpec::m_ulCurrentNb = 0;
unsigned long CSipAddrSpec::m_ulTotalNb = 0;
int CSipAddrSpec::m_iCSipAddrSpecCpt = 0;

namespace {

/// The core's kind of a sip, sips or other address; -1 for any other kind.
int coreKindOf(SipAddrSpecType type)
{
    switch (type) {
    case stack::SipAddrSpecSip:
        return SipAddrSipUri;
    case stack::SipAddrSpecSips:
        return SipAddrSipSUri;
    case stack::SipAddrSpecOther:
        return SipAddrReqUri;
    default:
        return -1;
    }
}

} // namespace

int CSipAddrSpec::updateInstCount()
{
    m_iCSipAddrSpecCpt = m_iCSipAddrSpecCpt >= 256 ? 0 : m_iCSipAddrSpecCpt + 1;
    return m_iCSipAddrSpecCpt;
}

unsigned int CSipAddrSpec::getInstNumber() const
{
    return INST_BASE + m_uiInstCpt;
}

CSipAddrSpec::CSipAddrSpec(Counted)
{
    ++m_ulCurrentNb;
    ++m_ulTotalNb;
    m_uiInstCpt = static_cast<unsigned int>(updateInstCount());
}

CSipAddrSpec::CSipAddrSpec(SipAddrSpecType type) : CSipAddrSpec(Counted{})
{
    int const kind = coreKindOf(type);
    if (kind < 0) {
        trace("CSipAddrSpec()", "Invalid type");
        return;
    }
    SipError error = E_NO_ERROR;
    SipAddrSpec* address = nullptr;
    if (!sip_initSipAddrSpec(&address, static_cast<en_AddrType>(kind), &error)) {
        alarm(ALARM_INIT_FAILED, "CSipAddrSpec", "sip_initSipAddrSpec", error);
        return;
    }
    hold(address);
}

CSipAddrSpec::CSipAddrSpec(SipAddrSpecType type, char const* user, char const* password, char const* host,
                           int const& port)
    : CSipAddrSpec(Counted{})
{
    if (type != stack::SipAddrSpecSip && type != stack::SipAddrSpecSips) {
        trace("CSipAddrSpec", "Invalid type");
        return;
    }
    SipError error = E_NO_ERROR;
    SipAddrSpec* address = nullptr;
    if (!sip_initSipAddrSpec(&address, static_cast<en_AddrType>(coreKindOf(type)), &error)) {
        alarm(ALARM_INIT_FAILED, "CSipAddrSpec", "sip_initSipAddrSpec(SipAddrSipUri)", error);
        return;
    }
    hold(address);
    // This class's own setters: a derived class is not built yet.
    if (user)
        CSipAddrSpec::setUser(user, 0);
    if (password)
        CSipAddrSpec::setPassword(password, 0);
    if (host)
        CSipAddrSpec::setHost(host);
    if (port != stack::DEFAULT_SIP_PORT)
        CSipAddrSpec::setPort(port);
}

CSipAddrSpec::CSipAddrSpec(char const* text) : CSipAddrSpec(Counted{})
{
    std::string_view const uri = text ? text : "";
    if (uri.empty() || uri == "sip:" || uri == "sips:" || stack::uri::hasLineBreak(text)) {
        trace("CSipAddrSpec", "Invalid parameter");
        return;
    }
    SipError error = E_NO_ERROR;
    if (uri.starts_with("sip:") || uri.starts_with("sips:")) {
        SipAddrSpec* address = nullptr;
        if (!sip_setAddrSpecFromString(&address, text, &error)) {
            sip_freeSipAddrSpec(address);
            alarm(ALARM_CORE_FAILED, "CSipAddrSpec", "sip_setAddrSpecFromString", error);
            return;
        }
        hold(address);
        return;
    }
    SipAddrSpec* address = nullptr;
    if (!sip_initSipAddrSpec(&address, SipAddrReqUri, &error)) {
        alarm(ALARM_INIT_FAILED, "CSipAddrSpec", "sip_initSipAddrSpec", error);
        return;
    }
    char* copy = strdup(text);
    if (!sip_setUriInAddrSpec(address, copy, &error)) {
        std::free(copy);
        sip_freeSipAddrSpec(address);
        alarm(ALARM_CORE_FAILED, "CSipAddrSpec", "sip_setUriInAddrSpec", error);
        return;
    }
    hold(address);
}

CSipAddrSpec::CSipAddrSpec(CSipAddrSpec const& other) : CSipAddrSpec(Counted{})
{
    copy(other);
}

CSipAddrSpec::CSipAddrSpec(SipAddrSpec const* address) : CSipAddrSpec(Counted{})
{
    if (!address) {
        trace("CSipAddrSpec", "pcSipAddrSpec parameter is not valid");
        return;
    }
    auto* shared = const_cast<SipAddrSpec*>(address);
    ++shared->dRefCount;
    hold(shared);
}

CSipAddrSpec::CSipAddrSpec(CSipAddrSpec const* other) : CSipAddrSpec(Counted{})
{
    if (!other || !other->m_pSipAddrSpec) {
        trace("CSipAddrSpec(pcSipAddrSpec)", "pcSipAddrSpec parameter is not valid");
        return;
    }
    ++other->m_pSipAddrSpec->dRefCount;
    hold(other->m_pSipAddrSpec);
}

CSipAddrSpec::~CSipAddrSpec()
{
    --m_ulCurrentNb;
    release();
}

// Objects come and go by the dozen with every message, most holding a shared address or none: the
// reference goes through the core's inline drop, which is what sip_freeSipAddrSpec does, without a call.
void CSipAddrSpec::hold(SipAddrSpec* address)
{
    if (m_pSipAddrSpec != address)
        sip::core::dropReference(m_pSipAddrSpec);
    m_pSipAddrSpec = address;
}

void CSipAddrSpec::release()
{
    sip::core::dropReference(m_pSipAddrSpec);
    m_pSipAddrSpec = nullptr;
}

void CSipAddrSpec::dropCaches()
{
    m_plainUser.reset();
    m_plainPassword.reset();
    m_plainHeaders.reset();
}

void CSipAddrSpec::shareView(bool holderPresent, SipAddrSpec* address)
{
    if (!holderPresent) {
        trace("CSipAddrSpec", "Invalid parameter");
        return;
    }
    if (!address) {
        trace("CSipAddrSpec", "Invalid addr-spec in parameter");
        return;
    }
    ++address->dRefCount;
    hold(address);
}

void CSipAddrSpec::copy(CSipAddrSpec const& other)
{
    if (&other == this)
        return;
    // The new address is made before the old one goes, so that a copy of a view of the same address
    // reads it whole.
    SipError error = E_NO_ERROR;
    SipAddrSpec* address = nullptr;
    if (!sip_initSipAddrSpec(&address, SipAddrAny, &error)) {
        release();
        dropCaches();
        alarm(ALARM_INIT_FAILED, "copy", "sip_initSipAddrSpec", error);
        return;
    }
    if (!sip_cloneSipAddrSpec(address, other.m_pSipAddrSpec, &error)) {
        sip_freeSipAddrSpec(address);
        address = nullptr;
        SIP_TRACE(TRACE_STACK, "%4x [CSipAddrSpec::copy] sip_cloneSipAddrSpec FAILED => %s", getInstNumber(),
                  stack::getVoziruErrorAsString(error));
    }
    hold(address);
    dropCaches();
}

CSipAddrSpec& CSipAddrSpec::operator=(CSipAddrSpec const& other)
{
    if (&other != this)
        copy(other);
    return *this;
}

int CSipAddrSpec::getSipAddrSpec(SipAddrSpec* out) const
{
    if (!m_pSipAddrSpec) {
        trace("getSipAddrSpec", "Internal structure is not valid");
        return -1;
    }
    SipError error = E_NO_ERROR;
    if (!sip_cloneSipAddrSpec(out, m_pSipAddrSpec, &error)) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipAddrSpec::getSipAddrSpec] sip_cloneSipAddrSpec FAILED => %s",
                  getInstNumber(), stack::getVoziruErrorAsString(error));
        return -1;
    }
    return 0;
}

SipAddrSpecType CSipAddrSpec::getType() const
{
    if (!m_pSipAddrSpec) {
        trace("getType", "Internal structure is not valid");
        return stack::SipAddrSpecNone;
    }
    switch (m_pSipAddrSpec->dType) {
    case SipAddrSipUri:
        return stack::SipAddrSpecSip;
    case SipAddrSipSUri:
        return stack::SipAddrSpecSips;
    case SipAddrReqUri:
        return stack::SipAddrSpecOther;
    default:
        return stack::SipAddrSpecNone;
    }
}

int CSipAddrSpec::setType(SipAddrSpecType type) const
{
    if (!m_pSipAddrSpec) {
        trace("setType", "Internal structure is not valid");
        return -1;
    }
    if (type != stack::SipAddrSpecSip && type != stack::SipAddrSpecSips)
        return -1;
    // The kind of an other URI says that the address holds a text, not a URL: it is not switched.
    if (m_pSipAddrSpec->dType != SipAddrSipUri && m_pSipAddrSpec->dType != SipAddrSipSUri) {
        trace("setType", "Invalid addr-spec type");
        return -1;
    }
    m_pSipAddrSpec->dType = static_cast<en_AddrType>(coreKindOf(type));
    return 0;
}

char const* CSipAddrSpec::getAbsoluteURI() const
{
    if (!m_pSipAddrSpec) {
        trace("getAbsoluteURI", "Internal structure is not valid");
        return nullptr;
    }
    if (m_pSipAddrSpec->dType != SipAddrReqUri) {
        trace("getAbsoluteURI", "Invalid addr-spec type");
        return nullptr;
    }
    return m_pSipAddrSpec->u.pUri;
}

void CSipAddrSpec::setClientData(void* data)
{
    if (data && m_pClientData)
        trace("setClientData", "WARNING ! Previous client data is not NULL");
    m_pClientData = data;
}

SipUrl* CSipAddrSpec::url() const
{
    if (!m_pSipAddrSpec ||
        (m_pSipAddrSpec->dType != SipAddrSipUri && m_pSipAddrSpec->dType != SipAddrSipSUri))
        return nullptr;
    return m_pSipAddrSpec->u.pSipUrl;
}

int CSipAddrSpec::checkType()
{
    if (m_pSipAddrSpec->dType != SipAddrSipUri && m_pSipAddrSpec->dType != SipAddrSipSUri) {
        trace("checkType", "Invalid addr-spec type");
        return -1;
    }
    if (m_pSipAddrSpec->u.pSipUrl)
        return 0;
    SipError error = E_NO_ERROR;
    if (!sip_initSipUrl(&m_pSipAddrSpec->u.pSipUrl, &error)) {
        alarm(ALARM_INIT_FAILED, "checkType", "sip_initSipUrl", error);
        release();
        return -1;
    }
    return 0;
}

void CSipAddrSpec::alarm(int level, char const* operation, char const* function, SipError error) const
{
    send_alarm(level, "%4x [CSipAddrSpec::%s] %s FAILED => %s", getInstNumber(), operation, function,
               stack::getVoziruErrorAsString(error));
}

void CSipAddrSpec::trace(char const* operation, char const* text) const
{
    SIP_TRACE(TRACE_STACK, "%4x [CSipAddrSpec::%s] %s", getInstNumber(), operation, text);
}

// --- user, password, host and port ---

int CSipAddrSpec::setUserInfo(char const* operation, char const* text, char escaped,
                              stack::uri::Component component, std::optional<std::string>& cache,
                              SipBool (*set)(SipUrl*, char*, SipError*), char const* function)
{
    if (!m_pSipAddrSpec) {
        trace(operation, "Internal structure is not valid");
        return -1;
    }
    if (stack::uri::hasLineBreak(text))
        return -1;
    // Taken before anything changes: the text may be this object's own cache.
    std::optional<std::string> const given =
        stack::uri::isEmpty(text) ? std::nullopt : std::optional<std::string>(text);
    if (checkType() != 0)
        return -1;
    cache.reset();
    char* forCore = nullptr;
    if (given) {
        bool const plain = escaped == 0;
        forCore = strdup(plain ? stack::uri::escape(*given, component).c_str() : given->c_str());
        if (plain)
            cache = given;
    }
    SipError error = E_NO_ERROR;
    if (!set(m_pSipAddrSpec->u.pSipUrl, forCore, &error)) {
        std::free(forCore);
        cache.reset();
        alarm(ALARM_CORE_FAILED, operation, function, error);
        return -1;
    }
    return 0;
}

char const* CSipAddrSpec::getUserInfo(char const* operation, char plain, std::optional<std::string>& cache,
                                      char* SipUrl::*field) const
{
    if (!m_pSipAddrSpec) {
        trace(operation, "Internal structure is not valid");
        return nullptr;
    }
    SipUrl const* const sipUrl = url();
    if (!sipUrl) {
        if (m_pSipAddrSpec->dType != SipAddrSipUri && m_pSipAddrSpec->dType != SipAddrSipSUri)
            trace(operation, "Invalid addr-spec type");
        return nullptr;
    }
    char const* const stored = sipUrl->*field;
    if (!stored)
        return nullptr;
    if (!plain)
        return stored;
    if (!cache)
        cache = stack::uri::unescape(stored);
    return cache->c_str();
}

int CSipAddrSpec::setUser(char const* user, char escaped)
{
    return setUserInfo("setUser", user, escaped, stack::uri::Component::user, m_plainUser, sip_setUserInUrl,
                       "sip_setUserInUrl");
}

int CSipAddrSpec::setUserWithEscapedChars(char const* user)
{
    return setUser(user, 1);
}

char const* CSipAddrSpec::getUser(char plain) const
{
    return getUserInfo("getUser", plain, m_plainUser, &SipUrl::pUser);
}

char const* CSipAddrSpec::getUserWithEscapedChars() const
{
    return getUser(0);
}

int CSipAddrSpec::setPassword(char const* password, char escaped)
{
    return setUserInfo("setPassword", password, escaped, stack::uri::Component::password, m_plainPassword,
                       sip_setPasswordInUrl, "sip_setPasswordInUrl");
}

int CSipAddrSpec::setPasswordWithEscapedChars(char const* password)
{
    return setPassword(password, 1);
}

char const* CSipAddrSpec::getPassword(char plain) const
{
    return getUserInfo("getPassword", plain, m_plainPassword, &SipUrl::pPassword);
}

char const* CSipAddrSpec::getPasswordWithEscapedChars() const
{
    return getPassword(0);
}

int CSipAddrSpec::setHost(char const* host)
{
    if (!m_pSipAddrSpec) {
        trace("setHost", "Internal structure is not valid");
        return -1;
    }
    if (stack::uri::hasLineBreak(host))
        return -1;
    // A block of the core's own, as the core's texts are (it may still be given to `free`).
    char* forCore = stack::uri::isEmpty(host) ? nullptr : sip::core::copyText(host);
    if (checkType() != 0) {
        std::free(forCore);
        return -1;
    }
    SipError error = E_NO_ERROR;
    if (!sip_setHostInUrl(m_pSipAddrSpec->u.pSipUrl, forCore, &error)) {
        std::free(forCore);
        alarm(ALARM_CORE_FAILED, "setHost", "sip_setHostInUrl", error);
        return -1;
    }
    return 0;
}

char const* CSipAddrSpec::getHost() const
{
    if (!m_pSipAddrSpec) {
        trace("getHost", "Internal structure is not valid");
        return nullptr;
    }
    if (m_pSipAddrSpec->dType != SipAddrSipUri && m_pSipAddrSpec->dType != SipAddrSipSUri) {
        trace("getHost", "Invalid addr-spec type");
        return nullptr;
    }
    SipUrl const* const sipUrl = url();
    return sipUrl ? sipUrl->pHost : nullptr;
}

int CSipAddrSpec::setPort(int const& port)
{
    int const wanted = port;
    if (!m_pSipAddrSpec) {
        trace("setPort", "Internal structure is not valid");
        return -1;
    }
    if (checkType() != 0)
        return -1;
    int const value = wanted >= 0 && wanted <= 65535 ? wanted : stack::DEFAULT_SIP_PORT;
    bool const sips = m_pSipAddrSpec->dType == SipAddrSipSUri;
    SipUrl* const sipUrl = m_pSipAddrSpec->u.pSipUrl;
    SipError error = E_NO_ERROR;
    if (value == (sips ? stack::DEFAULT_SIPS_PORT : stack::DEFAULT_SIP_PORT)) {
        if (sipUrl->dPort) {
            void* written = sipUrl->dPort;
            if (!sip_memfree(SIP_MEM_URL_PORT, &written, &error)) {
                alarm(ALARM_CORE_FAILED, "setPort", "sip_memfree", error);
                return -1;
            }
            sipUrl->dPort = nullptr;
        }
        return 0;
    }
    if (!sip_setPortInUrl(sipUrl, static_cast<SipU16bit>(value), &error)) {
        alarm(ALARM_CORE_FAILED, "setPort", "sip_setPortInUrl", error);
        return -1;
    }
    return 0;
}

int CSipAddrSpec::getPort() const
{
    if (!m_pSipAddrSpec) {
        trace("getPort", "Internal structure is not valid");
        return stack::DEFAULT_SIP_PORT;
    }
    switch (m_pSipAddrSpec->dType) {
    case SipAddrSipUri:
    case SipAddrSipSUri: {
        SipUrl const* const sipUrl = url();
        if (sipUrl && sipUrl->dPort)
            return *sipUrl->dPort;
        return m_pSipAddrSpec->dType == SipAddrSipSUri ? stack::DEFAULT_SIPS_PORT : stack::DEFAULT_SIP_PORT;
    }
    default:
        trace("getPort", "Invalid addr-spec type");
        return stack::DEFAULT_SIP_PORT;
    }
}

int CSipAddrSpec::IsPortPresent() const
{
    SipUrl const* const sipUrl = url();
    return sipUrl && sipUrl->dPort ? 1 : 0;
}
