#include <sip/headers/HeaderParams.h>

#include <sip/headers/CoreRef.h>

#include <strings.h>

using sip::headers::textForCore;

int HeaderParams::count() const
{
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!m_access.count(m_header, &count, &err)) {
        alarm(m_access.countLabel, m_access.countName, err);
        return 0;
    }
    return static_cast<int>(count);
}

char const* HeaderParams::valueAt(int index, CBrvStr& name) const
{
    name = "";
    if (index < 0 || index >= count()) {
        sip::headers::traceAbout(m_who, "getParam", "Index is not valid");
        return nullptr;
    }
    ParamRef param;
    SipError err = E_NO_ERROR;
    if (!m_access.getAt(m_header, param.out(), static_cast<SipU32bit>(index), &err)) {
        alarm("getParam", m_access.getAtName, err);
        return nullptr;
    }
    SipU32bit values = 0;
    if (!sip_getValueCountFromSipParam(param.get(), &values, &err)) {
        alarm("getParam", "sip_getValueCountFromSipParam", err);
        return nullptr;
    }
    if (values == 0)
        return nullptr;
    char* value = nullptr;
    if (!sip_getValueAtIndexFromSipParam(param.get(), &value, 0, &err)) {
        alarm(m_access.valueLabel, "sip_getValueAtIndexFromSipParam", err);
        return nullptr;
    }
    name = param->pName;
    // The header keeps its own reference on the parameter, so the value outlives ours.
    return value;
}

char const* HeaderParams::find(char const* name) const
{
    CBrvStr found;
    for (int index = 0, n = count(); index < n; ++index) {
        char const* value = valueAt(index, found);
        if (value && strcasecmp(found.chars(), name) == 0)
            return value;
    }
    return nullptr;
}

int HeaderParams::set(char const* name, char const* value)
{
    bool const removing = !value || !*value;
    for (int index = 0, n = count(); index < n; ++index) {
        ParamRef param;
        SipError err = E_NO_ERROR;
        if (!m_access.getAt(m_header, param.out(), static_cast<SipU32bit>(index), &err)) {
            alarm("setParam", m_access.getAtNameInSet, err);
            return -1;
        }
        if (!param->pName || strcasecmp(param->pName, name) != 0)
            continue;
        if (!removing)
            return setValue(param.get(), value);
        if (!m_access.deleteAt(m_header, static_cast<SipU32bit>(index), &err)) {
            alarm("setParam", m_access.deleteName, err);
            return -1;
        }
        return 0;
    }
    return removing ? 0 : add(name, value);
}

int HeaderParams::setValue(SipParam* param, char const* value)
{
    SipU32bit values = 0;
    SipError err = E_NO_ERROR;
    if (!sip_getValueCountFromSipParam(param, &values, &err)) {
        alarm("setParam", "sip_getValueCountFromSipParam", err);
        return -1;
    }
    // The copy is made before the old value goes, so a parameter's own value may be handed back.
    char* copy = textForCore(value);
    bool const done = values == 0 ? sip_insertValueAtIndexInSipParam(param, copy, 0, &err)
                                  : sip_setValueAtIndexInSipParam(param, copy, 0, &err);
    if (!done) {
        std::free(copy);
        alarm("setParam", values == 0 ? "sip_insertValueAtIndexInSipParam" : "sip_setValueAtIndexInSipParam",
              err);
        return -1;
    }
    return 0;
}

int HeaderParams::add(char const* name, char const* value)
{
    ParamRef param;
    SipError err = E_NO_ERROR;
    if (!sip_initSipParam(param.out(), &err)) {
        alarm("setParam", "sip_initSipParam", err, ALARM_INIT_FAILED);
        return -1;
    }
    char* nameCopy = textForCore(name);
    if (!sip_setNameInSipParam(param.get(), nameCopy, &err)) {
        std::free(nameCopy);
        alarm("setParam", "sip_setNameInSipParam", err);
        return -1;
    }
    char* copy = textForCore(value);
    if (!sip_insertValueAtIndexInSipParam(param.get(), copy, 0, &err)) {
        std::free(copy);
        alarm("setParam", "sip_insertValueAtIndexInSipParam", err);
        return -1;
    }
    if (!m_access.insertAt(m_header, param.get(), 0, &err)) {
        alarm("setParam", m_access.insertName, err);
        return -1;
    }
    return 0;
}
