// The header part of a sip or sips URI ("?name=value&name=value", RFC 3261, 19.1.1) and the trunk
// group and context that the user part carries (";tgrp=", ";trunk-context=", RFC 4904).

#include <sip/stack/CSipAddrSpec.h>

#include <sip/platform/support/Trace.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view TRUNK_GROUP_LABEL = ";tgrp=";
constexpr std::string_view TRUNK_CONTEXT_LABEL = ";trunk-context=";

} // namespace

char const* CSipAddrSpec::getHeadersWithEscapedChars() const
{
    SipUrl const* const sipUrl = url();
    return sipUrl ? sipUrl->pHeader : nullptr;
}

char const* CSipAddrSpec::getCurrentHeader() const
{
    char const* const stored = getHeadersWithEscapedChars();
    if (!stored)
        return nullptr;
    if (!m_plainHeaders) {
        std::vector<std::string> items;
        std::string_view rest = stored;
        for (;;) {
            std::size_t const end = rest.find('&');
            items.push_back(stack::uri::unescape(rest.substr(0, end)));
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
        m_plainHeaders = std::move(items);
    }
    return m_uiHeaderCursor < m_plainHeaders->size() ? (*m_plainHeaders)[m_uiHeaderCursor].c_str() : nullptr;
}

char const* CSipAddrSpec::getFirstHeader() const
{
    m_uiHeaderCursor = 0;
    return getCurrentHeader();
}

char const* CSipAddrSpec::getNextHeader() const
{
    ++m_uiHeaderCursor;
    return getCurrentHeader();
}

int CSipAddrSpec::appendHeader(char const* header, char escaped)
{
    if (!m_pSipAddrSpec) {
        trace("appendHeader", "Internal structure is not valid");
        return -1;
    }
    if (stack::uri::hasLineBreak(header))
        return -1;
    if (checkType() != 0)
        return -1;
    if (stack::uri::isEmpty(header))
        return 0;
    // A copy first: the text may be one of this object's plain header items.
    std::string const item = header;
    SipUrl* const sipUrl = m_pSipAddrSpec->u.pSipUrl;
    std::string part = sipUrl->pHeader ? std::string(sipUrl->pHeader) + "&" : std::string();
    std::string plain;
    if (escaped) {
        part += item;
        plain = stack::uri::unescape(item);
    } else {
        plain = item;
        std::size_t const equals = item.find('=');
        std::string const name =
            stack::uri::escape(std::string_view(item).substr(0, equals), stack::uri::Component::header);
        std::string const value = equals == std::string::npos
                                      ? std::string()
                                      : stack::uri::escape(std::string_view(item).substr(equals + 1),
                                                           stack::uri::Component::header);
        part += name;
        if (!value.empty())
            part += "=" + value;
    }
    char* const forCore = strdup(part.c_str());
    SipError error = E_NO_ERROR;
    if (!sip_setHeaderInUrl(sipUrl, forCore, &error)) {
        std::free(forCore);
        alarm(ALARM_CORE_FAILED, "appendHeader", "sip_setHeaderInUrl", error);
        m_plainHeaders.reset();
        return -1;
    }
    if (m_plainHeaders)
        m_plainHeaders->push_back(std::move(plain));
    return 0;
}

int CSipAddrSpec::appendHeaderWithEscapedChars(char const* header)
{
    return appendHeader(header, 1);
}

int CSipAddrSpec::removeHeaders()
{
    if (!m_pSipAddrSpec) {
        trace("removeHeaders", "Internal structure is not valid");
        return -1;
    }
    if (m_pSipAddrSpec->dType != SipAddrSipUri && m_pSipAddrSpec->dType != SipAddrSipSUri)
        return -1;
    m_plainHeaders.reset();
    SipUrl* const sipUrl = m_pSipAddrSpec->u.pSipUrl;
    if (!sipUrl)
        return 0;
    SipError error = E_NO_ERROR;
    if (!sip_setHeaderInUrl(sipUrl, nullptr, &error)) {
        alarm(ALARM_CORE_FAILED, "removeHeaders", "sip_setHeaderInUrl", error);
        return -1;
    }
    return 0;
}

int CSipAddrSpec::setUser(char const* user, char const* trunkGroup, char const* trunkContext, char escaped)
{
    std::string composed;
    if (!stack::uri::isEmpty(user)) {
        composed = user;
        if (!stack::uri::isEmpty(trunkGroup))
            composed.append(TRUNK_GROUP_LABEL).append(trunkGroup);
        if (!stack::uri::isEmpty(trunkContext))
            composed.append(TRUNK_CONTEXT_LABEL).append(trunkContext);
    }
    // Plain text: the user set keeps ";" and "=", so the labels stay as they are.
    int const result = setUser(composed.c_str(), 0);
    if (result != 0)
        SIP_TRACE(TRACE_STACK,
                  "%4x [CSipAddrSpec::setUser] setUser with trunk details Error in setUser with trunk "
                  "parameters!: %s",
                  getInstNumber(), composed.c_str());
    return result;
}

int CSipAddrSpec::getTrunkValue(char const* operation, char const* label, char const* traceLabel,
                                CBrvStr& out) const
{
    if (!m_pSipAddrSpec) {
        trace(operation, "Internal structure is not valid");
        return -1;
    }
    if (m_pSipAddrSpec->dType == SipAddrReqUri && !m_pSipAddrSpec->u.pUri) {
        trace(operation, "Internal type");
        return -1;
    }
    char const* const user = getUser(1);
    if (!user)
        return -1;
    CBrvStr lower(user);
    lower.downcase();
    int const at = lower.index(label);
    if (at < 0)
        return -1;
    CBrvStr const rest = CBrvStr(user).from(at + static_cast<int>(std::strlen(label)));
    out = rest.before(rest.index(";"));
    SIP_TRACE(TRACE_STACK, "%4x [CSipAddrSpec::%s] %s: %s", getInstNumber(), operation, traceLabel,
              out.chars());
    return 0;
}

int CSipAddrSpec::getTrunkGroupFromUser(CBrvStr& out) const
{
    return getTrunkValue("getTrunkGroupFromUser", TRUNK_GROUP_LABEL.data(), "TrunkGroupValue", out);
}

int CSipAddrSpec::getTrunkContextFromUser(CBrvStr& out) const
{
    return getTrunkValue("getTrunkContextFromUser", TRUNK_CONTEXT_LABEL.data(), "TrunkContextValue", out);
}
