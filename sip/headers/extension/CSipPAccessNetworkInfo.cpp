/*
 * Maps the access type onto the core's value field and adds access by name to the positional
 * parameter list. Reads by name go through one getParam with a found flag, writes through one
 * three-argument setParam that chooses between replacing, removing and adding. The methods for
 * "network-provided" are thin calls to these two. Equality looks at the access type alone.
 */
#include <sip/headers/extension/CSipPAccessNetworkInfo.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>
#include <sip/platform/support/Quoting.h>
#include <sip/stack/ParamLabels.h>

#include <memory>
#include <strings.h>

ParamListAccess const CSipPAccessNetworkInfo::paramAccess{
    .count = sip_getParamCountFromPAccessNetworkInfoHdr,
    .getAt = sip_getParamAtIndexFromPAccessNetworkInfoHdr,
    .insertAt = sip_insertParamAtIndexInPAccessNetworkInfoHdr,
    .deleteAt = sip_deleteParamAtIndexInPAccessNetworkInfoHdr,
    .countName = "sip_getParamCountFromPAccessNetworkInfoHdr",
    .getAtName = "sip_getParamAtIndexFromPAccessNetworkInfoHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromPAccessNetworkInfoHdr",
    .insertName = "sip_insertParamAtIndexInPAccessNetworkInfo",
    .deleteName = "sip_deleteParamAtIndexInPAccessNetworkInfoHdr",
    .countLabel = "getParamsCount",
};

CSipPAccessNetworkInfo::CSipPAccessNetworkInfo(char const* type)
{
    if (type)
        setPAccessTypeorPAccessClass(type);
}

char const* CSipPAccessNetworkInfo::getPAccessTypeorPAccessClass() const
{
    return usable("getPAccessType") ? body<SipValueParamsHeader>()->pValue : nullptr;
}

int CSipPAccessNetworkInfo::setPAccessTypeorPAccessClass(char const* type)
{
    // This refusal has always been traced without the bracket after the method's name.
    if (!holdsBody()) {
        SIP_TRACE(traits.traceMask,
                  "%4x [CSipPAccessNetworkInfo::setPAccessType Internal structure is not valid",
                  getInstNumber());
        return -1;
    }
    return setText(sip_setPAccessTypeInPAccessNetworkInfoHdr, type,
                   {"setPAccessType", "sip_setPAccessTypeInPAccessNetworkInfoHdr"});
}

char const* CSipPAccessNetworkInfo::getParam(char const* pcszParamLabel, char* found) const
{
    if (!usable("getParam") || !labelGiven("getParam", pcszParamLabel))
        return nullptr;
    unsigned int index = 0;
    ParamRef const param = params().fetch(pcszParamLabel, index);
    // Written only after both checks pass: on an unusable header or a missing label the flag keeps
    // the caller's value, so a caller should start it at 0.
    if (found)
        *found = param ? 1 : 0;
    return param ? params().firstValue(param.get(), "getParam") : nullptr;
}

char const* CSipPAccessNetworkInfo::getParam(char const* pcszParamLabel) const
{
    return getParam(pcszParamLabel, nullptr);
}

int CSipPAccessNetworkInfo::setParam(char const* pcszParamLabel, char const* value, char bEmpty)
{
    if (!usable("setParam") || !labelGiven("setParam", pcszParamLabel))
        return -1;
    HeaderParams list = params();
    // Null and "" both count as no value; bEmpty then decides whether the parameter goes or stays
    // bare.
    bool const valued = value && *value;
    unsigned int index = 0;
    ParamRef const param = list.fetch(pcszParamLabel, index);
    if (param && valued) {
        // The quoted text is released with free and not delete, so the pointer carries that
        // deleter and lets the text go once setValue has returned.
        std::unique_ptr<char, decltype(&std::free)> const quoted(getQuotedString(value), &std::free);
        return list.setValue(param.get(), quoted.get());
    }
    if (param && !bEmpty)
        return list.removeAt(static_cast<int>(index));
    // Here bEmpty is set and no value was given. A parameter that is already bare stays as it is;
    // one with a value is removed first, and the add at the end puts it back bare.
    if (param) {
        if (!list.firstValue(param.get(), "setParam"))
            return 0;
        if (list.removeAt(static_cast<int>(index)) != 0)
            return -1;
    }
    // No parameter of that name was found and none is wanted, so removing it again counts as
    // success.
    if (!bEmpty && !valued)
        return 0;
    return list.add(pcszParamLabel, value, false);
}

bool CSipPAccessNetworkInfo::hasNPParamEmpty() const
{
    char found = 0;
    char const* value = getParam(stack::NP_PARAM_LABEL, &found);
    // Both halves are needed: null with 0 is an absent parameter, null with 1 is the bare flag.
    // The flag stays 0 when the header is unusable.
    return found == 1 && !value;
}

char const* CSipPAccessNetworkInfo::getNPParamStr(char* found) const
{
    return getParam(stack::NP_PARAM_LABEL, found);
}

int CSipPAccessNetworkInfo::setNPParamStr(char const* value)
{
    return setParam(stack::NP_PARAM_LABEL, value);
}

int CSipPAccessNetworkInfo::setNPParamEmpty()
{
    return setParam(stack::NP_PARAM_LABEL, nullptr, 1);
}

int CSipPAccessNetworkInfo::setNPParam(char const* text)
{
    if (!text)
        return -1;
    return *text ? 0 : setParam(stack::NP_PARAM_LABEL, nullptr);
}

void CSipPAccessNetworkInfo::dump(CBrvStr* out) const
{
    CBrvStr text = labelled(getPAccessTypeorPAccessClass());
    // The text form shows the value of "aa" after the access type, without its name.
    if (char const* aa = holdsBody() ? getParam("aa") : nullptr)
        text << ";" << aa;
    dumpText(out, text);
}

int CSipPAccessNetworkInfo::test()
{
    // The header gets no parameters, so the expected text ends right after the access type.
    CSipPAccessNetworkInfo header;
    header.setPAccessTypeorPAccessClass("3GPP-E-UTRAN-FDD");
    CBrvStr text;
    header.dump(&text);
    return text == "P-Access-Network-Info: 3GPP-E-UTRAN-FDD" ? 0 : -1;
}

bool operator==(CSipPAccessNetworkInfo const& a, CSipPAccessNetworkInfo const& b)
{
    if (!CSipPAccessNetworkInfo::passesGate(a, b))
        return false;
    char const* first = a.getPAccessTypeorPAccessClass();
    char const* second = b.getPAccessTypeorPAccessClass();
    // One absent type against a present one is unequal, and strcasecmp runs only when both are
    // texts.
    return (!first && !second) || (first && second && strcasecmp(first, second) == 0);
}

bool operator!=(CSipPAccessNetworkInfo const& a, CSipPAccessNetworkInfo const& b)
{
    return !(a == b);
}
