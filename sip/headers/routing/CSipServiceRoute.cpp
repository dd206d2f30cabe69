#include <sip/headers/routing/CSipServiceRoute.h>

NameAddrTexts const CSipServiceRoute::nameAddr{
    .displayNameSetter = sip_setDispNameInServiceRouteHdr,
    .displayNameSetterName = "sip_setDispNameInServiceRouteHdr",
    .valueConstructorLabel = "CSipServiceRoute",
    .missingUriTrace = "[CSipServiceRoute::CSipServiceRoute] pcAddrSpec parameter is not valid",
};

ParamListAccess const CSipServiceRoute::paramAccess{
    .count = sip_getParamCountFromServiceRouteHdr,
    .getAt = sip_getParamAtIndexFromServiceRouteHdr,
    .insertAt = sip_insertParamAtIndexInServiceRouteHdr,
    .deleteAt = sip_deleteParamAtIndexInServiceRouteHdr,
    .countName = "sip_getParamCountFromServiceRouteHdr",
    .getAtName = "sip_getParamAtIndexFromServiceRouteHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromServiceRouteHdr",
    .insertName = "sip_insertParamAtIndexInServiceRoute",
    .deleteName = "sip_impp_deleteParamAtIndex",
    .countLabel = "getParamsCount",
};

bool operator==(CSipServiceRoute const& a, CSipServiceRoute const& b)
{
    return CSipServiceRoute::equal(a, b);
}

bool operator!=(CSipServiceRoute const& a, CSipServiceRoute const& b)
{
    return !(a == b);
}
