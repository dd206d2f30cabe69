#include <sip/headers/routing/CSipRecordRoute.h>

NameAddrTexts const CSipRecordRoute::nameAddr{
    .displayNameSetter = sip_setDispNameInRecordRouteHdr,
    .displayNameSetterName = "sip_setDispNameInRecordRouteHdr",
    .valueConstructorLabel = "CSipRecordRoute",
    .missingUriTrace = "[CSipRecordRoute::CSipRecordRoute] pcAddrSpec parameter is not valid",
};

ParamListAccess const CSipRecordRoute::paramAccess{
    .count = sip_getParamCountFromRecordRouteHdr,
    .getAt = sip_getParamAtIndexFromRecordRouteHdr,
    .insertAt = sip_insertParamAtIndexInRecordRouteHdr,
    .deleteAt = sip_deleteParamAtIndexInRecordRouteHdr,
    .countName = "sip_getParamCountFromRecordRouteHdr",
    .getAtName = "sip_getParamAtIndexFromRecordRouteHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromRecordRouteHdr",
    .insertName = "sip_insertParamAtIndexInRecordRoute",
    .deleteName = "sip_impp_deleteParamAtIndex",
    .countLabel = "getParamsCount",
};

bool operator==(CSipRecordRoute const& a, CSipRecordRoute const& b)
{
    return CSipRecordRoute::equal(a, b);
}

bool operator!=(CSipRecordRoute const& a, CSipRecordRoute const& b)
{
    return !(a == b);
}
