// The parameters of a Contact: q-value, expires and extensions, found by kind and, for the
// extensions, by the feature capability that they carry.

#include <sip/headers/core/CSipContact.h>

#include <sip/platform/parser/SipLineFields.h>
#include <sip/stack/CoreLists.h>

#include <cstdlib>
#include <cstring>

using sip::headers::Who;

namespace {

using ContactParamRef = CoreRef<SipContactParam, sip_freeSipContactParam>;
using ExpiresRef = CoreRef<SipExpiresStruct, sip_freeSipExpiresStruct>;

/// A walk over the Contact's parameters, fetching each through the core; failures are alarms of
/// level 3 in the name of `method`.
class ParamWalk
{
public:
    ParamWalk(SipHeader* header, Who who, char const* method) : m_header(header), m_who(who), m_method(method)
    {}

    /// The number of parameters, or -1 when the core cannot count them.
    int count() const
    {
        SipU32bit count = 0;
        SipError err = E_NO_ERROR;
        if (!sip_getContactParamsCountFromContactHdr(m_header, &count, &err)) {
            alarm("sip_getContactParamsCountFromContactHdr", err);
            return -1;
        }
        return static_cast<int>(count);
    }
    /// The first parameter that `matches`, counted for the caller, its place in `index`; empty
    /// when there is none. `failed` tells a core failure from no match.
    template <class Matches> ContactParamRef find(Matches matches, SipU32bit& index, bool& failed) const
    {
        failed = false;
        int const n = count();
        if (n < 0) {
            failed = true;
            return {};
        }
        SipHeader* header = m_header;
        return ContactParamRef(stack::findInCoreList(
            static_cast<SipU32bit>(n),
            [header](SipU32bit at, SipContactParam** param, SipError* err) {
                return sip_getContactParamAtIndexFromContactHdr(header, param, at, err);
            },
            sip_freeSipContactParam, matches, index,
            [&](SipError err) {
                alarm("sip_getContactParamAtIndexFromContactHdr", err);
                failed = true;
            }));
    }
    void alarm(char const* function, SipError err, int level = ALARM_CORE_FAILED) const
    {
        sip::headers::alarmAbout(m_who, level, {m_method, function}, err);
    }

private:
    SipHeader* m_header;
    Who m_who;
    char const* m_method;
};

/// Hands a copy of the value to the parameter of that kind: q-value or extension text.
SipBool giveText(SipContactParam* param, en_ContactParamsType kind, char* copy, SipError* err)
{
    return kind == SipCParamQvalue ? sip_setQvalueInContactParam(param, copy, err)
                                   : sip_setExtensionAttrInContactParam(param, copy, err);
}

char const* functionFor(en_ContactParamsType kind)
{
    return kind == SipCParamQvalue ? "sip_setQvalueInContactParam" : "sip_setExtensionAttrInContactParam";
}

} // namespace

bool CSipContact::paramsUsable(char const* method) const
{
    if (!usable(method))
        return false;
    if (!isStarBody())
        return true;
    trace(method, "STAR Contact does not have parameters");
    return false;
}

char const* CSipContact::getParamGeneric(en_ContactParamsType kind, en_ContactParamsCapabilityId id,
                                         char const* name) const
{
    if (!paramsUsable("getParam"))
        return nullptr;
    auto matches = [&](SipContactParam const& p) {
        return p.dType == kind &&
               (kind != SipCParamExtension || testCapabilityAndString(id, name, p.pExtensionAttr));
    };
    SipU32bit index = 0;
    bool failed = false;
    ContactParamRef param = ParamWalk(coreHeader(), who(), "getParam").find(matches, index, failed);
    if (!param)
        return nullptr;
    // The header keeps its own reference on the parameter, so its text outlives ours.
    if (kind == SipCParamQvalue)
        return param->pQValue;
    if (kind == SipCParamExtension)
        return param->pExtensionAttr;
    send_alarm(ALARM_OP_FAILED, "%4x [CSipContact::getParam] Invalid type", getInstNumber());
    return nullptr;
}

char const* CSipContact::getParam(en_ContactParamsType kind) const
{
    return getParamGeneric(kind, SipCapaUndefined, nullptr);
}

char const* CSipContact::getQValue() const
{
    return getParam(SipCParamQvalue);
}

char const* CSipContact::getExtension() const
{
    return getParam(SipCParamExtension);
}

int CSipContact::setParamGeneric(en_ContactParamsType kind, en_ContactParamsCapabilityId id, char const* name,
                                 char const* value, char set)
{
    if (!paramsUsable("setParamGeneric"))
        return -1;
    if (value && !*value)
        value = nullptr;
    auto matches = [&](SipContactParam const& p) {
        return p.dType == kind &&
               (kind != SipCParamExtension || testCapabilityAndString(id, name, p.pExtensionAttr));
    };
    ParamWalk const walk(coreHeader(), who(), "setParamGeneric");
    SipU32bit index = 0;
    bool failed = false;
    ContactParamRef param = walk.find(matches, index, failed);
    if (failed)
        return -1;
    SipError err = E_NO_ERROR;
    if (param && (!value || !set)) {
        if (!sip_deleteContactParamAtIndexInContactHdr(coreHeader(), index, &err)) {
            walk.alarm("sip_deleteContactParamAtIndexInContactHdr", err);
            return -1;
        }
        return 0;
    }
    if (!param && (!value || set != 1))
        return 0;
    if (kind != SipCParamQvalue && kind != SipCParamExtension) {
        if (param)
            send_alarm(ALARM_OP_FAILED, "%4x [CSipContact::setParamGeneric] Invalid type", getInstNumber());
        else
            trace("setParamGeneric", "Invalid type");
        return -1;
    }
    bool const adding = !param;
    if (adding && !sip_initSipContactParam(param.out(), kind, &err)) {
        walk.alarm("sip_initSipContactParam", err, ALARM_INIT_FAILED);
        return -1;
    }
    // The copy is made before the old text goes, so that a parameter's own text may be handed back.
    char* copy = strdup(value);
    if (!giveText(param.get(), kind, copy, &err)) {
        std::free(copy);
        walk.alarm(functionFor(kind), err);
        return -1;
    }
    if (adding && !sip_insertContactParamAtIndexInContactHdr(coreHeader(), param.get(), 0, &err)) {
        walk.alarm("sip_insertContactParamAtIndexInContactHdr", err);
        return -1;
    }
    return 0;
}

int CSipContact::setParam(en_ContactParamsType kind, char const* value)
{
    return setParamGeneric(kind, SipCapaUndefined, nullptr, value, 1);
}

int CSipContact::setQValue(char const* qvalue)
{
    return setParam(SipCParamQvalue, qvalue);
}

int CSipContact::setExtension(char const* extension)
{
    if (extension && *extension && !testCapabilityAndString(SipCapaUndefined, nullptr, extension)) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::setExtension] Extension not available: %s", getInstNumber(),
                  extension);
        return -1;
    }
    SIP_TRACE(TRACE_STACK, "%4x [CSipContact::setExtension] Extension : %s", getInstNumber(),
              extension ? extension : "");
    return setParamGeneric(SipCParamExtension, SipCapaUndefined, nullptr, extension, extension ? 1 : 0);
}

int CSipContact::getExpires(unsigned int& seconds) const
{
    seconds = 0;
    if (!paramsUsable("getExpires"))
        return -1;
    ParamWalk const walk(coreHeader(), who(), "getExpires");
    SipU32bit index = 0;
    bool failed = false;
    ContactParamRef param =
        walk.find([](SipContactParam const& p) { return p.dType == SipCParamExpires; }, index, failed);
    if (!param)
        return -1;
    ExpiresRef expires;
    SipError err = E_NO_ERROR;
    if (!sip_getExpiresFromContactParam(param.get(), expires.out(), &err)) {
        walk.alarm("sip_getExpiresFromContactParam", err);
        return -1;
    }
    SipU32bit value = 0;
    if (!sip_getSecondsFromExpires(expires.get(), &value, &err)) {
        walk.alarm("sip_getSecondsFromExpires", err);
        return -1;
    }
    seconds = value;
    return 0;
}

int CSipContact::setExpires(unsigned int const& seconds)
{
    if (!paramsUsable("setExpires"))
        return -1;
    ParamWalk const walk(coreHeader(), who(), "setExpires");
    SipU32bit index = 0;
    bool failed = false;
    ContactParamRef param =
        walk.find([](SipContactParam const& p) { return p.dType == SipCParamExpires; }, index, failed);
    if (failed)
        return -1;
    ExpiresRef expires;
    SipError err = E_NO_ERROR;
    if (param) {
        if (!sip_getExpiresFromContactParam(param.get(), expires.out(), &err)) {
            walk.alarm("sip_getExpiresFromContactParam", err);
            return -1;
        }
        if (!sip_setSecondsInExpires(expires.get(), seconds, &err)) {
            walk.alarm("sip_setSecondsInExpires", err);
            return -1;
        }
        return 0;
    }
    if (!sip_initSipContactParam(param.out(), SipCParamExpires, &err)) {
        walk.alarm("sip_initSipContactParam", err, ALARM_INIT_FAILED);
        return -1;
    }
    if (!sip_initSipExpiresStruct(expires.out(), SipExpSeconds, &err)) {
        walk.alarm("sip_initSipExpiresStruct", err, ALARM_INIT_FAILED);
        return -1;
    }
    if (!sip_setSecondsInExpires(expires.get(), seconds, &err)) {
        walk.alarm("sip_setSecondsInExpires", err);
        return -1;
    }
    if (!sip_setExpiresInContactParam(param.get(), expires.get(), &err)) {
        walk.alarm("sip_setExpiresInContactParam", err);
        return -1;
    }
    if (!sip_insertContactParamAtIndexInContactHdr(coreHeader(), param.get(), 0, &err)) {
        walk.alarm("sip_insertContactParamAtIndexInContactHdr", err);
        return -1;
    }
    return 0;
}
