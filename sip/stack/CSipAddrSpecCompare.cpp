// Validity, equality (RFC 3261, 19.1.4) and the canonical form of a URI, all on what the virtual
// getters give: plain user and password, host, port with its default, and the parameters that take
// part in a comparison.

#include <sip/stack/CSipAddrSpec.h>

#include <sip/platform/support/Trace.h>
#include <sip/stack/StackDefaults.h>

#include <cstring>
#include <strings.h>

namespace {

void differ(char const* why)
{
    SIP_TRACE(TRACE_STACK, "[CSipAddrSpec::operator==] %s", why);
}

enum class Texts
{
    equal,
    different,
    onlyOne,
};

/// Two optional texts: both absent are equal.
Texts compareTexts(char const* a, char const* b, int (*compare)(char const*, char const*))
{
    if (!a && !b)
        return Texts::equal;
    if (!a || !b)
        return Texts::onlyOne;
    return compare(a, b) == 0 ? Texts::equal : Texts::different;
}

// Values that the getters never give, standing for a parameter that is not given.
constexpr int ANY_METHOD = stack::NO_METHOD;
constexpr int ANY_TTL = -1;
constexpr int ANY_TRANSPORT = CTransport::RESERVED;

} // namespace

int CSipAddrSpec::isValid() const
{
    if (!m_pSipAddrSpec)
        return 0;
    switch (m_pSipAddrSpec->dType) {
    case SipAddrSipUri:
    case SipAddrSipSUri:
    case SipAddrReqUri:
        return 1;
    default:
        return 0;
    }
}

int CSipAddrSpec::operator==(CSipAddrSpec const& other) const
{
    if (!isValid() || !other.isValid()) {
        differ("Invalidity");
        return 0;
    }
    if (getType() != other.getType()) {
        differ("Different types");
        return 0;
    }
    if (getType() == stack::SipAddrSpecOther)
        return compareTexts(getAbsoluteURI(), other.getAbsoluteURI(), strcasecmp) == Texts::equal ? 1 : 0;

    switch (compareTexts(getUser(1), other.getUser(1), std::strcmp)) {
    case Texts::different:
        differ("Users !=");
        return 0;
    case Texts::onlyOne:
        differ("Only one user is specified");
        return 0;
    case Texts::equal:
        break;
    }
    switch (compareTexts(getPassword(1), other.getPassword(1), std::strcmp)) {
    case Texts::different:
        differ("Passwords !=");
        return 0;
    case Texts::onlyOne:
        differ("Only one password is specified");
        return 0;
    case Texts::equal:
        break;
    }
    char const* const host = getHost();
    char const* const otherHost = other.getHost();
    if (!host || !otherHost) {
        differ("Hosts are madatory");
        return 0;
    }
    if (strcasecmp(host, otherHost) != 0) {
        differ("Hosts !=");
        return 0;
    }
    if (getPort() != other.getPort()) {
        differ("Ports !=");
        return 0;
    }
    if (getUserParam() != other.getUserParam()) {
        differ("user-param !=");
        return 0;
    }
    int const method = getMethodParam();
    int const otherMethod = other.getMethodParam();
    if (method != otherMethod && method != ANY_METHOD && otherMethod != ANY_METHOD) {
        differ("method-param !=");
        return 0;
    }
    // maddr takes part only when both carry it.
    if (compareTexts(getMAddrParam(), other.getMAddrParam(), strcasecmp) == Texts::different) {
        differ("maddr-param !=");
        return 0;
    }
    int const ttl = getTTLParam();
    int const otherTtl = other.getTTLParam();
    if (ttl != otherTtl && ttl != ANY_TTL && otherTtl != ANY_TTL) {
        differ("ttl-param !=");
        return 0;
    }
    int const transport = getTransportParam();
    int const otherTransport = other.getTransportParam();
    if (transport != otherTransport && transport != ANY_TRANSPORT && otherTransport != ANY_TRANSPORT) {
        differ("transport-param !=");
        return 0;
    }
    return 1;
}

int CSipAddrSpec::operator==(CSipAddrSpec const& other)
{
    return static_cast<CSipAddrSpec const&>(*this) == other;
}

int CSipAddrSpec::operator!=(CSipAddrSpec const& other) const
{
    return (*this == other) ? 0 : 1;
}

int CSipAddrSpec::operator!=(CSipAddrSpec const& other)
{
    return static_cast<CSipAddrSpec const&>(*this) == other ? 0 : 1;
}

int CSipAddrSpec::getCanonicalForm(CBrvStr& out) const
{
    if (!m_pSipAddrSpec) {
        trace("getCanonicalForm", "Internal structure is not valid");
        return -1;
    }
    if (m_pSipAddrSpec->dType == SipAddrReqUri && !m_pSipAddrSpec->u.pUri) {
        trace("getCanonicalForm", "Internal type");
        return -1;
    }
    char const* const host = getHost();
    if (!host) {
        trace("getCanonicalForm", "No host");
        return -1;
    }
    out = getType() == stack::SipAddrSpecSips ? "sips:" : "sip:";
    if (char const* const user = getUser(1)) {
        out << user;
        if (char const* const password = getPassword(1))
            out << ':' << password;
        out << '@';
    }
    out << host;
    int const port = getPort();
    if (port != stack::DEFAULT_SIP_PORT)
        out << ':' << port;
    return 0;
}
