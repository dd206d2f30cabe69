/*
 * Ties Diversion to the core's parameter functions and adds a text form and equality to the shared
 * targeted-URI base. The dump starts from the base's target text, appends the reason and counter
 * it finds, and hands the result back to the base for output.
 */
#include <sip/headers/extension/CSipDiversion.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

NameAddrTexts const CSipDiversion::nameAddr{
    // A Diversion's display name is kept as the peer wrote it and never set.
    .displayNameSetter = nullptr,
    .displayNameSetterName = nullptr,
    .valueConstructorLabel = "CSipDiversion(pcTargetedUri)",
    .missingUriTrace = "[CSipDiversion::CSipDiversion(pcTargetedUri)] pcTargetedUri parameter is not valid",
};

ParamListAccess const CSipDiversion::paramAccess{
    .count = sip_getParamCountFromDiversionHdr,
    .getAt = sip_getParamAtIndexFromDiversionHdr,
    .insertAt = sip_insertParamAtIndexInDiversionHdr,
    .deleteAt = sip_deleteParamAtIndexInDiversionHdr,
    .countName = "sip_getParamCountFromDiversionHdr",
    .getAtName = "sip_getParamAtIndexFromDiversionHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromDiversionHdr",
    .insertName = "sip_insertParamAtIndexInDiversion",
    .deleteName = "sip_deleteParamAtIndexInDiversionHdr",
    .countLabel = "getParamsCount",
};

void CSipDiversion::dump(CBrvStr* out) const
{
    CBrvStr text = targetText();
    // Each parameter is left out when its lookup gives null, so a header with neither dumps as the
    // target text alone.
    if (char const* reason = getParam("reason"))
        text << ";reason=" << reason;
    if (char const* counter = getParam("counter"))
        text << ";counter=" << counter;
    dumpText(out, text);
}

bool operator==(CSipDiversion const& a, CSipDiversion const& b)
{
    // The gate runs first, so the two target pointers are dereferenced only for headers that
    // passed it.
    return CSipDiversion::passesGate(a, b) && *a.getTargetedUri() == *b.getTargetedUri();
}

bool operator!=(CSipDiversion const& a, CSipDiversion const& b)
{
    return !(a == b);
}
