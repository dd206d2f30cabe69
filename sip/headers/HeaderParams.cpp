#include <sip/headers/HeaderParams.h>

#include <sip/headers/CoreRef.h>
#include <sip/stack/CoreLists.h>

#include <algorithm>
#include <strings.h>

using sip::headers::textForCore;

namespace {

/// Whether a parameter's name is that name, whole and without regard to case. The first letters
/// are weighed first: folding the case bit never makes equal letters differ.
bool named(SipParam const* param, char const* name)
{
    char const* own = param->pName;
    if (!own || ((*own | 0x20) != (*name | 0x20)))
        return false;
    return strcasecmp(own, name) == 0;
}

/// The fetch of the parameter at a place, for a walk over the header's list.
auto fetcher(SipHeader* header, ParamListAccess const& access)
{
    return [header, &access](SipU32bit at, SipParam** param, SipError* err) {
        return access.getAt(header, param, at, err);
    };
}

} // namespace

int HeaderParams::count() const
{
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!m_access.count(m_header, &count, &err)) {
        alarm(m_access.countLabel, m_access.countName, err, m_access.countLevel);
        return 0;
    }
    return static_cast<int>(count);
}

char const* HeaderParams::valueAt(int index, CBrvStr& name, char const* method) const
{
    name = "";
    if (index < 0 || index >= count()) {
        sip::headers::traceAbout(m_who, method, "Index is not valid");
        return nullptr;
    }
    ParamRef param;
    SipError err = E_NO_ERROR;
    if (!m_access.getAt(m_header, param.out(), static_cast<SipU32bit>(index), &err)) {
        alarm(m_access.getLabel, m_access.getAtName, err);
        return nullptr;
    }
    SipU32bit values = 0;
    if (!sip_getValueCountFromSipParam(param.get(), &values, &err)) {
        alarm(m_access.getLabel, "sip_getValueCountFromSipParam", err);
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
    if (!hasName(name, m_access.setLabel))
        return -1;
    bool const nameOnly = value && !*value && m_access.emptyLeavesName;
    bool const removing = !nameOnly && (!value || !*value);
    bool refused = false;
    SipU32bit index = 0;
    ParamRef const param(stack::findInCoreList(
        static_cast<SipU32bit>(count()), fetcher(m_header, m_access), sip_freeSipParam,
        [name](SipParam const& candidate) { return named(&candidate, name); }, index,
        [&](SipError err) {
            alarm(m_access.setLabel, m_access.getAtNameInSet, err);
            refused = true;
        }));
    if (refused)
        return -1;
    if (!param)
        return removing ? 0 : add(name, value, m_access.newGoesLast);
    if (nameOnly)
        return stripValues(param.get());
    if (!removing)
        return setValue(param.get(), value);
    SipError err = E_NO_ERROR;
    if (!m_access.deleteAt(m_header, index, &err)) {
        alarm(m_access.setLabel, m_access.deleteName, err);
        return -1;
    }
    return 0;
}

SipParam const* HeaderParams::peek(char const* name, unsigned int& index) const
{
    if (!m_access.list) {
        // The header keeps its own reference on the parameter, so it outlives ours.
        return fetch(name, index).get();
    }
    auto const& params = m_access.list(m_header)->elements;
    for (std::size_t at = 0; at < params.size(); ++at) {
        auto const* param = static_cast<SipParam const*>(params[at]);
        if (named(param, name)) {
            index = static_cast<unsigned int>(at);
            return param;
        }
    }
    return nullptr;
}

void HeaderParams::peekEach(std::initializer_list<char const*> names, SipParam const** found) const
{
    std::size_t const wanted = names.size();
    if (!m_access.list) {
        for (std::size_t i = 0; i < wanted; ++i) {
            unsigned int index = 0;
            found[i] = peek(names.begin()[i], index);
        }
        return;
    }
    std::fill(found, found + wanted, nullptr);
    std::size_t missing = wanted;
    for (void const* element : m_access.list(m_header)->elements) {
        auto const* param = static_cast<SipParam const*>(element);
        for (std::size_t i = 0; i < wanted; ++i) {
            if (found[i] || !named(param, names.begin()[i]))
                continue;
            found[i] = param;
            if (--missing == 0)
                return;
        }
    }
}

ParamRef HeaderParams::fetch(char const* name, unsigned int& index) const
{
    return ParamRef(stack::findInCoreList(
        static_cast<SipU32bit>(count()), fetcher(m_header, m_access), sip_freeSipParam,
        [name](SipParam const& candidate) { return named(&candidate, name); }, index,
        [this](SipError err) { alarm(m_access.getLabel, m_access.getAtName, err); }));
}

bool HeaderParams::hasName(char const* name, char const* method) const
{
    // ";=v" or a lone ";" is no generic-param (RFC 3261, 25.1): the header would not parse.
    if (name && *name)
        return true;
    sip::headers::traceAbout(m_who, method, "Empty parameter name");
    return false;
}

char const* HeaderParams::firstValue(SipParam const* param, char const* method) const
{
    if (!param) {
        alarm(method, "sip_getValueCountFromSipParam", E_INV_PARAM);
        return nullptr;
    }
    // The values are the parameter's own list: reading the first cannot fail.
    auto const& values = param->slValue.elements;
    return values.empty() ? nullptr : static_cast<char const*>(values.front());
}

char const* HeaderParams::nameAt(int index) const
{
    ParamRef param;
    SipError err = E_NO_ERROR;
    if (index < 0 || !m_access.getAt(m_header, param.out(), static_cast<SipU32bit>(index), &err))
        return nullptr;
    // The header keeps its own reference on the parameter, so the name outlives ours.
    return param->pName;
}

int HeaderParams::removeAt(int index)
{
    SipError err = E_NO_ERROR;
    if (index < 0 || index >= count())
        return -1;
    if (!m_access.deleteAt(m_header, static_cast<SipU32bit>(index), &err)) {
        alarm("removeParam", m_access.deleteName, err);
        return -1;
    }
    return 0;
}

int HeaderParams::stripValues(SipParam* param)
{
    SipU32bit values = 0;
    SipError err = E_NO_ERROR;
    if (!sip_getValueCountFromSipParam(param, &values, &err)) {
        alarm(m_access.setLabel, "sip_getValueCountFromSipParam", err);
        return -1;
    }
    while (values > 0) {
        if (!sip_deleteValueAtIndexInSipParam(param, --values, &err)) {
            alarm(m_access.setLabel, "sip_deleteValueAtIndexInSipParam", err);
            return -1;
        }
    }
    return 0;
}

int HeaderParams::setValue(SipParam* param, char const* value)
{
    SipU32bit values = 0;
    SipError err = E_NO_ERROR;
    if (!sip_getValueCountFromSipParam(param, &values, &err)) {
        alarm(m_access.setLabel, "sip_getValueCountFromSipParam", err);
        return -1;
    }
    // The copy is made before the old value goes, so a parameter's own value may be handed back.
    char* copy = textForCore(value);
    bool const done = values == 0 ? sip_insertValueAtIndexInSipParam(param, copy, 0, &err)
                                  : sip_setValueAtIndexInSipParam(param, copy, 0, &err);
    if (!done) {
        std::free(copy);
        alarm(m_access.setLabel,
              values == 0 ? "sip_insertValueAtIndexInSipParam" : "sip_setValueAtIndexInSipParam", err);
        return -1;
    }
    return 0;
}

int HeaderParams::add(char const* name, char const* value, bool last)
{
    if (!hasName(name, m_access.setLabel))
        return -1;
    ParamRef param;
    SipError err = E_NO_ERROR;
    if (!sip_initSipParam(param.out(), &err)) {
        alarm(m_access.setLabel, "sip_initSipParam", err, ALARM_INIT_FAILED);
        return -1;
    }
    char* nameCopy = textForCore(name);
    if (!sip_setNameInSipParam(param.get(), nameCopy, &err)) {
        std::free(nameCopy);
        alarm(m_access.setLabel, "sip_setNameInSipParam", err);
        return -1;
    }
    char* copy = textForCore(value);
    if (copy && !sip_insertValueAtIndexInSipParam(param.get(), copy, 0, &err)) {
        std::free(copy);
        alarm(m_access.setLabel, "sip_insertValueAtIndexInSipParam", err);
        return -1;
    }
    SipU32bit const at = last ? static_cast<SipU32bit>(count()) : 0;
    if (!m_access.insertAt(m_header, param.get(), at, &err)) {
        alarm(m_access.setLabel, m_access.insertName, err);
        return -1;
    }
    return 0;
}
