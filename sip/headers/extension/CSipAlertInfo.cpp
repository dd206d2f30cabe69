#include <sip/headers/extension/CSipAlertInfo.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

UriParamsTexts const CSipAlertInfo::uriParams{
    .uriGetter = sip_getUriFromAlertInfoHdr,
    .uriGetterName = "sip_getUriFromAlertInfoHdr",
    .uriSetter = sip_setUriInAlertInfoHdr,
    .uriSetterName = "sip_setUriInAlertInfoHdr",
    .asStringMethod = "getAlertInfoAsString",
    .prefix = traits.dumpLabel,
    .equalityTrace = "[operator==(IN const CSipAlertInfo&, IN const CSipAlertInfo&)] ",
};

ParamListAccess const CSipAlertInfo::paramAccess{
    .count = sip_getParamCountFromAlertInfoHdr,
    .getAt = sip_getParamAtIndexFromAlertInfoHdr,
    .insertAt = sip_insertParamAtIndexInAlertInfoHdr,
    .deleteAt = sip_deleteParamAtIndexInAlertInfoHdr,
    .countName = "sip_getParamCountFromAlertInfoHdr",
    .getAtName = "sip_getParamAtIndexFromAlertInfoHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromAlertInfoHdr",
    .insertName = "sip_insertParamAtIndexInAlertInfoHdr",
    .deleteName = "sip_deleteParamAtIndexInAlertInfoHdr",
    .countLabel = "getSipParam",
    .emptyLeavesName = true,
};
