// The URI as one text: formed by the core, replaced from a text, printed.

#include <sip/stack/CSipAddrSpec.h>

#include <sip/platform/support/Trace.h>
#include <sip/stack/ScratchBuffer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

/// What the print-out shows in place of a password.
constexpr char MASKED_PASSWORD[] = "****";

/// The core's text of a sip or sips address, formed in the shared buffer.
bool formSipText(SipAddrSpec const* address, std::string& out, SipError& error)
{
    error = E_NO_MEMORY;
    auto const text = stack::formInScratchBuffer(
        [&](char* limit, char** cursor) { return sip_formAddrSpec(limit, cursor, address, &error); });
    if (!text)
        return false;
    out.assign(*text);
    return true;
}

/// The text of a sip or sips address with its password masked, formed from a copy of the core
/// address so that no object is counted for it; empty when it cannot be formed.
std::string maskedText(SipAddrSpec const* address)
{
    std::string text;
    SipAddrSpec* copy = nullptr;
    SipError error = E_NO_ERROR;
    if (sip_initSipAddrSpec(&copy, SipAddrAny, &error) && sip_cloneSipAddrSpec(copy, address, &error)) {
        char* const mask = strdup(MASKED_PASSWORD);
        if (!sip_setPasswordInUrl(copy->u.pSipUrl, mask, &error))
            std::free(mask);
        else if (!formSipText(copy, text, error))
            text.clear();
    }
    sip_freeSipAddrSpec(copy);
    return text;
}

} // namespace

int CSipAddrSpec::getAddrSpecAsString(CBrvStr& out, char append) const
{
    if (!m_pSipAddrSpec) {
        trace("getAddrSpecAsString", "Internal structure is not valid");
        return -1;
    }
    if (!append)
        out.clear();
    SIP_TRACE(TRACE_STACK, "%4x [CSipAddrSpec::getAddrSpecAsString]", getInstNumber());
    switch (m_pSipAddrSpec->dType) {
    case SipAddrSipUri:
    case SipAddrSipSUri: {
        std::string text;
        SipError error = E_NO_ERROR;
        if (!formSipText(m_pSipAddrSpec, text, error)) {
            alarm(ALARM_CORE_FAILED, "getAddrSpecAsString", "sip_formAddrSpec", error);
            return -1;
        }
        out += text;
        return 0;
    }
    case SipAddrReqUri:
        out += m_pSipAddrSpec->u.pUri;
        return 0;
    default:
        return -1;
    }
}

int CSipAddrSpec::setAddrSpecFromString(char const* text)
{
    if (!m_pSipAddrSpec) {
        trace("setAddrSpecFromString", "Internal structure is not valid");
        return -1;
    }
    if (stack::uri::hasLineBreak(text))
        return -1;
    // A copy first: the text may be this URI's own.
    std::optional<std::string> const given = text ? std::optional<std::string>(text) : std::nullopt;
    dropCaches();
    SipError error = E_NO_ERROR;
    if (given && (given->starts_with("sip:") || given->starts_with("sips:"))) {
        // A new address of this object's own: the holders of the old one keep it as it was.
        release();
        SipAddrSpec* address = nullptr;
        if (!sip_setAddrSpecFromString(&address, given->c_str(), &error)) {
            sip_freeSipAddrSpec(address);
            alarm(ALARM_CORE_FAILED, "setAddrSpecFromString", "sip_setAddrSpecFromString", error);
            return -1;
        }
        hold(address);
        return 0;
    }
    // Any other text changes the shared address in place, for every holder.
    if (m_pSipAddrSpec->dType != SipAddrReqUri) {
        if (m_pSipAddrSpec->dType == SipAddrSipUri || m_pSipAddrSpec->dType == SipAddrSipSUri)
            sip_freeSipUrl(m_pSipAddrSpec->u.pSipUrl);
        m_pSipAddrSpec->u.pSipUrl = nullptr;
        m_pSipAddrSpec->dType = SipAddrReqUri;
    }
    char* const forCore = given && !given->empty() ? strdup(given->c_str()) : nullptr;
    if (!sip_setUriInAddrSpec(m_pSipAddrSpec, forCore, &error)) {
        std::free(forCore);
        alarm(ALARM_CORE_FAILED, "setAddrSpecFromString", "sip_setUriInAddrSpec", error);
        release();
        return -1;
    }
    return 0;
}

void CSipAddrSpec::dump(CBrvStr* out) const
{
    CBrvStr text;
    if (out) {
        getAddrSpecAsString(text, 0);
        *out = text;
        return;
    }
    // Standard error is read by whoever watches the process: the password is not shown there.
    SipUrl const* const sipUrl = url();
    if (sipUrl && sipUrl->pPassword)
        text = maskedText(m_pSipAddrSpec);
    else
        getAddrSpecAsString(text, 0);
    std::fprintf(stderr, "%4x \nSIP-URL: %s", getInstNumber(), text.chars());
}

void CSipAddrSpec::escapedHeader(char const* text, CBrvStr& out) const
{
    out = stack::uri::escape(text ? text : "", stack::uri::Component::header);
}

void CSipAddrSpec::unescapedString(char const* text, CBrvStr& out) const
{
    if (text)
        out = stack::uri::unescape(text);
}
