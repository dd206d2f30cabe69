/*
 * Binds Call-Info to the core's URI and parameter functions through two tables, then builds named
 * access to "m", "info" and "purpose" on the generic getParam and setParam. The setters turn an
 * enum value into text through a bounded lookup, while the getters return the stored text, so a
 * value that is in no table can still be read. Equality is a gate check followed by pairwise
 * comparisons that stop at the first difference.
 */
#include <sip/headers/extension/CSipCallInfo.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>
#include <sip/stack/ParamLabels.h>

UriParamsTexts const CSipCallInfo::uriParams{
    .uriGetter = sip_getUriFromCallInfoHdr,
    .uriGetterName = "sip_getUriFromCallInfoHdr",
    .uriSetter = sip_setUriInCallInfoHdr,
    .uriSetterName = "sip_setUriInCallInfoHdr",
    .asStringMethod = "getCallInfoAsString",
    .prefix = traits.dumpLabel,
    .equalityTrace = "[operator==(IN const CSipCallInfo&, IN const CSipCallInfo&)] ",
};

ParamListAccess const CSipCallInfo::paramAccess{
    .count = sip_getParamCountFromCallInfoHdr,
    .getAt = sip_getParamAtIndexFromCallInfoHdr,
    .insertAt = sip_insertParamAtIndexInCallInfoHdr,
    .deleteAt = sip_deleteParamAtIndexInCallInfoHdr,
    .countName = "sip_getParamCountFromCallInfoHdr",
    .getAtName = "sip_getParamAtIndexFromCallInfoHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromCallInfoHdr",
    .insertName = "sip_insertParamAtIndexInCallInfoHdr",
    .deleteName = "sip_deleteParamAtIndexInCallInfoHdr",
    .countLabel = "getSipParam",
    .emptyLeavesName = true,
};

namespace {

/// The table's text for a value inside it; null outside.
char const* textOf(int value, char const* const* table, int count)
{
    // The value arrives as a plain int, so a negative one is refused before it can index the
    // table. With a count of 3, only 0 to 2 are looked up.
    return value >= 0 && value < count ? table[value] : nullptr;
}

} // namespace

char const* CSipCallInfo::getMParam() const
{
    return getParam(stack::M_PARAM_LABEL);
}

char const* CSipCallInfo::getInfoParam() const
{
    return getParam(stack::INFO_PARAM_LABEL);
}

char const* CSipCallInfo::getPurposeParam() const
{
    return getParam(stack::PURPOSE_PARAM_LABEL);
}

int CSipCallInfo::setMparam(stack::SipMParam value)
{
    char const* text = textOf(value, stack::SipMParamChars, stack::SipMParamCount);
    // A null text means that the value has no table entry; setParam is then not called and the
    // header keeps what it had.
    return text ? setParam(stack::M_PARAM_LABEL, text) : -1;
}

int CSipCallInfo::setInfoParam(stack::SipInfoParam value)
{
    char const* text = textOf(value, stack::SipInfoParamChars, stack::SipInfoParamCount);
    return text ? setParam(stack::INFO_PARAM_LABEL, text) : -1;
}

int CSipCallInfo::setPurposeParam(stack::SipPurposeParam value)
{
    char const* text = textOf(value, stack::SipPurposeParamChars, stack::SipPurposeParamCount);
    return text ? setParam(stack::PURPOSE_PARAM_LABEL, text) : -1;
}

bool CSipCallInfo::equal(CSipCallInfo const& a, CSipCallInfo const& b)
{
    // The left operand's number goes into the traces of all pairs, so the lines of one comparison
    // can be found together.
    unsigned int const number = a.getInstNumber();
    // The gate has to stand first: the chain stops at an operand that fails it, before any URI or
    // parameter is read.
    if (!passesGate(a, b) ||
        !samePair(a.getUri(), b.getUri(), "The CallInfo Uris are not equal",
                  "The CallInfo only one URI Present", number) ||
        !samePair(a.getInfoParam(), b.getInfoParam(), "The CallInfo Info Params are not equal",
                  "The CallInfo only one info param present", number) ||
        !samePair(a.getPurposeParam(), b.getPurposeParam(), "The CallInfo Purpose Params are not equal",
                  "The CallInfo only one Purpose param present", number))
        return false;
    SIP_TRACE(TRACE_STACK, "%4x %sThe two CallInfo are identical", number, uriParams.equalityTrace);
    return true;
}
