// The URI parameters of a sip or sips URI (RFC 3261, 19.1.1): one lookup, a generic getter and
// setter, and the named parameters over them. Other URIs have none.

#include <sip/stack/CSipAddrSpec.h>

#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreLists.h>
#include <sip/stack/ParamLabels.h>
#include <sip/stack/ProtocolStates.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

/// Drops the reference that a lookup handed out, on every road.
struct ParamRef
{
    SipParam* param;
    ~ParamRef() { sip_freeSipParam(param); }
};

} // namespace

SipParam* CSipAddrSpec::getSipParam(char const* name, unsigned int& position) const
{
    if (!m_pSipAddrSpec) {
        trace("getSipParam", "Internal structure is not valid");
        return nullptr;
    }
    if (!name) {
        trace("getSipParam", "pcszParamLabel parameter is not valid");
        return nullptr;
    }
    // An other URI, and a sip URI without URL yet, have no parameters.
    SipUrl const* const sipUrl = url();
    if (!sipUrl)
        return nullptr;
    SipError error = E_NO_ERROR;
    SipU32bit count = 0;
    if (!sip_getUrlParamCountFromUrl(sipUrl, &count, &error)) {
        alarm(ALARM_CORE_FAILED, "getSipParam", "sip_getUrlParamCountFromUrl", error);
        return nullptr;
    }
    return stack::findInCoreList(
        count,
        [sipUrl](SipU32bit at, SipParam** param, SipError* err) {
            return sip_getUrlParamAtIndexFromUrl(sipUrl, param, at, err);
        },
        sip_freeSipParam,
        [name](SipParam const& param) { return param.pName && strcasecmp(param.pName, name) == 0; }, position,
        [this](SipError err) {
            alarm(ALARM_CORE_FAILED, "getSipParam", "sip_getUrlParamAtIndexFromUrl", err);
        });
}

char const* CSipAddrSpec::getParam(char const* name) const
{
    unsigned int position = 0;
    ParamRef const found{getSipParam(name, position)};
    if (!found.param)
        return nullptr;
    SipError error = E_NO_ERROR;
    SipU32bit count = 0;
    if (!sip_getValueCountFromSipParam(found.param, &count, &error)) {
        alarm(ALARM_CORE_FAILED, "getParam", "sip_getValueCountFromSipParam", error);
        return nullptr;
    }
    if (count == 0)
        return nullptr;
    char* value = nullptr;
    if (!sip_getValueAtIndexFromSipParam(found.param, &value, 0, &error)) {
        alarm(ALARM_CORE_FAILED, "getParam", "sip_getValueAtIndexFromSipParam", error);
        return nullptr;
    }
    // The URL keeps its own reference, so the value outlives this lookup's.
    return value;
}

int CSipAddrSpec::setParam(char const* name, char const* value)
{
    if (!m_pSipAddrSpec) {
        trace("setParam", "Internal structure is not valid");
        return -1;
    }
    if (!name) {
        trace("setParam", "pcszParamLabel parameter is not valid");
        return -1;
    }
    if (!*name || stack::uri::hasLineBreak(name) || stack::uri::hasLineBreak(value))
        return -1;
    if (checkType() != 0)
        return -1;
    // Copies first: the name and the value may be this URI's own texts.
    char* const newValue = value && *value ? strdup(value) : nullptr;
    unsigned int position = 0;
    ParamRef const found{getSipParam(name, position)};
    SipUrl* const sipUrl = m_pSipAddrSpec->u.pSipUrl;
    SipError error = E_NO_ERROR;

    if (!found.param) {
        if (!value)
            return 0;
        SipParam* created = nullptr;
        if (!sip_initSipParam(&created, &error)) {
            std::free(newValue);
            alarm(ALARM_INIT_FAILED, "setParam", "sip_initSipParam", error);
            return -1;
        }
        ParamRef const own{created};
        created->pName = strdup(name);
        if (newValue && !sip_insertValueAtIndexInSipParam(created, newValue, 0, &error)) {
            std::free(newValue);
            alarm(ALARM_CORE_FAILED, "setParam", "sip_insertValueAtIndexInSipParam", error);
            return -1;
        }
        // New parameters go first.
        if (!sip_insertUrlParamAtIndexInUrl(sipUrl, created, 0, &error)) {
            alarm(ALARM_CORE_FAILED, "setParam", "sip_insertUrlParamAtIndexInUrl", error);
            return -1;
        }
        return 0;
    }

    if (!value) {
        if (!sip_deleteUrlParamAtIndexInUrl(sipUrl, position, &error)) {
            alarm(ALARM_CORE_FAILED, "setParam", "sip_deleteUrlParamAtIndex", error);
            return -1;
        }
        return 0;
    }
    SipU32bit count = 0;
    if (!sip_getValueCountFromSipParam(found.param, &count, &error)) {
        std::free(newValue);
        alarm(ALARM_CORE_FAILED, "setParam", "sip_getValueCountFromSipParam", error);
        return -1;
    }
    if (!newValue) {
        for (SipU32bit index = count; index > 0; --index) {
            if (!sip_deleteValueAtIndexInSipParam(found.param, index - 1, &error)) {
                alarm(ALARM_CORE_FAILED, "setParam", "sip_deleteValueAtIndexInSipParam", error);
                return -1;
            }
        }
        return 0;
    }
    bool const inserted = count == 0;
    SipBool const done = inserted ? sip_insertValueAtIndexInSipParam(found.param, newValue, 0, &error)
                                  : sip_setValueAtIndexInSipParam(found.param, newValue, 0, &error);
    if (!done) {
        std::free(newValue);
        alarm(ALARM_CORE_FAILED, "setParam",
              inserted ? "sip_insertValueAtIndexInSipParam" : "sip_setValueAtIndexInSipParam", error);
        return -1;
    }
    return 0;
}

int CSipAddrSpec::setTransportParam(CTransport::_TransportProtocol protocol, char force)
{
    if (protocol < CTransport::UDP || protocol >= stack::TransportProtocolCount)
        return -1;
    // TLS is said by the sips scheme; it is written only when asked for.
    if (protocol == CTransport::TLS && !force)
        return 0;
    return setParam(stack::TRANSPORT_PARAM_LABEL, stack::TransportProtocolChars[protocol]);
}

int CSipAddrSpec::setTransportParamAsString(char const* transport)
{
    return setParam(stack::TRANSPORT_PARAM_LABEL, transport);
}

CTransport::_TransportProtocol CSipAddrSpec::getTransportParam() const
{
    if (m_pSipAddrSpec && m_pSipAddrSpec->dType == SipAddrSipSUri)
        return CTransport::TLS;
    char const* const value = getParam(stack::TRANSPORT_PARAM_LABEL);
    if (!value)
        return CTransport::UDP;
    for (auto const protocol : {CTransport::UDP, CTransport::TCP, CTransport::TLS})
        if (strcasecmp(value, stack::TransportProtocolChars[protocol]) == 0)
            return protocol;
    return CTransport::UNKNOWN;
}

char const* CSipAddrSpec::getTransportParamAsString() const
{
    return getParam(stack::TRANSPORT_PARAM_LABEL);
}

int CSipAddrSpec::setUserParam(stack::SipUserParam user)
{
    if (user < 0 || user >= stack::SipUserParamCount)
        return -1;
    return setParam(stack::USER_PARAM_LABEL, stack::SipUserParamChars[user]);
}

stack::SipUserParam CSipAddrSpec::getUserParam() const
{
    char const* const value = getParam(stack::USER_PARAM_LABEL);
    bool const phone = value && strcasecmp(value, stack::SipUserParamChars[stack::UserPhone]) == 0;
    return phone ? stack::UserPhone : stack::UserIp;
}

int CSipAddrSpec::setMethodParam(stack::SipRequestMethod method)
{
    if (method < 0 || method >= stack::SipRequestMethodCount)
        return -1;
    return setParam(stack::METHOD_PARAM_LABEL, stack::SipRequestMethodChars[method]);
}

stack::SipRequestMethod CSipAddrSpec::getMethodParam() const
{
    char const* const value = getParam(stack::METHOD_PARAM_LABEL);
    if (!value)
        return stack::INVITE;
    return stack::methodNamed(value);
}

int CSipAddrSpec::setTTLParam(int ttl)
{
    if (ttl < 0 || ttl > 255)
        return setParam(stack::TTL_PARAM_LABEL, nullptr);
    char text[4];
    std::snprintf(text, sizeof text, "%d", ttl);
    return setParam(stack::TTL_PARAM_LABEL, text);
}

int CSipAddrSpec::getTTLParam() const
{
    char const* const value = getParam(stack::TTL_PARAM_LABEL);
    if (!value)
        return 1;
    // Read wide: a peer's number past the range of int is out of range, not wrapped into it.
    long const ttl = std::strtol(value, nullptr, 10);
    return ttl >= 0 && ttl <= 255 ? static_cast<int>(ttl) : 1;
}

int CSipAddrSpec::setMAddrParam(char const* maddr)
{
    return setParam(stack::MADDR_PARAM_LABEL, maddr);
}

char const* CSipAddrSpec::getMAddrParam() const
{
    return getParam(stack::MADDR_PARAM_LABEL);
}

int CSipAddrSpec::haslrParam() const
{
    unsigned int position = 0;
    ParamRef const found{getSipParam(stack::LR_PARAM_LABEL, position)};
    return found.param ? 1 : 0;
}

int CSipAddrSpec::setlrParam()
{
    return setParam(stack::LR_PARAM_LABEL, "");
}

int CSipAddrSpec::removelrParam()
{
    return setParam(stack::LR_PARAM_LABEL, nullptr);
}

int CSipAddrSpec::setbncParam()
{
    return setParam(stack::BNC_PARAM_LABEL, "");
}
